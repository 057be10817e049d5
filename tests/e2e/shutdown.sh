#!/usr/bin/env bash
# The real program at the end of a session: answers of a stopped run, which a close writes, are
# written also at SIGTERM (a logout or shutdown), SIGHUP, SIGINT and SIGQUIT (its terminal closed,
# Ctrl+C or Ctrl+\ there) and when the connection to the display breaks; a save that fails then is
# told on the standard error, with no message box to wait for. A program that calls the running
# copy and goes at once does not end it.
# At the start: the pupil chosen last whose Save.dat cannot be read leaves the window to the
# first pupil, and --pupil says when the choice cannot be kept.
# Usage: shutdown.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/xscreen.sh"

start_screen 1280 727
folder="$XDG_DATA_HOME/Kestrova"
save="$folder/Save.dat"

click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.15
}
# Start, five presses on the answer table, Stop: the answers wait for the close to be written.
stopped_run() {
    click 314 36
    for c in 1 2 3 4 5; do
        click "$(awk -v c=$c 'BEGIN { printf "%d", 416 + (c - 0.5) * 78 * 0.99 }')" 121
    done
    click 314 36
    sleep 0.5
}
answers_of_two() {
    od -An -tu2 -j 60 -N 20 "$save" | awk '{ for (i = 1; i <= NF; ++i) s += $i } END { print s + 0 }'
}
# The message box before the window: its text went to the log too; Return confirms it.
confirm_message() {
    sleep 2
    xdotool key Return
}

# --pupil with a choice that cannot be kept: said, and the program starts as the pupil asked.
env -u DISPLAY "$program" --add-pupil Boris >/dev/null
mkdir -p "$folder/pupils/chosen.txt.writing"
"$program" --pupil Boris >"$work/program.log" 2>&1 &
program_pid=$!
confirm_message
grep -q "pupils/chosen.txt (" "$work/program.log" || fail "--pupil did not tell the choice was not kept"
wait_for_window '^Form3$' >/dev/null || fail "no window after the message"
kill "$program_pid"
wait_for_exit "$program_pid" || fail "the program did not end"
rmdir "$folder/pupils/chosen.txt.writing"

# Boris chosen last, his Save.dat a folder: the first pupil gets the window, with the message.
env -u DISPLAY "$program" --pupil Boris --list-pupils >/dev/null 2>&1 || true
boris=$(dirname "$(grep -lx Boris "$folder"/pupils/*/name.txt)")
echo "$(basename "$boris")" >"$folder/pupils/chosen.txt"
mkdir "$boris/Save.dat"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
confirm_message
wait_for_window '^Form3$' >/dev/null || fail "the first pupil got no window"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
kill "$program_pid"
wait_for_exit "$program_pid" || fail "the program did not end"
rmdir "$boris/Save.dat"
echo "" >"$folder/pupils/chosen.txt"
rm -rf "$folder/pupils"

# SIGTERM after a stopped run.
rm -f "$save"
start_program "$program"
stopped_run
[ ! -e "$save" ] || fail "the stopped run was written before the end"
kill -TERM "$program_pid"
wait_for_exit "$program_pid" || fail "the program did not end at SIGTERM"
program_pid=""
[ -f "$save" ] || fail "SIGTERM lost the stopped run's answers"
after_term=$(answers_of_two)
[ "$after_term" -eq 5 ] || fail "Save.dat counts $after_term answers, expected 5"
expected=5
expect_answers() {
    expected=$((expected + 5))
    [ "$(answers_of_two)" -eq "$expected" ] ||
        fail "$1 lost the answers: $(answers_of_two), expected $expected"
}

# A caller on the running copy's socket that has gone by the time the copy answers (a second copy
# that gave up waiting while this one was busy, here stopped): the copy goes on, and its close
# keeps the answers.
start_program "$program"
stopped_run
socket=$(echo "$XDG_RUNTIME_DIR"/kestrova-*.call)
[ -S "$socket" ] || fail "the running copy has no socket: $socket"
kill -STOP "$program_pid"
python3 -c 'import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
s.close()' "$socket"
kill -CONT "$program_pid"
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "a caller that went away ended the program"
xdotool mousemove 1239 690 click 1
wait_for_exit "$program_pid" || fail "the program did not end after the close button"
program_pid=""
[ "$exit_status" -eq 0 ] ||
    fail "the program ended with status $exit_status after the close button"
expect_answers "the close after a caller went away"

# The terminal's hang-up, Ctrl+C and Ctrl+\. Started with job control, as from a terminal: in the
# background of a script the shell has the program ignore SIGINT and SIGQUIT, which it keeps.
for signal in HUP INT QUIT; do
    set -m
    start_program "$program"
    set +m
    stopped_run
    kill -"$signal" "$program_pid"
    wait_for_exit "$program_pid" || fail "the program did not end at SIG$signal"
    program_pid=""
    [ "$exit_status" -eq 0 ] || fail "SIG$signal ended the program with status $exit_status"
    expect_answers "SIG$signal"
done

# A save that fails at SIGTERM: told on the standard error, and the program ends, with status 1.
start_program "$program"
mkdir "$folder/Save.dat.writing"
stopped_run
kill -TERM "$program_pid"
wait_for_exit "$program_pid" ||
    fail "the program waited at SIGTERM for a message to be confirmed"
program_pid=""
[ "$exit_status" -eq 1 ] || fail "a failed save at SIGTERM ended with status $exit_status"
grep -q "Save.dat" "$work/program.log" ||
    fail "the failed save was not told on the standard error"
rmdir "$folder/Save.dat.writing"
[ "$(answers_of_two)" -eq "$expected" ] || fail "Save.dat changed although its save failed"

# The display's connection breaks after a stopped run.
start_program "$program"
stopped_run
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
wait_for_exit "$program_pid" || fail "the program did not end without its display"
program_pid=""
expect_answers "the broken display"
echo "shutdown: all checks passed"
