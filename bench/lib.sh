# Shared functions of bench/run. Each benchmark is timed as whole processes by
# hyperfine, ours and the anchor in the same run, and reported by median.

BENCH_RUNS=${BENCH_RUNS:-10}
BENCH_OUT=${BENCH_OUT:-bench/out}
mkdir -p "$BENCH_OUT"

# median of a hyperfine CSV export (column 4), in seconds
_median() { awk -F, 'NR==2 { print $4 }' "$1"; }

bench_header() {
  printf '%-44s %12s %12s %8s %8s  %s\n' benchmark ours_ms anchor_ms ratio target verdict
}

# compare NAME TARGET OUR_COMMAND ANCHOR_COMMAND [PREPARE_COMMAND]
# PREPARE_COMMAND runs before every timed run of either side (untimed).
compare() {
  local name=$1 target=$2 ours=$3 anchor=$4 prepare=${5:-true}
  local slug=${name//[^A-Za-z0-9]/_}
  hyperfine --style none --warmup 1 --runs "$BENCH_RUNS" --prepare "$prepare" \
    --export-csv "$BENCH_OUT/$slug.ours.csv" "$ours" >/dev/null
  hyperfine --style none --warmup 1 --runs "$BENCH_RUNS" --prepare "$prepare" \
    --export-csv "$BENCH_OUT/$slug.anchor.csv" "$anchor" >/dev/null
  local a b
  a=$(_median "$BENCH_OUT/$slug.ours.csv")
  b=$(_median "$BENCH_OUT/$slug.anchor.csv")
  awk -v n="$name" -v a="$a" -v b="$b" -v t="$target" 'BEGIN {
    r = a / b; v = (r <= t) ? "ok" : "OVER";
    printf "%-44s %12.1f %12.1f %8.2f %8.2f  %s\n", n, a * 1000, b * 1000, r, t, v }'
}

# report NAME COMMAND [PREPARE_COMMAND]: a figure without an anchor
report() {
  local name=$1 cmd=$2 prepare=${3:-true}
  local slug=${name//[^A-Za-z0-9]/_}
  hyperfine --style none --warmup 1 --runs "$BENCH_RUNS" --prepare "$prepare" \
    --export-csv "$BENCH_OUT/$slug.csv" "$cmd" >/dev/null
  awk -v n="$name" -v a="$(_median "$BENCH_OUT/$slug.csv")" 'BEGIN {
    printf "%-44s %12.1f %12s %8s %8s  %s\n", n, a * 1000, "-", "-", "-", "report" }'
}
