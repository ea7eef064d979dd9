#!/usr/bin/env bash
# The long soak: the autoplayer plays each mode with each scheme (six runs) for
# STEPS update steps (default 100000, about 42 minutes of play each) in a
# program built with AddressSanitizer and UndefinedBehaviorSanitizer. A run
# passes when it ends cleanly (no sanitizer report, nothing in "gerr.log", no
# message box, the bot never stuck) and its resident memory at the end is
# within 5 % of what it was after the first 10000 steps.
#
#   bash scripts/soak.sh [STEPS]
#   bash scripts/soak.sh --check    (only reads the results of the last soak)
#
# The game's data comes from the optimised build in build/; the sanitized
# program is built in build-soak/ (optimised with debug information, so the
# runs take minutes, not hours). Each run's summary, timing and any report land
# in build-soak/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$PWD/build-soak/soak"

check() {
    local fail=0 mode scheme root rc secs line first last stuck ok
    for mode in 0 1 2; do
        for scheme in 0 1; do
            root="$out/mode$mode-scheme$scheme"
            if [ ! -e "$root/result.txt" ]; then
                echo "mode $mode scheme $scheme: no result"
                fail=1
                continue
            fi
            read -r rc secs <"$root/result.txt"
            line="$(grep '^autoplay ' "$root/summary.txt" || true)"
            echo "mode $mode scheme $scheme: exit $rc, ${secs}s"
            echo "  $line"
            ok=1
            [ "$rc" = 0 ] || ok=0
            if [ -s "$root/stderr.txt" ]; then
                echo "  stderr:"
                sed 's/^/    /' "$root/stderr.txt" | head -40
                ok=0
            fi
            if [ -e "$root/gerr.log" ]; then
                echo "  gerr.log:"
                sed 's/^/    /' "$root/gerr.log" | head -20
                ok=0
            fi
            if [ -n "$line" ]; then
                # "... rss10k A rss B stuck S": B within 5 % of A.
                read -r first last stuck < <(echo "$line" | sed -E 's/.* rss10k ([0-9]+) rss ([0-9]+) stuck ([0-9]+).*/\1 \2 \3/')
                echo "  resident: $((first / 1024)) KiB after 10000 steps, $((last / 1024)) KiB at the end"
                [ "$stuck" = 0 ] || ok=0
                if [ "$first" -le 0 ] || [ $((last * 100)) -gt $((first * 105)) ] || [ $((last * 100)) -lt $((first * 95)) ]; then
                    echo "  resident memory moved by more than 5 %"
                    ok=0
                fi
            else
                ok=0
            fi
            [ "$ok" = 1 ] || fail=1
        done
    done
    if [ "$fail" = 0 ]; then echo "soak passed"; else echo "soak FAILED"; fi
    return "$fail"
}

if [ "${1:-}" = "--check" ]; then
    check
    exit $?
fi

steps="${1:-100000}"
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs" --target canopy_data
cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANOPY_SANITIZE=ON -DCANOPY_TESTS=OFF >/dev/null
cmake --build build-soak -j"$jobs" --target canopy

rm -rf "$out"
mkdir -p "$out"

one() {
    local mode="$1" scheme="$2"
    local root="$out/mode$mode-scheme$scheme" t0 t1 rc=0
    mkdir -p "$root"
    ln -s "$PWD/build/data" "$root/data"
    t0="$(date +%s)"
    ASAN_OPTIONS="$asan" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        build-soak/canopy --headless --root "$root" --steps "$steps" --autoplay "$mode,$scheme" \
        >"$root/summary.txt" 2>"$root/stderr.txt" || rc=$?
    t1="$(date +%s)"
    echo "$rc $((t1 - t0))" >"$root/result.txt"
}

# AddressSanitizer keeps freed blocks in a quarantine (256 MB by default) to
# catch late uses. The game allocates and frees a little during play (its
# allocator about once every three steps, the music decoder at each loop), so
# with the default the quarantine's slow filling would show as growth of the
# resident memory. Capped at 8 MB it fills early and still holds the blocks
# freed during the last minutes of play.
asan=detect_leaks=1:abort_on_error=1:quarantine_size_mb=8

# The six runs side by side: each is one single-threaded process of about
# 60 MB, so the machine's cores share them.
for mode in 0 1 2; do
    for scheme in 0 1; do
        one "$mode" "$scheme" &
    done
done
wait
check
