#!/usr/bin/env bash
# Sets up, builds, and runs the main job: the paxdrel command lists what the module registers,
# imports the bundled sample into a VRAX file through the module, and reads that file back.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)
cmake -S "$root" -B "$root/build-main" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAXDREL_TESTS=OFF
cmake --build "$root/build-main" -j"$jobs" --target paxdrel
"$root/build-main/bin/paxdrel" info "$@"
sample="$root/build-main/sample.VRAX"
"$root/build-main/bin/paxdrel" sample "$sample"
"$root/build-main/bin/paxdrel" info "$sample"
