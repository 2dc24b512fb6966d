# An installed icon theme (Breeze, from scripts/deps) as the source. Its
# first page, timed by the program from the choice of the theme until the
# page is painted, against finding the theme's files and drawing the same 42
# files with bare QSvgRenderer/QImage in a process of its own; its listing
# (every icon name with its sizes) against find alone; and a Next click until
# painted against drawing 42 of its files bare, both timed inside.
THEME=/usr/share/icons/breeze
export PAGE_FILES=$BENCH_DATA/theme-page.txt
"$BIN/bench_theme" first "$THEME/index.theme" >/dev/null

compare_inner "theme: breeze listed, first page" 1.2 \
  "$BIN/bench_theme first $THEME/index.theme" 's/.*first page \([0-9.]*\) ms.*/\1/p' \
  "find $THEME -type f >/dev/null && $BIN/bench_theme bare"

compare_inner "theme: breeze, every name with its sizes" 1.5 \
  "$BIN/bench_theme names $THEME/index.theme" 's/.* in \([0-9.]*\) ms.*/\1/p' \
  "find $THEME -type f"

# A Next click against half of drawing its 42 files bare.
compare_figures "theme: Next to painted, per page" 0.5 \
  "$BIN/bench_theme page $THEME/index.theme" 's/.*, \([0-9.]*\) ms a page.*/\1/p' \
  "$BIN/bench_theme bare" 's/.* drawn in \([0-9.]*\) ms.*/\1/p'
