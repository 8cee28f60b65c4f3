#!/bin/sh
# Builds the libFuzzer targets with clang in build-fuzz and runs each for SECONDS (default 60)
# on a scratch copy of its seed corpus. Exits non-zero when any target failed; the failing
# inputs are left in build-fuzz/fuzz-runs/<target>/crashes/ (copy them to
# tests/fuzz/regressions/<target>/ so the ordinary test run replays them).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
# A fixed seed by default, so that a run can be repeated; KESTRIX_FUZZ_SEED=0 picks a new one.
seed=${KESTRIX_FUZZ_SEED:-1}
build=build-fuzz
runs=$build/fuzz-runs

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRIX_FUZZ=ON -DKESTRIX_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target fuzzers -j2

failed=""
for target in number calculators sqlite jet jetprotocol; do
    dir=$runs/$target
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/crashes" "$dir/child"
    cp tests/fuzz/corpus/$target/* "$dir/corpus/"
    # A single input may take the readers' own time limits (SQLite 5 s, twice; Jet 2 s).
    case $target in
    sqlite | jet) timeout=30 ;;
    *) timeout=10 ;;
    esac
    if [ "$target" = jet ]; then
        cp tests/fixtures/*.mdb "$dir/corpus/"
    fi
    echo "== fuzz_$target for $seconds s"
    if KESTRIX_FUZZ_CHILD_LOG="$dir/child/asan" "$build/bin/fuzz_$target" \
        -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -seed="$seed" \
        -artifact_prefix="$dir/crashes/" -print_final_stats=1 \
        "$dir/corpus" >"$dir/log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^Done ' "$dir/log" || true
    else
        echo "fuzz_$target FAILED; input(s) in $dir/crashes/, log in $dir/log"
        grep -E 'ERROR|property failed|SUMMARY' "$dir/log" | head -5 || true
        failed="$failed $target"
    fi
    # The confined child opens its report file before it parses, so a run without a report
    # leaves an empty one.
    find "$dir/child" -type f -empty -delete
    reports=$(find "$dir/child" -type f | wc -l)
    if [ "$reports" -gt 0 ]; then
        echo "   (the Jet reader child crashed under the sanitizers $reports time(s): $dir/child/)"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzzing failed:$failed"
    exit 1
fi
echo "fuzzing passed"
