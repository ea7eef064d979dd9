#!/bin/bash
# Remakes the screenshots from the replay tours of tests/polish/tour with a
# built program, English first and then the main menu in each other language:
# bash docs/screenshots/make.sh [build directory, default build]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
out="$src/docs/screenshots"
declare -A steps=([menus]=1200 [swap]=926 [turn]=1501 [strategy]=901 [lost]=2000)
for tour in menus swap turn strategy lost; do
    dir=$(mktemp -d)
    ln -s "$build/data" "$dir/data"
    if [ -f "$src/tests/polish/tour/$tour.ini" ]; then cp "$src/tests/polish/tour/$tour.ini" "$dir/profiles.ini"; fi
    cp "$src/tests/polish/tour/$tour.txt" "$dir/script.txt"
    (cd "$dir" && "$build/canopy" --headless --root "$dir" --script script.txt --steps "${steps[$tour]}")
    cp "$dir"/*.png "$out/"
    rm -rf "$dir"
done
# The main menu once more in each other language the game speaks.
for lang in german french spanish; do
    dir=$(mktemp -d)
    ln -s "$build/data" "$dir/data"
    printf '[main]\nlanguage=%s\n' "$lang" >"$dir/game.ini"
    cp "$src/tests/polish/tour/menus.txt" "$dir/script.txt"
    (cd "$dir" && "$build/canopy" --headless --root "$dir" --script script.txt --steps "${steps[menus]}")
    cp "$dir/main_menu.png" "$out/main_menu_$lang.png"
    rm -rf "$dir"
done
# A recorded game: the autoplayer fills the block-turn column of classic,
# then a row is framed on the high-score page and watched at x2.
dir=$(mktemp -d)
ln -s "$build/data" "$dir/data"
"$build/canopy" --headless --root "$dir" --steps 100000 --autoplay 0,1 >/dev/null
printf '10 tap 160 120\n50 tap 160 135\n90 key space\n92 key down\n94 shot scores_recorded.png\n100 key enter\n300 key enter\n420 shot watching.png\n' >"$dir/script.txt"
(cd "$dir" && "$build/canopy" --headless --root "$dir" --script script.txt --steps 430)
cp "$dir/scores_recorded.png" "$dir/watching.png" "$out/"
rm -rf "$dir"
for board in level_swap level_turn level_strategy; do
    python3 "$out/grey.py" "$out/$board.png" "$out/${board}_grey.png"
done
ls "$out"/*.png
