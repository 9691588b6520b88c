#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs Korvan natively under a real Wayland compositor (weston's headless backend): the splash and
# then the main window reach the compositor with their titles, the splash goes away, and the
# program ends with status 0 when the session asks it to stop (SIGTERM).
# Takes an already built tree: KORVAN_BUILD_DIR (default build). Exits 77 (skipped) where the
# compositor is missing, and fails instead in CI (CI=true).
set -euo pipefail
cd "$(dirname "$0")/../.."
korvan=$(realpath "${KORVAN_BUILD_DIR:-build}")/app/korvan

source tests/support/missing.sh
for tool in weston weston-debug; do
    command -v "$tool" >/dev/null || missing "$tool is not installed"
done

work=$(mktemp -d)
chmod 700 "$work"
# The program may change nothing outside $work, wherever this check is started from.
confined=(bash "$PWD/tests/support/confined.sh" "$work")
if ! "${confined[@]}" true; then
    rm -rf "$work"
    missing "no private mount namespace to confine the program in"
fi
mkdir "$work/files"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
export WAYLAND_DISPLAY=korvan-test
unset DISPLAY

# wait_for SECONDS COMMAND...: polls until the command succeeds; fails after SECONDS.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
proto=$work/proto.log
seen() { grep -q -- "$1" "$proto"; }
fail() {
    echo "  FAIL  $1"
    for log in "$work"/*.log; do
        echo "  --- $(basename "$log")"
        tail -n 20 "$log" | sed 's/^/        /'
    done
    exit 1
}

weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    --debug >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for 20 test -S "$work/$WAYLAND_DISPLAY" || fail "weston did not open its socket"
# The compositor's own log of every request it receives, as the clients send them.
weston-debug proto >"$proto" 2>"$work/weston-debug.log" &
pids+=($!)
wait_for 20 seen 'weston_debug' || fail "weston-debug did not subscribe"

(cd "$work/files" && QT_QPA_PLATFORM=wayland exec "${confined[@]}" "$korvan") >"$work/korvan.log" 2>&1 &
app=$!
pids+=("$app")

# The program's own view of the mounts: the root, as every other, read-only to it.
root_read_only() { awk '$5 == "/" && $6 ~ /^ro(,|$)/ { found = 1 } END { exit !found }' "$1"; }
# /proc/PID names the program once the confinement has replaced itself with it.
wait_for 20 grep -q korvan "/proc/$app/comm" || fail "korvan did not start"
root_read_only "/proc/$app/mountinfo" || fail "korvan runs where / can be written"
echo "  ok    korvan runs confined: / is read-only to it"

# xdg_toplevel@N.set_title("TITLE") -> N, the first window with that title.
toplevel() { sed -n "s/.*xdg_toplevel@\([0-9]*\)\.set_title(\"$1\").*/\1/p" "$proto" | head -n 1; }
wait_for 20 seen 'set_title("Korvan")' || fail "the splash did not reach the compositor"
splash=$(toplevel Korvan)
echo "  ok    the splash is a toplevel window of the compositor (xdg_toplevel@$splash)"
wait_for 20 seen 'set_title("Korvan 1.33d")' || fail "the main window did not reach the compositor"
echo "  ok    the main window reaches the compositor with its title \"Korvan 1.33d\""
wait_for 20 seen "xdg_toplevel@$splash\.destroy()" || fail "the splash was not taken down"
# The splash goes before the main window comes: its destroy stands before the main title.
first=$(grep -n -m1 "xdg_toplevel@$splash\.destroy()" "$proto" | cut -d: -f1)
main=$(grep -n -m1 'set_title("Korvan 1.33d")' "$proto" | cut -d: -f1)
((first < main)) || fail "the main window came up while the splash was still there"
echo "  ok    the splash goes before the main window comes up"

kill -TERM "$app"
rc=0
wait_for 20 bash -c "! kill -0 $app 2>/dev/null" || fail "korvan did not stop on SIGTERM"
wait "$app" || rc=$?
((rc == 0)) || fail "korvan ended with status $rc"
if grep -Eiq 'protocol error|connection broke|failed to|could not' "$work/korvan.log"; then
    fail "korvan reported a Wayland problem"
fi
echo "  ok    korvan ends with status 0 and no Wayland error"
echo "wayland: 5 passed, 0 failed"
