#!/usr/bin/env bash
# The folders of src/ stand on floors, and a file includes only headers of its
# own folder and of lower floors: what a folder offers can then be read, built
# and tested without anything above it. Two folders on one floor (gr and snd;
# ui and chars) do not include each other either. A new folder gets its floor
# here, or this check fails. Prints every include that runs up or sideways.
#   bash scripts/floors.sh [SRC_DIR]
set -eu
src=${1:-src}
declare -A floor=([core]=0 [host]=1 [res]=2 [gr]=3 [snd]=3 [ui]=4 [chars]=4 [game]=5 [screens]=6 [app]=7)
bad=0
while IFS= read -r -d '' f; do
    rel=${f#"$src"/}
    me=${rel%%/*}
    if [[ -z ${floor[$me]:-} ]]; then
        echo "$f: the folder $me has no floor"
        bad=1
        continue
    fi
    while IFS= read -r hit; do
        n=${hit%%:*}
        other=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z]+)\/.*/\1/' <<<"${hit#*:}")
        [[ $other == "$me" || -z ${floor[$other]:-} ]] && continue
        if ((floor[$other] >= floor[$me])); then
            echo "$f:$n: $me includes $other, which is not below it"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$f" || true)
done < <(find "$src" -name '*.cpp' -print0 -o -name '*.h' -print0)
if ((bad)); then exit 1; fi
echo "floors: every include runs down"
