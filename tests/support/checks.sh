# SPDX-License-Identifier: MIT
# Sourced by the shell checks of tests/desktop/: what each of them needs to wait, to count its
# results and to serve an sshfs share that can be made to stop answering.
source "$(dirname "${BASH_SOURCE[0]}")/missing.sh"

# wait_for SECONDS COMMAND...: true once the command succeeds, false when the time is up.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# fail WHAT [LINE...] and pass WHAT: one result each; `failed` counts the failures.
failed=0
fail() {
    echo "  FAIL  $1"
    shift
    for line in "$@"; do echo "        $line"; done
    failed=$((failed + 1))
}
pass() { echo "  ok    $1"; }

now() { date +%s%N; }
# since START: seconds since START (from now), to a hundredth.
since() { local ms=$((($(now) - $1) / 1000000)); printf '%d.%02d' $((ms / 1000)) $((ms % 1000 / 10)); }

# sftp_share SHARED MOUNT WORK: an sshfs share of the directory SHARED at MOUNT, served by
# OpenSSH's sftp-server over its standard input and output: no daemon, no port, no keys. sshfs
# starts a script in WORK in place of ssh, with ssh's arguments, which sftp-server has no use for;
# exec keeps the process id it writes down, which `server` then holds. sshfs splits the command at
# blanks: WORK must have none. Nothing between the share and its server has a keep-alive, so a
# stopped server hangs the share instead of ending it.
server=
sftp_share() {
    local shared=$1 mount=$2 work=$3
    cat >"$work/sftp-server.sh" <<EOF
#!/bin/sh
echo \$\$ >'$work/sftp-server.pid'
exec /usr/lib/openssh/sftp-server 2>>'$work/sftp-server.log'
EOF
    chmod +x "$work/sftp-server.sh"
    if ! sshfs -o "ssh_command=$work/sftp-server.sh" "localhost:$shared" "$mount" \
        >"$work/sshfs.log" 2>&1; then
        echo "sshfs did not mount:"
        cat "$work/sshfs.log" "$work/sftp-server.log" 2>/dev/null
        return 1
    fi
    server=$(cat "$work/sftp-server.pid")
}

# server_processes: the sftp-server and any process it has started.
server_processes() {
    local queue=("$server") pid
    while ((${#queue[@]})); do
        pid=${queue[0]}
        queue=("${queue[@]:1}")
        echo "$pid"
        queue+=($(pgrep -P "$pid"))
    done
}
# signal_server SIGNAL: STOP makes every call on the share wait, CONT lets them go on.
signal_server() {
    [[ -n $server ]] || return 0
    local pid
    for pid in $(server_processes); do kill "-$1" "$pid" 2>/dev/null; done
}

# ends_once_resumed: resumes the share's server; the program `korvan_pid`, a child of this shell
# that a thread still waiting on the share holds in the kernel, must then end by itself with
# status 0 within 5 s. Its log is $work/korvan.log.
ends_once_resumed() {
    signal_server CONT
    local resumed status
    resumed=$(now)
    if wait_for 5 sh -c "! kill -0 $korvan_pid"; then
        wait "$korvan_pid"
        status=$?
        korvan_pid=
        if ((status == 0)); then
            pass "the program ended with status 0, $(since "$resumed") s after the server answered"
        else
            fail "the program ended with status $status" "$(tail -n 20 "$work/korvan.log")"
        fi
    else
        fail "the program had not ended 5 s after the server answered" \
            "threads: $(ps -L -o stat=,wchan:24= -p "$korvan_pid" | tr -s ' \n' ' ;')"
    fi
}

# start_xvfb WxH: an X server of the check's own on a free display, whose number it writes to
# $work/display; `xvfb` is its process, and DISPLAY names it from then on.
start_xvfb() {
    local display_fd
    exec {display_fd}>"$work/display"
    Xvfb -displayfd "$display_fd" -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    exec {display_fd}>&-
    wait_for 10 test -s "$work/display" || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=:$(head -n1 "$work/display")
}

# run_inner SCRIPT ARG...: SCRIPT again as `SCRIPT --inner ARG...`, where only $work can be
# written, so that the share, its server and the program stay in a mount namespace of their own;
# its status, with a namespace that cannot be had told as a missing component.
run_inner() {
    local script=$1 rc=0
    shift
    bash "$(dirname "${BASH_SOURCE[0]}")/confined.sh" "$work" -- bash "$script" --inner "$@" || rc=$?
    ((rc == 77)) && missing "no private mount namespace to confine the test in"
    return "$rc"
}

# clean_up_share_on_exit: on every way out of the inner check, the program `korvan_pid` and the
# processes in `pids` are ended and the share at $work/share is let go, its server resumed first
# so that nothing waits on it.
pids=()
korvan_pid=
clean_up_share_on_exit() {
    trap clean_up_share EXIT
    trap 'exit 1' INT TERM HUP
}
clean_up_share() {
    signal_server CONT
    [[ -n $korvan_pid ]] && kill "$korvan_pid" 2>/dev/null
    umount -l "$work/share" 2>/dev/null
    signal_server TERM
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
}
