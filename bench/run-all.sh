#!/bin/sh
# sh bench/run-all.sh [BUILD_DIR]   (default: build; configure it Release first)
#
# Builds and runs every benchmark once and prints a short table:
#   - the number core against bare std::from_chars / std::to_chars (ratio of medians);
#   - a size list's selection step and the triangle's Calculate, each with the page's repaint;
#   - the drill-table grid scrolled end to end, with the shipped table and with 100,000 rows;
#   - start-up to first paint and peak memory with the 100,000-row table against the shipped one.
# The 100,000-row database is written into a scratch folder and removed afterwards; it is never
# shipped. Runs offscreen unless QT_QPA_PLATFORM is set. Raw output is kept in
# BUILD_DIR/bench-results.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${STARTUP_RUNS:-30}
picks=${PICKS:-300}
rows=100000

cmake --build "$build" -j2 --target bench_core startup-bench startup-window bench-interaction \
    kestrix-mkdb
bin=$build/bin
mkdb=$build/tools/mkdb/kestrix-mkdb
results=$build/bench-results
mkdir -p "$results"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/csv" "$scratch/normal" "$scratch/big"
table="Decimal Equivlents"

# Both databases from the same files, without provenance, so they differ in the drill table only.
for csv in "$source_dir"/data/*.csv; do
    [ "$(basename "$csv" .csv)" = "$table" ] || cp "$csv" "$scratch/csv/"
done
"$mkdb" "$scratch/normal/Tolvane-Kestrix.mdb" "$scratch"/csv/*.csv "$source_dir/data/$table.csv"
awk -v rows="$rows" 'BEGIN {
    print "DrillSize,DecimalEquiv,TapSize"
    for (i = 1; i <= rows; i++)
        printf "D%06d,%.5f,%s\n", i, i * 4.0 / rows, (i % 10 == 0 ? "T" i : "")
}' >"$scratch/$table.csv"
"$mkdb" "$scratch/big/Tolvane-Kestrix.mdb" "$scratch"/csv/*.csv "$scratch/$table.csv"

load=$(cut -d' ' -f1 /proc/loadavg)
echo "number core ..." >&2
"$bin/bench_core" --benchmark_filter='^BM_(Read|Write)' >"$results/core.txt" 2>&1
echo "interaction, shipped table ..." >&2
(cd "$scratch/normal" && "$bin/bench-interaction" -n "$picks") >"$results/interaction.txt" 2>&1
echo "interaction, $rows rows ..." >&2
(cd "$scratch/big" && "$bin/bench-interaction" --grid-only) >"$results/interaction-big.txt" 2>&1
echo "start-up, $runs runs each ..." >&2
"$bin/startup-bench" -n "$runs" -C "$scratch/big" "$bin/startup-window" \
    -C "$scratch/normal" "$bin/startup-window" >"$results/startup.txt" 2>&1

value() { awk -v key="$2" '$1 == "RESULT" && $2 == key { print $3 }' "$results/$1"; }
ratio() { awk -v what="$1" '$1 == "RATIO" && $2 == what { print $(NF - 3) }' "$results/core.txt"; }
started() { awk -v who="$1" -v field="$2" '$1 == who {
    for (i = 1; i < NF; i++) if ($i == field) { print $(i + 1); exit }
}' "$results/startup.txt"; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v + 0 <= limit + 0 ? "met" : "MISSED") }'; }

read_ratio=$(ratio text-to-number)
write_ratio=$(ratio number-to-text)
select_ms=$(value interaction.txt selection_median_ms)
calc_ms=$(value interaction.txt calculate_median_ms)
big_ms=$(started program paint)
normal_ms=$(started floor paint)
big_mib=$(started program RSS)
normal_mib=$(started floor RSS)

printf '\nplatform %s, %s cores, load average before the run %s\n' \
    "$(awk '$1 == "platform" { print $2 }' "$results/interaction.txt")" "$(nproc)" "$load"
printf '%-52s %12s %10s %s\n' measurement figure target result
printf '%-52s %12s %10s %s\n' "text-to-number / std::from_chars (median)" "$read_ratio x" "<= 3x" \
    "$(verdict "$read_ratio" 3)"
printf '%-52s %12s %10s %s\n' "number-to-text / std::to_chars (median)" "$write_ratio x" "<= 3x" \
    "$(verdict "$write_ratio" 3)"
printf '%-52s %9.2f ms %10s %s\n' "selection step + page repaint (median)" "$select_ms" "16 ms" \
    "$(verdict "$select_ms" 16)"
printf '%-52s %9.2f ms %10s\n' "  p90" "$(value interaction.txt selection_p90_ms)" ""
printf '%-52s %9.2f ms %10s\n' "  through the event loop (median)" \
    "$(value interaction.txt selection_loop_median_ms)" ""
printf '%-52s %9.2f ms %10s %s\n' "triangle Calculate + page repaint (median)" "$calc_ms" "16 ms" \
    "$(verdict "$calc_ms" 16)"
find_ms=$(value interaction.txt find_median_ms)
printf '%-52s %9.2f ms %10s %s\n' "size finder: Enter to every list set + repaint (median)" \
    "$find_ms" "16 ms" "$(verdict "$find_ms" 16)"
printf '%-52s %9.2f ms %10s\n' "  p90" "$(value interaction.txt find_p90_ms)" ""
for run in interaction.txt interaction-big.txt; do
    n=$(value $run grid_rows | cut -d. -f1)
    printf '%-52s %9.2f ms\n' "grid $n rows: scrollToBottom + repaint (median)" \
        "$(value $run grid_jump_median_ms)"
    printf '%-52s %9.2f ms\n' "grid $n rows: PageDown + repaint (median/page)" \
        "$(value $run grid_page_median_ms)"
    printf '%-52s %9.0f ms   (%s pages)\n' "grid $n rows: PageDown top to bottom (total)" \
        "$(value $run grid_paging_total_ms)" "$(value $run grid_pages | cut -d. -f1)"
done
printf '%-52s %9.1f ms   %.1f MiB\n' "start-up to first paint, shipped table" "$normal_ms" \
    "$normal_mib"
printf '%-52s %9.1f ms   %.1f MiB\n' "start-up to first paint, $rows rows" "$big_ms" "$big_mib"
awk -v t1="$big_ms" -v t0="$normal_ms" -v m1="$big_mib" -v m0="$normal_mib" -v rows="$rows" \
    'BEGIN { printf "%-52s %9.1f ms   %.1f MiB\n", "added by the " rows " rows", t1 - t0, m1 - m0 }'
printf '(medians of one run; raw output in %s)\n' "$results"
