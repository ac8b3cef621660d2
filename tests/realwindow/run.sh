#!/bin/sh
# The real-window check: runs listxfr on an Xvfb display, waits for its
# frame, takes a screenshot, checks that a second copy ends at once, presses
# Alt+Q and expects the program to end with status 0, then starts it again
# and expects SIGTERM to end it with status 0 as well.
#
# usage: run.sh LISTXFR XWD_TO_PNG OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool or xwd is missing.
set -u

program=$1
converter=$2
out=$3
. "$(dirname "$0")/common.sh"
start_display

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_frame "$out/realwindow.png"
echo "frame window $window on display $DISPLAY"
echo "screenshot: $out/realwindow.png"

# A second copy raises the first and ends at once with status 0.
timeout 10 "$program" >"$work/second.log" 2>&1
second=$?
[ "$second" -eq 0 ] || fail "the second copy ended with status $second: $(cat "$work/second.log")"
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended when the second started"

xdotool windowfocus --sync "$window" || fail "could not focus the frame window"
xdotool key --clearmodifiers alt+q
wait_for_exit "Alt+Q"
echo "listxfr ended with status 0 after Alt+Q"

# SIGTERM reaches the program as the display's close request, which the
# main screen takes as Alt+F4 while its modal run disables the frame.
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_frame "$work/restart.png"
kill -TERM "$program_pid"
wait_for_exit "SIGTERM"
echo "listxfr ended with status 0 after SIGTERM"
finish 0
