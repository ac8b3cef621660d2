#!/bin/sh
# The real-window check: runs listxfr on an Xvfb display, waits for its
# frame, takes a screenshot, checks that a second copy ends at once, presses
# Alt+Q and expects the program to end with status 0, then starts it again
# and expects SIGTERM to end it with status 0 as well. Last, the X server
# is ended under a running copy, which must end at once with status 1 and
# say why (that copy runs with a scale too large, which falls back).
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
# With no window manager to hand it back, the first copy takes the keyboard
# itself when raised.
focused=$(xdotool getwindowfocus)
[ "$focused" = "$window" ] || fail "the keyboard went to window $focused, not the first copy's $window"

xdotool windowfocus --sync "$window" || fail "could not focus the frame window"
xdotool key --clearmodifiers alt+q
wait_for_exit "Alt+Q"
echo "listxfr ended with status 0 after Alt+Q"

# SIGTERM reaches the message loop, which ends every running screen.
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_frame "$work/restart.png"
kill -TERM "$program_pid"
wait_for_exit "SIGTERM"
echo "listxfr ended with status 0 after SIGTERM"

# A scale too large for the 1024 by 768 screen falls back to one that fits.
LISTXFR_SCALE=2 "$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_frame "$work/lost.png"
grep -q "LISTXFR_SCALE=2 does not fit the screen; using 1" "$work/program.log" ||
    fail "the scale did not fall back: $(cat "$work/program.log")"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
wait_for_exit "the X server ended" 1
grep -q "connection to the display was lost" "$work/program.log" ||
    fail "no word on the lost display: $(cat "$work/program.log")"
echo "listxfr ended with status 1 when the X server ended"
finish 0
