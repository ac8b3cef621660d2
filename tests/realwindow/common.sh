# Shared by the real-window scripts: tools, a private Xvfb display, clean-up
# and the waits. Source it after setting out (the output folder).
# Exits 77 (skipped) when Xvfb, xdotool or xwd is missing.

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
    # Whatever else a script started (a second display and its copy).
    for pid in ${extra_pids:-}; do
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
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
start_display() {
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
    unset LISTXFR_BACKEND LISTXFR_SCALE
}

# wait_for_frame PNG: waits for the frame window (its id in $window) and,
# since it may be mapped before its first frame is shown, takes shots until
# the screen holds more than one colour; the last one is kept as PNG.
wait_for_frame() {
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    [ -n "$window" ] || fail "no visible window titled \"$title\": $(cat "$work/program.log")"
    tries=0
    while :; do
        xwd -root -silent -out "$work/screen.xwd" || fail "xwd could not take the screenshot"
        "$converter" "$work/screen.xwd" "$1"
        converted=$?
        [ "$converted" -eq 0 ] && break
        [ "$converted" -eq 3 ] || fail "the screenshot could not be converted"
        tries=$((tries + 1))
        [ "$tries" -gt 50 ] && fail "nothing was drawn on the display"
        sleep 0.1
    done
}

# wait_for_exit WHAT [STATUS]: waits for the program to end and expects
# the status (0 unless given).
wait_for_exit() {
    expected=${2:-0}
    tries=0
    while kill -0 "$program_pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && fail "listxfr did not end after $1"
        sleep 0.1
    done
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" -eq "$expected" ] || fail "listxfr ended with status $status after $1: $(cat "$work/program.log")"
}

# xwd_rows_from FILE ROW: the bytes of an xwd capture before its row ROW
# (its header, its colour map and the rows above).
xwd_rows_from() {
    row=$2
    # Words 0, 12 and 19 of the header: its size, the bytes of a row and
    # the colour map's entries (12 bytes each).
    # shellcheck disable=SC2046
    set -- $(od -An -N80 -tu4 --endian=big "$1")
    header=$1
    shift 12
    line=$1
    shift 7
    echo $((header + $1 * 12 + row * line))
}

# start_captured PNG: starts the program while the screen is captured every
# 10 ms; each capture must be the empty screen or the finished frame (kept
# as PNG), never a frame drawn in part. Only the rows from the window's top
# down count: a window manager's title bar above it changes as it likes
# (its focus look), and is not the program's drawing.
start_captured() {
    # The pointer out of the way of the picture buttons' tips.
    xdotool mousemove 0 0
    xwd -root -silent -out "$work/empty.xwd" || fail "xwd could not take the empty screen"
    "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    shots=0
    while [ "$shots" -lt 60 ]; do
        shots=$((shots + 1))
        xwd -root -silent -out "$work/start-$shots.xwd" 2>/dev/null
        sleep 0.01
    done
    wait_for_frame "$1"
    sleep 0.5
    xwd -root -silent -out "$work/final.xwd" || fail "xwd could not take the finished frame"
    top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
    skip=$(xwd_rows_from "$work/final.xwd" "$top")
    seen=0
    i=0
    while [ "$i" -lt "$shots" ]; do
        i=$((i + 1))
        shot="$work/start-$i.xwd"
        [ -s "$shot" ] || continue
        cmp -s -i "$skip" "$shot" "$work/empty.xwd" && continue
        if ! cmp -s -i "$skip" "$shot" "$work/final.xwd"; then
            "$converter" "$shot" "$out/realwindow-partial.png"
            "$converter" "$work/final.xwd" "$out/realwindow-final.png"
            fail "capture $i of the start is neither the empty screen nor the finished frame (rows from $top): $out/realwindow-partial.png, against $out/realwindow-final.png"
        fi
        seen=$((seen + 1))
    done
    [ "$seen" -gt 0 ] || fail "none of the $shots captures showed the frame"
    rm -f "$work"/start-*.xwd
    echo "start-up: $shots captures 10 ms apart, $seen of them the finished frame, none partial"
}
