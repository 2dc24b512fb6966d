# pictolumina-pack on 10,000 generated glyphs (see glyph_pack), each against
# its anchor in the same run.
glyph_pack
P=$BENCH_DATA/pack
mkdir -p "$P"

compare "pack verify vs cat + QImage decode" 1.2 \
  "$BIN/pictolumina-pack verify $GLYPHS/glyphs.plk >/dev/null" \
  "cat $GLYPHS/glyphs.plk >/dev/null && $BIN/pack-bench-decode $GLYPHS/bmps.bin >/dev/null"

compare "pack extract vs tar -xf" 1.0 \
  "$BIN/pictolumina-pack extract $GLYPHS/glyphs.plk $P/out >/dev/null" \
  "tar -xf $GLYPHS/glyphs.tar -C $P/out" \
  "rm -rf $P/out && mkdir $P/out"

compare "pack create vs tar -cf" 1.2 \
  "cd $GLYPHS/files && $BIN/pictolumina-pack create $P/new.plk ./*.bmp >/dev/null" \
  "cd $GLYPHS/files && tar -cf $P/new.tar ./*.bmp" \
  "rm -f $P/new.plk $P/new.tar"
