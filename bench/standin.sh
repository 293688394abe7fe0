# Sourced by the bench scripts (after `build` is set): a temporary folder `$work` and the local
# stand-in of the site, both gone when the script ends.
#   start_standin ARGS...  starts quillora-sandbox with ARGS and its cookies in $work/cookies.txt;
#                          sets `site` to its address
#   stop_standin           stops it (a script that wants a fresh one per run)
work=$(mktemp -d)
sandbox_pid=""
cleanup() {
  [ -n "$sandbox_pid" ] && kill "$sandbox_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_standin() {
  "$build/sandbox/quillora-sandbox" "$@" --cookies-file "$work/cookies.txt" >"$work/sandbox.out" &
  sandbox_pid=$!
  for _ in $(seq 100); do [ -s "$work/sandbox.out" ] && break; sleep 0.1; done
  site=$(head -n 1 "$work/sandbox.out")
}

stop_standin() {
  kill "$sandbox_pid"
  wait "$sandbox_pid" 2>/dev/null || true
  sandbox_pid=""
}
