#!/usr/bin/env bash
# Installs what is missing on Debian 12, builds, then starts the program
# ("run"), runs every test ("test") or builds the sanitizer variant and runs
# every test with it ("test-sanitize").
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
build_pkgs=(build-essential cmake qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n qt6-qpa-plugins
            fonts-liberation libgl-dev)
test_pkgs=(xvfb xdotool x11-utils cups printer-driver-cups-pdf poppler-utils)

pkgs=("${build_pkgs[@]}")
[ "$mode" = run ] || pkgs+=("${test_pkgs[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
case "$mode" in
  run)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs" --target ouvrix
    exec ./build/ouvrix
    ;;
  test)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  test-sanitize)
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DOUVRIX_SANITIZE=ON >/dev/null
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 [run|test|test-sanitize]" >&2
    exit 2
    ;;
esac
