#!/usr/bin/env bash
# Builds everything and runs every test twice: an optimised build (with the
# Debian package made and checked, so its test can unpack it), then a build
# under AddressSanitizer and UndefinedBehaviorSanitizer; then the sound tests
# under ThreadSanitizer and every fuzz target briefly. Any failure stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
bash scripts/package.sh
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
(cd build && CANOPY_REQUIRE_PACKAGE=1 ctest --output-on-failure -j"$jobs") | tee "$logs/release.txt"

# The replay corpus compares the optimised build's files; under the sanitizers
# it would take longer than everything else together and prove nothing more.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCANOPY_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -j"$jobs" -LE corpus) | tee "$logs/asan.txt"

# The mixer's callback runs on the audio thread: the sound tests run once more
# under ThreadSanitizer with the callback on a second thread. Only the library
# and that one test program are built (test_snd/fast skips the game data).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j"$jobs" --target canopy_lib
make -C build-tsan -j"$jobs" --no-print-directory test_snd/fast
TSAN_OPTIONS=halt_on_error=1 build-tsan/test_snd | tee "$logs/tsan.txt"

# Every parser's fuzz target, a few seconds each on its committed seeds.
bash scripts/fuzz.sh 5

# One closing line over every run above (each stage already stopped the script
# had anything failed).
ran=$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$logs/release.txt" "$logs/asan.txt" |
      awk '{n += $1} END {print n + 0}')
tsan=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' "$logs/tsan.txt" | tail -n 1)
echo "tests: $((ran + ${tsan:-0})) passed, 0 failed"
