#!/usr/bin/env bash
# The long runs, with one command: builds the fuzz targets (clang's libFuzzer) and the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every fuzz target for a number of inputs
# and the event storm for a number of events, and prints and keeps the figures: inputs, time,
# inputs per second, coverage (libFuzzer's cov and ft), and faults.
#
# Usage: scripts/long-runs.sh [options]
#   --inputs N          inputs per fuzz target (default 10000000)
#   --startup-inputs N  inputs of the start-up target (default 2000000)
#   --storm-events N    events of the storm (default 1000000)
#   --max-seconds S     stop each fuzz run after S seconds, goal reached or not (default: none)
#   --only LIST         only these runs, by comma: save_dat,error_file,startup,roster,report,storm
#   --parallel          the runs side by side instead of one after another
#   --workers N         each fuzz target as N processes side by side, each with its share of the
#                       inputs, on one corpus (default 1); the figures are their sums
#   --report-every H,P  one input of the report target in H is reported as HTML too, one in P as
#                       PDF (default 1024,4096; CI's short runs: 32,128): each costs some hundred
#                       CSV reports under the sanitizers
#   --out FOLDER        logs, corpus, crashes and figures (default build/long-runs)
#   --corpus-from FILE  start from an earlier run's corpus, FOLDER/corpus.tar.xz as that run kept
#                       it: a long run in stages, each with --inputs set to what is left
# NICE=19 runs everything under nice. A fault stops its run; the input that shows it is kept in
# FOLDER/crashes/, the storm's seed in its log, and the script ends with status 1. The figures go
# to FOLDER/figures.md, a table for docs/reliability.md, and the fuzz targets' corpus, reduced to
# the inputs that add coverage, to FOLDER/corpus.tar.xz.
set -euo pipefail
cd "$(dirname "$0")/.."

inputs=10000000
startup_inputs=2000000
storm_events=1000000
max_seconds=0
only=save_dat,error_file,startup,roster,report,storm
parallel=0
workers=1
report_every=1024,4096
out=build/long-runs
corpus_from=""
while [ $# -gt 0 ]; do
    case "$1" in
        --inputs) inputs=$2; shift 2 ;;
        --startup-inputs) startup_inputs=$2; shift 2 ;;
        --storm-events) storm_events=$2; shift 2 ;;
        --max-seconds) max_seconds=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        --parallel) parallel=1; shift ;;
        --out) out=$2; shift 2 ;;
        --workers) workers=$2; shift 2 ;;
        --report-every) report_every=$2; shift 2 ;;
        --corpus-from) corpus_from=$(realpath "$2"); shift 2 ;;
        *) sed -n '2,25p' "$0" >&2; exit 2 ;;
    esac
done
wanted() { [[ ",$only," == *",$1,"* ]]; }
run_nice=()
if [ -n "${NICE:-}" ]; then
    run_nice=(nice -n "$NICE")
fi

scripts/install-deps.sh
fuzz_targets=()
for target in save_dat error_file startup roster report; do
    if wanted "$target"; then
        fuzz_targets+=("$target")
    fi
done
if [ ${#fuzz_targets[@]} -gt 0 ]; then
    cmake --preset fuzz >/dev/null
    "${run_nice[@]}" cmake --build --preset fuzz
fi
if wanted storm; then
    cmake --preset sanitize >/dev/null
    "${run_nice[@]}" cmake --build --preset sanitize --target tests_app
fi

# What fontconfig and D-Bus keep for the life of the process is no leak of the program.
export LSAN_OPTIONS="suppressions=$PWD/tests/e2e/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# No stack kept for each allocation: a fifth to a quarter more inputs per second, with every fault
# found as before. A fault's report then lacks where its memory was allocated and freed; run the
# target again on the input kept in FOLDER/crashes/ for that.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}
export QT_QPA_PLATFORM=offscreen
export KESTROVA_FUZZ_HTML_EVERY=${report_every%,*} KESTROVA_FUZZ_PDF_EVERY=${report_every#*,}

mkdir -p "$out/crashes" "$out/logs"
rm -f "$out"/logs/*.figures
if [ ${#fuzz_targets[@]} -gt 0 ]; then
    if [ -n "$corpus_from" ]; then
        mkdir -p "$out/corpus"
        tar -xJf "$corpus_from" -C "$out/corpus"
    fi
    build/fuzz/fuzz/fuzz_seeds "$out/corpus" >"$out/logs/seeds.log" 2>&1
fi

# One fuzz target for its inputs, as $workers processes on one corpus; the figures go to
# $out/logs/TARGET.figures.
fuzz_run() {
    local target=$1 goal=$2 status=0 start end worker
    local limit=()
    if [ "$max_seconds" -gt 0 ]; then
        limit=(-max_total_time="$max_seconds")
    fi
    # The inputs that once showed a fault join the corpus.
    local kept=()
    if [ -d "fuzz/regressions/$target" ]; then
        kept=("fuzz/regressions/$target")
    fi
    local share=$(((goal + workers - 1) / workers)) pids=() statuses=()
    start=$(date +%s)
    for worker in $(seq "$workers"); do
        "${run_nice[@]}" "build/fuzz/fuzz/fuzz_$target" -runs="$share" "${limit[@]}" \
            -print_final_stats=1 -artifact_prefix="$out/crashes/$target-" "$out/corpus/$target" \
            "${kept[@]}" >"$(worker_log "$target" "$worker")" 2>&1 &
        pids+=($!)
    done
    for worker in $(seq "$workers"); do
        wait "${pids[worker - 1]}" && statuses+=(0) || statuses+=($?)
    done
    end=$(date +%s)
    local runs=0 cov=0 ft=0 faults=0 log n c f
    for worker in $(seq "$workers"); do
        log=$(worker_log "$target" "$worker")
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
        if [ "${statuses[worker - 1]}" -ne 0 ]; then
            faults=$((faults + 1))
            n=$(grep -Eo '^#[0-9]+' "$log" | tail -n1 | tr -d '#')
            echo "fuzz $target: FAULT after ${n:-?} inputs in $log; the input is in $out/crashes/"
            grep -E 'FAULT|ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 20 || true
        fi
        runs=$((runs + ${n:-0}))
        # The last status line before the end has the coverage reached; the workers share their
        # corpus, so the largest is the coverage of the run.
        c=$(grep -Eo 'cov: [0-9]+' "$log" | tail -n1 | cut -d' ' -f2)
        f=$(grep -Eo 'ft: [0-9]+' "$log" | tail -n1 | cut -d' ' -f2)
        cov=$((${c:-0} > cov ? ${c:-0} : cov))
        ft=$((${f:-0} > ft ? ${f:-0} : ft))
    done
    echo "$target $runs $goal $((end - start)) $cov $ft $faults" >"$out/logs/$target.figures"
}

# A worker's log: TARGET.log alone, TARGET-N.log beside others.
worker_log() {
    if [ "$workers" -eq 1 ]; then
        echo "$out/logs/$1.log"
    else
        echo "$out/logs/$1-$2.log"
    fi
}

# The event storm under the sanitizers, checked after every event.
storm_run() {
    local log="$out/logs/storm.log" status=0 start end
    start=$(date +%s)
    KESTROVA_STORM_EVENTS=$storm_events "${run_nice[@]}" build/sanitize/tests/tests_app \
        --gtest_filter='EventStorm*' >"$log" 2>&1 || status=$?
    end=$(date +%s)
    local events
    events=$(sed -n 's/^event storm: \([0-9]*\) events run.*/\1/p' "$log" | tail -n1)
    echo "storm ${events:-0} $storm_events $((end - start)) - - $((status != 0))" \
        >"$out/logs/storm.figures"
    if [ "$status" -ne 0 ]; then
        echo "event storm: FAULT; its seed and last events are in $log"
        grep -A 40 'Failure' "$log" | head -n 50 || true
    fi
}

pids=()
for target in "${fuzz_targets[@]}"; do
    goal=$inputs
    if [ "$target" = startup ]; then
        goal=$startup_inputs
    fi
    if [ "$parallel" -eq 1 ]; then
        fuzz_run "$target" "$goal" &
        pids+=($!)
    else
        fuzz_run "$target" "$goal"
    fi
done
if wanted storm; then
    if [ "$parallel" -eq 1 ]; then
        storm_run &
        pids+=($!)
    else
        storm_run
    fi
fi
for pid in "${pids[@]}"; do
    wait "$pid"
done

# The corpus kept for a later stage: each target's inputs merged down to those that add coverage.
if [ ${#fuzz_targets[@]} -gt 0 ]; then
    rm -rf "$out/kept"
    for target in "${fuzz_targets[@]}"; do
        mkdir -p "$out/kept/$target"
        "${run_nice[@]}" "build/fuzz/fuzz/fuzz_$target" -merge=1 "$out/kept/$target" \
            "$out/corpus/$target" >"$out/logs/merge-$target.log" 2>&1 ||
            echo "fuzz $target: its corpus could not be merged; see $out/logs/merge-$target.log"
    done
    tar -cJf "$out/corpus.tar.xz" -C "$out/kept" .
fi

figures="$out/figures.md"
per_target=""
if [ "$workers" -gt 1 ]; then
    per_target=", $workers processes per fuzz target"
fi
failed=0
{
    echo "Long runs of $(date -u '+%Y-%m-%d %H:%M UTC') at $(git rev-parse --short HEAD)," \
        "on $(nproc) cores, load at the end $(cut -d' ' -f1-3 /proc/loadavg)${NICE:+, under nice $NICE}$per_target."
    echo
    echo "| run | inputs | goal | reached | time (s) | inputs/s | cov | ft | faults |"
    echo "|---|---:|---:|---|---:|---:|---:|---:|---:|"
    for f in "$out"/logs/*.figures; do
        read -r name runs goal seconds cov ft faults <"$f"
        rate=$((seconds > 0 ? runs / seconds : runs))
        reached=no
        if [ "$runs" -ge "$goal" ]; then
            reached=yes
        fi
        if [ "$faults" -ne 0 ]; then
            failed=1
        fi
        echo "| $name | $runs | $goal | $reached | $seconds | $rate | $cov | $ft | $faults |"
    done
    if [ -f "$out/logs/report.figures" ]; then
        # The report target prints how many reports it wrote in each format.
        cat "$out"/logs/report*.log | awk '/^reports: csv/ {
            gsub(",", ""); csv += $3; html += $5; pdf += $7 }
            END { if (csv) printf "\nThe report target wrote %d reports as CSV, %d as HTML and %d as PDF (one input in '"${report_every%,*}"' and in '"${report_every#*,}"').\n", csv, html, pdf }'
    fi
} >"$figures"
cat "$figures"
echo "(kept in $figures)"
exit "$failed"
