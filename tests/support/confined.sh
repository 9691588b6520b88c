#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command where it can change nothing but the directories it is given: in a mount
# namespace of its own in which every file system is read-only except a bind mount of each of
# those directories. The tests and the real program drive real renames as root; a fault that sent
# them to another directory would otherwise rename the machine's own files. What the command
# mounts itself stays in that namespace and is writable as mounted.
# Usage: confined.sh [--own-tmp] [--read DIR]... DIRECTORY... -- COMMAND [ARGS...], or
#        confined.sh DIRECTORY COMMAND [ARGS...] for a single directory.
# With --own-tmp the command gets a fresh, empty /tmp of its own (a tmpfs in the namespace, gone
# with it), which is also its TMPDIR, HOME and XDG_RUNTIME_DIR, and a fresh /dev/shm: the
# machine's own are read-only to it like the rest; a --read DIR from under the machine's /tmp
# (the sources of a clone made there) stays visible in it, read-only. The command replaces this
# process.
# Exits 77 where no private mount namespace can be had, so callers can skip.
set -euo pipefail
own_tmp=
if [[ ${1:-} == --own-tmp ]]; then
    own_tmp=--own-tmp
    shift
fi
reads=()
while [[ ${1:-} == --read ]]; do
    reads+=("$(realpath "$2")")
    shift 2
done
dirs=()
if [[ " $* " == *" -- "* ]]; then
    while [[ $1 != -- ]]; do
        dirs+=("$(realpath "$1")")
        shift
    done
    shift
else
    dirs=("$(realpath "$1")")
    shift
fi

if [[ ${KORVAN_CONFINED_INNER:-} != 1 ]]; then
    own=(unshare --mount --propagation private)
    ((EUID == 0)) || own=(unshare --user --map-root-user --mount --propagation private)
    "${own[@]}" true 2>/dev/null || {
        echo "confined.sh: no private mount namespace here" >&2
        exit 77
    }
    read_args=()
    for dir in "${reads[@]}"; do read_args+=(--read "$dir"); done
    KORVAN_CONFINED_INNER=1 exec "${own[@]}" bash "$0" $own_tmp "${read_args[@]}" "${dirs[@]}" -- "$@"
fi
unset KORVAN_CONFINED_INNER

if [[ -n $own_tmp ]]; then
    # A directory given from under the machine's /tmp (a clone made there, say) is bound aside
    # before the fresh /tmp covers the old one, and from there into the fresh one. What is read
    # comes first, so that a writable directory inside it stays on top. (No mount is moved: a
    # namespace of an unprivileged user may not.)
    mount -t tmpfs -o mode=700 korvan-aside /dev/shm
    aside=()
    for dir in "${reads[@]}" "${dirs[@]}"; do
        [[ $dir == /tmp/* ]] || continue
        mkdir "/dev/shm/${#aside[@]}"
        mount --bind "$dir" "/dev/shm/${#aside[@]}"
        aside+=("$dir")
    done
    mount -t tmpfs -o mode=1777 korvan-tmp /tmp
    for i in "${!aside[@]}"; do
        mkdir -p "${aside[i]}"
        mount --bind "/dev/shm/$i" "${aside[i]}"
    done
    umount --lazy /dev/shm
    mount -t tmpfs -o mode=1777 korvan-shm /dev/shm
    mkdir -m 700 /tmp/home /tmp/runtime
    export TMPDIR=/tmp HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime
fi
# With --own-tmp the directories under /tmp are bound already, and /tmp is a mount of its own.
for dir in "${dirs[@]}"; do
    [[ -n $own_tmp && $dir == /tmp/* ]] || mount --bind "$dir" "$dir"
done
[[ -z $own_tmp ]] || dirs+=(/tmp)
writable() {
    local dir
    for dir in "${dirs[@]}"; do [[ $1 == "$dir" ]] && return 0; done
    return 1
}
# Every other mount point read-only, deepest last so that none is hidden before its turn; the
# kernel's pseudo file systems are left as they are. Mount points with blanks are written with
# octal escapes in the table and are passed over.
while read -r _ _ _ _ point _; do
    case $point in
        /proc | /proc/* | /sys | /sys/* | /dev | /dev/*) continue ;;
    esac
    writable "$point" || mount -o remount,bind,ro "$point" 2>/dev/null || true
done </proc/self/mountinfo
if touch "/.korvan-confined-$$" 2>/dev/null; then
    rm -f "/.korvan-confined-$$"
    echo "confined.sh: / is still writable" >&2
    exit 77
fi
exec "$@"
