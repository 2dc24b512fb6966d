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

# check exits with 1 when it finds something, and the generated set has
# findings (repeated true-colour pictures, lone keys): only 2 and beyond fail.
# The consistency checks alone (--near 0), as this line has always timed
# them; then with the look-alikes, which read every glyph's likeness
# signature besides (the generated set repeats a few shapes in many
# colours, so its look-alikes are large groups).
compare "pack check vs pack verify" 1.5 \
  "$BIN/pictolumina-pack check --near 0 $GLYPHS/glyphs.plk >/dev/null || [ \$? = 1 ]" \
  "$BIN/pictolumina-pack verify $GLYPHS/glyphs.plk >/dev/null"
compare "pack check with look-alikes vs pack verify" 4 \
  "$BIN/pictolumina-pack check $GLYPHS/glyphs.plk >/dev/null || [ \$? = 1 ]" \
  "$BIN/pictolumina-pack verify $GLYPHS/glyphs.plk >/dev/null"

report "pack check of the folder" \
  "$BIN/pictolumina-pack check $GLYPHS/files >/dev/null || [ \$? = 1 ]"

# The same two once more with a CPU-bound neighbour: two busy loops, started
# here and stopped after. The neighbour scatters the times of both sides:
# twice the runs.
busy_start
BENCH_RUNS=$((BENCH_RUNS * 2)) compare "pack create vs tar -cf, machine busy" 1.2 \
  "cd $GLYPHS/files && $BIN/pictolumina-pack create $P/new.plk ./*.bmp >/dev/null" \
  "cd $GLYPHS/files && tar -cf $P/new.tar ./*.bmp" \
  "rm -f $P/new.plk $P/new.tar"
BENCH_RUNS=$((BENCH_RUNS * 2)) compare "pack extract vs tar -xf, machine busy" 1.0 \
  "$BIN/pictolumina-pack extract $GLYPHS/glyphs.plk $P/out >/dev/null" \
  "tar -xf $GLYPHS/glyphs.tar -C $P/out" \
  "rm -rf $P/out && mkdir $P/out"
busy_stop
