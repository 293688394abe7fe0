#!/usr/bin/env bash
# Start-up of the window against the local stand-in: launch → window shown, launch → login probe
# answered, and the resident memory of the whole process tree once the probe has answered, for a
# member whose login the browser profile kept and for one who must log in, beside a bare
# QWebEngineView program started the same way; all in this one run, launches alternating.
# BEFORE=path/to/an/older/quillora measures that program side by side too.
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

"$build/sandbox/quillora-sandbox" --cookies-file "$work/cookies.txt" >"$work/sandbox.out" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/sandbox.out" ] && break; sleep 0.1; done
site=$(head -n 1 "$work/sandbox.out")

# Two data folders: one whose profile kept the stand-in's login, one empty.
mkdir -p "$work/kept" "$work/fresh"
"$build/bench/keep_login" "$work/kept/Quillora/Quillora/QtWebEngine/site-127-0-0-1" "$site" \
  "$work/cookies.txt"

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

window() { # DATA_FOLDER PROGRAM
  wait_for="^probe" measure env XDG_DATA_HOME="$1" QUILLORA_TRACE_STARTUP=1 "$2" --site "$site"
}

cases=(kept fresh bare)
[ -n "${BEFORE:-}" ] && cases+=(before-kept before-fresh)
for c in "${cases[@]}"; do : >"$work/$c.out"; done
for _ in $(seq "$runs"); do
  window "$work/kept" "$build/src/app/quillora" >>"$work/kept.out"
  window "$work/fresh" "$build/src/app/quillora" >>"$work/fresh.out"
  wait_for="^shown" measure env QUILLORA_BARE_LINGER_MS=60000 "$build/bench/bare_webengine" >>"$work/bare.out"
  if [ -n "${BEFORE:-}" ]; then
    window "$work/kept" "$BEFORE" >>"$work/before-kept.out"
    window "$work/fresh" "$BEFORE" >>"$work/before-fresh.out"
  fi
done

echo "median of $runs launches: shown ms, probe answered ms, resident memory of the tree KB"
for c in "${cases[@]}"; do
  printf '%-13s %6s %6s %8s\n' "$c" "$(cut -d' ' -f1 "$work/$c.out" | median)" \
    "$(cut -d' ' -f2 "$work/$c.out" | median)" "$(cut -d' ' -f3 "$work/$c.out" | median)"
done
