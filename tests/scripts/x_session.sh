# Shared by the end-to-end scripts: sourced, not run. Sets up a private X
# server and the program's environment, and gives the helpers the scripts
# use. Expects $prog (the binary) and $main_title to be set.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "skipped: $*"
  exit 77
}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
wm_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP

# Waits until the given command succeeds, for up to $1 tenths of a second.
wait_for() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A private X server on a display number it picks itself, 1024 x 768: the
# design screen (800 x 600, centred in the screen's available area) starts
# at (112, 84).
start_x_server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 50 test -s "$work/display" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
  echo "X server on $DISPLAY"
  origin_x=112 origin_y=84

  export QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=1 XDG_RUNTIME_DIR="$work"
  unset WAYLAND_DISPLAY
  # In a sanitizer build: the system's D-Bus library keeps a buffer at exit.
  echo "leak:libdbus-1.so" >"$work/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp"
}

# Visible windows of the program, one id a line.
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort; }

# Sets $main to the main window; false while it is not shown.
main_window() {
  local w
  main=""
  for w in $(windows); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$main_title" ] && main=$w
  done
  [ -n "$main" ]
}

start_program() {
  "$prog" >"$work/program.log" 2>&1 &
  app_pid=$!
  wait_for 100 main_window || { cat "$work/program.log" >&2; fail "the main window did not appear"; }
}
stop_program() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}
