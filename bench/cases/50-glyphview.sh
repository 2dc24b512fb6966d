# A folder of 10,000 PNG glyphs opened to its first page (listing, sorting,
# decoding one page), with PNG chosen in the view menu, against decoding
# the same 10,000 files with QImage.
pngs="$BENCH_DATA/glyphview/png10k"
if [ ! -f "$pngs/glyph09999.png" ]; then
  rm -rf "$pngs"
  "$BIN/bench_glyphview" make "$pngs" 10000 2>/dev/null
fi
compare "glyphview: open 10,000 PNG glyphs" 1.5 \
  "$BIN/bench_glyphview open $pngs" "$BIN/bench_glyphview decode $pngs"
