#!/usr/bin/env bash
# Runs the real program under test where it can change nothing but one directory: in a mount
# namespace of its own in which every file system is read-only except a bind mount of that
# directory. End-to-end tests drive real renames as root; a fault that sent the program to
# another directory would otherwise rename the machine's own files.
# Usage: confined.sh DIRECTORY COMMAND [ARGS...]; the command replaces this process.
# Exits 77 where no private mount namespace can be had, so callers can skip.
set -euo pipefail
dir=$(realpath "$1")
shift

if [[ ${KORVAN_CONFINED_INNER:-} != 1 ]]; then
    own=(unshare --mount --propagation private)
    ((EUID == 0)) || own=(unshare --user --map-root-user --mount --propagation private)
    "${own[@]}" true 2>/dev/null || {
        echo "confined.sh: no private mount namespace here" >&2
        exit 77
    }
    KORVAN_CONFINED_INNER=1 exec "${own[@]}" bash "$0" "$dir" "$@"
fi
unset KORVAN_CONFINED_INNER

mount --bind "$dir" "$dir"
# Every other mount point read-only, deepest last so that none is hidden before its turn; the
# kernel's pseudo file systems are left as they are. Mount points with blanks are written with
# octal escapes in the table and are passed over.
while read -r _ _ _ _ point _; do
    case $point in
        "$dir" | /proc | /proc/* | /sys | /sys/* | /dev | /dev/*) continue ;;
    esac
    mount -o remount,bind,ro "$point" 2>/dev/null || true
done </proc/self/mountinfo
if touch "/.korvan-confined-$$" 2>/dev/null; then
    rm -f "/.korvan-confined-$$"
    echo "confined.sh: / is still writable" >&2
    exit 77
fi
exec "$@"
