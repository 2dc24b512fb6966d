# pictolumina-pack on 10,000 generated glyphs (half 16 x 16 4-bit, half 64 x 16
# 24-bit), each against its anchor in the same run.
P=$BENCH_DATA/pack
if [ ! -f "$P/ready" ]; then
  rm -rf "$P" && mkdir -p "$P"
  "$BIN/pack-bench-gen" "$P/files" "$P/bmps.bin" 10000
  (cd "$P/files" && "$BIN/pictolumina-pack" create "$P/glyphs.plk" ./*.bmp >/dev/null)
  "$BIN/pictolumina-pack" extract "$P/glyphs.plk" "$P/extracted" >/dev/null
  # the same 10,000 files that extract writes, for tar to unpack
  (cd "$P/extracted" && tar -cf "$P/glyphs.tar" -- *)
  touch "$P/ready"
fi

compare "pack verify vs cat + QImage decode" 1.2 \
  "$BIN/pictolumina-pack verify $P/glyphs.plk >/dev/null" \
  "cat $P/glyphs.plk >/dev/null && $BIN/pack-bench-decode $P/bmps.bin >/dev/null"

compare "pack extract vs tar -xf" 1.0 \
  "$BIN/pictolumina-pack extract $P/glyphs.plk $P/out >/dev/null" \
  "tar -xf $P/glyphs.tar -C $P/out" \
  "rm -rf $P/out && mkdir $P/out"

compare "pack create vs tar -cf" 1.2 \
  "cd $P/files && $BIN/pictolumina-pack create $P/new.plk ./*.bmp >/dev/null" \
  "cd $P/files && tar -cf $P/new.tar ./*.bmp" \
  "rm -f $P/new.plk $P/new.tar"
