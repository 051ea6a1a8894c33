#!/bin/bash
# The window on a real X server (Xvfb), with a window manager (openbox) or without one:
#   window_manager_test.sh KARBEX [openbox|none] [SCREENSHOT_DIR]
# Checks what only a real window system shows: a drag of the title bar with each mouse button
# ends at its release, the dialogs are windows of their own (no WM_TRANSIENT_FOR, the main
# window can come in front of them), and an error box is wide enough for its title. With a
# folder given, leaves screenshots of the screen there (XWD files: the X server's frame buffer).
set -u
karbex=$1
wm=${2:-openbox}
shots=${3:-}
# shellcheck source=tests/ui/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"
mkdir "$work/fb"
xvfb_session_start 1024x768x24 -fbdir "$work/fb"
xvfb_session_start_wm

shot() { [ -z "$shots" ] || { mkdir -p "$shots" && cp "$work/fb/Xvfb_screen0" "$shots/$wm-$1.xwd"; }; }
geometry() { # x y of a window
  xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'
}
wait_for() { # COMMAND...: runs it until it succeeds, for at most 10 s
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
gone() { ! xwininfo -id "$1" 2> /dev/null | grep -q 'Map State: IsViewable'; }
error_box() { # id of the visible window titled as the main one that is not 702 pixels wide
  for id in $(xdotool search --onlyvisible --name '^Karbex 2004$' 2> /dev/null); do
    read -r w _ < <(xwininfo -id "$id" | awk '/Width:/ { print $2 }')
    [ "$w" -ne 702 ] && { echo "$id"; return 0; }
  done
  return 1
}
find_window() { # id of the visible window with this exact title, waiting for it
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

echo '{"VehicleCount[Truck][Kerosene]": "1"}' > "$work/broken.karbex"
HOME=$work QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$karbex" "$work/broken.karbex" > "$work/karbex.log" 2>&1 &
pids+=($!)

# The error box of the broken file comes first, after the first activation.
box=$(find_window "Karbex 2004") || {
  cat "$work/karbex.log" "$work"/wm.log 2> /dev/null
  xwininfo -root -tree | head
  echo "FAIL: no window"
  exit 1
}
box=$(wait_for error_box) || box=""
shot error-box
if [ -z "$box" ]; then
  fail "no error box for the broken file"
else
  width=$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')
  [ "$width" -ge 220 ] || fail "error box $width pixels wide, too narrow for its title"
  xdotool windowactivate --sync "$box" key Return > /dev/null 2>&1 || xdotool key --window "$box" Return 2> /dev/null
  wait_for gone "$box" || fail "the error box did not close on Return"
fi
main=$(find_window "Karbex 2004") || { echo "FAIL: main window gone"; exit 1; }
shot title-page

# A drag on the band (away from the organisation label) with each button.
for button in 1 3 2; do
  xdotool windowactivate "$main" > /dev/null 2>&1
  read -r x0 y0 < <(geometry "$main")
  px=$((x0 + 400)) py=$((y0 + 12))
  xdotool mousemove --sync $px $py
  sleep 0.2
  xdotool mousedown $button
  for step in 1 2 3 4 5; do xdotool mousemove --sync $((px + step * 12)) $((py + step * 6)); sleep 0.05; done
  sleep 0.2
  xdotool mouseup $button
  sleep 0.3
  read -r x1 y1 < <(geometry "$main")
  # After the release the pointer goes on alone.
  xdotool mousemove --sync $((px + 160)) $((py + 120))
  sleep 0.5
  read -r x2 y2 < <(geometry "$main")
  [ "$x1,$y1" != "$x0,$y0" ] || fail "button $button: the window did not move"
  [ "$x2,$y2" = "$x1,$y1" ] || fail "button $button: the window follows the pointer after the release ($x1,$y1 -> $x2,$y2)"
  # Park the pointer on the page so the next press starts fresh.
  xdotool mousemove --sync $((x2 + 350)) $((y2 + 300))
done

# The methods dialog (F1) is a window of its own, and the main window can come in front of it.
xdotool windowactivate --sync "$main" > /dev/null 2>&1
xdotool key F1
methods=$(find_window "Методики расчёта") || fail "F1 did not show the methods dialog"
sleep 0.5
shot methods-dialog
if [ -n "$methods" ]; then
  xprop -id "$methods" WM_TRANSIENT_FOR | grep -q "window id" && fail "methods dialog is transient for another window"
  if [ "$wm" != none ]; then
    read -r mx my < <(geometry "$main")
    read -r dx dy < <(geometry "$methods")
    read -r dw dh < <(xdotool getwindowgeometry "$methods" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
    # A point of the main window's page that the dialog does not cover.
    for spot in "20 460" "680 460" "20 60" "680 60" "350 460"; do
      read -r sx sy <<< "$spot"
      cx=$((mx + sx)) cy=$((my + sy))
      if [ $cx -lt $((dx - 10)) ] || [ $cx -gt $((dx + dw + 10)) ] ||
        [ $cy -lt $((dy - 40)) ] || [ $cy -gt $((dy + dh + 10)) ]; then break; fi
    done
    xdotool mousemove --sync $cx $cy click 1
    for _ in $(seq 30); do
      stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{ print $NF }')
      [ "$((stacking))" = "$((main))" ] && break
      sleep 0.1
    done
    [ "$((stacking))" = "$((main))" ] || fail "the main window does not come in front of the methods dialog"
    shot main-in-front
  fi
fi

# The keys and the dialogs' own buttons, with and without a window manager: after Escape (or
# "Закрыть") the main window has the keys again, and the methods dialog leaves the stage boxes'
# buttons (from x 590 of the main window) free.
if [ -n "$methods" ] && ! gone "$methods"; then
  xdotool windowactivate --sync "$methods" > /dev/null 2>&1 || xdotool windowfocus --sync "$methods"
  xdotool key Escape
  wait_for gone "$methods" || fail "Escape did not close the methods dialog"
fi
xdotool windowactivate --sync "$main" > /dev/null 2>&1 || xdotool windowfocus --sync "$main"
size() { xdotool getwindowgeometry "$1" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }'; }
press_close() { # WINDOW: clicks its "Закрыть", at the bottom right of its client area
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { print x, y, w, h }')
  xdotool mousemove --sync $((x + w - 12 - 40)) $((y + h - 8 - 12)) click 1
}
for step in "F1 Методики расчёта escape" "ctrl+i Сведения о гараже escape" \
  "ctrl+o Открыть исходные данные escape" "F1 Методики расчёта button" \
  "ctrl+i Сведения о гараже button" "F1 Методики расчёта escape"; do
  key=${step%% *} rest=${step#* } how=${step##* }
  title=${rest% *}
  xdotool key "$key"
  dialog=$(find_window "$title") || { fail "$key after the last dialog closed: no \"$title\""; break; }
  sleep 0.3
  if [ "$title" = "Методики расчёта" ]; then
    read -r mx _ < <(geometry "$main")
    read -r dx _ < <(geometry "$dialog")
    read -r dw _ < <(size "$dialog")
    [ $((dx + dw)) -le $((mx + 590)) ] || fail "the methods dialog covers the stage buttons"
    shot methods-beside-buttons
  fi
  if [ "$how" = escape ]; then xdotool key Escape; else press_close "$dialog"; fi
  wait_for gone "$dialog" || { fail "$how did not close \"$title\""; break; }
done

[ "$failures" -eq 0 ] && echo "PASS ($wm)"
exit $((failures > 0))
