#!/usr/bin/env bash
# The replay corpus: every replay the test suite runs, plus a long autoplay of
# each mode and scheme, with the checksums of everything those runs write
# (dumps, shots, recorded sound, the saved files and the log). A change that
# is meant to change nothing a player, a replay or a stored file can see must
# leave every checksum as it is.
#   corpus.sh check  BUILD_DIR     replays every case and compares (the test)
#   corpus.sh record BUILD_DIR     replays every case twice and rewrites checksums.txt
#                                  (only cases that give the same files twice are kept)
# Each case is a folder under cases/: "root/" is the program folder as the run
# found it (without data/), "script.txt" the replay script and "args" how the
# program was started. The autoplay cases are made here from autoplay/.
set -euo pipefail
# The recorded replays are the English game's: the machine's locale must not
# pick another language for them.
export LC_ALL=C
here="$(cd "$(dirname "$0")" && pwd)"
mode="${1:?check or record}"
build="$(cd "${2:?build folder}" && pwd)"
exe="$build/canopy"
data="$build/data"
work="$(mktemp -d /tmp/canopy-corpus-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Everything a run left in its folder, one "name checksum" line per file. The
# log's first line names the build's date and time; paths of the folder the run
# happened in and the clock time in names of kept-aside files differ from run
# to run: all three are taken out before the checksum.
sums() {
  local dir="$1" old="$2"
  (cd "$dir" && find . -path ./data -prune -o -type f ! -name .keep -print | LC_ALL=C sort) | while read -r f; do
    local name="${f#./}" sum
    name="$(sed -E 's/[0-9]{8}-[0-9]{6}/TIME/' <<<"$name")"
    if [[ "$name" == gerr.log ]]; then
      sum="$(tail -n +2 "$dir/$f" | sed -e "s#$dir#ROOT#g" -e "s#$old#ROOT#g" | sha256sum | cut -c1-16)"
    else
      sum="$(sha256sum <"$dir/$f" | cut -c1-16)"
    fi
    echo "$name $sum"
  done
}

# Runs one case in a fresh folder; prints its lines of checksums.
run_case() {
  local case="$1" dir="$2"
  local args="$case/args" old steps screen record auto
  rm -rf "$dir" && mkdir -p "$dir"
  cp -a "$case/root/." "$dir/"
  if grep -q "^data link" "$args"; then ln -s "$data" "$dir/data"; fi
  old="$(sed -n 's/^rootpath //p' "$args")"
  steps="$(sed -n 's/^steps //p' "$args")"
  screen="$(sed -n 's/^screen //p' "$args")"
  record="$(sed -n 's/^record //p' "$args")"
  auto="$(sed -n 's/^autoplay //p' "$args")"
  local cmd=("$exe" --headless --root "$dir" --screen "$screen")
  [[ "$steps" != -1 ]] && cmd+=(--steps "$steps")
  if [[ -f "$case/script.txt" ]]; then
    sed "s#$old#$dir#g" "$case/script.txt" >"$dir.script"
    cmd+=(--script "$dir.script")
  fi
  [[ -n "$record" ]] && cmd+=(--record-audio "${record//$old/$dir}")
  [[ -n "$auto" ]] && cmd+=(--autoplay "$auto")
  local rc=0
  (cd "$dir" && "${cmd[@]}" >/dev/null 2>&1) || rc=$?
  echo "exit $rc"
  sums "$dir" "$old"
}

cases=()
for c in "$here"/cases/*/; do cases+=("${c%/}"); done

if [[ "$mode" == record ]]; then
  out="$here/checksums.txt"
  : >"$out.new"
  kept=0 dropped=0
  for c in "${cases[@]}"; do
    n="$(basename "$c")"
    a="$(run_case "$c" "$work/a")"
    b="$(run_case "$c" "$work/b")"
    if [[ "$a" == "$b" ]]; then
      sed "s#^#$n #" <<<"$a" >>"$out.new"
      kept=$((kept + 1))
    else
      echo "corpus: $n gives different files on two runs; left out" >&2
      dropped=$((dropped + 1))
    fi
  done
  mv "$out.new" "$out"
  echo "corpus: $kept cases recorded, $dropped left out"
  exit 0
fi

failed=0 ran=0
for c in "${cases[@]}"; do
  n="$(basename "$c")"
  grep -q "^$n " "$here/checksums.txt" || continue
  want="$(sed -n "s#^$n ##p" "$here/checksums.txt")"
  got="$(run_case "$c" "$work/a")"
  ran=$((ran + 1))
  if [[ "$want" != "$got" ]]; then
    failed=$((failed + 1))
    echo "corpus: $n differs:"
    diff <(echo "$want") <(echo "$got") | sed 's/^/  /' | head -20 || true
  fi
done
echo "corpus: $ran cases, $failed differ"
[[ $failed -eq 0 ]]
