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
for board in level_swap level_turn level_strategy; do
    python3 "$out/grey.py" "$out/$board.png" "$out/${board}_grey.png"
done
ls "$out"/*.png
