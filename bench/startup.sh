#!/usr/bin/env bash
# Start-up of the window against the local stand-in, beside a bare QWebEngineView program
# started the same way; launches alternating, all in this one run:
#   kept   a member whose login the browser profile kept: launch → window shown, launch → login
#          probe answered, resident memory of the whole process tree once the probe answered;
#   login  a member who must log in (an empty profile; the stand-in's login page submits itself):
#          launch → logged in, and the tree's memory 5 s after the login;
#   bare   the bare program: launch → shown, its tree's memory;
#   widgets a bare Widgets window with a Chinese label: launch → shown (the first paint's floor).
# BEFORE=path/to/an/older/quillora measures that program's kept case side by side too.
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

"$build/sandbox/quillora-sandbox" --login-submits-itself --cookies-file "$work/cookies.txt" \
  >"$work/sandbox.out" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/sandbox.out" ] && break; sleep 0.1; done
site=$(head -n 1 "$work/sandbox.out")

# A data folder whose profile kept the stand-in's login.
mkdir -p "$work/kept"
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

# Runs a program that prints "shown MS" (and maybe "MARK MS"); waits for the line matching
# $wait_for, then $settle seconds; prints "shown-ms mark-ms rss-kb" (ms after the launch).
measure() {
  local log="$work/run.log" start pid
  : >"$log"
  start=$(date +%s%3N)
  "$@" >"$log" 2>/dev/null &
  pid=$!
  for _ in $(seq 600); do
    grep -q "^${wait_for}" "$log" && break
    sleep 0.05
  done
  sleep "$settle"
  local rss shown at
  rss=$(tree_rss "$pid")
  shown=$(awk '/^shown/ { print $2 }' "$log")
  at=$(awk -v m="$wait_for" '$1 == m { print $2 }' "$log")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$((shown - start)) $([ -n "$at" ] && echo $((at - start)) || echo -) $rss"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

kept() { # PROGRAM
  wait_for=probe settle=0.5 measure env XDG_DATA_HOME="$work/kept" QUILLORA_TRACE_STARTUP=1 \
    "$1" --site "$site"
}
login() { # PROGRAM; a fresh profile every time
  local data
  data=$(mktemp -d -p "$work")
  wait_for=loggedin settle=5 measure env XDG_DATA_HOME="$data" QUILLORA_TRACE_STARTUP=1 \
    "$1" --site "$site"
}

cases=(kept login bare widgets)
[ -n "${BEFORE:-}" ] && cases+=(before-kept)
for c in "${cases[@]}"; do : >"$work/$c.out"; done
for _ in $(seq "$runs"); do
  kept "$build/src/app/quillora" >>"$work/kept.out"
  login "$build/src/app/quillora" >>"$work/login.out"
  wait_for=shown settle=0.5 measure env QUILLORA_BARE_LINGER_MS=60000 \
    "$build/bench/bare_webengine" >>"$work/bare.out"
  wait_for=shown settle=0.5 measure env QUILLORA_BARE_LINGER_MS=60000 \
    "$build/bench/bare_widgets" >>"$work/widgets.out"
  if [ -n "${BEFORE:-}" ]; then
    kept "$BEFORE" >>"$work/before-kept.out"
  fi
done

echo "median of $runs launches: shown ms, probe answered (kept) or logged in (login) ms, resident memory of the tree KB"
for c in "${cases[@]}"; do
  printf '%-13s %6s %6s %8s\n' "$c" "$(cut -d' ' -f1 "$work/$c.out" | median)" \
    "$(cut -d' ' -f2 "$work/$c.out" | median)" "$(cut -d' ' -f3 "$work/$c.out" | median)"
done
