# The glyph grid on a directory of 10,000 glyphs: paging through it with Next
# (each click loads and draws 42 glyphs) against loading the same files into
# QImage; and the end of a search until the first page is filled.
glyphs="$BENCH_DATA/browser/glyphs10k"
if [ ! -f "$glyphs/glyph09999.bmp" ]; then
  rm -rf "$glyphs"
  "$BIN/bench_browser" make "$glyphs" 10000
fi
compare "browser: Next through 10,000 glyphs" 1.5 \
  "$BIN/bench_browser page $glyphs" "$BIN/bench_browser load $glyphs"
if "$BIN/bench_browser" search "$glyphs" >/dev/null 2>&1; then
  report "browser: search end to first page" "$BIN/bench_browser search $glyphs"
fi
