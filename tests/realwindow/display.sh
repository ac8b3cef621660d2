#!/bin/sh
# Which display the program runs on, and how its window comes up there:
# - a display that does not answer (no server at that number, an unknown
#   host, a Wayland socket with no compositor) ends the program within 3 s
#   with status 1 and a line on standard error, holding no lock, and the
#   next start on a live display shows its window;
# - the first frame is whole: captures 10 ms apart from the start show
#   either the empty screen or the finished frame, nothing in between;
# - the window fills the bare server's screen (the frame maximized);
# - one copy per display: a copy on a second display starts normally and a
#   copy there after it raises it; a copy killed outright leaves a lock
#   that the next copy takes over;
# - LISTXFR_SCALE: refused only when 640 by 480 does not fit at that scale
#   (the largest that fits is taken), and an invalid value is refused with
#   a line on standard error.
#
# usage: display.sh LISTXFR XWD_TO_PNG OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool or xwd is missing.
set -u

program=$1
converter=$2
out=$3
. "$(dirname "$0")/common.sh"
start_display

# A display number with no server and no socket.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# no_display WHAT ENV...: the program must fail at once, say why, and
# leave no lock taken.
no_display() {
    what=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" timeout 3 "$program" >"$work/dead.log" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "$what: status $status, not 1 within 3 s: $(cat "$work/dead.log")"
    grep -q "no display available" "$work/dead.log" || fail "$what: no word on standard error: $(cat "$work/dead.log")"
    for lock in "$work"/*.lock; do
        [ -e "$lock" ] || continue
        flock -n "$lock" true || fail "$what: $lock is still held"
    done
    echo "$what: status 1 at once: $(cat "$work/dead.log")"
}

no_display "no server at :$free" DISPLAY=":$free"
no_display "an unknown host" DISPLAY="nohost.invalid:0"
no_display "a Wayland socket without a compositor" WAYLAND_DISPLAY="listxfr-none-$$"

start_captured "$out/realwindow-first.png"
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
[ "$geometry" = "1024x768+0+0" ] || fail "on the bare server the window is $geometry, not the whole screen"
echo "bare server: the window takes the whole screen ($geometry)"

# A second display, with the same runtime folder: a copy there is a copy
# of its own.
Xvfb -displayfd 4 -screen 0 800x600x24 -nolisten tcp 4>"$work/display2" 2>"$work/xvfb2.log" &
second_xvfb=$!
extra_pids=$second_xvfb
tries=0
while [ ! -s "$work/display2" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "the second Xvfb did not start"
    sleep 0.1
done
other=:$(cat "$work/display2")
DISPLAY=$other "$program" >"$work/second.log" 2>&1 &
second_pid=$!
extra_pids="$second_pid $second_xvfb"
found=$(DISPLAY=$other timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$found" ] || fail "no window on the second display: $(cat "$work/second.log")"
kill -0 "$program_pid" 2>/dev/null || fail "the first display's copy ended"
DISPLAY=$other timeout 10 "$program" >"$work/third.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "a second copy on the second display ended with $status: $(cat "$work/third.log")"
kill -0 "$second_pid" 2>/dev/null || fail "the second display's copy ended when raised"
echo "two displays: a copy on each; a second copy on one raises that display's copy"
kill -TERM "$second_pid"
wait "$second_pid"
second_pid=
kill "$second_xvfb"
wait "$second_xvfb" 2>/dev/null
extra_pids=

# A copy that cannot tidy up leaves its lock file and socket behind.
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_frame "$work/after-kill.png"
echo "a killed copy's lock is taken over: the next copy shows its window"
kill -TERM "$program_pid"
wait_for_exit "SIGTERM"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
rm -f "$work/display"

# start_scaled VALUE: starts on a 2048 by 1536 screen with LISTXFR_SCALE.
start_scaled() {
    LISTXFR_SCALE=$1 "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    wait_for_frame "$work/scaled.png"
}

Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "the large Xvfb did not start"
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
for value in 2 3 4 0 9 abc 1.5; do
    start_scaled "$value"
    case $value in
    2 | 3) said= ;;
    4) said="LISTXFR_SCALE=4 does not fit the screen; using 3." ;;
    *) said="LISTXFR_SCALE=$value is not a whole number from 1 to 8" ;;
    esac
    if [ -n "$said" ]; then
        grep -qF "$said" "$work/program.log" || fail "LISTXFR_SCALE=$value: no \"$said\": $(cat "$work/program.log")"
    elif [ -s "$work/program.log" ]; then
        fail "LISTXFR_SCALE=$value was refused on 2048 by 1536: $(cat "$work/program.log")"
    fi
    kill -TERM "$program_pid"
    wait_for_exit "SIGTERM with LISTXFR_SCALE=$value"
    echo "LISTXFR_SCALE=$value on 2048 by 1536: ${said:-taken}"
done
finish 0
