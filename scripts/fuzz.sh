#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer, ASan and UBSan) and runs
# each for a given time on its committed seeds.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default 5 seconds, every target
#   scripts/fuzz.sh --seeds                    rewrites fuzz/corpus from fuzz/seeds
# (files named regress-* in fuzz/corpus are inputs that once found a fault;
# they stay, and every run replays them first)
# New inputs the fuzzer finds go to build-fuzz/corpus/<target> (kept between
# runs), faults to build-fuzz/findings/. Exits non-zero when any target fails.
# Replay one input: build-fuzz/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-fuzz

cmake -S fuzz -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null

if [[ "${1:-}" == "--seeds" ]]; then
  cmake --build "$out" -j"$(nproc)" --target make_seeds >/dev/null
  find fuzz/corpus -type f ! -name "regress-*" -delete 2>/dev/null || true
  "$out/make_seeds" fuzz/corpus tests/snd/fixtures/tone.ogg
  exit 0
fi

seconds="${1:-5}"
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$out/findings"
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  log="$out/fuzz_$t.log"
  # Inputs up to 64 KiB: room for packs of several hundred entries and images
  # whose pixel data is really there.
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$out/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$out/findings/$t-" \
       "$out/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    printf '%-10s %12s executions, no finding\n' "$t" "$runs"
  else
    failed=1
    printf '%-10s FAILED, see %s\n' "$t" "$log"
    tail -n 40 "$log"
  fi
done
exit $failed
