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
. "$(dirname "$0")/common.sh"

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

start_display

mkdir "$work/lists"
cp "$fixture" "$work/lists/customers.iif"
input="$work/lists/customers.iif"
output="$work/lists/customer-jobs.txt"

(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!

wait_for_frame "$out/convert-main.png"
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

# Again with the jobs skipped: the note counts them and offers their
# report, which Alt+Y saves beside the output file.
skipped="$work/lists/customer.txt"
xdotool mousemove 390 492 click 1
settle
xdotool type --delay 10 "$input"
xdotool key Return
settle
xdotool type --delay 10 "$skipped"
xdotool key Return
settle
xdotool key Return
tries=0
while [ ! -s "$skipped" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "no output file was written with jobs skipped: $(cat "$work/program.log")"
    sleep 0.1
done
settle
shot convert-counts
xdotool key --clearmodifiers alt+y
report="$work/lists/customer-report.txt"
tries=0
while [ ! -s "$report" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "Yes saved no report: $(cat "$work/program.log")"
    sleep 0.1
done
settle
shot convert-report-saved
xdotool key Return
settle
xdotool key --clearmodifiers alt+q

wait_for_exit "Alt+Q"

"$cli" -q --force --job-cards customers "$input" "$work/expected.txt" >/dev/null || fail "listxfr-convert failed"
cmp "$work/expected.txt" "$output" || fail "the output differs from listxfr-convert's"
"$cli" -q --force --report "$work/expected-report.txt" customers "$input" "$work/expected-skipped.txt" >/dev/null 2>&1 ||
    fail "listxfr-convert failed with jobs skipped"
cmp "$work/expected-skipped.txt" "$skipped" || fail "the output with jobs skipped differs from listxfr-convert's"
cmp "$work/expected-report.txt" "$report" || fail "the saved report differs from listxfr-convert's"
echo "the output equals listxfr-convert's; listxfr ended with status 0"
finish 0
