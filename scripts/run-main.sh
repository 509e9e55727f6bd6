#!/usr/bin/env bash
# Sets up, builds, and runs the main job: the paxdrel command lists what the module registers,
# imports the bundled sample into a VRAX file and reads it back; then a part made with the
# kernel's modelling tools (a plate with a hole, a boss and fillets) is written as IGES and as
# STEP and each file is imported with `paxdrel import`, which prints its ledger, and the VRAX
# file it wrote is read back. `paxdrel import` answers 2 while some elements have no importer yet
# (the ledger names them); that is today's expected outcome and does not stop the job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)
cmake -S "$root" -B "$root/build-main" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAXDREL_TESTS=OFF
cmake --build "$root/build-main" -j"$jobs" --target paxdrel paxdrel-part
paxdrel="$root/build-main/bin/paxdrel"
"$paxdrel" info "$@"
sample="$root/build-main/sample.VRAX"
"$paxdrel" sample "$sample"
"$paxdrel" info "$sample"

parts="$root/build-main/part"
mkdir -p "$parts"
"$root/build-main/bin/paxdrel-part" "$parts"
for file in "$parts/part.igs" "$parts/part.stp"; do
  output="${file%.*}-${file##*.}.VRAX"
  status=0
  "$paxdrel" import "$file" -o "$output" || status=$?
  # 1 means the file could not be read or written: that stops the job.
  [ "$status" -eq 0 ] || [ "$status" -eq 2 ] || exit "$status"
  if [ -f "$output" ]; then
    "$paxdrel" info "$output"
  fi
done
