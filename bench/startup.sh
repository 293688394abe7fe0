#!/usr/bin/env bash
# Start-up of the window against the local stand-in: launch → window shown, launch → login probe
# answered, and the resident memory of the whole process tree once the probe has answered,
# beside a bare QWebEngineView program started the same way; both in this one run.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-7}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  Xvfb :87 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=:87
  sleep 1
fi
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"

"$build/sandbox/quillora-sandbox" >"$work/sandbox.out" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/sandbox.out" ] && break; sleep 0.1; done
site=$(head -n 1 "$work/sandbox.out")

# Resident memory (KB) of a process and all its descendants.
tree_rss() {
  local all=("$1") frontier=("$1") next
  while [ ${#frontier[@]} -gt 0 ]; do
    next=()
    for p in "${frontier[@]}"; do
      for c in $(pgrep -P "$p" || true); do next+=("$c"); all+=("$c"); done
    done
    frontier=("${next[@]}")
  done
  ps -o rss= -p "$(IFS=,; echo "${all[*]}")" | awk '{ s += $1 } END { print s }'
}

# Runs a program that prints "shown MS" (and maybe "probe MS"); prints "shown probe rss".
measure() {
  local log="$work/run.log" start pid
  : >"$log"
  start=$(date +%s%3N)
  "$@" >"$log" 2>/dev/null &
  pid=$!
  for _ in $(seq 300); do
    grep -q "${wait_for}" "$log" && break
    sleep 0.05
  done
  sleep 0.5
  local rss shown probe
  rss=$(tree_rss "$pid")
  shown=$(awk '/^shown/ { print $2 }' "$log")
  probe=$(awk '/^probe/ { print $2 }' "$log")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$((shown - start)) $([ -n "$probe" ] && echo $((probe - start)) || echo -) $rss"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >"$work/window" ; : >"$work/bare"
for _ in $(seq "$runs"); do
  wait_for="^probe" measure env QUILLORA_TRACE_STARTUP=1 "$build/src/app/quillora" --site "$site" >>"$work/window"
  wait_for="^shown" measure env QUILLORA_BARE_LINGER_MS=60000 "$build/bench/bare_webengine" >>"$work/bare"
done

echo "window shown:   quillora $(cut -d' ' -f1 "$work/window" | median) ms, bare QWebEngineView $(cut -d' ' -f1 "$work/bare" | median) ms (median of $runs)"
echo "probe answered: quillora $(cut -d' ' -f2 "$work/window" | median) ms"
echo "resident (tree): quillora $(cut -d' ' -f3 "$work/window" | median) KB, bare $(cut -d' ' -f3 "$work/bare" | median) KB"
