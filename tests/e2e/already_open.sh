#!/usr/bin/env bash
# The running copy, called by a second copy, says that the program is already open in the
# language of the pupil on its screen, not in the first pupil's: the message is read from its
# window through the accessibility tree.
# Usage: already_open.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

source "$here/private_bus.sh"
use_atspi_python

source "$here/xscreen.sh"

start_screen 1280 727
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
folder="$XDG_DATA_HOME/Kestrova"

click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.15
}

# The first pupil practises in Russian, the language a start begins with; a close keeps it.
start_program "$program"
click 314 36
click 446 121
click 314 36
click 1239 690
wait_for_exit "$program_pid" || fail "the program did not end after the close button"
program_pid=""
[ -f "$folder/Save.dat" ] || fail "the first pupil's run was not saved"

# Boris has the same progress in British English (Save.dat's language code, its 641st byte).
env -u DISPLAY "$program" --add-pupil Boris >/dev/null
boris=$(dirname "$(grep -lx Boris "$folder"/pupils/*/name.txt)")
cp "$folder/Save.dat" "$boris/Save.dat"
printf '\002' | dd of="$boris/Save.dat" bs=1 seek=640 conv=notrunc status=none

"$program" --pupil Boris >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_window '^Form3$' >/dev/null || fail "Boris got no window"
"$program" >"$work/second.log" 2>&1 &
second_pid=$!
wait_for_exit "$second_pid" || fail "the second copy did not end"
timeout 60 "$python" "$here/already_open.py" "$program_pid" "The program is already open" ||
    fail "the running copy did not say it in Boris's language"
