# The main window's name filter on a folder of 100,000 glyph files: each key
# typed filters the found list by name and fills the first page of what is
# left (its glyphs read from their files), with no new search. Timed by the
# program from the key; the figure is the median over every key of every
# run, and the first key alone. The target is absolute: 50 ms a key.
FILTER_DIR=$BENCH_DATA/filter-100k
if [ ! -f "$FILTER_DIR/ready" ]; then
  rm -rf "$FILTER_DIR" && mkdir -p "$FILTER_DIR/files"
  "$BIN/pack-bench-gen" "$FILTER_DIR/files" - 100000
  touch "$FILTER_DIR/ready"
fi
filter_out=$BENCH_OUT/filter_100k.txt
: >"$filter_out"
for ((i = 0; i < BENCH_RUNS; i++)); do
  "$BIN/bench_flat" filter "$FILTER_DIR/files" 2>/dev/null >>"$filter_out" || true
done
awk -v n="name filter on 100k names, re-page a key" \
  -v a="$(_median_of "$filter_out" 's/^filter "[^"]*": .* ms, \([0-9.]*\) ms$/\1/p')" 'BEGIN {
  printf "%-44s %12.1f %12s %8s %8s  %s\n", n, a, "-", "-", "50 ms", (a <= 50) ? "ok" : "OVER" }'
# The first key has the whole list to go through; later keys narrow what the
# key before left, and Backspace finds that list again.
awk -v n="name filter on 100k names, the first key" \
  -v a="$(_median_of "$filter_out" 's/^filter "1": .* ms, \([0-9.]*\) ms$/\1/p')" 'BEGIN {
  printf "%-44s %12.1f %12s %8s %8s  %s\n", n, a, "-", "-", "50 ms", (a <= 50) ? "ok" : "OVER" }'
# The same key in CPU time: on a machine that other work keeps busy, what
# the key itself costs.
awk -v n="name filter on 100k names, first key, CPU" \
  -v a="$(_median_of "$filter_out" 's/^filter "1": .*, cpu \([0-9.]*\) ms, .*/\1/p')" 'BEGIN {
  printf "%-44s %12.1f %12s %8s %8s  %s\n", n, a, "-", "-", "50 ms", (a <= 50) ? "ok" : "OVER" }'
