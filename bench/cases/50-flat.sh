# The main window's source on a flat folder of 10,000, 100,000 and 1,000,000
# entries (half of them *.bmp, empty files): the search, the sorted found
# list and its first page, timed by the program from the start of the search
# (the program runs already), against find | sort -f; its peak memory per
# found entry (the process's own account, VmHWM); paging through it all.
# The folders live in memory (/dev/shm) where there is one: a million files
# on a disk would time the disk.
FLAT=${BENCH_SHM:-/dev/shm/pictolumina-bench}/flat
[ -d "${FLAT%/flat}" ] || mkdir -p "${FLAT%/flat}" 2>/dev/null || FLAT=$BENCH_DATA/flat
mkdir -p "$FLAT"
declare -A flat_ms flat_anchor flat_bytes flat_page flat_paging
for n in 10000 100000 1000000; do
  [ -d "$FLAT/$n" ] || "$BIN/pl_bench_gen" flat "$FLAT/$n" "$n"
  runs=$BENCH_RUNS
  [ "$n" -ge 1000000 ] && runs=5
  label="flat $((n / 1000))k: search, sort, first page"
  [ "$n" -ge 1000000 ] && label="flat 1M: search, sort, first page"
  BENCH_RUNS=$runs compare_inner "$label" 1.0 \
    "$BIN/bench_flat search $FLAT/$n" 's/.*first page \([0-9.]*\) ms.*/\1/p' \
    "find $FLAT/$n -maxdepth 1 -iname '*.bmp' | sort -f"
  flat_ms[$n]=$(_median_of "$INNER_FIGURES" 's/.*first page \([0-9.]*\) ms.*/\1/p')
  flat_anchor[$n]=$INNER_ANCHOR_MS
  flat_bytes[$n]=$(_median_of "$INNER_FIGURES" 's/.*memory \([0-9.]*\) bytes.*/\1/p')
  paging=$("$BIN/bench_flat" page "$FLAT/$n" 2>/dev/null | tail -1)
  flat_paging[$n]=$(sed -n 's/.* pages in \([0-9.]*\) ms.*/\1/p' <<<"$paging")
  flat_page[$n]=$(sed -n 's/.*, \([0-9.]*\) ms a page.*/\1/p' <<<"$paging")
done
awk -v b="${flat_bytes[1000000]}" 'BEGIN {
  printf "%-44s %12.0f %12s %8s %8.0f  %s\n", "flat 1M: peak bytes per found entry", b, "-", "-", 200,
         (b <= 200) ? "ok" : "OVER" }'
echo
echo "Cost table, flat folder (ms, except bytes):"
printf '  %9s %10s %10s %7s %8s %12s %12s\n' entries ours anchor ratio bytes "Next (med.)" "all pages"
for n in 10000 100000 1000000; do
  awk -v n="$n" -v a="${flat_ms[$n]}" -v b="${flat_anchor[$n]}" -v m="${flat_bytes[$n]}" \
    -v p="${flat_page[$n]}" -v t="${flat_paging[$n]}" \
    'BEGIN { printf "  %9d %10.1f %10.1f %7.2f %8.0f %12.3f %12.1f\n", n, a, b, a / b, m, p, t }'
done
awk -v a="${flat_ms[10000]}" -v b="${flat_ms[100000]}" -v c="${flat_ms[1000000]}" \
  -v pa="${flat_paging[100000]}" -v pc="${flat_paging[1000000]}" 'BEGIN {
  printf "  growth x10: %.1f (10k to 100k), %.1f (100k to 1M); paging %.1f (100k to 1M)\n\n", b / a, c / b, pc / pa }'
