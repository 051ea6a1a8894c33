# Sourced by the tests of the window on a real X server. After `wm` is set:
#   xvfb_session_start SCREEN [XVFB_OPTION...]   a display of our own (Xvfb names the first free
#                                                one), kept up between clients
#   xvfb_session_start_wm                        the window manager, unless wm=none
# Skips (exit 77) where a tool is missing; `work` is a folder removed at the end with every
# process started into `pids`; fail() counts failures into `failures`.
for tool in Xvfb xdotool xprop xwininfo; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
[ "$wm" = none ] || command -v "$wm" > /dev/null || { echo "SKIP: $wm missing"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2> /dev/null; done
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

xvfb_session_start() {
  local screen=$1
  shift
  exec 3> "$work/display"
  # -noreset: without it the server resets whenever its last client leaves (an xdotool or xprop
  # poll), and a client connecting meanwhile is refused.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" > "$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")"
  [ "$DISPLAY" != ":" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
}

xvfb_session_start_wm() {
  [ "$wm" != none ] || return 0
  HOME=$work "$wm" --sm-disable > "$work/wm.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q window && break; sleep 0.1; done
  sleep 0.5
}
