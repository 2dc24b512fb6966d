# File search: the main window's search of a large flat folder, sorted; a deep
# recursive walk; the content matcher with a plain text to find.
SEARCH_DATA=$BENCH_DATA/search
[ -d "$SEARCH_DATA/flat" ] || "$BIN/pl_bench_gen" flat "$SEARCH_DATA/flat" 100000
[ -d "$SEARCH_DATA/tree" ] || "$BIN/pl_bench_gen" tree "$SEARCH_DATA/tree" 50000 8
[ -d "$SEARCH_DATA/text" ] || "$BIN/pl_bench_gen" text "$SEARCH_DATA/text" 500 204800 Zebrafinch

compare "search: flat 100k, *.bmp, sorted" 1.0 \
  "$BIN/pl_bench_find --sort $SEARCH_DATA/flat '*.bmp'" \
  "find $SEARCH_DATA/flat -maxdepth 1 -iname '*.bmp' | sort -f"
compare "search: tree 8 deep, 50k, recursive" 1.2 \
  "$BIN/pl_bench_find --recursive $SEARCH_DATA/tree '*.bmp'" \
  "find $SEARCH_DATA/tree -iname '*.bmp'"
compare "search: content, 500 x 200 KB, literal" 2.0 \
  "$BIN/pl_bench_find --match Zebrafinch $SEARCH_DATA/text '*.txt'" \
  "grep -l -i -F Zebrafinch $SEARCH_DATA/text/*.txt"
