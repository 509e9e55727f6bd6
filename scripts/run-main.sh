#!/usr/bin/env bash
# Sets up, builds, and runs the main job: the paxdrel command on its bundled default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)
cmake -S "$root" -B "$root/build-main" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAXDREL_TESTS=OFF
cmake --build "$root/build-main" -j"$jobs" --target paxdrel
"$root/build-main/bin/paxdrel" info "$@"
