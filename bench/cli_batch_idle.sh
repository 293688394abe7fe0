#!/usr/bin/env bash
# The processor while `quillora-cli batch` waits between posts: each run starts a fresh stand-in
# (so there is something to post), runs a batch whose waits are scaled to a twentieth (3.5 to 6
# seconds each), and reports the CLI's wall time and processor time (user + system).
#   bench/cli_batch_idle.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
source bench/standin.sh

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >"$work/times"
for _ in $(seq "$runs"); do
  start_standin --resources 6 --comment-interval 0
  /usr/bin/time -f "%e %U %S" -o "$work/one" "$build/src/cli/quillora-cli" --site "$site" \
    --cookies "$work/cookies.txt" batch --comments spin --rating 5 --interval 70-120 \
    --time-scale 0.05 >"$work/events" 2>/dev/null
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/one" >>"$work/times"
  echo "run: $(grep -c '"event":"waiting"' "$work/events") waits, $(grep -c '"event":"posted"' "$work/events") posts, $(cat "$work/one") (wall user sys)"
  stop_standin
done
wall=$(cut -d' ' -f1 "$work/times" | median)
cpu=$(cut -d' ' -f2 "$work/times" | median)
echo "median of $runs: wall ${wall} s, processor ${cpu} s ($(awk -v c="$cpu" -v w="$wall" 'BEGIN { printf "%.2f", 100 * c / w }') % of the wall time)"
