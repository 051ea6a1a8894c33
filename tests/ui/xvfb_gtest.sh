#!/bin/bash
# Runs a window test on a real X server (Xvfb, no window manager) instead of offscreen, with the
# environment given after the binary:
#   xvfb_gtest.sh TEST_BINARY [NAME=VALUE...]
set -u
binary=$1
shift
wm=none
# shellcheck source=tests/ui/xvfb_session.sh
. "$(dirname "$0")/xvfb_session.sh"
xvfb_session_start 1280x1024x24
env HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$@" "$binary"
