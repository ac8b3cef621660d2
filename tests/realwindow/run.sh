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
title='Talvero/QuickBooks Conversion Utility: Version 1.0.1'

for tool in Xvfb xdotool xwd; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed; scripts/install-deps.sh installs it"
        exit 77
    fi
done

mkdir -p "$out"
work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=
program_pid=

finish() {
    status=$1
    # A copy still running may refuse a close request (a wait window does).
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill -KILL "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}

fail() {
    echo "FAIL: $*"
    finish 1
}

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
# A private runtime folder keeps this copy apart from any other running one.
XDG_RUNTIME_DIR=$work
export XDG_RUNTIME_DIR
unset LISTXFR_BACKEND

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "no visible window titled \"$title\": $(cat "$work/program.log")"
echo "frame window $window on display $DISPLAY"

# The window may be mapped before its first frame is shown: take shots
# until the screen holds more than one colour.
tries=0
while :; do
    xwd -root -silent -out "$work/screen.xwd" || fail "xwd could not take the screenshot"
    "$converter" "$work/screen.xwd" "$out/realwindow.png"
    converted=$?
    [ "$converted" -eq 0 ] && break
    [ "$converted" -eq 3 ] || fail "the screenshot could not be converted"
    tries=$((tries + 1))
    [ "$tries" -gt 50 ] && fail "nothing was drawn on the display"
    sleep 0.1
done
echo "screenshot: $out/realwindow.png"

# A second copy raises the first and ends at once with status 0.
timeout 10 "$program" >"$work/second.log" 2>&1
second=$?
[ "$second" -eq 0 ] || fail "the second copy ended with status $second: $(cat "$work/second.log")"
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended when the second started"

xdotool windowfocus --sync "$window" || fail "could not focus the frame window"
xdotool key --clearmodifiers alt+q

tries=0
while kill -0 "$program_pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "listxfr did not end after Alt+Q"
    sleep 0.1
done
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "listxfr ended with status $status: $(cat "$work/program.log")"
echo "listxfr ended with status 0 after Alt+Q"

# SIGTERM reaches the program as the display's close request, which the
# main screen takes as Alt+F4 while its modal run disables the frame.
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "no visible window titled \"$title\" after the restart: $(cat "$work/program.log")"
tries=0
while :; do
    xwd -root -silent -out "$work/screen.xwd" || fail "xwd could not take the screenshot"
    "$converter" "$work/screen.xwd" "$work/restart.png"
    converted=$?
    [ "$converted" -eq 0 ] && break
    [ "$converted" -eq 3 ] || fail "the screenshot could not be converted"
    tries=$((tries + 1))
    [ "$tries" -gt 50 ] && fail "nothing was drawn on the display after the restart"
    sleep 0.1
done
kill -TERM "$program_pid"
tries=0
while kill -0 "$program_pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "listxfr did not end after SIGTERM"
    sleep 0.1
done
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "listxfr ended with status $status after SIGTERM: $(cat "$work/program.log")"
echo "listxfr ended with status 0 after SIGTERM"
finish 0
