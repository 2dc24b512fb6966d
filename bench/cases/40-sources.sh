# Opening a pack of 10,000 glyphs (half 16 x 16 4-bit, half 64 x 16 24-bit) on
# the main window until its first page shows: count, unpack into Tmp, search
# Tmp, fill the grid. The anchor unpacks the same 10,000 files with tar.
S=$BENCH_DATA/sources
if [ ! -f "$S/ready" ]; then
  rm -rf "$S" && mkdir -p "$S"
  "$BIN/pack-bench-gen" "$S/files" "$S/bmps.bin" 10000
  (cd "$S/files" && "$BIN/pictolumina-pack" create "$S/glyphs.plk" ./*.bmp >/dev/null)
  # the same files, under the same names, that opening the pack writes
  "$BIN/pictolumina-pack" extract "$S/glyphs.plk" "$S/unpacked" >/dev/null
  (cd "$S/unpacked" && tar -cf "$S/glyphs.tar" -- *)
  rm -rf "$S/files" "$S/unpacked" "$S/bmps.bin"
  touch "$S/ready"
fi

compare "sources: open a 10,000-glyph pack" 1.5 \
  "$BIN/bench_sources open $S/glyphs.plk $S/Tmp >/dev/null" \
  "tar -xf $S/glyphs.tar -C $S/Tmp" \
  "rm -rf $S/Tmp && mkdir $S/Tmp"
