#!/usr/bin/env bash
# Installs what is missing on Debian 12, then:
#   run            builds and starts the program
#   test           every test, three times over: the build as users get it;
#                  the AddressSanitizer + UndefinedBehaviorSanitizer build (leaks
#                  checked); the fuzz target of number reading for a bounded time.
#                  Fails if any of the three fails.
#   test-normal    the first of these alone
#   test-sanitize  the second alone
#   test-fuzz      the third alone (OUVRIX_FUZZ_SECONDS, default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
build_pkgs=(build-essential cmake qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n qt6-qpa-plugins
            fonts-liberation libgl-dev libcups2-dev libxcb1-dev python3)
test_pkgs=(xvfb xdotool x11-utils imagemagick openbox cups printer-driver-cups-pdf poppler-utils
           clang libclang-rt-dev)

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

test_normal() {
  echo "=== tests: build as shipped (build/)"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
  cmake --build build -j "$jobs" || return 1
  # The picture timer is not in the default build: built here so that it
  # keeps building.
  cmake --build build -j "$jobs" --target ouvrix_artbench || return 1
  ctest --test-dir build --output-on-failure -j "$jobs"
}

test_sanitize() {
  echo "=== tests: AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer (build-asan/)"
  # -O1 keeps the instrumented tests quick and the reports readable.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DOUVRIX_SANITIZE=ON >/dev/null || return 1
  cmake --build build-asan -j "$jobs" || return 1
  # Any report fails its test: ASan and LSan abort, UBSan halts (the build
  # has -fno-sanitize-recover). Leaks inside the system's libraries are
  # suppressed by tests/sanitizers/lsan.supp; ours are not.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

test_fuzz() {
  local seconds=${OUVRIX_FUZZ_SECONDS:-60}
  echo "=== fuzz: number reading and two-decimal output for ${seconds}s (build-fuzz/)"
  cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null || return 1
  cmake --build build-fuzz -j "$jobs" || return 1
  # New inputs go to a scratch corpus; the committed seeds stay as they are.
  mkdir -p build-fuzz/corpus build-fuzz/artifacts || return 1
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./build-fuzz/fuzz_numbers -max_total_time="$seconds" -max_len=256 -timeout=10 -print_final_stats=1 \
      -dict=tests/fuzz/numbers.dict -artifact_prefix=build-fuzz/artifacts/ \
      build-fuzz/corpus tests/fuzz/corpus 2>build-fuzz/fuzz.log || {
    tail -n 60 build-fuzz/fuzz.log
    echo "FAIL: the fuzz target found a fault; the input is in build-fuzz/artifacts/" >&2
    return 1
  }
  grep -E '^(Done|stat::number_of_executed_units)' build-fuzz/fuzz.log || true
  echo "fuzz: no fault found"
}

case "$mode" in
  run)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs" --target ouvrix
    exec ./build/ouvrix
    ;;
  test)
    # All three run, so that one failure does not hide another.
    failed=()
    test_normal || failed+=("tests")
    test_sanitize || failed+=("sanitizer tests")
    test_fuzz || failed+=("fuzz")
    if [ ${#failed[@]} -gt 0 ]; then
      echo "FAILED: ${failed[*]}" >&2
      exit 1
    fi
    echo "all test runs passed: tests, sanitizer tests, fuzz"
    ;;
  test-normal) test_normal ;;
  test-sanitize) test_sanitize ;;
  test-fuzz) test_fuzz ;;
  *)
    echo "usage: $0 [run|test|test-normal|test-sanitize|test-fuzz]" >&2
    exit 2
    ;;
esac
