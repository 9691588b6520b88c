#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads Korvan's three windows over the real accessibility bus (AT-SPI), as a screen reader
# does: names, roles, labels and descriptions of every control. Starts its own X server and
# D-Bus session, and stops them and everything they started. Takes an already built tree:
# KORVAN_BUILD_DIR (default build). Exits 77 (skipped) where a component is missing, and fails
# instead in CI (CI=true).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${KORVAN_BUILD_DIR:-build}")

source tests/support/missing.sh
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || missing "$tool is not installed"
done
/usr/bin/python3 -c "import gi; gi.require_version('Atspi', '2.0')" 2>/dev/null ||
    missing "python3 cannot load the accessibility bindings (gir1.2-atspi-2.0, python3-gi)"

work=$(mktemp -d)
xvfb=
group=
# The live processes of a process group, zombies left out (they are gone, only not yet reaped).
members() {
    ps -e -o pgid=,stat=,pid= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { print $3 }'
}
# Waits up to $2 tenths of a second for group $1 to empty, then stops what is left of it.
# The group is the one `timeout` made for the session: the D-Bus daemons, the accessibility bus
# and its registry, the program, nothing that this script did not start.
stop_group() {
    local tries
    for ((tries = 0; ; tries++)); do
        [[ -z $(members "$1") ]] && return 0
        ((tries < $2)) || break
        sleep 0.1
    done
    echo "  left running, stopped: $(members "$1" | xargs -r -n 1 ps -o comm= -p | xargs)"
    kill -TERM -- "-$1" 2>/dev/null || true
    for ((tries = 0; tries < 50; tries++)); do
        [[ -z $(members "$1") ]] && return 0
        sleep 0.1
    done
    kill -KILL -- "-$1" 2>/dev/null || true
}
cleanup() {
    # Interrupted: the session's processes first, while their X server is still there.
    [[ -n $group ]] && stop_group "$group" 0
    if [[ -n $xvfb ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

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
# The program can reach the rename run: it may change nothing outside $work.
confined=(bash "$PWD/tests/support/confined.sh" "$work")
"${confined[@]}" true || missing "no private mount namespace to confine the program in"

# `timeout` puts itself and everything below it in a process group of its own, and on expiry
# stops that whole group.
timeout -k 10 300 dbus-run-session -- /usr/bin/python3 scripts/test.d/accessibility.py \
    "$build/app/korvan" "$work/files" "${confined[@]}" 2>"$work/stderr.log" &
group=$!
rc=0
wait "$group" || rc=$?
# The bus launcher and the registry leave when the session bus goes; wait for that here.
stop_group "$group" 100
group=
grep -v -e 'fd limit' -e 'ctivat' -e 'SpiRegistry' -e 'X connection' "$work/stderr.log" >&2 || true
((rc == 124)) && echo "  FAIL  the check did not end within 300 s"
((rc == 0)) || exit "$rc"
echo "  accessibility checks passed"
