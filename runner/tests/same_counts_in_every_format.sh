#!/bin/sh
# same_counts_in_every_format.sh RUNNER DIRECTORY NAME...: each pattern NAME is in DIRECTORY as
# RLE (NAME.rle), plaintext (NAME.cells), Life 1.06 (NAME.life106), Life 1.05 (NAME.life105) and
# Morvel's own picture (NAME.lif). All must give the same generation and cell counts at every
# 100th generation up to 2000, so they place the same cells; the shared formats, all placed by
# the middle of their cells, the same box counts too. A ".lif" picture is placed by its corner,
# so its cells fall otherwise into the 8 x 8 boxes and only its box count may differ.
set -u
runner=$1
directory=$2
shift 2
expected=$(mktemp)
counts=$(mktemp)
trap 'rm -f "$expected" "$counts"' EXIT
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
    for format in cells life106 life105; do
        if ! "$runner" --gens 2000 --every 100 "$directory/$name.$format" | diff "$expected" -; then
            echo "$name.$format differs from $name.rle (above)"
            status=1
        fi
    done
    awk '{ print $1, $3 }' "$expected" >"$counts"
    if ! "$runner" --gens 2000 --every 100 "$directory/$name.lif" | awk '{ print $1, $3 }' |
        diff "$counts" -; then
        echo "$name.lif differs from $name.rle in its generations and cells (above)"
        status=1
    fi
    echo "$name: \"$(tail -n 1 "$expected")\" at 2000 in all five formats"
done
exit $status
