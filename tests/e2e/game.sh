#!/usr/bin/env bash
# The logic game in the real program: enter the game, set the easiest numbers, start level 1,
# read the board's numbers as a screen reader has them, press a triple of it with the mouse, Stop,
# play the other nine levels out, leave the game; then a trainer run of 25 presses shows that the
# trainer's own minutes and exercise count are back (Save.dat: 3 minutes, 25 exercises, 25
# answers counted).
# Usage: game.sh PROGRAM WIDTHxHEIGHT
set -euo pipefail
program=$1
width=${2%x*}
height=${2#*x}
here=$(cd "$(dirname "$0")" && pwd)

# A D-Bus session of its own, with the accessibility bus, for reading the board.
bus_seconds=280
source "$here/private_bus.sh"
use_atspi_python
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
source "$here/xscreen.sh"

start_screen "$width" "$height"

click() {
    local x y
    read -r x y < <(at "$1" "$2")
    xdotool mousemove "$x" "$y" click 1
    sleep 0.15
}
# The grid lies in Panel1 at (416, 87), drawn at 0.99 of its size: 78 x 70 units per cell.
cell_point() {
    local row=$1 column=$2 dx=$3 dy=$4
    awk -v c="$column" -v r="$row" -v dx="$dx" -v dy="$dy" \
        'BEGIN { printf "%.2f %.2f\n", 416 + ((c - 1) * 78 + dx) * 0.99, 87 + ((r - 1) * 70 + dy) * 0.99 }'
}
press_cell() {
    click $(cell_point "$1" "$2" 39 35)
}
# How many pixels of a part of the screen (WIDTHxHEIGHT+X+Y) match a colour pattern, read from a
# new screenshot.
pixels_matching() {
    screenshot "$shot"
    convert "$shot" -crop "$1" +repage txt:- | grep -ciE "$2" || true
}
# The colour of a cell away from its number.
cell_colour() {
    local x y
    read -r x y < <(at $(cell_point "$1" "$2" 8 6))
    screenshot "$shot"
    pixel "$shot" "$x" "$y"
}

start_program "$program"

click 314 689 # Game
# Difficulty 3: drag the slider's handle (at 7 of 3..10) to its left end.
read -r hx hy < <(at 135 646)
read -r ex ey < <(at 20 646)
xdotool mousemove "$hx" "$hy" mousedown 1 mousemove "$ex" "$ey" mouseup 1
# The easy band's word (Label18 at (32, 652), left of the other bands' words) turns red.
read -r bx by < <(at 34 654)
read -r bw bh < <(awk -v s="$scale" 'BEGIN { printf "%d %d\n", 40 * s, 28 * s }')
# Red, as blended into the panel's gradient at the letters' edges.
easy_chosen() {
    [ "$(pixels_matching "${bw}x${bh}+${bx}+${by}" '#(F[0-9A-F]|E[0-9A-F])[0-3][0-9A-F][0-3][0-9A-F]')" -gt 10 ]
}
wait_until 25 easy_chosen || fail "the difficulty slider did not reach the easy band"
click 314 36 # Start level 1
# Whether a cell shows a colour; waited for, so that a busy machine's late repaint is not read as
# a press the game ignored.
cell_is() { colour_near "$(cell_colour "$1" "$2")" "$3" 12; }
wait_until 25 cell_is 1 1 C0C0C0 || fail "no board after Start"
# The board's numbers, read through the accessibility tree: nine lines of ten. A triple is two
# factors side by side (in a row, a column or a diagonal) and their product next in the same line;
# the factors are pressed first, then the product.
board=$(timeout 60 "$python" "$here/board_numbers.py" "$program_pid") ||
    fail "the board's numbers could not be read through the accessibility tree"
r3=""
read -r r1 c1 r2 c2 r3 c3 < <(awk '
    { for (c = 1; c <= 10; ++c) v[NR, c] = $c }
    END {
        for (r = 1; r <= 9; ++r) for (c = 1; c <= 10; ++c)
            for (dr = -1; dr <= 1; ++dr) for (dc = -1; dc <= 1; ++dc) {
                if (dr == 0 && dc == 0) continue
                fr = r + dr; fc = c + dc; sr = r + 2 * dr; sc = c + 2 * dc
                if (sr < 1 || sr > 9 || sc < 1 || sc > 10) continue
                if (v[fr, fc] * v[sr, sc] == v[r, c]) { print fr, fc, sr, sc, r, c; exit }
            }
    }' <<<"$board") || true
[ -n "$r3" ] || fail "the board holds no triple: $board"
press_cell "$r1" "$c1"
press_cell "$r2" "$c2"
wait_until 25 cell_is "$r2" "$c2" 00BFFF ||
    fail "the factors at ($r1, $c1) and ($r2, $c2) are not selected on the board: $board"
press_cell "$r3" "$c3"
wait_until 25 cell_is "$r3" "$c3" FFFFFF ||
    fail "the triple ($r1, $c1), ($r2, $c2), ($r3, $c3) is not marked found on the board: $board"
cell_is "$r1" "$c1" FFFFFF || fail "the first factor of the found triple is not marked found"
echo "ok triple found: ($r1, $c1), ($r2, $c2), ($r3, $c3)"
keep_screenshot "game-level-${width}x${height}"

click 314 36 # Stop
# The level chart in Panel3 at (121, 136): a line in level 1's band, from below the legend down to
# the chart's bottom edge at 585, where a level of few points lies (either side's line will do).
read -r cx cy < <(at 122 210)
read -r cw ch < <(awk -v s="$scale" 'BEGIN { printf "%d %d\n", 26 * s, 376 * s }')
# Waited for, as a busy machine may take a moment to paint the chart.
chart_line() { [ "$(pixels_matching "${cw}x${ch}+${cx}+${cy}" '#(00BFFF|FF6347)')" -gt 0 ]; }
wait_until 25 chart_line || fail "the level chart shows no line in level 1"
echo "ok the level chart shows level 1"

for _ in 2 3 4 5 6 7 8 9 10; do
    click 314 36 # Start
    sleep 0.2
    click 314 36 # Stop
done
# "New game" in red in Label14 at (416, 12).
read -r lx ly < <(at 420 20)
read -r lw lh < <(awk -v s="$scale" 'BEGIN { printf "%d %d\n", 200 * s, 35 * s }')
red_message() { [ "$(pixels_matching "${lw}x${lh}+${lx}+${ly}" '#FF0000')" -gt 0 ]; }
wait_until 25 red_message || fail "no red end-of-game message after level 10"
keep_screenshot "game-after-level-10-${width}x${height}"
echo "ok the game ended after level 10"

click 314 689 # Out of the game
click 314 36  # Start a trainer run
for i in $(seq 0 24); do
    press_cell $((i / 10 % 9 + 1)) $((i % 10 + 1))
done

save="$XDG_DATA_HOME/Kestrova/Save.dat"
run_saved() { [ -f "$save" ] && [ "$(save_byte 621)" -eq 1 ]; }
wait_until 50 run_saved || fail "no Save.dat with the trainer run's mark"
[ "$(save_byte 638)" -eq 3 ] || fail "the time setting is $(save_byte 638) minutes, expected 3"
[ "$(save_byte 639)" -eq 25 ] || fail "the exercise count is $(save_byte 639), expected 25"
[ "$(save_byte 621)" -eq 1 ] || fail "number 2 has $(save_byte 621) marks, expected 1"
echo "ok the trainer's 3 minutes and 25 exercises are back"

click 1239 690 # close
wait_for_exit "$program_pid" || fail "the program did not end after the close button"
program_pid=""
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status"
