# Paging a 10,000-glyph directory on the 42 glyph speed buttons (load, set,
# paint every page) against loading the same files into QImage alone.
widgets_data="$BENCH_DATA/widgets-10k"
if [ ! -f "$widgets_data/.complete" ]; then
  rm -rf "$widgets_data"
  mkdir -p "$widgets_data"
  mapfile -t sample_files < <(ls samples/*.bmp)
  for ((i = 0; i < 10000; i++)); do
    cp "${sample_files[i % ${#sample_files[@]}]}" "$(printf '%s/glyph%05d.bmp' "$widgets_data" "$i")"
  done
  touch "$widgets_data/.complete"
fi
compare "glyph pages: 10,000 on the buttons" 1.5 \
  "QT_QPA_PLATFORM=offscreen $BIN/bench_glyphpage buttons $widgets_data" \
  "QT_QPA_PLATFORM=offscreen $BIN/bench_glyphpage qimage $widgets_data"
