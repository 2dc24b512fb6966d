# The glyph grid on a directory of 10,000 glyphs: paging through it with Next
# (each click loads and draws 42 glyphs) against loading the same files into
# QImage; and the end of a search until the first page is drawn.
glyphs="$BENCH_DATA/browser/glyphs10k"
if [ ! -f "$glyphs/glyph09999.bmp" ]; then
  rm -rf "$glyphs"
  "$BIN/bench_browser" make "$glyphs" 10000 2>/dev/null
fi
compare "browser: Next through 10,000 glyphs" 1.5 \
  "$BIN/bench_browser page $glyphs" "$BIN/bench_browser load $glyphs"
# A click of Next until the page is painted, while the next page was read
# ahead as the user looked at this one (median over all pages), against 42
# plain QImage loads (median over the same pages); both timed inside.
BENCH_RUNS=3 compare_figures "browser: Next click to painted vs 42 loads" 0.5 \
  "$BIN/bench_browser click $glyphs" 's/.*click to painted \([0-9.]*\) ms.*/\1/p' \
  "$BIN/bench_browser load42 $glyphs" 's/.*42 loads \([0-9.]*\) ms.*/\1/p'
if "$BIN/bench_browser" search "$glyphs" >/dev/null 2>&1; then
  # The whole run (search and first page), then the step from the search's
  # end to the first page drawn, as the program measures it (median).
  report "browser: search and first page" "$BIN/bench_browser search $glyphs"
  for _ in $(seq "$BENCH_RUNS"); do
    "$BIN/bench_browser" search "$glyphs" 2>/dev/null | sed -n 's/.*first page \([0-9.]*\) ms/\1/p'
  done | sort -n | awk -v n="browser: search end to first page" '{ v[NR] = $1 } END {
    printf "%-44s %12.1f %12s %8s %8s  %s\n", n, v[int((NR + 1) / 2)], "-", "-", "-", "report" }'
fi
