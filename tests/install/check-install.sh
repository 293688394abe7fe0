#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a member get: the
# desktop entry and the AppStream metadata pass their validators, the icons and the template are
# in place, and the installed programs run from the prefix with nothing pointing back into the
# build tree (the window against the stand-in, offscreen).
#   check-install.sh BUILD_DIR SANDBOX_PROGRAM
set -euo pipefail
build=$1
sandbox=$2
id=io.github.quillora.Quillora
prefix=$(mktemp -d)
data=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$prefix" "$data" 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
for size in 16 32 48 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}px icon"
done
[ -s "$prefix/share/quillora/comment-library-template.ini" ] || fail "no comment-library template"
[ ! -e "$prefix/bin/quillora-sandbox" ] || fail "the stand-in was installed without being asked"

# Nothing in the installed programs names the build tree.
build_abs=$(cd "$build" && pwd)
for program in quillora quillora-login quillora-cli; do
  [ -x "$prefix/bin/$program" ] || fail "no $program in bin/"
  if readelf -d "$prefix/bin/$program" | grep -E 'RPATH|RUNPATH' | grep -q "$build_abs"; then
    fail "$program keeps a library path into the build tree"
  fi
done

# The window starts its login program from beside itself.
help=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/quillora-login" --help) ||
  fail "quillora-login --help failed"
[[ "$help" == *"--login-page"* ]] || fail "quillora-login --help printed no usage"
help=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C "$prefix/bin/quillora-cli" --help) ||
  fail "quillora-cli --help failed"
[[ "$help" == "Usage: quillora-cli"* ]] || fail "quillora-cli --help printed no usage"
# The translation is inside the program: a Chinese locale needs no other file.
help=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=zh_CN.UTF-8 "$prefix/bin/quillora-cli" --help) ||
  fail "quillora-cli --help failed under zh_CN"
[[ "$help" == "用法：quillora-cli"* ]] || fail "quillora-cli --help is not in Chinese under zh_CN"

# The installed window against the stand-in, until it has asked the site about the login.
"$sandbox" --resources 3 >"$data/sandbox.out" &
pids+=($!)
for _ in $(seq 50); do [ -s "$data/sandbox.out" ] && break; sleep 0.1; done
site=$(head -n 1 "$data/sandbox.out")
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$data" \
  QUILLORA_TRACE_STARTUP=1 "$prefix/bin/quillora" --site "$site" >"$data/window.out" 2>&1 &
window=$!
pids+=($window)
for _ in $(seq 200); do grep -q '^probe' "$data/window.out" && break; sleep 0.1; done
grep -q '^probe' "$data/window.out" || { cat "$data/window.out" >&2; fail "the installed window did not start"; }
echo "check-install: installed into a temporary prefix; validators and programs are fine"
