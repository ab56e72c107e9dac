#!/bin/sh
# same_counts_in_every_format.sh RUNNER DIRECTORY NAME...: each pattern NAME is in DIRECTORY as
# RLE (NAME.rle), plaintext (NAME.cells), Life 1.06 (NAME.life106) and Morvel's own picture
# (NAME.lif). All four must give the same generation, box and cell counts at every 100th
# generation up to 2000, so they place the very same cells.
set -u
runner=$1
directory=$2
shift 2
expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
status=0
for name in "$@"; do
    if ! "$runner" --gens 2000 --every 100 "$directory/$name.rle" >"$expected"; then
        echo "$name.rle could not be run"
        status=1
        continue
    fi
    lines=$(wc -l <"$expected")
    if [ "$lines" -ne 20 ]; then
        echo "$name.rle gave $lines lines, expected 20"
        status=1
    fi
    for format in cells life106 lif; do
        if ! "$runner" --gens 2000 --every 100 "$directory/$name.$format" | diff "$expected" -; then
            echo "$name.$format differs from $name.rle (above)"
            status=1
        fi
    done
    echo "$name: \"$(tail -n 1 "$expected")\" at 2000 in all four formats"
done
exit $status
