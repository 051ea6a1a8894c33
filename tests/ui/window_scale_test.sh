#!/bin/bash
# The window on a real X server (Xvfb) of a scaled desktop: Xft.dpi set as desktops set it for
# 125 % to 200 %, with a window manager (openbox) or without one:
#   window_scale_test.sh KARBEX DPI [openbox|none] [SCREENSHOT_DIR]
# The window opens at 702 x 505 times DPI/96 (within 2 pixels), shows no message box (the
# large-font message would be one) and stays open. With a folder given, leaves the screen there
# as an XWD file (the X server's own frame buffer).
set -u
karbex=$1
dpi=$2
wm=${3:-none}
shots=${4:-}
# shellcheck source=tests/ui/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"
mkdir "$work/fb"
xvfb_session_start 2560x1440x24 -fbdir "$work/fb"
# What xrdb -merge leaves for a desktop's scale: the resource the toolkits read (-noreset keeps
# it when this client, the first, goes).
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi
"
xvfb_session_start_wm

env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI -u QT_ENABLE_HIGHDPI_SCALING \
  -u QT_SCALE_FACTOR_ROUNDING_POLICY HOME=$work QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  "$karbex" > "$work/karbex.log" 2>&1 &
karbex_pid=$!
pids+=($karbex_pid)
main=""
for _ in $(seq 100); do
  main=$(xdotool search --onlyvisible --name '^Karbex 2004$' 2> /dev/null | head -1)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || { cat "$work/karbex.log"; echo "FAIL: no window"; exit 1; }
# The large-font message would come with the first activation, and its OK end the program.
sleep 2
kill -0 $karbex_pid 2> /dev/null || fail "the program ended"
windows=$(xdotool search --onlyvisible --name '^Karbex 2004$' 2> /dev/null | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows titled Karbex 2004 (a message box?)"
read -r width height < <(xwininfo -id "$main" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
want_width=$(((702 * dpi + 48) / 96)) want_height=$(((505 * dpi + 48) / 96))
[ "${width:-0}" -ge $((want_width - 2)) ] && [ "${width:-0}" -le $((want_width + 2)) ] &&
  [ "${height:-0}" -ge $((want_height - 2)) ] && [ "${height:-0}" -le $((want_height + 2)) ] ||
  fail "window ${width}x$height, not ${want_width}x$want_height"
if [ -n "$shots" ]; then
  mkdir -p "$shots" && cp "$work/fb/Xvfb_screen0" "$shots/scaled-$dpi-$wm.xwd"
fi
[ "$failures" -eq 0 ] && echo "PASS ($dpi dpi, $wm: ${width}x$height)"
exit $((failures > 0))
