#!/usr/bin/env bash
# `quillora-cli history` of a 50-page history from the local stand-in, against curl fetching the
# same 50 addresses over one kept-alive connection; both measured in this one run.
#   bench/fetch_vs_curl.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}

source bench/standin.sh
start_standin --resources 1000 --page-size 20

curl_args=()
for n in $(seq 1 50); do
  if [ "$n" -eq 1 ]; then path=/my/downloads; else path=/my/downloads/$n; fi
  curl_args+=(-o /dev/null "$site$path")
done

entries=$("$build/src/cli/quillora-cli" --site "$site" --cookies "$work/cookies.txt" history |
  grep -o '"link":' | wc -l)
echo "quillora-cli history read $entries entries from 50 pages"

# Prints the median wall time of RUNS runs of the command, in milliseconds.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
}

# Alternate the two so that both see the same machine.
cli_ms=$(median_ms "$build/src/cli/quillora-cli" --site "$site" --cookies "$work/cookies.txt" history)
curl_ms=$(median_ms curl -s -b "$work/cookies.txt" "${curl_args[@]}")
cli_ms2=$(median_ms "$build/src/cli/quillora-cli" --site "$site" --cookies "$work/cookies.txt" history)
curl_ms2=$(median_ms curl -s -b "$work/cookies.txt" "${curl_args[@]}")

echo "quillora-cli history: ${cli_ms} ms, ${cli_ms2} ms (median of $runs runs, twice)"
echo "curl, 50 addresses:   ${curl_ms} ms, ${curl_ms2} ms"
awk -v a="$cli_ms" -v b="$curl_ms" -v c="$cli_ms2" -v d="$curl_ms2" \
  'BEGIN { printf "ratio: %.2f, %.2f\n", a / b, c / d }'
