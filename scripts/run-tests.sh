#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: a plain build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the VRAX loader and the VRAX input
# document for a bounded number of runs (PAXDREL_FUZZ_RUNS, 300000 whole images;
# PAXDREL_FUZZ_PAYLOAD_RUNS, 150000 payloads; PAXDREL_FUZZ_DOCUMENT_RUNS, 3000 files through the
# document and the host's printer; PAXDREL_FUZZ_TRANSLATOR_RUNS, 5000 corrupted IGES and STEP
# models through the translators) and time (PAXDREL_FUZZ_SECONDS, 90; 0 skips fuzzing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

passed=0
skipped=0
run_suite() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAXDREL_TESTS=ON "$@"
  cmake --build "$dir" -j"$jobs"
  local log
  log=$(mktemp)
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 600 | tee "$log"
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  # CTest counts a skipped test among those that passed: count the skips apart, and name them.
  local skips
  skips=$(grep -c '(Skipped)$' "$log" || true)
  if [ "$skips" -gt 0 ]; then
    echo "skipped in $dir:"
    grep '(Skipped)$' "$log"
  fi
  rm -f "$log"
  passed=$((passed + ${count:-0} - skips))
  skipped=$((skipped + skips))
}

run_suite "$root/build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build-sanitize" -DPAXDREL_SANITIZE=ON

fuzz_seconds=${PAXDREL_FUZZ_SECONDS:-90}
if [ "$fuzz_seconds" -gt 0 ]; then
  fuzz_dir="$root/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPAXDREL_FUZZ=ON -DPAXDREL_TESTS=ON
  cmake --build "$fuzz_dir" -j"$jobs" --target QORVRAXLoadFuzzer QORVRAXPayloadFuzzer \
    QORVRAXDocumentFuzzer QORVRAXSeedWriter QORHostTranslatorFuzzer
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  "$fuzz_dir/bin/QORVRAXSeedWriter" "$corpus"
  # A fixed seed and run count make the run the same on every machine; the time is only a cap.
  # Whole images, then payloads framed with a valid checksum (the records and the kernel bytes
  # inside them). A fixed seed and run count make each run the same on every machine; the time
  # is only a cap.
  "$fuzz_dir/bin/QORVRAXLoadFuzzer" -seed=1 -runs="${PAXDREL_FUZZ_RUNS:-300000}" \
    -max_total_time="$fuzz_seconds" -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 "$corpus"
  payloads=$(mktemp -d)
  trap 'rm -rf "$corpus" "$payloads"' EXIT
  "$fuzz_dir/bin/QORVRAXSeedWriter" "$payloads"
  "$fuzz_dir/bin/QORVRAXPayloadFuzzer" -seed=1 -runs="${PAXDREL_FUZZ_PAYLOAD_RUNS:-150000}" \
    -max_total_time=$((fuzz_seconds * 2)) -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
    "$payloads"
  # Files through the module's VRAX input document and the host's printer: whole images and
  # framed payloads, each written to a file the document opens.
  documents=$(mktemp -d)
  trap 'rm -rf "$corpus" "$payloads" "$documents"' EXIT
  "$fuzz_dir/bin/QORVRAXSeedWriter" "$documents"
  "$fuzz_dir/bin/QORVRAXDocumentFuzzer" -seed=1 -runs="${PAXDREL_FUZZ_DOCUMENT_RUNS:-3000}" \
    -max_total_time="$fuzz_seconds" -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
    "$documents"
  # The translators' mapping on parsed IGES and STEP seeds whose entity fields each input
  # corrupts (the seeds are made by the target itself; what the kernel's exchange libraries keep
  # for the process's life is suppressed from the leak check).
  translations=$(mktemp -d)
  trap 'rm -rf "$corpus" "$payloads" "$documents" "$translations"' EXIT
  LSAN_OPTIONS="suppressions=$root/tests/support/QORKernelExchangeLeaks.supp" \
    "$fuzz_dir/bin/QORHostTranslatorFuzzer" -seed=1 -runs="${PAXDREL_FUZZ_TRANSLATOR_RUNS:-5000}" \
    -max_total_time="$fuzz_seconds" -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
    "$translations"
fi

echo "tests: $passed passed, 0 failed, $skipped skipped"
