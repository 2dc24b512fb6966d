# More Like This. Quality on real sets drawn by others: breeze's action icons
# drawn at both 16 and 22 pixels, each 22-pixel one asked over every 16- and
# 22-pixel icon of breeze (one entry per drawing: links and copies are one),
# and its own 16-pixel one among the 5 nearest; the same across two themes
# (a breeze 22-pixel action icon over Adwaita at 22, Adwaita's icon of that
# name), without a target.
BREEZE=/usr/share/icons/breeze/index.theme
ADWAITA=/usr/share/icons/Adwaita/index.theme
at_least "similar: breeze 22 to 16, recall@5" 0.9 \
  "$BIN/bench_similar recall $BREEZE" 's/.*recall@5 \([0-9.]*\).*/\1/p'
figure "similar: breeze 22 to Adwaita 22, recall@5" \
  "$BIN/bench_similar cross $BREEZE $ADWAITA" 's/.*recall@5 \([0-9.]*\).*/\1/p'

# One query (the 10 nearest) over a million signatures in memory against a
# bare loop summing the same bytes, and against 20 ms.
compare_figures "similar: query of 1,000,000 vs bare sum" 3 \
  "$BIN/bench_similar query 1000000" 's/.* in \([0-9.]*\) ms.*/\1/p' \
  "$BIN/bench_similar sum 1000000" 's/.* in \([0-9.]*\) ms.*/\1/p'
compare_figures "similar: query of 1,000,000 vs 20 ms" 1 \
  "$BIN/bench_similar query 1000000" 's/.* in \([0-9.]*\) ms.*/\1/p' \
  "echo 20 ms" 's/\([0-9.]*\) ms/\1/p'

# The signatures of the 10,000 glyph files of the pack benchmarks (half
# 16 x 16, half 64 x 16), none cached, on all cores, against decoding the
# same files one after another with bare QImage; reopening them with their
# cache against building them; and the bytes held per glyph.
glyph_pack
SIMC=$BENCH_DATA/similar
mkdir -p "$SIMC"
compare_figures "similar: build 10,000 glyphs vs bare decode" 1.3 \
  "$BIN/bench_similar build $GLYPHS/files $SIMC/build.sig" 's/.* in \([0-9.]*\) ms.*/\1/p' \
  "$BIN/bench_similar decode $GLYPHS/files" 's/.* in \([0-9.]*\) ms.*/\1/p'
"$BIN/bench_similar" build "$GLYPHS/files" "$SIMC/reopen.sig" >/dev/null 2>&1
compare_figures "similar: reopen 10,000 with cache vs build" 0.1 \
  "$BIN/bench_similar reopen $GLYPHS/files $SIMC/reopen.sig" 's/.* in \([0-9.]*\) ms.*/\1/p' \
  "$BIN/bench_similar build $GLYPHS/files $SIMC/build.sig" 's/.* in \([0-9.]*\) ms.*/\1/p'
figure "similar: build 10,000 glyphs, 1 thread, ms" \
  "$BIN/bench_similar build $GLYPHS/files $SIMC/one.sig 1" 's/.* in \([0-9.]*\) ms.*/\1/p'
at_most "similar: bytes held per glyph" 64 \
  "$BIN/bench_similar bytes 1000000" 's/.*: \([0-9.]*\) bytes per entry.*/\1/p'
