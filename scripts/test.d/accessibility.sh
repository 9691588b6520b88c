#!/usr/bin/env bash
# Reads Korvan's three windows over the real accessibility bus (AT-SPI), as a screen reader
# does: names, roles, labels and descriptions of every control. Starts its own X server and
# D-Bus session, and stops them. Takes an already built tree: KORVAN_BUILD_DIR (default build).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${KORVAN_BUILD_DIR:-build}")

work=$(mktemp -d)
xvfb=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
done
[[ -s $work/display ]] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(<"$work/display")
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/files"
touch "$work/files/a.txt" "$work/files/b.txt"

timeout 300 dbus-run-session -- /usr/bin/python3 scripts/test.d/accessibility.py \
    "$build/app/korvan" "$work/files" \
    2> >(grep -v -e 'fd limit' -e 'ctivat' -e 'SpiRegistry' -e 'X connection' >&2)
echo "  accessibility checks passed"
