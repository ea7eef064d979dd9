#!/usr/bin/env bash
# The whole-program performance figures, each beside a reference measured in
# the same run: one busy game frame (Google Benchmark, beside a memcpy of the
# back buffer), replay speed, start-up time and where it goes, peak memory,
# and CPU while idle on the main menu in a real window with sound (needs an X
# display or Xvfb; skipped without either).
#   scripts/perf.sh [BUILD_DIR]        (default: build-perf)
# Environment: PERF_REPS (repetitions, default 5), PERF_STEPS (replay length,
# default 40000), PERF_IDLE_SECONDS (default 20), PERF_NO_BUILD (set: use the build as it is).
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
build="${1:-build-perf}"
reps="${PERF_REPS:-5}"
steps="${PERF_STEPS:-40000}"
idle_s="${PERF_IDLE_SECONDS:-20}"

if [ -z "${PERF_NO_BUILD:-}" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCANOPY_BENCH=ON -DCANOPY_TESTS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target canopy canopy_data game_frame_bench >/dev/null
fi
exe="$PWD/$build/canopy"

work="$(mktemp -d /tmp/canopy-perf-XXXXXX)"
trap 'rm -rf "$work"' EXIT
ln -s "$PWD/$build/data" "$work/data"
profile() {
    printf '[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nmusic_volume=1.0\nsound_volume=1.0\nballs=1\n' \
        >"$work/profiles.ini"
    rm -f "$work/game.ini" "$work/highscore.dat"
}
now() { date +%s%N; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

echo "== machine"
echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "commit: $(git rev-parse --short HEAD 2>/dev/null || echo none)"

echo
echo "== one busy game frame (medians of $reps repetitions)"
"$build/game_frame_bench" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$work/frame.json" --benchmark_out_format=json >/dev/null
python3 - "$work/frame.json" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
med, cv, cpu = {}, {}, {}
for b in d["benchmarks"]:
    if b.get("aggregate_name") == "median":
        med[b["run_name"]] = b["real_time"] / 1000.0  # ns -> us
        cpu[b["run_name"]] = b["cpu_time"] / 1000.0
    if b.get("aggregate_name") == "cv": cv[b["run_name"]] = b["real_time"]
ref = med["BM_memcpyBackBuffer"]
cref = cpu["BM_memcpyBackBuffer"]
print(f"reference: memcpy of one back buffer (153600 bytes) {ref:.2f} us (cv {cv.get('BM_memcpyBackBuffer', 0)*100:.0f} %), "
      f"{cref:.2f} us of processor time")
for s in (0, 1):
    for what, goal in (("Draw", 250), ("Update", 50)):
        n = f"BM_frame{what}/scheme:{s}"
        v = med[n]
        ok = "meets" if v < goal else "MISSES"
        c = cpu[n]
        print(f"scheme {s} {what:6s} {v:8.2f} us = {v/ref:6.2f} x memcpy (cv {cv.get(n, 0)*100:.0f} %); "
              f"processor time {c:8.2f} us = {c/cref:6.2f} x memcpy;  goal < {goal} us: {ok}")
EOF

echo
echo "== replay speed: a long scripted game, headless (it takes no shot, so no frame is drawn)"
bash bench/replay/long_game.sh "$steps" >"$work/long.txt"
base=(); full=(); rss=()
for i in $(seq "$reps"); do
    profile
    t0=$(now); (cd "$work" && "$exe" --headless --root "$work" --steps 0 2>/dev/null); t1=$(now)
    base+=($(( (t1 - t0) / 1000 )))
    profile
    t0=$(now)
    (cd "$work" && CANOPY_TRACE=1 /usr/bin/time -f 'maxrss %M' "$exe" --headless --root "$work" \
        --script long.txt --steps "$steps" 2>"$work/replay.err")
    t1=$(now)
    full+=($(( (t1 - t0) / 1000 )))
    rss+=($(awk '/^maxrss/ {print $2}' "$work/replay.err"))
done
b=$(printf '%s\n' "${base[@]}" | median); f=$(printf '%s\n' "${full[@]}" | median)
echo "reference: the same program started and ended with no step: $(awk -v v="$b" 'BEGIN{printf "%.1f", v/1000}') ms (runs: ${base[*]} us)"
awk -v f="$f" -v b="$b" -v n="$steps" 'BEGIN {
    run = (f - b) / 1e6
    printf "%d steps in %.3f s (whole run %.3f s): %.0f steps/s, %.1f us a step; goal >= 100000 steps/s: %s\n",
           n, run, f / 1e6, n / run, run * 1e6 / n, (n / run >= 100000) ? "meets" : "MISSES" }'
echo "runs (us): ${full[*]}"
tail -n +1 "$work/replay.err" | grep -v '^canopy-\|^maxrss' | head -5 || true

echo
echo "== --verify of a recorded 10-minute game (24,000 steps), and the sizes of recordings"
# The long scripted game's moves (two taps every 12 steps, far more than a
# hand makes) for 24,000 steps of a classic game a player starts with keys,
# then given up: the game enters the empty high-score table and its
# recording is kept.
rec="$work/rec"
mkdir -p "$rec"
ln -s "$PWD/$build/data" "$rec/data"
printf '[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=20\nballs=1\n' >"$rec/profiles.ini"
{ printf '10 key enter\n50 key enter\n95 key enter\n'; bash bench/replay/long_game.sh 24100 | tail -n +4
  printf '24110 key escape\n24150 key down\n24153 key enter\n24190 key enter\n'; } >"$rec/game.txt"
(cd "$rec" && "$exe" --headless --root "$rec" --script game.txt --steps 24230 2>/dev/null)
recording="$rec/highscore-0-0.rec"
awk 'NR > 2 { s = ($1 ~ /^\+/) ? s + substr($1, 2) : $1 } END { printf "recorded game: %d steps from its start, ", s - 1 }' "$recording"
echo "$(wc -c <"$recording") bytes (goal < 20 KB: $(awk -v v="$(wc -c <"$recording")" 'BEGIN{print v<20480?"meets":"MISSES"}'))"
vw=(); vc=()
for i in $(seq "$reps"); do
    profile
    t0=$(now)
    /usr/bin/time -f 'cpu %U %S' "$exe" --root "$rec" --verify "$recording" >"$rec/verify.out" 2>"$rec/verify.err"
    t1=$(now)
    vw+=($(( (t1 - t0) / 1000 )))
    vc+=($(awk '/^cpu/ { printf "%d", ($2 + $3) * 1e6 }' "$rec/verify.err"))
done
w=$(printf '%s\n' "${vw[@]}" | median); c=$(printf '%s\n' "${vc[@]}" | median)
cat "$rec/verify.out"
awk -v w="$w" -v c="$c" 'BEGIN { printf "--verify: %.3f s wall, %.3f s of processor time (median); goal < 0.5 s: %s\n", w / 1e6, c / 1e6, (w < 5e5) ? "meets" : "MISSES" }'
echo "runs (us, wall): ${vw[*]}"
# A hand's pace for the same 24,000 steps: every 2.5 s the pointer travels
# over the field for half a second (a move each step, as the window hands
# them on) to a leaf, then drags it onto its neighbour or taps it and the
# neighbour.
hand="$work/hand"
mkdir -p "$hand"
ln -s "$PWD/$build/data" "$hand/data"
cp "$rec/profiles.ini" "$hand/profiles.ini"
awk 'BEGIN {
    print "10 key enter"; print "50 key enter"; print "95 key enter"
    x = 160; y = 120
    for (t = 200; t < 24100; t += 100) {
        k = int(t / 100)
        c = (k * 5) % 7; r = (k * 3) % 8
        tx = 20 + 25 * c + 12; ty = 20 + 25 * r + 12
        for (i = 1; i <= 20; i++) printf "%d move %d %d\n", t + i, x + (tx - x) * i / 20, y + (ty - y) * i / 20
        if (k % 2) printf "%d drag %d %d %d %d\n", t + 22, tx, ty, tx + 25, ty
        else { printf "%d tap %d %d\n", t + 22, tx, ty; printf "%d tap %d %d\n", t + 30, tx + 25, ty }
        x = tx + 25; y = ty
    }
    print "24110 key escape"; print "24150 key down"; print "24153 key enter"; print "24190 key enter"
}' >"$hand/game.txt"
(cd "$hand" && "$exe" --headless --root "$hand" --script game.txt --steps 24230 2>/dev/null)
handRec="$hand/highscore-0-0.rec"
awk 'NR > 2 { s = ($1 ~ /^\+/) ? s + substr($1, 2) : $1 } END { printf "hand-paced game: %d steps, ", s - 1 }' "$handRec"
echo "$(wc -c <"$handRec") bytes (goal < 20 KB: $(awk -v v="$(wc -c <"$handRec")" 'BEGIN{print v<20480?"meets":"MISSES"}')); moves made $(grep -c ' move ' "$hand/game.txt"), move lines kept $(grep -c ' m ' "$handRec")"
"$exe" --root "$hand" --verify "$handRec"
# A long autoplayer session: the largest of the recordings it leaves.
auto="$work/auto"
mkdir -p "$auto"
ln -s "$PWD/$build/data" "$auto/data"
"$exe" --headless --root "$auto" --steps 150000 --autoplay 1,0 >/dev/null
big=$(ls -S "$auto"/*.rec | head -n 1)
awk 'NR > 2 { s = ($1 ~ /^\+/) ? s + substr($1, 2) : $1 } END { printf "largest autoplayer recording: %d steps, ", s - 1 }' "$big"
echo "$(wc -c <"$big") bytes, $(awk -v b="$(wc -c <"$big")" -v f="$big" 'BEGIN { while ((getline l < f) > 0) if (l !~ /^#/ && n++ > 0) { split(l, a, " "); if (a[1] ~ /^\+/) s += substr(a[1], 2); else s = a[1] } printf "%.0f bytes per 24,000 steps", b * 24000 / (s > 0 ? s : 1) }')"

echo
echo "== peak memory of that full game session (maxrss of the replay)"
r=$(printf '%s\n' "${rss[@]}" | median)
vr=$( (/usr/bin/time -f 'maxrss %M' "$exe" --version >/dev/null) 2>&1 | awk '/^maxrss/ {print $2}')
echo "reference: the same program printing its version (libraries mapped, nothing loaded): $vr KiB"
awk -v r="$r" 'BEGIN { printf "peak resident set: %d KiB = %.1f MiB; goal < 64 MiB: %s\n", r, r / 1024, (r < 65536) ? "meets" : "MISSES" }'
awk '/^canopy-mem/ { printf "  %s: %s%s\n", $2, $3, ($2 ~ /count/) ? "" : sprintf(" bytes (%.2f MiB)", $3 / 1048576) }' "$work/replay.err"

echo
echo "== start-up, headless (virtual clock; medians of $reps runs)"
startup() {  # $1: label, rest: command prefix
    local label="$1"; shift
    local firsts=() dones=()
    rm -f "$work/start.good"; touch "$work/start.good"
    for i in $(seq "$reps"); do
        profile
        t0=$(now)
        (cd "$work" && CANOPY_TRACE=1 "$@" "$exe" --root "$work" --steps 1 "${extra[@]}" 2>"$work/start.err" >/dev/null) || true
        awk -v t0="$t0" '/^canopy-trace/ { $2 = sprintf("%.2f", ($2 - t0) / 1e6); print }' "$work/start.err" >"$work/start.$i"
        grep -q "$want" "$work/start.$i" && cp "$work/start.$i" "$work/start.good" ||
            echo "  run $i did not get there: $(grep -v '^canopy-' "$work/start.err" | head -2 | tr '\n' ' ')"
        firsts+=($(awk '/first frame presented/ {print $2}' "$work/start.$i"))
        dones+=($(awk '/start-up done/ {print $2}' "$work/start.$i"))
    done
    local fm dm
    dm=$(printf '%s\n' "${dones[@]}" | median)
    if [ "$want" = "start-up done" ]; then
        echo "$label: start-up done $dm ms (goal < 300: $(awk -v v="$dm" 'BEGIN{print v<300?"meets":"MISSES"}')); no frame is drawn headless before a shot asks for one"
        echo "  runs: ${dones[*]}"
    else
        fm=$(printf '%s\n' "${firsts[@]}" | median)
        echo "$label: first presented frame $fm ms (goal < 100: $(awk -v v="$fm" 'BEGIN{print v<100?"meets":"MISSES"}')), start-up done $dm ms (goal < 300: $(awk -v v="$dm" 'BEGIN{print v<300?"meets":"MISSES"}'))"
        echo "  runs, first frame: ${firsts[*]}; done: ${dones[*]}"
    fi
    echo "  where the time goes (last good run; ms since process start, then the stage's own share):"
    awk '{ t = $2; $1 = ""; $2 = ""; sub(/^  /, ""); printf "    %8.2f  %+8.2f  %s\n", t, t - prev, $0; prev = t }' "$work/start.good"
}
vs=()
for i in $(seq "$reps"); do t0=$(now); "$exe" --version >/dev/null; t1=$(now); vs+=($(( (t1 - t0) / 1000 ))); done
echo "reference: the same program printing its version (exec, dynamic linking, exit): $(printf '%s\n' "${vs[@]}" | median) us"
extra=(--headless)
want="start-up done"
startup "headless"

display=""
if [ -n "${DISPLAY:-}" ]; then display="$DISPLAY"
elif command -v Xvfb >/dev/null; then
    Xvfb :87 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    sleep 1
    display=":87"
fi
if [ -z "$display" ]; then
    echo
    echo "no X display and no Xvfb: the windowed start-up and the idle CPU figure are skipped"
    exit 0
fi
export DISPLAY="$display"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
echo
echo "== start-up in a real window on $DISPLAY with sound (SDL_AUDIODRIVER=$SDL_AUDIODRIVER)"
extra=()
want="first frame presented"
startup "window"

echo
echo "== CPU while idle on the main menu, real window with sound, ${idle_s} s"
profile
printf '10 tap 160 120\n' >"$work/menu.txt"
idle_steps=$(( (idle_s + 6) * 40 ))
(cd "$work" && exec "$exe" --root "$work" --script menu.txt --steps "$idle_steps" 2>/dev/null) &
pid=$!
sleep 3
tick=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
c0=$(cpu "$pid"); x0=$( [ -n "${xvfb:-}" ] && cpu "$xvfb" || echo 0 ); t0=$(now)
sleep "$idle_s"
c1=$(cpu "$pid"); x1=$( [ -n "${xvfb:-}" ] && cpu "$xvfb" || echo 0 ); t1=$(now)
wait "$pid" || true
awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$tick" -v t="$((t1 - t0))" 'BEGIN {
    s = t / 1e9
    printf "reference: the X server drawing those frames: %.2f %% of one core\n", 100 * x / hz / s
    printf "canopy: %.2f %% of one core over %.1f s (%d ticks of 1/%d s); goal <= 1.0 %%: %s\n",
           100 * c / hz / s, s, c, hz, (100 * c / hz / s <= 1.0) ? "meets" : "MISSES" }'

# Instruction counts (valgrind's callgrind): robust on a loaded machine where
# the times above are not. PERF_CALLGRIND=0 skips them.
[ "${PERF_CALLGRIND:-1}" = 0 ] && exit 0
command -v valgrind >/dev/null || { echo; echo "no valgrind: instruction counts skipped"; exit 0; }
unset DISPLAY
incl() {  # $1: callgrind file; prints "count name" of every function, inclusive
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk '/^ *[0-9,]+ \(/ { n = $1; gsub(",", "", n); $1 = ""; $2 = ""; print n, $0 }'
}
pick() {  # $1: counts file, $2: label, $3: function name pattern, $4: divisor
    awk -v re="$3" -v d="${4:-1}" -v l="$2" '$0 ~ re { if ($1 > m) m = $1 } END { printf "  %-44s %12.0f\n", l, m / d }' "$1"
}
echo
echo "== instruction counts (callgrind)"
profile
(cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.start" "$exe" --headless --root "$work" \
    --steps 0 >/dev/null 2>&1)
incl "$work/cg.start" >"$work/start.cg"
echo "start-up, headless, to the end of the start-up sequence:"
pick "$work/start.cg" "whole start-up (appInit)" ':appInit\(\)'
pick "$work/start.cg" "pack directories (fileOpenPack)" ':fileOpenPack\('
pick "$work/start.cg" "pack entries inflated (zlib uncompress)" ':uncompress \['
pick "$work/start.cg" "image decoding (grLoadSprite)" ':grLoadSprite\('
pick "$work/start.cg" "  of which pixel conversion (imgConvert)" ':imgConvert\('
pick "$work/start.cg" "font loading (grGetFont)" ':grGetFont\('
pick "$work/start.cg" "sound library, effects decoded (sndLoadLib)" ':sndLoadLib\('
pick "$work/start.cg" "menu music ring filled (sndMusic)" ':sndMusic\('
pick "$work/start.cg" "hero animations (heroLoad)" ':heroLoad\('
pick "$work/start.cg" "board layout and images (GameWnd::Build)" ':GameWnd::Build\('

cg_steps=2000
profile
bash bench/replay/long_game.sh "$cg_steps" >"$work/cg.txt"
(cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.replay" "$exe" --headless --root "$work" \
    --script cg.txt --steps "$cg_steps" >/dev/null 2>&1)
incl "$work/cg.replay" >"$work/replay.cg"
echo "replay, per step over the first $cg_steps steps of the long game:"
pick "$work/replay.cg" "whole step (hostRun less start-up)" ':hostRun\(' "$cg_steps"
pick "$work/replay.cg" "root Update" ':ieRootWnd::Update\(' "$cg_steps"
pick "$work/replay.cg" "root Draw" ':ieRootWnd::Draw\(' "$cg_steps"
pick "$work/replay.cg" "  of which the leaves (Leaf::draw)" ':Leaf::draw\(' "$cg_steps"
pick "$work/replay.cg" "sound: mixing and music decoding (hostWaveTick)" ':hostWaveTick\(' "$cg_steps"

(cd "$build" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.frame" --toggle-collect='ieRootWnd::Draw*' \
    ./game_frame_bench --benchmark_filter='Draw/scheme:0' --benchmark_min_time=0.01 >/dev/null 2>&1)
callgrind_annotate --inclusive=yes --tree=calling "$work/cg.frame" 2>/dev/null |
    awk '/ \* / { inside = /BM_frameDraw/ }
         inside && /> .*ieRootWnd::Draw\(\) \(/ { n = $1; gsub(",", "", n); c = $0; sub(/.*Draw\(\) \(/, "", c); sub(/x\).*/, "", c) }
         END { if (c) printf "busy frame, scheme 0: root Draw %.0f instructions a frame (%d frames)\n", n / c, c }'
