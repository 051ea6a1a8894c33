#!/bin/bash
# The window's start-up bench on an X server of its own (Xvfb), with a window manager or without:
#   bench/ui_startup_x11.sh BUILD_DIR [openbox|none] [ROUNDS]
# Prints the load average before and after, then ui_startup_bench's table.
set -u
build=$1
wm=${2:-none}
rounds=${3:-30}
# shellcheck source=tests/ui/xvfb_session.sh
. "$(dirname "$0")/../tests/ui/xvfb_session.sh"
xvfb_session_start 1280x1024x24
xvfb_session_start_wm
echo "window manager: $wm; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
HOME=$work XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$build/bench/ui_startup_bench" "$rounds"
status=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
