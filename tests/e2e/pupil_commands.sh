#!/usr/bin/env bash
# The pupils' commands of the real program, without a display: --data names the one folder they
# work on (and nothing else is touched) and says what is wrong with one that is no data folder,
# commands given at the same moment take turns and all succeed, a pipe in the roster's place holds
# up neither a list nor a report, and locks that are no plain files, were left behind or are
# another user's hold nothing up for good.
# Usage: pupil_commands.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
local_folder="$XDG_DATA_HOME/Kestrova"
usb="$work/usb/Kestrova"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
state() {
    (cd "$1" && find . -print0 | sort -z | xargs -0 -r stat -c '%n %s %Y' 2>/dev/null || true)
}
kestrova() {
    timeout 20 "$program" "$@"
}

# --data: the commands work on the folder named, and on nothing else.
kestrova --add-pupil Boris >/dev/null || fail "a local pupil could not be added"
mkdir -p "$usb"
kestrova --data "$usb" --add-pupil Boris >/dev/null || fail "--add-pupil --data failed"
kestrova --data "$usb" --add-pupil Clara >/dev/null || fail "--add-pupil --data failed"
local_before=$(state "$local_folder")
out=$(kestrova --remove-pupil Boris --data "$usb") || fail "--remove-pupil --data failed"
grep -q "Boris" <<<"$out" || fail "--remove-pupil said: $out"
kestrova --rename-pupil Clara Vera --data "$usb" >/dev/null || fail "--rename-pupil --data failed"
listed=$(kestrova --list-pupils --data "$usb" | tail -n +2)
[ "$listed" = "Vera" ] || fail "the folder given lists: $listed"
[ "$(state "$local_folder")" = "$local_before" ] || fail "the local folder changed"
kestrova --list-pupils | grep -qx Boris || fail "the local Boris is gone"
# The local list took the local folder's locks for a moment: its state from now on.
local_before=$(state "$local_folder")
# A folder that is not there is not made, and two folders are one too many.
status=0
err=$(kestrova --add-pupil Dora --data "$work/typo" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [ ! -e "$work/typo" ] || fail "--data of a missing folder: $status, $err"
status=0
kestrova --list-pupils --data "$usb" --data "$local_folder" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "two --data folders for a pupils' command were taken"
[ "$(state "$local_folder")" = "$local_before" ] || fail "the local folder changed"
# A system folder that holds no pupils' files and cannot be written to is named as such.
status=0
err=$(kestrova --list-pupils --data /proc 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && grep -q "no data folder" <<<"$err" || fail "--data /proc: $status, $err"
# A folder another user may not reach is not said to be missing.
if [ "$(id -u)" -eq 0 ]; then
    status=0
    err=$(timeout 20 setpriv --reuid=4242 --regid=4242 --clear-groups "$program" --list-pupils \
        --data "$usb" 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 1 ] && grep -q "cannot be reached: Permission denied" <<<"$err" ||
        fail "--data of a folder out of reach: $status, $err"
else
    echo "skipped: a folder out of another user's reach needs root to run as that user"
fi

# Commands at the same moment take turns: every one succeeds.
pids=()
for n in 1 2 3 4 5 6 7 8; do
    kestrova --data "$usb" --add-pupil "Pupil $n" >"$work/add-$n.out" 2>&1 &
    pids+=($!)
done
for n in 1 2 3 4 5 6 7 8; do
    wait "${pids[$((n - 1))]}" || fail "command $n failed: $(cat "$work/add-$n.out")"
done
[ "$(kestrova --list-pupils --data "$usb" | grep -c '^Pupil ')" -eq 8 ] ||
    fail "not every pupil was added"

# Locks that are no plain files, or that a killed command or another computer left: each is taken
# over once it has not been renewed for a while, without waiting on it or reading it without end,
# and what a link points to stays as it was.
head -c 648 /dev/zero >"$usb/Save.dat"
saved=$(md5sum <"$usb/Save.dat")
plant() {
    local lock=$1 kind=$2
    rm -f "$lock"
    case $kind in
        pipe) mkfifo "$lock" ;;
        endless) ln -s /dev/zero "$lock" ;;
        save) ln -s Save.dat "$lock" ;;
        empty) : >"$lock" ;;
        computer) printf '4242\nkestrova\nanother-pc\n' >"$lock" ;;
    esac
}
n=0
for lock in kestrova.lock kestrova-command.lock; do
    for kind in pipe endless save empty computer; do
        plant "$usb/$lock" "$kind"
        touch -h -d '10 minutes ago' "$usb/$lock"
        n=$((n + 1))
        out=$(kestrova --data "$usb" --add-pupil "Left $n" 2>&1) ||
            fail "--add-pupil with $lock as $kind: $out"
        [ ! -e "$usb/$lock" ] && [ ! -L "$usb/$lock" ] || fail "$lock stayed after the command"
        listed=$(kestrova --list-pupils --data "$usb") ||
            fail "--list-pupils after $lock as $kind"
        grep -qx "Left $n" <<<"$listed" ||
            fail "the pupil added past $lock as $kind is not listed"
    done
done
[ "$(md5sum <"$usb/Save.dat")" = "$saved" ] || fail "Save.dat changed through a link to it"
# Just made, such a lock may still be a live holder's: the command says so and ends.
mkfifo "$usb/kestrova.lock"
status=0
err=$(kestrova --data "$usb" --add-pupil Early 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && grep -q "The program is open" <<<"$err" ||
    fail "a pipe just made as the folder's lock: $status, $err"
listed=$(kestrova --list-pupils --data "$usb") || fail "the list waited on a pipe as the lock"
rm "$usb/kestrova.lock"
# A lock of another user is left alone and named.
if [ "$(id -u)" -eq 0 ]; then
    : >"$usb/kestrova-command.lock"
    chown 4242 "$usb/kestrova-command.lock"
    status=0
    err=$(kestrova --data "$usb" --add-pupil Early 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 1 ] && grep -q "belongs to another user (user 4242)" <<<"$err" ||
        fail "a lock of another user: $status, $err"
    [ "$(stat -c %u "$usb/kestrova-command.lock")" -eq 4242 ] || fail "the other user's lock went"
    rm "$usb/kestrova-command.lock"
else
    echo "skipped: giving a lock to another user needs root"
fi

# They answer in the language of the pupil chosen last (here Russian, from the progress file), or
# in the one given with --language.
russian="$work/russian"
mkdir -p "$russian"
{ head -c 640 /dev/zero; printf '\001'; head -c 7 /dev/zero; } >"$russian/Save.dat"
out=$(kestrova --data "$russian" --add-pupil Dora) || fail "--add-pupil in Russian failed"
[ "$out" = "Ученик «Dora» добавлен." ] || fail "the Russian pupils' folder was answered: $out"
out=$(kestrova --data "$russian" --add-pupil Eva --language en-US) || fail "--language en-US failed"
[ "$out" = 'Added the student "Eva".' ] || fail "--language en-US was answered: $out"
status=0
err=$(kestrova --data "$russian" --list-pupils --language xx 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [ "$err" = "Kestrova: Неизвестный язык «xx»: укажите ru, en-GB или en-US." ] ||
    fail "an unknown language: $status, $err"

# A named pipe as the choice and as a name: the list and the report end at once.
pupil_folder=$(dirname "$(grep -lx Boris "$local_folder"/pupils/*/name.txt)")
rm -f "$local_folder/pupils/chosen.txt" "$pupil_folder/name.txt"
mkfifo "$local_folder/pupils/chosen.txt" "$pupil_folder/name.txt"
start=$(date +%s)
listed=$(kestrova --list-pupils) || fail "--list-pupils with pipes in the folder failed"
grep -qx "$(basename "$pupil_folder")" <<<"$listed" || fail "the pipe's pupil is not listed: $listed"
kestrova --report "$work/report.csv" >/dev/null 2>&1 || fail "--report with pipes in the folder failed"
[ $(($(date +%s) - start)) -lt 10 ] || fail "pipes held the commands up"
echo "pupils' commands: all checks passed"
