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
