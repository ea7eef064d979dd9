#!/usr/bin/env bash
# Writes the long scripted game of the replay-speed figure to stdout: the
# loading page, the main menu, a classic game from its first level, then a
# move tried every 12 steps (a tap on a random cell, a tap on a random
# neighbour three steps later) from the game's LCG, and every 1500 steps the
# level won with the typed word and the level-complete and level-up pages
# passed with Enter, so the game climbs through the levels.
#   long_game.sh STEPS
set -euo pipefail
steps="${1:-40000}"
awk -v steps="$steps" 'BEGIN {
    seed = 125423
    print "10 tap 160 120"   # loading page: on to the menu
    print "50 tap 160 83"    # start
    print "95 tap 160 61"    # classic
    s = 200
    next_win = 1700
    while (s < steps - 20) {
        if (s >= next_win) {
            print s " type zqskip"
            print s + 210 " key enter"
            print s + 230 " key enter"
            s += 300
            next_win = s + 1500
            continue
        }
        seed = (seed * 214013 + 2531011) % 4294967296; x = int(seed / 65536) % 32768 % 8
        seed = (seed * 214013 + 2531011) % 4294967296; y = int(seed / 65536) % 32768 % 8
        seed = (seed * 214013 + 2531011) % 4294967296; d = int(seed / 65536) % 32768 % 4
        nx = x + (d == 0) - (d == 1); ny = y + (d == 2) - (d == 3)
        if (nx < 0 || nx > 7) nx = x - (nx - x)
        if (ny < 0 || ny > 7) ny = y - (ny - y)
        print s " tap " (x * 25 + 32) " " (y * 25 + 32)
        print s + 3 " tap " (nx * 25 + 32) " " (ny * 25 + 32)
        s += 12
    }
}'
