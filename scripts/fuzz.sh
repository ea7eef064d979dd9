#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer, ASan and UBSan) and runs
# them on their committed seeds.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      each target for SECONDS (default 5)
#   scripts/fuzz.sh --campaign SECONDS [TARGET...]
#       each target, one after the other on one core, for at least SECONDS and
#       until it has run 1,000,000 inputs (CAMPAIGN_RUNS=N sets another count;
#       0 for a run of SECONDS alone); prints a table of executions, speed
#       (per second of the clock and of CPU time), coverage and findings (also
#       kept in build-fuzz/campaign.txt)
#   scripts/fuzz.sh --cost [TARGET...]
#       what one input costs: each seed, then each input of the grown corpus
#       (build-fuzz/corpus), run COST_RUNS times (default 50); prints the mean
#       and the dearest in microseconds of the clock, and the inputs per second
#       the mean allows
#   scripts/fuzz.sh --seeds                     rewrites fuzz/corpus from the
#       build's own output (configures and builds build/ when needed)
# Files named regress-* in fuzz/corpus are inputs that once found a fault; they
# stay, and every run replays them first. New inputs the fuzzer finds go to
# build-fuzz/corpus/<target> (kept between runs), faults to build-fuzz/findings/.
# Exits non-zero when any target fails.
# Replay one input: build-fuzz/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S fuzz -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null

if [[ "${1:-}" == "--seeds" ]]; then
  main=build
  [[ -f $main/CMakeCache.txt ]] || cmake -S . -B "$main" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  cmake --build "$main" -j"$(nproc)" --target canopy canopy_data canopy-pack >/dev/null
  cmake --build "$out" -j"$(nproc)" --target make_seeds >/dev/null
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  pack=$main/canopy-pack
  "$pack" extract "$main/data/base.pk" "$work/stored" >/dev/null
  "$pack" extract "$main/data/base.pk" "$work/plain" --unpack >/dev/null
  "$pack" extract "$main/data/dynamic.pk" "$work/plain" --unpack >/dev/null
  ln -s "$PWD/$main/data/snd" "$work/snd"
  cp tests/snd/fixtures/tone.ogg "$work/"
  mkdir "$work/tour" "$work/packs"
  cp tests/polish/tour/*.txt "$work/tour/"
  # Small packs of generated files, made by the pack tool in both formats.
  p=$work/plain/data
  mkdir -p "$work/small2/data/ini" "$work/small2/data/sel" "$work/small1/data/ini" "$work/small1/data/minileaf"
  cp "$p/fontscore.fh" "$work/small2/data/"
  cp "$p/ini/end.ini" "$work/small2/data/ini/"
  cp "$p/sel/2_c.tga" "$work/small2/data/sel/"
  cp "$p/ini/first.ini" "$work/small1/data/ini/"
  cp "$p/minileaf/minileaf.ini" "$work/small1/data/minileaf/"
  "$pack" build "$work/packs/small2.pk" "$work/small2" -z 'data/ini/*' >/dev/null
  "$pack" build "$work/packs/small1.pk" "$work/small1" --format 1 >/dev/null
  # The files the game writes, as it wrote them while replaying a tour.
  run=$work/run
  mkdir "$run"
  ln -s "$PWD/$main/data" "$run/data"
  cp tests/polish/tour/turn.ini "$run/profiles.ini"
  grep -v ' shot \| dump ' tests/polish/tour/turn.txt >"$work/turn.txt"
  "$main/canopy" --headless --root "$run" --script "$work/turn.txt" --steps 1600 >/dev/null
  # A game the autoplayer played to its end, as kept beside the high scores.
  rec=$work/rec
  mkdir "$rec"
  ln -s "$PWD/$main/data" "$rec/data"
  "$main/canopy" --headless --root "$rec" --steps 40000 --autoplay 0,0 >/dev/null
  cp "$(ls "$rec"/highscore-*.rec | head -n 1)" "$run/record.rec"
  find fuzz/corpus -type f ! -name "regress-*" -delete 2>/dev/null || true
  "$out/make_seeds" fuzz/corpus "$work"
  du -sh fuzz/corpus
  exit 0
fi

cost=0
if [[ "${1:-}" == "--cost" ]]; then
  cost=1
  shift
  set -- 0 "$@"
fi
campaign=0
if [[ "${1:-}" == "--campaign" ]]; then
  campaign=1
  shift
fi
seconds="${1:-5}"
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# The longest input each target takes: room for the largest real file of its
# kind (layouts of 5.5 KB, the 8.6 KB jingle, small packs) and then some, but
# no more, since what an input costs grows with its length.
max_len() {
  case "$1" in
    ogg | pack) echo 16384 ;;
    anim | script) echo 4096 ;;
    record) echo 16384 ;;
    minileaf | hiscore) echo 2048 ;;
    window) echo 1024 ;;
    *) echo 8192 ;;
  esac
}

# A quarantine of 16 MB rather than 256: an input allocates a few hundred KB
# at most, so a use after free within it is still caught, and with the larger
# one every allocation landed on a page the kernel had to fault in again,
# which took half the time of the INI-reading targets. stderr is closed
# (-close_fd_mask=2): the game's headless message boxes would fill the logs;
# the sanitizers' reports and our checks' messages still reach them. One leak
# inside the Tremor library is not reported: see fuzz/lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0

stat_of() { grep -o "$1 *[0-9]*" "$2" | tail -n 1 | grep -o '[0-9]*$' || echo 0; }

# One libFuzzer run of target $1 with extra flags; appends to the log $2 and
# adds the CPU seconds it took to the file $3. Targets that read named keys
# get the names as a dictionary (fuzz/dict/<target>.dict), so that keys no
# seed holds are tried too.
run_target() {
  local t=$1 log=$2 cpu=$3
  shift 3
  [[ -f fuzz/dict/$t.dict ]] && set -- -dict="fuzz/dict/$t.dict" "$@"
  local TIMEFORMAT='%U %S' rc=0
  { time "$out/fuzz_$t" -timeout=20 -rss_limit_mb=2560 -max_len="$(max_len "$t")" -close_fd_mask=2 \
      -print_final_stats=1 -artifact_prefix="$out/findings/$t-" "$@" \
      "$out/corpus/$t" "fuzz/corpus/$t" >>"$log" 2>&1 || rc=$?; } 2>>"$cpu"
  return $rc
}

mkdir -p "$out/findings"
failed=0

# Mean and largest cost per input of the files in directory $2 for target $1
# (at most 200 of them, evenly spread), each run COST_RUNS times (default 50,
# more when there are few files). The files run twice and only the second
# pass counts: a fresh process pays for its first thousand or so inputs two to
# four times over while the allocator's quarantine fills.
cost_of() {
  local t=$1 dir=$2
  local all=("$dir"/*)
  [[ -e ${all[0]} ]] || { echo "(none)"; return; }
  local step=$(((${#all[@]} + 199) / 200)) files=() i
  for ((i = 0; i < ${#all[@]}; i += step)); do files+=("${all[i]}"); done
  local reps=${COST_RUNS:-50}
  ((reps * ${#files[@]} >= 1000)) || reps=$(((1000 + ${#files[@]} - 1) / ${#files[@]}))
  "$out/fuzz_$t" -runs="$reps" -max_len="$(max_len "$t")" -close_fd_mask=2 "${files[@]}" "${files[@]}" 2>&1 |
    awk -v r="$reps" -v skip="${#files[@]}" '
      /^Executed .* in [0-9]+ ms$/ && k++ >= skip {us = $(NF - 1) * 1000 / r; s += us; n++; if (us > m) m = us}
      END {
        if (n) printf "%4d inputs, mean %6.0f us, dearest %6.0f us: %6.0f inputs/s", n, s / n, m, 1e6 / (s / n)
        else print "failed"
      }'
}
if [[ $cost -eq 1 ]]; then
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  for t in "${targets[@]}"; do
    printf '%-9s seeds  %s\n' "$t" "$(cost_of "$t" "fuzz/corpus/$t")"
    printf '%-9s grown  %s\n' "$t" "$(cost_of "$t" "$out/corpus/$t")"
  done
  exit 0
fi
want=${CAMPAIGN_RUNS:-1000000}
if [[ $campaign -eq 1 ]]; then
  table=$out/campaign.txt
  {
    echo "campaign: at least ${seconds} s and $want executions per target, one core; $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(clang --version | head -n 1)"
    echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
    printf '%-9s %11s %8s %9s %6s %7s %7s %7s %9s\n' target executions seconds exec/s cpu-s exec/cpu cov ft findings
  } | tee "$table"
fi
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  log="$out/fuzz_$t.log"
  cpu="$out/fuzz_$t.cpu"
  : >"$log"
  : >"$cpu"
  before=$(find "$out/findings" -name "$t-*" | wc -l)
  start=$(date +%s.%N)
  ok=1
  if [[ $campaign -eq 0 ]]; then
    run_target "$t" "$log" "$cpu" -max_total_time="$seconds" || ok=0
    runs=$(stat_of 'stat::number_of_executed_units:' "$log")
    if [[ $ok -eq 1 ]]; then
      printf '%-10s %12s executions, no finding\n' "$t" "$runs"
    fi
  else
    run_target "$t" "$log" "$cpu" -max_total_time="$seconds" || ok=0
    runs=$(stat_of 'stat::number_of_executed_units:' "$log")
    # Short of the count: go on with the corpus grown so far until there.
    if [[ $ok -eq 1 && $runs -lt $want ]]; then
      run_target "$t" "$log" "$cpu" -runs=$((want - runs)) || ok=0
      runs=$((runs + $(stat_of 'stat::number_of_executed_units:' "$log")))
    fi
    wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {print b - a}')
    cpus=$(awk '{s += $1 + $2} END {printf "%.1f", s}' "$cpu")
    cov=$(grep -o 'DONE *cov: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || echo '?')
    ft=$(grep -o 'DONE *cov: *[0-9]* *ft: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || echo '?')
    found=$(($(find "$out/findings" -name "$t-*" | wc -l) - before))
    awk -v t="$t" -v n="$runs" -v w="$wall" -v c="$cpus" -v cov="$cov" -v ft="$ft" -v f="$found" \
      'BEGIN {printf "%-9s %11d %8.0f %9.0f %6.0f %7.0f %7s %7s %9s\n", t, n, w, n / w, c, n / (c + 0.01), cov, ft, f}' |
      tee -a "$table"
  fi
  if [[ $ok -eq 0 ]]; then
    failed=1
    printf '%-10s FAILED, see %s\n' "$t" "$log"
    tail -n 40 "$log"
  fi
done
exit $failed
