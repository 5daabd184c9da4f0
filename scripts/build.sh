#!/usr/bin/env bash
# Configures (when the build folder is new or the arguments changed) and
# builds into ./build. Extra arguments go to cmake's configure step, but for
# -j N (or -jN), the number of jobs the build runs at once; without it
# QUILLMERE_JOBS, else the number of processors. Once configured, the build
# itself runs CMake again when a CMakeLists.txt or a folder of sources
# changes.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QUILLMERE_JOBS:-$(nproc)}
configure=()
while [ $# -gt 0 ]; do
    case $1 in
    -j)
        jobs=${2:?-j needs a number}
        shift 2
        ;;
    -j*)
        jobs=${1#-j}
        shift
        ;;
    *)
        configure+=("$1")
        shift
        ;;
    esac
done
case $jobs in
'' | *[!0-9]* | 0)
    echo "build.sh: the job count must be a positive number, not '$jobs'" >&2
    exit 2
    ;;
esac
args="-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${configure[*]}"
if [ ! -f build/build.ninja ] || [ "$(cat build/configure-args 2>/dev/null)" != "$args" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
    printf '%s' "$args" >build/configure-args
fi
cmake --build build --parallel "$jobs"
