#!/usr/bin/env bash
# Window frames of the real program on a private X server.
#  1. Without a window manager: the client area of the main window, of a page
#     with a menu bar (Form4), of the under-construction notice (Form12,
#     untitled, with a menu bar) and of the quit dialog (Form20, untitled)
#     stands at its defined place on the design screen (xwininfo); the frame
#     hints that the program itself puts on its windows, and no window icon
#     on a window with a title bar (xprop, before any window manager can add
#     properties of its own).
#  2. Under openbox: the frame hints of the main window, of a guide page
#     (Form4) and of a calculator (Form21) are still those, and openbox gives
#     them a title bar, and no frame to Form12; a window that the window
#     manager minimises comes back. Leaves screenshots in the build folder.
# Reports "skipped: ..." (exit 77) where Xvfb or openbox is missing.
#
# usage: test_e2e_frames.sh PATH-TO-OUVRIX BUILD-DIR
set -u

prog=${1:?path to the ouvrix binary}
build=${2:?build folder}
main_title="Ouvrix mur de clôture"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "skipped: $*"
  exit 77
}

command -v Xvfb >/dev/null || skip "Xvfb is missing (package xvfb)"
command -v openbox >/dev/null || skip "openbox is missing (package openbox)"
for tool in xdotool xprop xwininfo import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (packages xdotool, x11-utils, imagemagick)"
done
[ -x "$prog" ] || fail "no program at $prog"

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

# A private X server on a display number it picks itself. At 1024 x 768 the
# design screen (800 x 600, centred in the screen's available area) starts
# at (112, 84).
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

# Visible windows of the program, one id a line.
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort; }

main_window() {
  local w
  main=""
  for w in $(windows); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$main_title" ] && main=$w
  done
  [ -n "$main" ]
}

# Runs a user action, then sets $new to the one window that it showed.
show_by() {
  local before
  before=$(windows)
  "$@"
  new_window() {
    new=$(comm -13 <(echo "$before") <(windows) | head -1)
    [ -n "$new" ]
  }
  wait_for 50 new_window || fail "no new window after: $*"
  sleep 0.3
}

# Keyboard through the main window's menu bar: Alt selects its first item,
# Right moves along the bar, Down opens a drop-down menu on its first item.
menu_keys() {
  xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowactivate --sync "$main"
  sleep 0.2
  xdotool key alt
  sleep 0.2
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.15
  done
}
material() { menu_keys Return; }                  # "Matériel nécessaire" -> Form12
trace() { menu_keys Right Down Return; }          # "Fondation" > "Tracer les fondations" -> Form4
quantity() { menu_keys Right Right Right Right Right Right Right Down Return; }  # "Quantité" > "Fondation" -> Form21

# check_client WINDOW NAME LEFT TOP WIDTH HEIGHT FRAME MENU: the client
# rectangle (twips, as defined) against the window's place on the screen.
# The client area fills the window below the menu bar, inside a FRAME px
# border; MENU is 1 where the window has a menu bar.
check_client() {
  local w=$1 name=$2 frame=$7 menu=$8
  local cx=$((origin_x + $3 / 15)) cy=$((origin_y + $4 / 15)) cw=$(($5 / 15)) ch=$(($6 / 15))
  local x y ww wh bar
  x=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ { print $NF }')
  y=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ { print $NF }')
  ww=$(xwininfo -id "$w" | awk '/^ *Width:/ { print $NF }')
  wh=$(xwininfo -id "$w" | awk '/^ *Height:/ { print $NF }')
  bar=$((wh - ch - 2 * frame))
  echo "$name: window ${ww}x$wh at $x,$y; client area expected ${cw}x$ch at $cx,$cy; menu bar $bar px"
  [ "$ww" -eq $((cw + 2 * frame)) ] || fail "$name: window width $ww, expected $((cw + 2 * frame))"
  [ $((x + frame)) -eq "$cx" ] || fail "$name: client area starts at x $((x + frame)), expected $cx"
  [ $((y + wh - frame - ch)) -eq "$cy" ] || fail "$name: client area starts at y $((y + wh - frame - ch)), expected $cy"
  if [ "$menu" = 1 ]; then
    [ "$bar" -ge 15 ] || fail "$name: menu bar of $bar px"
  else
    [ "$bar" -eq 0 ] || fail "$name: $bar px between the frame and the client area"
  fi
}

# check_hints WINDOW NAME TITLED: the frame hints as _MOTIF_WM_HINTS carries
# them: flags 3 (functions and decorations given), functions 4 (move only:
# no close, minimise or maximise), decorations 10 (border and title bar: no
# window menu, no minimise or maximise box) for a titled window, 0 for an
# untitled one.
check_hints() {
  local w=$1 name=$2 titled=$3 hints want=0x0
  [ "$titled" = 1 ] && want=0xa
  hints=$(xprop -id "$w" _MOTIF_WM_HINTS | sed 's/.*= //')
  echo "$name: _MOTIF_WM_HINTS = $hints"
  [ "$hints" = "0x3, 0x4, $want, 0x0, 0x0" ] || fail "$name: _MOTIF_WM_HINTS = $hints, expected 0x3, 0x4, $want, 0x0, 0x0"
}
# check_props WINDOW NAME TITLED: the hints, and a titled window carries no
# icon for its title bar.
check_props() {
  check_hints "$@"
  if [ "$3" = 1 ] && xprop -id "$1" _NET_WM_ICON | grep -q '='; then
    fail "$2: carries a window icon (_NET_WM_ICON), which its title bar would show"
  fi
}

# --- 1. No window manager: places and properties ---
start_program
check_client "$main" Form1 330 1620 11250 6240 0 1
check_props "$main" Form1 1

# "Quitter" (client pixels 536,384, 81 x 25) shows the quit dialog.
quitter() {
  xdotool mousemove $((origin_x + 22 + 536 + 40)) $((origin_y + 108 + 384 + 12)) click 1
}
show_by quitter
check_client "$new" Form20 3150 3690 4680 1665 2 0
check_props "$new" Form20 0
xdotool key Return  # "Annuler" has the focus
sleep 0.5

show_by material
check_client "$new" Form12 3750 3870 4455 930 2 1
check_props "$new" Form12 0
# Untitled, it keeps its icon for a task bar or a task switcher.
xprop -id "$new" _NET_WM_ICON | grep -q '=' || fail "Form12: no window icon"
show_by trace
[ "$(xdotool getwindowname "$new")" = "Tracer les fondations" ] || fail "not Form4: $(xdotool getwindowname "$new")"
check_client "$new" Form4 210 1635 11490 6120 0 1
check_props "$new" Form4 1
show_by quantity
[ "$(xdotool getwindowname "$new")" = "Quantité fondation" ] || fail "not Form21: $(xdotool getwindowname "$new")"
check_props "$new" Form21 1
stop_program

# --- 2. Under openbox: frame hints ---
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_CACHE_HOME="$work/home" openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 100 wm_ready || { cat "$work/openbox.log" >&2; fail "openbox did not start"; }
echo "openbox runs"

start_program
# The hints again, now that the window manager has taken the windows on,
# and a title bar from openbox: its frame is taller above than below.
# (Openbox puts a default icon of its own on a window that has none.)
check_wm() {
  local w=$1 name=$2 extents top bottom
  wait_for 30 sh -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q '='" || fail "$name: openbox did not frame the window"
  check_hints "$w" "$name" 1
  extents=$(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //')
  echo "$name: frame extents (left, right, top, bottom) = $extents; icon: $(xprop -id "$w" _NET_WM_ICON | grep -o 'Icon ([0-9 x]*)' | tr '\n' ' ')"
  top=$(echo "$extents" | awk -F', ' '{ print $3 }')
  bottom=$(echo "$extents" | awk -F', ' '{ print $4 }')
  [ "$top" -gt "$bottom" ] || fail "$name: no title bar (frame extents $extents)"
}
check_wm "$main" Form1
show_by trace
check_wm "$new" Form4
show_by quantity
[ "$(xdotool getwindowname "$new")" = "Quantité fondation" ] || fail "not Form21: $(xdotool getwindowname "$new")"
check_wm "$new" Form21
sleep 0.5  # let the last paint land
import -window root "$build/e2e_frames_openbox.png" || fail "screenshot failed"
echo "screenshot: $build/e2e_frames_openbox.png"

# An untitled window gets no frame at all from openbox.
show_by material
check_hints "$new" Form12 0
extents=$(xprop -id "$new" _NET_FRAME_EXTENTS | sed 's/.*= //')
echo "Form12: frame extents = $extents"
[ "$extents" = "0, 0, 0, 0" ] || fail "Form12: openbox framed the untitled window: $extents"
import -window root "$build/e2e_frames_openbox_notice.png" || fail "screenshot failed"

# Minimised by the window manager, the main window comes back.
xdotool windowminimize "$main"
sleep 0.5
mapped() { xwininfo -id "$main" | grep -q 'Map State: IsViewable' && xprop -id "$main" WM_STATE | grep -q 'Normal'; }
wait_for 50 mapped || fail "the main window stays minimised"
echo "the minimised main window came back"
stop_program
echo "1 passed, 0 failed"
