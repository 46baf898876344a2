#!/usr/bin/env bash
# The table of contents of the real program on a private X server: every
# leaf of the main window's menu bar, chosen with the keyboard as a user
# would, shows its window, whose title is checked (the under-construction
# notice has no title: it is found by its size); then a click on the main
# window's background closes it again before the next leaf.
# Reports "skipped: ..." (exit 77) where Xvfb or xdotool is missing.
#
# usage: test_e2e_contents.sh PATH-TO-OUVRIX BUILD-DIR
set -u

prog=${1:?path to the ouvrix binary}
build=${2:?build folder}
main_title="Ouvrix mur de clôture"

source "$(dirname "$0")/x_session.sh"

command -v Xvfb >/dev/null || skip "Xvfb is missing (package xvfb)"
command -v xdotool >/dev/null || skip "xdotool is missing (package xdotool)"
command -v xwininfo >/dev/null || skip "xwininfo is missing (package x11-utils)"
[ -x "$prog" ] || fail "no program at $prog"

start_x_server
# The main window's client area stands at (330, 1620) twips, that is
# (134, 192) on the screen; its background is clicked a few pixels in.
background_x=$((origin_x + 22 + 4)) background_y=$((origin_y + 108 + 4))

start_program
sleep 0.5

# The keys that reach a leaf: Alt selects the bar's first item, Right moves
# along the bar, Down opens a drop-down menu on its first item and moves
# down it, Right opens a submenu on its first item, Return chooses.
menu_keys() {
  xdotool windowraise "$main"
  xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowactivate --sync "$main" 2>/dev/null
  sleep 0.2
  xdotool key alt
  sleep 0.2
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.12
  done
  xdotool key Return
}

# Clears the screen down to the main window: a click on its background.
close_all() {
  xdotool windowraise "$main"
  sleep 0.1
  xdotool mousemove "$background_x" "$background_y" click 1
  only_main() { [ "$(windows | wc -l)" -eq 1 ]; }
  wait_for 30 only_main || fail "the click on the main window's background left $(windows | wc -l) windows"
}

notice_size="301x88"  # Form12: 4455 x 930 twips, its empty menu strip and its 2-pixel frame

# leaf|keys|expected title ("notice" for the under-construction notice)
leaves=(
  "Matériel nécessaire||notice"
  "Tracer les fondations|Right Down|Tracer les fondations"
  "Couler les fondations|Right Down Down|Ferraillage et coulage des fondations"
  "Tracer l'emplacement du mur|Right Down Down Down|Tracer l'emplacement des murs et mise en place des attentes pour poteaux dans parpaings"
  "Attente pour poteaux|Right Down Down Down Down|Attente pour poteaux"
  "1ère rangée de parpaing|Right Right Down|1ère rangée de parpaing"
  "Monter les rangées suivantes|Right Right Down Down|Monter les rangées suivantes"
  "Poteaux dans parpaing|Right Right Down Down Down|Poteaux dans parpaings"
  "Monter les parpaings|Right Right Down Down Down Down Right|Monter les parpaings"
  "Coffrage (angle)|Right Right Down Down Down Down Right Down|Coffrage"
  "Poteaux BA|Right Right Right|notice"
  "Ferraillage|Right Right Right Right Down|Ferraillage du chaînage"
  "Coffrage (chaînage)|Right Right Right Right Down Down|Coffrage"
  "Coulage|Right Right Right Right Down Down Down|Coulage"
  "Coffrage et coulage|Right Right Right Right Right Down Right|Cadette préfa"
  "Mise en place des cadettes|Right Right Right Right Right Down Down|notice"
  "Pose grillage|Right Right Right Right Right Right|notice"
  "Quantité > Fondation|Right Right Right Right Right Right Right Down|Quantité fondation"
  "Quantité > Mur parpaing|Right Right Right Right Right Right Right Down Down|Quantité Mur parpaing"
  "Quantité > Chaînage sur parpaing|Right Right Right Right Right Right Right Down Down Down|Quantité chaînage"
  "Quantité > Cadette|Right Right Right Right Right Right Right Down Down Down Down|notice"
  "Aide|Right Right Right Right Right Right Right Right Down|notice"
  "A propos de......|Right Right Right Right Right Right Right Right Down Down|A propos"
)

failures=0
for entry in "${leaves[@]}"; do
  IFS='|' read -r leaf keys expected <<<"$entry"
  before=$(windows)
  # shellcheck disable=SC2086
  menu_keys $keys
  new_window() {
    new=$(comm -13 <(echo "$before") <(windows) | head -1)
    [ -n "$new" ]
  }
  if ! wait_for 40 new_window; then
    echo "FAIL: $leaf: no window appeared" >&2
    failures=$((failures + 1))
    xdotool key Escape Escape Escape
    continue
  fi
  sleep 0.2
  title=$(xdotool getwindowname "$new" 2>/dev/null)
  if [ "$expected" = notice ]; then
    size=$(xwininfo -id "$new" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    # Untitled: no title bar shows a name (X still gets the program's).
    if { [ -n "$title" ] && [ "$title" != ouvrix ]; } || [ "$size" != "$notice_size" ]; then
      echo "FAIL: $leaf: expected the notice, got \"$title\" ($size)" >&2
      failures=$((failures + 1))
    else
      echo "ok: $leaf -> the notice"
    fi
  elif [ "$title" != "$expected" ]; then
    echo "FAIL: $leaf: expected \"$expected\", got \"$title\"" >&2
    failures=$((failures + 1))
  else
    echo "ok: $leaf -> \"$title\""
  fi
  close_all
done

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
[ "$failures" -eq 0 ] || fail "$failures of ${#leaves[@]} leaves"
echo "all ${#leaves[@]} leaves show their windows"
