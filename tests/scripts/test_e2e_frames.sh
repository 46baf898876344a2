#!/usr/bin/env bash
# Window frames of the real program on a private X server.
#  1. Without a window manager: the client area of the main window, of a page
#     with a menu bar (Form4), of the under-construction notice (Form12,
#     untitled, with a menu bar) and of the quit dialog (Form20, untitled)
#     stands at its defined place on the design screen (xwininfo), below the
#     program's own title bar where the window has a caption; the frame hints
#     that the program puts on its windows (no decoration), the window
#     icon only where the definition has one and an empty name on untitled
#     windows (xprop, before any window manager can add properties of its
#     own); dragging a title bar moves its window; a click on a covered
#     window brings it to the front and makes it active, and typed text lands
#     in it; after an unload the window left in front is active.
#  2. Under openbox: the hints are still those and openbox draws no frame
#     around any window; the windows keep their places; the title bars on
#     the screen are the program's, in the colours of the active and the
#     inactive window; a click on a title bar moves nothing, and the next
#     click on a push button works; dragging a title bar moves the window,
#     and the move ends with the release, also when the release follows the
#     drag at once; a window that the window manager minimises comes back,
#     and its close key on the main window asks through the quit dialog.
#  3. Under openbox, printing with no printing system: the print-error
#     message in the program's own frame (no frame of openbox's, no icon,
#     the application title as its name), centred over the window that
#     printed; the other windows take no input while it is up; OK, Enter
#     and Space close it.
# Leaves screenshots in the build folder.
# Reports "skipped: ..." (exit 77) where Xvfb or openbox is missing.
#
# usage: test_e2e_frames.sh PATH-TO-OUVRIX BUILD-DIR
set -u

prog=${1:?path to the ouvrix binary}
build=${2:?build folder}
main_title="Ouvrix mur de clôture"

source "$(dirname "$0")/x_session.sh"

command -v Xvfb >/dev/null || skip "Xvfb is missing (package xvfb)"
command -v openbox >/dev/null || skip "openbox is missing (package openbox)"
for tool in xdotool xprop xwininfo import convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (packages xdotool, x11-utils, imagemagick)"
done
[ -x "$prog" ] || fail "no program at $prog"

start_x_server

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

# check_client WINDOW NAME LEFT TOP WIDTH HEIGHT TITLED MENU: the client
# rectangle (twips, as defined) against the window's place on the screen.
# Inside a 2 px border, the client area fills the window below the title bar
# (TITLED 1) and the menu bar (MENU 1).
frame=2 strip=18
check_client() {
  local w=$1 name=$2 titled=$7 menu=$8
  local cx=$((origin_x + $3 / 15)) cy=$((origin_y + $4 / 15)) cw=$(($5 / 15)) ch=$(($6 / 15))
  local bar
  place "$w"
  bar=$((wh - ch - 2 * frame))
  echo "$name: window ${ww}x$wh at $x,$y; client area expected ${cw}x$ch at $cx,$cy; title and menu bars $bar px"
  [ "$ww" -eq $((cw + 2 * frame)) ] || fail "$name: window width $ww, expected $((cw + 2 * frame))"
  [ $((x + frame)) -eq "$cx" ] || fail "$name: client area starts at x $((x + frame)), expected $cx"
  [ $((y + wh - frame - ch)) -eq "$cy" ] || fail "$name: client area starts at y $((y + wh - frame - ch)), expected $cy"
  local least=$((titled * strip + menu * 15))
  if [ "$menu" = 1 ]; then
    [ "$bar" -ge "$least" ] || fail "$name: title and menu bars of $bar px"
  else
    [ "$bar" -eq "$least" ] || fail "$name: $bar px between the border and the client area, expected $least"
  fi
}
# place WINDOW: sets x, y, ww, wh to the window's outer place and size.
place() {
  local info
  info=$(xwininfo -id "$1")
  x=$(echo "$info" | awk '/Absolute upper-left X/ { print $NF }')
  y=$(echo "$info" | awk '/Absolute upper-left Y/ { print $NF }')
  ww=$(echo "$info" | awk '/^ *Width:/ { print $NF }')
  wh=$(echo "$info" | awk '/^ *Height:/ { print $NF }')
}

# check_hints WINDOW NAME: the frame hints as _MOTIF_WM_HINTS carries them:
# decorations given (flag 2) and none (the program draws its own title bar
# and border). The functions are left to the window manager: openbox, for
# one, no longer moves a window whose hints list them.
check_hints() {
  local w=$1 name=$2 hints flags decorations
  hints=$(xprop -id "$w" _MOTIF_WM_HINTS | sed 's/.*= //')
  echo "$name: _MOTIF_WM_HINTS = $hints"
  flags=$(echo "$hints" | awk -F', ' '{ print $1 }')
  decorations=$(echo "$hints" | awk -F', ' '{ print $3 }')
  [ $((flags & 2)) -eq 2 ] && [ $((decorations)) -eq 0 ] && [ $((flags & 1)) -eq 0 ] ||
    fail "$name: _MOTIF_WM_HINTS = $hints, expected no decorations and no functions given"
}
# check_name WINDOW NAME TITLE: the X window name (WM_NAME and
# _NET_WM_NAME) is TITLE.
check_name() {
  local prop got
  for prop in WM_NAME _NET_WM_NAME; do
    got=$(xprop -id "$1" "$prop" | sed -n 's/.*= "\(.*\)"$/\1/p')
    [ "$got" = "$3" ] || fail "$2: $prop is \"$got\", expected \"$3\""
  done
}
# check_props WINDOW NAME TITLE ICON: the hints, the caption that names the
# window for task bars and tools (empty for an untitled window), and the
# icon (ICON 1) only where the window has one of its own.
check_props() {
  check_hints "$1" "$2"
  check_name "$1" "$2" "$3"
  if xprop -id "$1" _NET_WM_ICON | grep -q '='; then
    [ "$4" = 1 ] || fail "$2: carries a window icon (_NET_WM_ICON) it does not have"
  else
    [ "$4" = 0 ] || fail "$2: no window icon (_NET_WM_ICON)"
  fi
}

# pixel IMAGE X Y: the colour of one pixel of a screenshot, as r,g,b.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 2p | tr -d ' ' | grep -o '^[^(]*([0-9,]*)' | sed 's/.*(//; s/)//'; }
# check_strip IMAGE WINDOW NAME COLOUR: the window's title bar on the screen
# has the strip colour COLOUR (r,g,b) just inside its border, at its right
# end (past any caption).
check_strip() {
  local got
  place "$2"
  got=$(pixel "$1" $((x + ww - frame - 2)) $((y + frame + 1)))
  echo "$3: title bar $got"
  [ "$got" = "$4" ] || fail "$3: title bar colour $got, expected $4"
}
active=0,0,128 inactive=128,128,128

# drag WINDOW NAME: drags the title bar by (60, 40); the window follows.
drag() {
  local x0 y0
  place "$1"
  x0=$x y0=$y
  xdotool mousemove $((x + 40)) $((y + frame + strip / 2)) mousedown 1
  sleep 0.2
  xdotool mousemove $((x + 70)) $((y + frame + strip / 2 + 20))
  sleep 0.2
  xdotool mousemove $((x + 100)) $((y + frame + strip / 2 + 40))
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  place "$1"
  echo "$2: dragged from $x0,$y0 to $x,$y"
  [ "$x" -eq $((x0 + 60)) ] && [ "$y" -eq $((y0 + 40)) ] || fail "$2: dragged by 60,40 from $x0,$y0, now at $x,$y"
  # Released: the window no longer follows the pointer.
  xdotool mousemove $((x + 200)) $((y + 150))
  sleep 0.3
  stays "$1" "$2" "$x" "$y" "after the release"
}
# stays WINDOW NAME X Y WHEN: the window still stands at X,Y.
stays() {
  place "$1"
  [ "$x" -eq "$3" ] && [ "$y" -eq "$4" ] || fail "$2: moved from $3,$4 to $x,$y $5"
}

# front: the program's visible windows, frontmost first (xwininfo lists
# the root's children from the top).
front() {
  local w ours
  ours=$(windows)
  for w in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
    w=$((w))
    grep -qx "$w" <<<"$ours" && echo "$w"
  done
}
# check_front WINDOW NAME: the window is in front of the program's others
# and has the keyboard focus; its title bar is drawn active.
check_front() {
  local top focus
  top=$(front | head -1)
  focus=$(xdotool getwindowfocus)
  echo "$2: in front: $top ($(xdotool getwindowname "$top")), focus $focus"
  [ "$top" = "$1" ] || fail "$2 is not in front of the program's windows: $(front | tr '\n' ' ')"
  [ "$focus" = "$1" ] || fail "$2 does not have the keyboard focus (focus on $focus)"
  import -window root "$work/front.png" || fail "screenshot failed"
  check_strip "$work/front.png" "$1" "$2" "$active"
}
# crop WINDOW FILE: a screenshot of the window's place.
crop() {
  place "$1"
  import -window root -crop "${ww}x$wh+$x+$y" "$2" || fail "screenshot failed"
}

# --- 1. No window manager: places and properties ---
start_program
check_client "$main" Form1 330 1620 11250 6240 1 1
check_props "$main" Form1 "$main_title" 1

# "Quitter" (client pixels 536,384, 81 x 25) shows the quit dialog.
quitter() {
  xdotool mousemove $((origin_x + 22 + 536 + 40)) $((origin_y + 108 + 384 + 12)) click 1
  sleep 0.2
}
show_by quitter
check_client "$new" Form20 3150 3690 4680 1665 0 0
check_props "$new" Form20 "" 0
xdotool key Return  # "Annuler" has the focus
sleep 0.5

show_by material
check_client "$new" Form12 3750 3870 4455 930 0 1
check_props "$new" Form12 "" 1
show_by trace
[ "$(xdotool getwindowname "$new")" = "Tracer les fondations" ] || fail "not Form4: $(xdotool getwindowname "$new")"
check_client "$new" Form4 210 1635 11490 6120 1 1
check_props "$new" Form4 "Tracer les fondations" 1
form4=$new
show_by quantity
[ "$(xdotool getwindowname "$new")" = "Quantité fondation" ] || fail "not Form21: $(xdotool getwindowname "$new")"
check_props "$new" Form21 "Quantité fondation" 0
form21=$new
drag "$form21" Form21

# Form21 covers Form4 but for a strip at the left: a click there brings
# Form4 to the front and makes it active.
place "$form4"
xdotool mousemove $((x + 20)) $((y + wh / 2)) click 1
sleep 0.5
check_front "$form4" Form4
# Form21's title bar shows above Form4: a click brings Form21 forward, and
# typed text goes into its focused text box.
place "$form21"
xdotool mousemove $((x + 300)) $((y + frame + strip / 2)) click 1
sleep 0.5
check_front "$form21" Form21
crop "$form21" "$work/typed0.png"
xdotool type 888
sleep 0.5
crop "$form21" "$work/typed1.png"
[ "$(compare -metric AE "$work/typed0.png" "$work/typed1.png" null: 2>&1)" != 0 ] ||
  fail "Form21: the typed text did not show"
# Its push button "Fermer" (client 656,488, 73 x 25) unloads it: Form4,
# the window left in front, becomes active.
xdotool mousemove $((x + frame + 656 + 36)) $((y + wh - frame - 521 + 488 + 12)) click 1
gone() { ! windows | grep -qx "$form21"; }
wait_for 30 gone || fail "Form21: \"Fermer\" did not unload it"
sleep 0.5
check_front "$form4" "Form4, after the unload of Form21"
stop_program

# --- 2. Under openbox: frame hints ---
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_CACHE_HOME="$work/home" openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 100 wm_ready || { cat "$work/openbox.log" >&2; fail "openbox did not start"; }
echo "openbox runs"

start_program
# A click on the title bar, with no hold, then the pointer moving on: the
# window stays, and the next click on "Quitter" shows the quit dialog.
place "$main"
x0=$x y0=$y
xdotool mousemove $((x + 300)) $((y + frame + strip / 2)) click 1
sleep 0.2
xdotool mousemove $((x + 400)) $((y + 100))
sleep 0.2
xdotool mousemove $((x + 500)) $((y + 200))
sleep 0.3
stays "$main" Form1 "$x0" "$y0" "after a click on its title bar"
show_by quitter
check_client "$new" Form20 3150 3690 4680 1665 0 0
xdotool key Return  # "Annuler"
sleep 0.5
windows | grep -qx "$new" && fail "the quit dialog did not close"
echo "a click on the title bar moved nothing; the next click worked"

# The hints again, now that the window manager has taken the windows on; it
# adds no frame (no title bar, border, box or icon of its own), and the
# windows keep their places.
check_wm() {
  local w=$1 name=$2 extents
  wait_for 30 sh -c "xprop -id $w _NET_FRAME_EXTENTS | grep -q '='" || fail "$name: openbox did not take the window on"
  check_hints "$w" "$name"
  extents=$(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //')
  echo "$name: frame extents (left, right, top, bottom) = $extents"
  [ "$extents" = "0, 0, 0, 0" ] || fail "$name: openbox framed the window: $extents"
}
check_wm "$main" Form1
check_client "$main" Form1 330 1620 11250 6240 1 1
sleep 0.5
import -window root "$work/main.png" || fail "screenshot failed"
check_strip "$work/main.png" "$main" Form1 "$active"
show_by trace
check_wm "$new" Form4
check_client "$new" Form4 210 1635 11490 6120 1 1
form4=$new
show_by quantity
[ "$(xdotool getwindowname "$new")" = "Quantité fondation" ] || fail "not Form21: $(xdotool getwindowname "$new")"
check_wm "$new" Form21
form21=$new
sleep 0.5  # let the last paint land
shot=$build/e2e_frames_openbox.png
import -window root "$shot" || fail "screenshot failed"
echo "screenshot: $shot"
check_strip "$shot" "$form21" Form21 "$active"
check_strip "$shot" "$form4" Form4 "$inactive"  # its right end shows past Form21
# Openbox moves the window for the program's title bar (_NET_WM_MOVERESIZE).
drag "$form21" Form21
# Press, drag and release at once: wherever the window ends, it no longer
# follows the pointer.
place "$form21"
xdotool mousemove $((x + 40)) $((y + frame + strip / 2)) mousedown 1 mousemove $((x + 90)) $((y + 40)) mouseup 1
sleep 0.5
place "$form21"
x0=$x y0=$y
xdotool mousemove $((x + 250)) $((y + 200))
sleep 0.2
xdotool mousemove $((x + 150)) $((y + 300))
sleep 0.3
stays "$form21" Form21 "$x0" "$y0" "after a drag released at once"
echo "Form21: a drag released at once ends"

# An untitled window gets no frame either.
show_by material
check_wm "$new" Form12
check_client "$new" Form12 3750 3870 4455 930 0 1
import -window root "$build/e2e_frames_openbox_notice.png" || fail "screenshot failed"

# Minimised by the window manager, the main window comes back.
xdotool windowminimize "$main"
sleep 0.5
mapped() { xwininfo -id "$main" | grep -q 'Map State: IsViewable' && xprop -id "$main" WM_STATE | grep -q 'Normal'; }
wait_for 50 mapped || fail "the main window stays minimised"
echo "the minimised main window came back"

# Openbox's close key on the main window asks through the quit dialog.
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.3
show_by xdotool key alt+F4
check_client "$new" Form20 3150 3690 4680 1665 0 0
echo "the close key on the main window showed the quit dialog"
stop_program

# --- 3. Under openbox: the print-error message ---
# A free port on 127.0.0.1: no printing system answers there.
port=""
for _ in $(seq 30); do
  p=$((20000 + RANDOM % 40000))
  (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { port=$p; break; }
done
[ -n "$port" ] || fail "found no free port on 127.0.0.1"
mkdir -p "$work/cups"
CUPS_SERVER=127.0.0.1:$port CUPS_SERVERROOT=$work/cups start_program
show_by quantity
form21=$new
# "Fichier" > "Imprimer" on Form21, by the keyboard.
print_sheet() {
  xdotool windowactivate --sync "$form21" 2>/dev/null
  sleep 0.2
  xdotool key alt
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key Return
}
# close_by WAY: closes the message the way given, and checks it went.
close_by() {
  case $1 in
    click) xdotool mousemove $((x + ww / 2)) $((y + wh - frame - 12 - 11)) click 1 ;;
    *) xdotool key "$1" ;;
  esac
  message_gone() { ! windows | grep -qx "$message"; }
  wait_for 30 message_gone || fail "the message stays after $1"
  echo "the message closed by $1"
}
for way in click Return space; do
  show_by print_sheet
  message=$new
  check_wm "$message" "the message"
  check_name "$message" "the message" "$main_title"
  xprop -id "$message" _NET_WM_ICON | grep -q '=' && fail "the message carries a window icon"
  place "$form21"
  fx=$((x + ww / 2)) fy=$((y + wh / 2))
  place "$message"
  echo "the message: ${ww}x$wh at $x,$y, centred at $((x + ww / 2)),$((y + wh / 2)); Form21's centre $fx,$fy"
  [ $((x + ww / 2 - fx)) -ge -1 ] && [ $((x + ww / 2 - fx)) -le 1 ] &&
    [ $((y + wh / 2 - fy)) -ge -1 ] && [ $((y + wh / 2 - fy)) -le 1 ] || fail "the message is not centred over Form21"
  if [ "$way" = click ]; then
    shot=$build/e2e_frames_message.png
    import -window root "$shot" || fail "screenshot failed"
    echo "screenshot: $shot"
    check_strip "$shot" "$message" "the message" "$active"
    # The other windows take no input: a click on Form21's "Fermer" (its
    # client area is the window but for the border, title and menu bars)
    # and on the main window's "Quitter" do nothing, then or later.
    place "$form21"
    xdotool mousemove $((x + frame + 656 + 36)) $((y + wh - frame - 521 + 488 + 12)) click 1
    sleep 0.3
    quitter
    sleep 0.5
    [ "$(windows | wc -l)" -eq 3 ] || fail "a window took input while the message was up: $(windows | wc -l) windows"
    place "$message"
  fi
  close_by "$way"
done
sleep 0.5
windows | grep -qx "$form21" || fail "Form21 went with the message"
[ "$(windows | wc -l)" -eq 2 ] || fail "a click made while the message was up took effect later"
stop_program
echo "1 passed, 0 failed"
