# Opening a pack of 10,000 glyphs (see glyph_pack) on the main window until
# its first page shows: count, unpack into Tmp, search Tmp, fill the grid.
# The anchor unpacks the same 10,000 files with tar.
glyph_pack
S=$BENCH_DATA/sources
mkdir -p "$S"

compare "sources: open a 10,000-glyph pack" 1.5 \
  "$BIN/bench_sources open $GLYPHS/glyphs.plk $S/Tmp >/dev/null" \
  "tar -xf $GLYPHS/glyphs.tar -C $S/Tmp" \
  "rm -rf $S/Tmp && mkdir $S/Tmp"
