#!/usr/bin/env bash
# The real program with a screen reader's client on AT-SPI: a D-Bus session of its own with the
# accessibility bus (started on demand from Debian's at-spi2-core), the program forced to speak
# to it, and screen_reader.py, which finds the controls under the window, runs 10 exercises to
# their mark through the accessibility tree alone and presses a hidden button; then the mark in
# Save.dat.
# Usage: screen_reader.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

source "$here/private_bus.sh"
use_atspi_python

source "$here/xscreen.sh"

start_screen 1280 727
# Qt speaks to the accessibility bus only where a screen reader is said to run, or when forced.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program "$program"

timeout 90 "$python" "$here/screen_reader.py" "$program_pid" ||
    fail "the screen reader's client failed"

expect_run_saved 10
echo "ok: a run of 10 answered through the accessibility tree, mark $mark"
