#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A rename run on a share that stops answering under it, through the real program under openbox
# on its own Xvfb, driven by real X input: an sshfs mount, in a mount namespace of the test's own,
# served by OpenSSH's sftp-server over its standard input and output (no daemon), which is stopped
# (SIGSTOP by process id) once the files are chosen, so that the run's first call waits in the
# kernel. The progress window still
# comes up and stays where it came up, every window answers _NET_WM_PING while the run waits,
# SIGTERM closes them all at once, and the program ends with status 0 as soon as the server
# answers again.
# Usage: hungrun_test.sh KORVAN_BINARY NETWMPING_BINARY. Exits 77 (skipped) where a tool is
# missing, and fails instead in CI (CI=true).
set -uo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../support/checks.sh"
timeout_s=${KORVAN_HUNG_TIMEOUT:-10}

if [[ ${1:-} != --inner ]]; then
    korvan=$(realpath "$1")
    ping_tool=$(realpath "$2")
    for tool in Xvfb openbox xdotool xwininfo sshfs /usr/lib/openssh/sftp-server unshare pgrep; do
        command -v "$tool" >/dev/null || missing "$tool is not installed"
    done
    [[ -c /dev/fuse ]] || missing "no /dev/fuse"
    work=$(mktemp -d)
    xvfb= wm=
    trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
    start_xvfb 1100x820
    openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
    wm=$!
    rc=0
    run_inner "$0" "$korvan" "$ping_tool" "$work" || rc=$?
    # KORVAN_SCREENSHOT=FILE keeps a picture of the screen while the run waited, to look at.
    [[ -n ${KORVAN_SCREENSHOT:-} && -f $work/screen.png ]] && cp "$work/screen.png" "$KORVAN_SCREENSHOT"
    exit "$rc"
fi
korvan=$2
ping_tool=$3
work=$4

clean_up_share_on_exit

threads() { ps -L -o stat=,wchan:24= -p "$korvan_pid" | tr -s ' \n' ' ;'; }

# --- the share, with the files to rename
mkdir "$work/shared" "$work/share"
for i in $(seq -w 1 30); do echo photo >"$work/shared/DSC000$i.jpg"; done
sftp_share "$work/shared" "$work/share" "$work" || exit 1

# --- the program, started in the share while its server answers
xdo() { timeout 20 xdotool "$@"; }
window_named() { xdo search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
client_at() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} END {print x, y}'; }
click_at() { # WINDOW X Y: a left click at this point of the window's client area
    local x y
    read -r x y < <(client_at "$1")
    xdo mousemove $((x + $2)) $((y + $3)) click 1
}
focused() { [[ $(xdo getactivewindow 2>/dev/null) == "$1" ]]; }
activate() { xdo windowactivate "$1" >/dev/null 2>&1; wait_for 5 focused "$1"; }
(cd "$work/share" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS=disabled: "$korvan") >"$work/korvan.log" 2>&1 &
korvan_pid=$!
if ! wait_for "$timeout_s" window_named 'Korvan 1\.33d'; then
    fail "no main window within $timeout_s s" "$(tail -n 20 "$work/korvan.log")"
    exit 1
fi
main=$(window_named 'Korvan 1\.33d')
activate "$main"
click_at "$main" 40 240    # the file list
xdo key ctrl+a
click_at "$main" 304 260   # SELECT
xdo key alt+r
if ! wait_for "$timeout_s" window_named 'EXTENSION FILE NAME'; then
    fail "Alt+R opens the extension dialog"
    exit 1
fi
extension=$(window_named 'EXTENSION FILE NAME')
activate "$extension"

# --- the run, on the share whose server has stopped
signal_server STOP
proceeded=$(now)
xdo key alt+p
if wait_for "$timeout_s" window_named 'Renaming'; then
    pass "the progress window came up $(since "$proceeded") s after Proceed, the share silent"
else
    fail "no progress window within $timeout_s s while the share was silent" "threads: $(threads)"
    exit 1
fi
progress=$(window_named 'Renaming')
placed=$(client_at "$progress")
sleep 1.5 # the run waits on: the window now names the file it waits for
for window in "$main" "$extension" "$progress"; do
    if "$ping_tool" "$window" 2000; then
        pass "window $window answered _NET_WM_PING while the run waited on the share"
    else
        fail "window $window did not answer _NET_WM_PING within 2 s" "threads: $(threads)"
    fi
done
[[ -n ${KORVAN_SCREENSHOT:-} ]] && command -v import >/dev/null && import -window root "$work/screen.png"
# The ping tells a program that does not answer: the same window, its process stopped.
kill -STOP "$korvan_pid"
if "$ping_tool" "$progress" 500; then
    fail "a stopped program answered _NET_WM_PING: the check proves nothing"
else
    pass "a stopped program does not answer _NET_WM_PING"
fi
kill -CONT "$korvan_pid"
if [[ $(client_at "$progress") == "$placed" ]]; then
    pass "the progress window stayed where it came up ($placed)"
else
    fail "the progress window moved from $placed to $(client_at "$progress")"
fi

asked=$(now)
kill -TERM "$korvan_pid"
gone() { [[ -z $(window_named 'Korvan 1\.33d')$(window_named 'Renaming')$(window_named 'EXTENSION FILE NAME') ]]; }
if wait_for 2 gone; then
    pass "SIGTERM closed every window $(since "$asked") s after it, the share still silent"
else
    fail "windows were still there 2 s after SIGTERM" "threads: $(threads)"
fi
if kill -0 "$korvan_pid" 2>/dev/null; then
    echo "        (the process waits for the share: threads: $(threads))"
fi

# A thread still waiting on the share holds the process in the kernel until the server answers;
# then the program must end by itself.
ends_once_resumed
renamed=$(cd "$work/shared" && ls UNTITLED* 2>/dev/null | wc -l)
if ((renamed <= 1)); then
    pass "$renamed file renamed: the run went no further than the file under way"
else
    fail "$renamed files renamed after SIGTERM"
fi
((failed == 0))
