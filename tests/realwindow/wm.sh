#!/bin/sh
# Under a window manager (twm) the display's own title bar carries the
# frame's title, and the frame draws no caption of its own: the window's
# top rows show the menu bar. On the bare server the frame draws its
# caption there itself.
#
# usage: wm.sh LISTXFR XWD_TO_PNG OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool, xwd or twm is missing.
set -u

program=$1
converter=$2
out=$3
if ! command -v twm >/dev/null 2>&1; then
    echo "SKIP: twm is not installed; scripts/install-deps.sh installs it"
    exit 77
fi
. "$(dirname "$0")/common.sh"
start_display
wm_pid=

# top_colour: the colour of a pixel in the top rows of the program's window.
top_colour() {
    xwd -id "$window" -silent -out "$work/window.xwd" || fail "xwd could not take the window"
    "$converter" "$work/window.xwd" "$work/window.png" 300 4
}

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_frame "$work/bare.png"
colour=$(top_colour)
case "$colour" in
000080 | 808080) echo "bare server: the frame draws its caption ($colour)" ;;
*) fail "on the bare server the top row is $colour, not the frame's caption" ;;
esac
kill -TERM "$program_pid"
wait_for_exit "SIGTERM"

# The core "fixed" font (xfonts-base) only, and new windows placed without
# asking where.
printf 'TitleFont "fixed"\nResizeFont "fixed"\nMenuFont "fixed"\nIconFont "fixed"\nIconManagerFont "fixed"\nRandomPlacement\n' \
    >"$work/twmrc"
twm -f "$work/twmrc" >"$work/twm.log" 2>&1 &
wm_pid=$!
sleep 0.5
kill -0 "$wm_pid" 2>/dev/null || fail "twm did not start: $(cat "$work/twm.log")"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_frame "$out/realwindow-wm.png"
echo "screenshot: $out/realwindow-wm.png"
# The window manager frames the window after mapping it; give it a moment.
tries=0
while colour=$(top_colour) && [ "$colour" != "C0C0C0" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 50 ] && fail "under twm the top row is $colour, not the menu bar"
    sleep 0.1
done
echo "under twm: no second caption, the menu bar is on top"
kill -TERM "$program_pid"
wait_for_exit "SIGTERM"
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null
finish 0
