#!/usr/bin/env bash
# A game played by hand in a real window: Xvfb, and xdotool's synthetic mouse
# and keys. A classic game is started with keys, played with sixty
# drags of the mouse (swaps, most of them without a match) and a few taps,
# then given up; it enters the empty high-score table, so its recording is
# kept. Prints the recording's path.
#   hand_played.sh CANOPY_EXECUTABLE DATA_DIR WORK_DIR
set -euo pipefail
exe=$1 data=$2 work=$3
ln -s "$data" "$work/data"
printf '[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Hand\nsmall=20\nballs=1\n' >"$work/profiles.ini"
display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
"$exe" --root "$work" --scale 1 >"$work/game.out" 2>&1 &
game=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name Canopy | head -n 1)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
# The 640 x 480 device screen shows the 320 x 240 picture doubled; a leaf of
# the board (cells of 25 pixels from 20, 20) at column c, row r is here.
cell() { echo $(( (20 + 25 * $1 + 12) * 2 )) $(( (20 + 25 * $2 + 12) * 2 )); }
key() { xdotool key --window "$win" "$1"; sleep "${2:-0.4}"; }
sleep 1.5
key Return 1.5   # loading page: on to the main menu
key Return 1.5   # "Play"
key Return 2.5   # "Classic": the game starts
for i in $(seq 0 59); do
  c=$(( (i * 5 + i / 8) % 7 )) r=$(( (i * 3 + i / 7) % 8 ))
  read -r x y < <(cell "$c" "$r")
  # A hand's drag: pressed, moved in steps to the right neighbour, let go.
  xdotool mousemove --window "$win" "$x" "$y" mousedown 1
  for d in 12 24 38 50; do xdotool mousemove --window "$win" $((x + d)) $((y + d / 10)); sleep 0.02; done
  xdotool mouseup 1
  sleep 0.12
done
# A few taps: a leaf, then the one below it.
for i in 0 1 2 3; do
  read -r x y < <(cell $((i + 2)) 3); xdotool mousemove --window "$win" "$x" "$y" click 1; sleep 0.2
  read -r x y < <(cell $((i + 2)) 4); xdotool mousemove --window "$win" "$x" "$y" click 1; sleep 0.6
done
sleep 2
key Escape 1.5   # the game menu
key Down 0.5
key Return 1.5   # "Give up"
key Return 2     # "Yes": the game is scored
kill "$game"
wait "$game" 2>/dev/null || true
game=""
ls "$work"/highscore-0-0.rec
