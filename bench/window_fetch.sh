#!/usr/bin/env bash
# The window's history fetch against the command line's, from one running quillora-sandbox:
# `quillora-cli history` (the whole process, /usr/bin/time) and bench/window_fetch (an offscreen
# main window that clicks 获取下载资源; the fetch's own processor time, the whole process's, and
# its resident memory), alternating, RUNS times each; then the fetch job alone in the same way.
#   bench/window_fetch.sh [BUILD_DIR] [RESOURCES] [ANSWER_DELAY_MS] [RUNS] [REPEAT]
# REPEAT: fetches in a row per window (the first is counted in the whole-process figures).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
resources=${2:-60000}
delay=${3:-0}
runs=${4:-3}
repeat=${5:-1}

source bench/standin.sh
start_standin --resources "$resources" --page-size 20 --answer-delay "$delay"
echo "stand-in: $resources resources, 20 a page, answers after $delay ms"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for run in $(seq "$runs"); do
  /usr/bin/time -f "cli    run $run: wall %e s, processor %U+%S s, resident peak %M KB" \
    "$build/src/cli/quillora-cli" --site "$site" --cookies "$work/cookies.txt" history \
    >/dev/null
  /usr/bin/time -f "window run $run: wall %e s, processor %U+%S s, resident peak %M KB" \
    "$build/bench/window_fetch" --site "$site" --cookies "$work/cookies.txt" --repeat "$repeat" |
    sed "s/^/window run $run: /"
  "$build/bench/window_fetch" --site "$site" --cookies "$work/cookies.txt" --job \
    --repeat "$repeat" | sed "s/^/job    run $run: /"
done
