#!/bin/sh
# The real-window conversion: runs listxfr on an Xvfb display and, through
# xdotool, clicks the Customers button, types the export's path into the
# open dialog and the output's path into the save dialog, chooses "Create
# Cards for Jobs.", confirms the result and quits. The output must equal
# what listxfr-convert writes with --job-cards. A screenshot of each step
# goes into the output folder.
#
# usage: convert.sh LISTXFR XWD_TO_PNG LISTXFR_CONVERT FIXTURE OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool or xwd is missing.
set -u

program=$1
converter=$2
cli=$3
fixture=$4
out=$5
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
    # SDL turns a plain kill into a quit event that a modal run ignores.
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

# Screenshot NAME: the whole display as NAME.png in the output folder.
shot() {
    xwd -root -silent -out "$work/screen.xwd" || fail "xwd could not take the screenshot"
    "$converter" "$work/screen.xwd" "$out/$1.png" || fail "the screenshot $1 could not be converted"
    echo "screenshot: $out/$1.png"
}

# The dialogs run inside the program's one window, so no window of their
# own can be waited for: give each step a moment to be drawn.
settle() {
    sleep 0.5
}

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
XDG_RUNTIME_DIR=$work
export XDG_RUNTIME_DIR
unset LISTXFR_BACKEND LISTXFR_SCALE

mkdir "$work/lists"
cp "$fixture" "$work/lists/customers.iif"
input="$work/lists/customers.iif"
output="$work/lists/customer-jobs.txt"

(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "no visible window titled \"$title\": $(cat "$work/program.log")"
tries=0
while :; do
    xwd -root -silent -out "$work/screen.xwd" || fail "xwd could not take the screenshot"
    "$converter" "$work/screen.xwd" "$out/convert-main.png"
    converted=$?
    [ "$converted" -eq 0 ] && break
    [ "$converted" -eq 3 ] || fail "the screenshot could not be converted"
    tries=$((tries + 1))
    [ "$tries" -gt 50 ] && fail "nothing was drawn on the display"
    sleep 0.1
done
settle
xdotool windowfocus --sync "$window" || fail "could not focus the frame window"

# The screens sit in the middle of the display, so display pixels serve:
# the Customers picture button, second of the six.
xdotool mousemove 390 492 click 1
settle
shot convert-open-dialog
xdotool type --delay 10 "$input"
xdotool key Return
settle
shot convert-save-dialog
xdotool type --delay 10 "$output"
xdotool key Return
settle
# "Create Cards for Jobs." on the job-card screen, then OK.
xdotool mousemove 470 472 click 1
settle
shot convert-job-cards
xdotool key Return

tries=0
while [ ! -s "$output" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "no output file was written: $(cat "$work/program.log")"
    sleep 0.1
done
settle
shot convert-result
xdotool key Return
settle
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

"$cli" -q --force --job-cards customers "$input" "$work/expected.txt" >/dev/null || fail "listxfr-convert failed"
cmp "$work/expected.txt" "$output" || fail "the output differs from listxfr-convert's"
echo "the output equals listxfr-convert's; listxfr ended with status 0"
finish 0
