#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times other command-line renamers and Korvan's rename run on the same job on tmpfs:
# N empty files file000000.dat ... in one directory under /dev/shm get the names
# UNTITLED0001.dat ... (prefix UNTITLED, start 0001, increment 1, extension kept).
#
#   bash bench/peers.sh [path/to/korvan_bench]
#
# Prints files per second for each and the ratio of its time to the bare renameat2 loop
# (BM_RawRenameLoop). mmv cannot count, so it renames the same files to UNTITLED000000.dat ...
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$repo/build/bench/korvan_bench}
sizes=(10000 100000)
shm=/dev/shm

if [[ ! -x $bench ]]; then
    bench=$repo/build-bench/bench/korvan_bench
    echo "building $bench" >&2
    cmake -S "$repo" -B "$repo/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKORVAN_BUILD_TESTS=OFF >/dev/null
    cmake --build "$repo/build-bench" --target korvan_bench >/dev/null
fi

missing=()
command -v file-rename >/dev/null || missing+=(rename)
command -v mmv >/dev/null || missing+=(mmv)
if ((${#missing[@]})); then
    echo "installing ${missing[*]}" >&2
    if ((EUID == 0)); then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

now() { date +%s%N; }

# A fresh directory holding $1 empty files; prints its path.
make_dir() {
    local dir
    dir=$(mktemp -d "$shm/korvan-peers-XXXXXX")
    (cd "$dir" && seq -f 'file%06g.dat' 0 $(($1 - 1)) | xargs touch)
    echo "$dir"
}

# Runs "$@" inside a fresh directory of $1 files; prints the seconds the command took and
# fails when any source name is left over.
time_in_dir() {
    local count=$1 dir start end left
    shift
    dir=$(make_dir "$count")
    start=$(now)
    (cd "$dir" && "$@") >/dev/null
    end=$(now)
    left=$(find "$dir" -name 'file*' | wc -l)
    rm -rf "$dir"
    if ((left != 0)); then
        echo "$* left $left files unrenamed" >&2
        return 1
    fi
    awk -v ns=$((end - start)) 'BEGIN { printf "%.6f", ns / 1e9 }'
}

# Mean manual time in seconds of one benchmark of korvan_bench.
engine_seconds() {
    "$bench" --benchmark_filter="^$1\$" --benchmark_format=csv 2>/dev/null |
        awk -F, -v name="$1" 'index($1, name) { t = $3; u = $5 }
            END { gsub(/"/, "", u); f = u == "ms" ? 1e-3 : u == "us" ? 1e-6 : u == "ns" ? 1e-9 : 1
                  printf "%.6f", t * f }'
}

perl_rename() {
    printf '%s\n' file*.dat | file-rename 's/^file(\d+)\.dat$/sprintf("UNTITLED%04d.dat", $1 + 1)/e'
}

mmv_rename() {
    mmv 'file*.dat' 'UNTITLED#1.dat'
}

printf '%-28s %8s %12s %14s %10s\n' tool files seconds files/second 'vs raw'
for n in "${sizes[@]}"; do
    raw=$(engine_seconds "BM_RawRenameLoop/$n/iterations:5/manual_time")
    run=$(engine_seconds "BM_RenameRun/$n/iterations:5/manual_time")
    perl=$(time_in_dir "$n" perl_rename)
    mmvs=$(time_in_dir "$n" mmv_rename)
    for row in "raw renameat2 loop:$raw" "korvan (BM_RenameRun):$run" "rename (file-rename):$perl" \
        "mmv:$mmvs"; do
        awk -v name="${row%%:*}" -v s="${row##*:}" -v n="$n" -v raw="$raw" \
            'BEGIN { printf "%-28s %8d %12.3f %14.0f %9.2fx\n", name, n, s, n / s, s / raw }'
    done
done
