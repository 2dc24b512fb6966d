# Opening a pack on the main window, as choosing it from the recent sources
# does: its first page shows from the pack's index at once, while the
# unpacking into Tmp and the search of Tmp go on until the count and the
# paging are complete. The anchor unpacks the same files with tar.
#
# The first page and the whole open are timed by the program from the
# choice of the pack, as the user sees them (the program runs already); the
# last line times the whole process, start-up included.
glyph_pack
S=$BENCH_DATA/sources
mkdir -p "$S"
# Ours unpacks into a Tmp of its own making inside $S/Tmp, tar into $S/Tmp.
prepare_tmp="rm -rf $S/Tmp && mkdir $S/Tmp"

compare_inner "first page of a 10,000-glyph pack" 0.3 \
  "$BIN/bench_sources open $GLYPHS/glyphs.plk $S/Tmp/Tmp" \
  's/.*first page \([0-9.]*\) ms.*/\1/p' \
  "tar -xf $GLYPHS/glyphs.tar -C $S/Tmp" "$prepare_tmp"
also_inner "whole open of a 10,000-glyph pack" 1.2 's/.*complete \([0-9.]*\) ms.*/\1/p'

compare "sources: open a 10,000-glyph pack, process" 1.5 \
  "$BIN/bench_sources open $GLYPHS/glyphs.plk $S/Tmp/Tmp >/dev/null" \
  "tar -xf $GLYPHS/glyphs.tar -C $S/Tmp" "$prepare_tmp"

# 100,000 glyphs: fewer runs, each takes seconds.
glyph_pack_100k
BENCH_RUNS=3 BENCH_ROUNDS=1 compare_inner "first page of a 100,000-glyph pack" 0.3 \
  "$BIN/bench_sources open $GLYPHS100K/glyphs.plk $S/Tmp/Tmp" \
  's/.*first page \([0-9.]*\) ms.*/\1/p' \
  "tar -xf $GLYPHS100K/glyphs.tar -C $S/Tmp" "$prepare_tmp"
also_inner "whole open of a 100,000-glyph pack" 1.2 's/.*complete \([0-9.]*\) ms.*/\1/p'
rm -rf "$S/Tmp"
