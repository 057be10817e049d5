#!/usr/bin/env bash
# The pupils' commands of the real program when something fails under them: an add killed after
# any of its steps leaves no pupil without a name, and the next command clears what it left; a
# removal into a trash whose notes cannot be written, or onto a full disk, ends at once, says so
# and keeps the pupil, with no note left in the trash. The kills come from strace's fault
# injection, the faults from small tmpfs file systems (mounting needs root, as the tests have).
# Usage: pupil_faults.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
mounts=()
cleanup() {
    local m
    for m in "${mounts[@]}"; do
        umount -l "$m" || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
folder="$XDG_DATA_HOME/Kestrova"
mkdir -p "$XDG_DATA_HOME"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
kestrova() {
    timeout 20 "$program" "$@"
}
mount_tmpfs() { # OPTIONS FOLDER
    mkdir -p "$2"
    mount -t tmpfs -o "$1" tmpfs "$2" || return 1
    mounts+=("$2")
}
folder_of() { # NAME: the folder of the pupil of that name under $folder
    dirname "$(grep -lx "$1" "$folder"/pupils/*/name.txt)"
}

# An add killed at each of its calls that make a folder or rename, one kind of call at a time (strace
# counts each kind apart), the start's own calls too: every pupil listed afterwards has a name, and
# nothing unfinished stays once the next command that changes pupils ran.
kestrova --add-pupil Boris >/dev/null || fail "--add-pupil Boris failed"
if command -v strace >/dev/null; then
    killed=0
    for call in mkdir mkdirat rename renameat renameat2; do
        for n in $(seq 1 8); do
            status=0
            # In a subshell of its own, which tells of the kill where nobody reads it.
            # LeakSanitizer cannot run under ptrace: a sanitized build leaves leaks to the
            # other tests here.
            (ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
                timeout 20 strace -f -o "$work/strace.log" -e trace="$call" \
                -e inject="$call:signal=KILL:when=$n" "$program" --add-pupil "Pupil $call $n" \
                >"$work/add.out" 2>&1; exit $?) 2>/dev/null || status=$?
            if grep -q "invalid system call" "$work/add.out"; then
                break # not one of this machine's calls
            elif [ "$status" -ne 137 ] && [ "$status" -ne 0 ]; then
                fail "the add to be killed at $call $n ended with $status: $(cat "$work/add.out")"
            fi
            listed=$(kestrova --list-pupils) || fail "--list-pupils after a kill at $call $n failed"
            if grep -x 'pupil-[0-9]*' <<<"$listed"; then
                fail "an add killed at $call $n left a pupil without a name: $listed"
            fi
            # The list only reads; a command that changes pupils takes the lock and cleans up.
            kestrova --rename-pupil Boris Boris >/dev/null ||
                fail "--rename-pupil after a kill at $call $n failed"
            left=$(find "$folder/pupils" -mindepth 1 -maxdepth 1 -name '.*')
            [ -z "$left" ] || fail "an add killed at $call $n left $left after the next command"
            [ "$status" -eq 137 ] || break # the add ran past its last such call
            killed=$((killed + 1))
        done
    done
    [ "$killed" -ge 4 ] || fail "only $killed adds were killed: the steps were not met"
    kestrova --add-pupil Clara >/dev/null || fail "an add after the kills failed"
    echo "ok an add killed at any step leaves no pupil without a name"
else
    echo "skipped: strace is not installed, so no add can be killed between its steps"
fi

# A trash whose info/ cannot be written: the removal is refused at once, the pupil stays.
boris=$(folder_of Boris)
mkdir -p "$XDG_DATA_HOME/Trash/files"
if mount_tmpfs ro,size=64k "$XDG_DATA_HOME/Trash/info"; then
    start=$(date +%s)
    status=0
    err=$(kestrova --remove-pupil Boris 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 1 ] || fail "--remove-pupil into a read-only trash ended with $status: $err"
    [ $(($(date +%s) - start)) -lt 10 ] || fail "the refused removal took $(($(date +%s) - start)) s"
    grep -q "Trash/info" <<<"$err" || fail "the refusal does not say where: $err"
    [ -f "$boris/name.txt" ] || fail "Boris's folder is gone though the removal was refused"
    kestrova --list-pupils | grep -qx Boris || fail "Boris is no longer listed"
    [ -z "$(ls -A "$XDG_DATA_HOME/Trash/files")" ] || fail "something went into the trash"
    echo "ok a trash that cannot be written refuses the removal at once"
else
    echo "skipped: a tmpfs cannot be mounted here, so no trash can be made read-only"
fi

# A full disk: the note cannot be written, and no empty note is left beside a moved folder.
disk="$work/disk"
if mount_tmpfs size=512k "$disk"; then
    export XDG_DATA_HOME="$disk"
    folder="$XDG_DATA_HOME/Kestrova"
    kestrova --add-pupil Vera >/dev/null || fail "--add-pupil Vera on the small disk failed"
    vera=$(folder_of Vera)
    mkdir -p "$disk/Trash/files" "$disk/Trash/info"
    dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
    status=0
    err=$(kestrova --remove-pupil Vera 2>&1 >/dev/null) || status=$?
    [ "$status" -eq 1 ] || fail "--remove-pupil on a full disk ended with $status: $err"
    [ -f "$vera/name.txt" ] || fail "Vera's folder is gone though the removal was refused"
    left=$(find "$disk/Trash" -mindepth 2)
    [ -z "$left" ] || fail "the full disk's trash holds $left"
    rm "$disk/filler"
    kestrova --remove-pupil Vera >/dev/null || fail "--remove-pupil Vera with room failed"
    [ -s "$disk/Trash/info/$(basename "$vera").trashinfo" ] || fail "no note beside Vera's folder"
    echo "ok on a full disk the removal is refused and leaves no empty note"
else
    echo "skipped: a tmpfs cannot be mounted here, so no disk can be filled"
fi
echo "pupils' faults: all checks passed"
