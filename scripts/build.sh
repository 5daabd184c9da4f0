#!/usr/bin/env bash
# Configures (when the build folder is new or the arguments changed) and
# builds into ./build. Extra arguments go to cmake's configure step. Once
# configured, the build itself runs CMake again when a CMakeLists.txt or a
# folder of sources changes.
set -euo pipefail
cd "$(dirname "$0")/.."
args="-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $*"
if [ ! -f build/build.ninja ] || [ "$(cat build/configure-args 2>/dev/null)" != "$args" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    printf '%s' "$args" >build/configure-args
fi
cmake --build build --parallel "$(nproc)"
