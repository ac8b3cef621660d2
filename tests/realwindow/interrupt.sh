#!/bin/sh
# A conversion that the display interrupts, on Xvfb:
# - another client destroys the window (xdotool windowclose) or kills the
#   connection (xdotool windowkill) during a conversion: the program ends
#   with status 1 and a line on standard error, and the output holds whole
#   lines, the start of what listxfr-convert writes;
# - under openbox, captures of the start show no frame drawn in part, the
#   frame is shown maximized, and Alt+F4 on the Stop question of a
#   conversion opens no menu, so Enter answers OK: the conversion stops
#   with whole lines.
# The conversion is held mid-way with SIGSTOP while the display's request
# is made, so that it cannot end before it.
#
# usage: interrupt.sh LISTXFR XWD_TO_PNG LISTXFR_CONVERT OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool, xwd or openbox is missing.
set -u

program=$1
converter=$2
cli=$3
out=$4
if ! command -v openbox >/dev/null 2>&1; then
    echo "SKIP: openbox is not installed; scripts/install-deps.sh installs it"
    exit 77
fi
. "$(dirname "$0")/common.sh"
start_display

# An export large enough that a conversion takes a while: long notes, cut
# to their column in the output.
mkdir "$work/lists"
input="$work/lists/customers.iif"
awk 'BEGIN {
    note = sprintf("%900s", ""); gsub(/ /, "n", note)
    print "!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME"
    print "HDR\tQuickBooks Pro\tVersion 6.0\tRelease R3\t1\t6/2/99\t928300000"
    print "!CUST\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tBADDR3\tBADDR4\tBADDR5\tSADDR1\tSADDR2\tSADDR3\tSADDR4\tSADDR5\tPHONE1\tPHONE2\tFAXNUM\tEMAIL\tNOTE\tCONT1"
    for (i = 1; i <= 300000; i++)
        printf "CUST\tCustomer %06d\t%d\t928301000\tCustomer %06d\t%d Birch Road\t\t\t\t\t\t\t\t\t319-555-0001\t\t\t\t%s\n", i, i, i, i, note
}' >"$input" || fail "the export could not be written"
"$cli" -q --force customers "$input" "$work/expected.txt" >/dev/null 2>&1 || fail "listxfr-convert failed"

# written_so_far FOLDER: the bytes in the program's unnamed new file there.
written_so_far() {
    bytes=0
    for fd in /proc/"$program_pid"/fd/*; do
        case $(readlink "$fd") in
        "$1/#"*) bytes=$(stat -L -c %s "$fd") ;;
        esac
    done
    echo "$bytes"
}

# start_conversion OUTPUT: starts the program and a conversion of the export
# into OUTPUT, and holds it stopped once it has begun to write.
start_conversion() {
    output=$1
    (cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
    program_pid=$!
    wait_for_frame "$work/frame.png"
    sleep 0.5
    xdotool windowfocus --sync "$window" || fail "could not focus the frame window"
    # The Customers button, from the middle of the window.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH / 2 - 122)) $((HEIGHT / 2 + 108)) click 1
    sleep 0.5
    xdotool type --delay 5 "$input"
    xdotool key Return
    sleep 0.5
    xdotool type --delay 5 "$output"
    xdotool key Return
    sleep 0.5
    # No cards for jobs; the conversion starts.
    xdotool key Return
    folder=$(dirname "$output")
    tries=0
    while :; do
        kill -STOP "$program_pid"
        [ "$(written_so_far "$folder")" -gt 0 ] && break
        [ -e "$output" ] && fail "the conversion ended before it could be held"
        tries=$((tries + 1))
        [ "$tries" -gt 500 ] && fail "the conversion did not begin: $(cat "$work/program.log")"
        kill -CONT "$program_pid"
        sleep 0.01
    done
}

# whole_lines OUTPUT: the output is the start of the CLI's, cut after a line.
whole_lines() {
    [ -s "$1" ] || fail "no output was kept in $1"
    size=$(wc -c <"$1")
    full=$(wc -c <"$work/expected.txt")
    [ "$size" -lt "$full" ] || fail "the conversion was not interrupted ($size bytes)"
    head -c "$size" "$work/expected.txt" | cmp -s - "$1" || fail "$1 is not the start of listxfr-convert's output"
    [ "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$1 ends inside a line"
    echo "$1: $size of $full bytes, whole lines"
}

for request in windowclose windowkill; do
    start_conversion "$work/lists/$request.txt"
    xdotool "$request" "$window" 2>"$work/xdotool.log"
    kill -CONT "$program_pid"
    wait_for_exit "xdotool $request during a conversion" 1
    grep -q "connection to the display was lost" "$work/program.log" ||
        fail "no word on the lost window after $request: $(cat "$work/program.log")"
    grep -q "X Error" "$work/program.log" && fail "an X error after $request: $(cat "$work/program.log")"
    whole_lines "$work/lists/$request.txt"
    echo "xdotool $request during a conversion: status 1, said so"
done

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
extra_pids=$wm_pid
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "openbox did not start: $(cat "$work/openbox.log")"
    sleep 0.1
done
# The window is mapped maximized at its final size, so its first frame is
# whole under a window manager too.
start_captured "$out/realwindow-openbox.png"
kill -TERM "$program_pid"
wait_for_exit "SIGTERM under openbox"
output="$work/lists/alt-f4.txt"
start_conversion "$output"
state=$(xprop -id "$window" _NET_WM_STATE)
case $state in
*_NET_WM_STATE_MAXIMIZED_VERT*_NET_WM_STATE_MAXIMIZED_HORZ* | *_NET_WM_STATE_MAXIMIZED_HORZ*_NET_WM_STATE_MAXIMIZED_VERT*)
    echo "under openbox the frame is maximized" ;;
*) fail "under openbox the window is not maximized: $state" ;;
esac
# Stop (Escape, once the wait window has been up a while) asks first.
sleep 0.3
xdotool key Escape
kill -CONT "$program_pid"
sleep 0.5
# Alt+F4 on that question: openbox takes F4 from the keyboard, and the
# program sees Alt go down and, as a hand lets go of it, up after the
# close request. Enter then answers OK.
xdotool keydown --clearmodifiers alt
xdotool key F4
sleep 0.3
xdotool keyup alt
sleep 0.5
xdotool key Return
tries=0
while [ ! -e "$output" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "Enter on the Stop question after Alt+F4 did not stop the conversion"
    sleep 0.1
done
whole_lines "$output"
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key --clearmodifiers alt+q
wait_for_exit "Alt+Q"
echo "Alt+F4 under openbox during a conversion: the Stop question, answered by Enter"
finish 0
