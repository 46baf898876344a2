#!/usr/bin/env bash
# The real program on a private X server (no window manager): "Quitter" then
# Enter closes the quit dialog and nothing else; "Quitter" then "OK" ends the
# program with exit status 0. Leaves screenshots in the build folder.
#
# usage: test_e2e_quit.sh PATH-TO-OUVRIX BUILD-DIR
set -u

prog=${1:?path to the ouvrix binary}
build=${2:?build folder}
main_title="Ouvrix mur de clôture"

source "$(dirname "$0")/x_session.sh"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (packages xvfb, xdotool, imagemagick)"
done
[ -x "$prog" ] || fail "no program at $prog"

start_x_server
start_program

alive() {
  local st
  st=$(ps -o stat= -p "$app_pid" 2>/dev/null) || return 1
  [[ $st != Z* ]]
}

eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
echo "main window $main at $main_x,$main_y size ${main_w}x$main_h"
# The client area (750 x 416 px) sits at the bottom of the window, below the
# title bar and the menu bar, inside a 2 px border.
[ "$main_w" -eq 754 ] && [ "$main_h" -gt 420 ] || fail "unexpected main window size ${main_w}x$main_h"
client_x=$((main_x + 2))
client_y=$((main_y + main_h - 2 - 416))

sleep 0.5  # let the first paint land before the screenshot
import -window "$main" "$build/e2e_quit_main.png" || fail "screenshot of the main window failed"
echo "screenshot: $build/e2e_quit_main.png"

click_quitter() {
  # "Quitter": client pixels (536,384), 81 x 25.
  xdotool mousemove $((client_x + 536 + 40)) $((client_y + 384 + 12)) click 1
}

dialog_window() {
  dialog=$(windows | grep -vx "$main" | head -1)
  [ -n "$dialog" ]
}
no_dialog() { ! dialog_window; }

# --- "Quitter", then Enter: the focus is on "Annuler" ---
click_quitter
wait_for 50 dialog_window || fail "no quit dialog after \"Quitter\""
eval "$(xdotool getwindowgeometry --shell "$dialog")"
echo "quit dialog $dialog at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" -ge 312 ] && [ "$HEIGHT" -ge 111 ] || fail "unexpected dialog size ${WIDTH}x$HEIGHT"
[ "$(windows | wc -l)" -eq 2 ] || fail "more windows than the main window and the dialog: $(windows)"
sleep 0.3
import -window root "$build/e2e_quit_dialog.png" || fail "screenshot with the dialog failed"
wait_for 30 sh -c "[ \"\$(xdotool getwindowfocus)\" = $dialog ]" || fail "the quit dialog does not have the keyboard focus"

xdotool key Return
wait_for 50 no_dialog || fail "Enter did not close the quit dialog"
sleep 0.5
alive || fail "Enter on the fresh dialog ended the program (it pressed \"OK\")"
main_window && [ "$(windows | wc -l)" -eq 1 ] || fail "after Enter the main window should be alone: $(windows)"
echo "Enter closed the dialog; the program goes on"

# --- "Quitter" again, then "OK" ---
click_quitter
wait_for 50 dialog_window || fail "no quit dialog after the second \"Quitter\""
eval "$(xdotool getwindowgeometry --shell "$dialog")"
# The dialog's client area (312 x 111 px) is centred in its frame; "OK" at
# client pixels (48,72), 73 x 25.
frame=$(((WIDTH - 312) / 2))
xdotool mousemove $((X + frame + 48 + 36)) $((Y + frame + 72 + 12)) click 1

ended() { ! alive; }
wait_for 100 ended || fail "the program still runs 10 s after \"OK\""
wait "$app_pid"
status=$?
pid=$app_pid
app_pid=""
[ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "the program ended with status $status"; }
[ -z "$(xdotool search --pid "$pid" 2>/dev/null)" ] || fail "windows of the program are left after its end"
echo "\"OK\" ended the program with status 0"
echo "1 passed, 0 failed"
