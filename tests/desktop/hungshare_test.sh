#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Korvan started while a share has stopped answering: an sshfs mount, in a mount namespace of the
# test's own, served by OpenSSH's sftp-server over its standard input and output (no daemon, no
# port), which is stopped (SIGSTOP by process id) with nothing between the share and it that
# gives up on a silent server, so that each call on the share waits in the kernel. The main
# window still comes up after the splash, QUIT (Alt+Q through real X input) ends it at once, and
# the program ends with status 0 as soon as the server answers again: no thread of it is waited
# for on the way out.
# Usage: hungshare_test.sh KORVAN_BINARY. Exits 77 (skipped) where a tool is missing, and fails
# instead in CI (CI=true).
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../support/checks.sh"
timeout_s=${KORVAN_HUNG_TIMEOUT:-10}

if [[ ${1:-} != --inner ]]; then
    korvan=$(realpath "$1")
    for tool in Xvfb xdotool sshfs /usr/lib/openssh/sftp-server unshare pgrep; do
        command -v "$tool" >/dev/null || missing "$tool is not installed"
    done
    [[ -c /dev/fuse ]] || missing "no /dev/fuse"
    work=$(mktemp -d)
    xvfb=
    trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
    start_xvfb 1024x768
    run_inner "$0" "$korvan" "$work"
    exit
fi
korvan=$2
work=$3

clean_up_share_on_exit

# --- the share
mkdir "$work/shared" "$work/share" "$work/files"
echo photo >"$work/shared/DSC00010.jpg"
sftp_share "$work/shared" "$work/share" "$work" || exit 1
signal_server STOP

# --- the program
window() { xdotool search --name '^Korvan 1\.33d$' | head -n1; }
started=$(now)
(cd "$work/files" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS=disabled: "$korvan") >"$work/korvan.log" 2>&1 &
korvan_pid=$!
if wait_for "$timeout_s" window; then
    pass "the main window came up $(since "$started") s after the start, the share still silent"
else
    fail "no main window within $timeout_s s while the share was silent" \
        "program threads: $(ps -L -o stat=,wchan:24= -p "$korvan_pid" | tr -s ' \n' ' ;')"
    exit 1
fi

main=$(window)
xdotool windowfocus --sync "$main" 2>/dev/null
asked=$(now)
xdotool key alt+q
if wait_for 2 sh -c "! xdotool search --name '^Korvan 1\.33d$'"; then
    pass "QUIT ended the window $(since "$asked") s after Alt+Q"
else
    fail "the window was still there 2 s after Alt+Q"
fi

# A thread still waiting on the share holds the process in the kernel until the server answers;
# then the program must end by itself, with nothing of its own left to wait for.
ends_once_resumed
((failed == 0))
