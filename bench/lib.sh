# Shared functions of bench/run. Each benchmark is timed as whole processes by
# hyperfine, ours and the anchor in the same run, and reported by median.

BENCH_RUNS=${BENCH_RUNS:-15}
BENCH_ROUNDS=${BENCH_ROUNDS:-3}
BENCH_OUT=${BENCH_OUT:-bench/out}
mkdir -p "$BENCH_OUT"

# median of every run's time in the given hyperfine JSON exports, in seconds
_median_json() {
  python3 -c 'import json, statistics, sys
print(statistics.median(t for f in sys.argv[1:] for t in json.load(open(f))["results"][0]["times"]))' "$@"
}

bench_header() {
  printf '%-44s %12s %12s %8s %8s  %s\n' benchmark ours_ms anchor_ms ratio target verdict
}

# compare NAME TARGET OUR_COMMAND ANCHOR_COMMAND [PREPARE_COMMAND]
# PREPARE_COMMAND runs before every timed run of either side (untimed).
# The two sides take turns in rounds, so that a machine that slows down or
# speeds up during the benchmark (page cache, write-back, neighbours) weighs
# on both alike; each median is over all runs of its side.
compare() {
  local name=$1 target=$2 ours=$3 anchor=$4 prepare=${5:-true}
  local slug=${name//[^A-Za-z0-9]/_}
  local per=$(((BENCH_RUNS + BENCH_ROUNDS - 1) / BENCH_ROUNDS)) round
  local -a ours_json=() anchor_json=()
  for ((round = 1; round <= BENCH_ROUNDS; round++)); do
    hyperfine --style none --warmup 1 --runs "$per" --prepare "$prepare" \
      --export-json "$BENCH_OUT/$slug.ours.$round.json" "$ours" >/dev/null
    hyperfine --style none --warmup 1 --runs "$per" --prepare "$prepare" \
      --export-json "$BENCH_OUT/$slug.anchor.$round.json" "$anchor" >/dev/null
    ours_json+=("$BENCH_OUT/$slug.ours.$round.json")
    anchor_json+=("$BENCH_OUT/$slug.anchor.$round.json")
  done
  local a b
  a=$(_median_json "${ours_json[@]}")
  b=$(_median_json "${anchor_json[@]}")
  awk -v n="$name" -v a="$a" -v b="$b" -v t="$target" 'BEGIN {
    r = a / b; v = (r <= t) ? "ok" : "OVER";
    printf "%-44s %12.1f %12.1f %8.2f %8.2f  %s\n", n, a * 1000, b * 1000, r, t, v }'
}

# _verdict NAME TARGET OURS_MS ANCHOR_MS: one line of the table
_verdict() {
  awk -v n="$1" -v t="$2" -v a="$3" -v b="$4" 'BEGIN {
    r = a / b; v = (r <= t) ? "ok" : "OVER";
    printf "%-44s %12.1f %12.1f %8.2f %8.2f  %s\n", n, a, b, r, t, v }'
}

# _median_of FILE SED: the median of the numbers that SED (a sed script run
# with -n) takes from the lines of FILE
_median_of() {
  sed -n "$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "nan" }'
}

# compare_inner NAME TARGET OURS SED ANCHOR [PREPARE_COMMAND]
# For what the program times itself, from the user's command to what the
# user sees (not the program's start): OURS prints its time in ms, which SED
# takes from its output; the anchor is a whole process timed by hyperfine.
# Both run in the same alternating rounds, PREPARE before every run. The
# figures stay in INNER_FIGURES and INNER_ANCHOR_MS for also_inner.
compare_inner() {
  local name=$1 target=$2 ours=$3 sed=$4 anchor=$5 prepare=${6:-true}
  local slug=${name//[^A-Za-z0-9]/_}
  local per=$(((BENCH_RUNS + BENCH_ROUNDS - 1) / BENCH_ROUNDS)) round i
  local -a anchor_json=()
  INNER_FIGURES=$BENCH_OUT/$slug.ours.txt
  : >"$INNER_FIGURES"
  for ((round = 1; round <= BENCH_ROUNDS; round++)); do
    for ((i = 0; i <= per; i++)); do  # the first one warms up, as hyperfine's
      eval "$prepare" >/dev/null 2>&1
      if ((i == 0)); then eval "$ours" >/dev/null 2>&1 || true; else eval "$ours" 2>/dev/null >>"$INNER_FIGURES" || true; fi
    done
    hyperfine --style none --warmup 1 --runs "$per" --prepare "$prepare" \
      --export-json "$BENCH_OUT/$slug.anchor.$round.json" "$anchor" >/dev/null
    anchor_json+=("$BENCH_OUT/$slug.anchor.$round.json")
  done
  INNER_ANCHOR_MS=$(awk -v s="$(_median_json "${anchor_json[@]}")" 'BEGIN { print s * 1000 }')
  _verdict "$name" "$target" "$(_median_of "$INNER_FIGURES" "$sed")" "$INNER_ANCHOR_MS"
}

# also_inner NAME TARGET SED: another figure of the last compare_inner's runs,
# against the same anchor
also_inner() {
  _verdict "$1" "$2" "$(_median_of "$INNER_FIGURES" "$3")" "$INNER_ANCHOR_MS"
}

# compare_figures NAME TARGET OURS OURS_SED ANCHOR ANCHOR_SED
# Both sides time themselves inside one process and print the figure in ms,
# which the sed scripts take from their output; they run in turns,
# BENCH_RUNS times each, and the medians are compared.
compare_figures() {
  local name=$1 target=$2 ours=$3 ours_sed=$4 anchor=$5 anchor_sed=$6
  local slug=${name//[^A-Za-z0-9]/_} i
  local o=$BENCH_OUT/$slug.ours.txt a=$BENCH_OUT/$slug.anchor.txt
  : >"$o"
  : >"$a"
  for ((i = 0; i < BENCH_RUNS; i++)); do
    eval "$ours" 2>/dev/null >>"$o" || true
    eval "$anchor" 2>/dev/null >>"$a" || true
  done
  _verdict "$name" "$target" "$(_median_of "$o" "$ours_sed")" "$(_median_of "$a" "$anchor_sed")"
}

# busy_start / busy_stop: two CPU-bound loops beside the benchmark, the way a
# build beside it loads the machine; stopped by their own process ids.
BUSY_PIDS=()
busy_start() {
  local _
  for _ in 1 2; do
    (while :; do :; done) &
    BUSY_PIDS+=($!)
  done
  trap busy_stop EXIT
}
busy_stop() {
  ((${#BUSY_PIDS[@]})) || return 0
  kill "${BUSY_PIDS[@]}" 2>/dev/null || true
  wait "${BUSY_PIDS[@]}" 2>/dev/null || true
  BUSY_PIDS=()
  trap - EXIT
}

# report NAME COMMAND [PREPARE_COMMAND]: a figure without an anchor
report() {
  local name=$1 cmd=$2 prepare=${3:-true}
  local slug=${name//[^A-Za-z0-9]/_}
  hyperfine --style none --warmup 1 --runs "$BENCH_RUNS" --prepare "$prepare" \
    --export-json "$BENCH_OUT/$slug.json" "$cmd" >/dev/null
  awk -v n="$name" -v a="$(_median_json "$BENCH_OUT/$slug.json")" 'BEGIN {
    printf "%-44s %12.1f %12s %8s %8s  %s\n", n, a * 1000, "-", "-", "-", "report" }'
}

# glyph_pack: 10,000 generated glyphs (half 16 x 16 4-bit, half 64 x 16
# 24-bit) for the pack and sources benchmarks, made once; sets GLYPHS to
# their directory: files/ the glyphs, bmps.bin the same images for the
# decode anchor, glyphs.plk their pack, glyphs.tar the files that extracting
# that pack writes, under the same names.
glyph_pack() {
  GLYPHS=$BENCH_DATA/pack-glyphs
  [ -f "$GLYPHS/ready" ] && return
  rm -rf "$GLYPHS" && mkdir -p "$GLYPHS"
  "$BIN/pack-bench-gen" "$GLYPHS/files" "$GLYPHS/bmps.bin" 10000
  (cd "$GLYPHS/files" && "$BIN/pictolumina-pack" create "$GLYPHS/glyphs.plk" ./*.bmp >/dev/null)
  "$BIN/pictolumina-pack" extract "$GLYPHS/glyphs.plk" "$GLYPHS/extracted" >/dev/null
  (cd "$GLYPHS/extracted" && tar -cf "$GLYPHS/glyphs.tar" -- *)
  rm -rf "$GLYPHS/extracted"
  touch "$GLYPHS/ready"
}

# glyph_pack_100k: the same kind of glyphs, 100,000 of them, as a pack only
# (the pack that create would make of them) and the tar of its files; sets
# GLYPHS100K to their directory.
glyph_pack_100k() {
  GLYPHS100K=$BENCH_DATA/pack-glyphs-100k
  [ -f "$GLYPHS100K/ready" ] && return
  rm -rf "$GLYPHS100K" && mkdir -p "$GLYPHS100K"
  "$BIN/pack-bench-gen" - - 100000 "$GLYPHS100K/glyphs.plk"
  "$BIN/pictolumina-pack" extract "$GLYPHS100K/glyphs.plk" "$GLYPHS100K/extracted" >/dev/null
  tar -cf "$GLYPHS100K/glyphs.tar" -C "$GLYPHS100K/extracted" .
  rm -rf "$GLYPHS100K/extracted"
  touch "$GLYPHS100K/ready"
}

# at_least NAME TARGET COMMAND SED: a figure that must reach TARGET (a
# quality, not a time): COMMAND prints it once, SED takes it from its output.
at_least() {
  local value
  value=$(eval "$3" 2>/dev/null | sed -n "$4" | head -n 1)
  awk -v n="$1" -v t="$2" -v a="${value:-nan}" 'BEGIN {
    v = (a + 0 >= t + 0 && a != "nan") ? "ok" : "UNDER";
    printf "%-44s %12s %12s %8.3f %8.2f  %s\n", n, "-", "-", a, t, v }'
}

# at_most NAME TARGET COMMAND SED: the same for a figure that must stay at or
# under TARGET (bytes, not a ratio).
at_most() {
  local value
  value=$(eval "$3" 2>/dev/null | sed -n "$4" | head -n 1)
  awk -v n="$1" -v t="$2" -v a="${value:-nan}" 'BEGIN {
    v = (a + 0 <= t + 0 && a != "nan") ? "ok" : "OVER";
    printf "%-44s %12s %12s %8.2f %8.2f  %s\n", n, "-", "-", a, t, v }'
}

# figure NAME COMMAND SED: a figure without a target
figure() {
  local value
  value=$(eval "$2" 2>/dev/null | sed -n "$3" | head -n 1)
  printf '%-44s %12s %12s %8s %8s  %s\n' "$1" - - "${value:-nan}" - report
}
