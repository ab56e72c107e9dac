#!/bin/sh
# save_round_trip.sh RUNNER PATTERN DIRECTORY [SAVE_OPTION]: runs PATTERN 500 generations and
# saves it (with --save, or SAVE_OPTION such as --save-rle), then
# loads the saved file and runs both 100 generations more; the cell counts must agree at each
# step, so the saved file holds the same pattern. (Box counts differ: a running plane keeps empty
# boxes for a while, a loaded one has only those with cells.)
set -eu
runner=$1
pattern=$2
directory=$3
save=${4:---save}
mkdir -p "$directory"
saved="$directory/saved-$$.lif"
after_save=$("$runner" --gens 500 "$save" "$saved" "$pattern")
reloaded=$("$runner" "$saved")
continued=$("$runner" --gens 600 --every 100 "$pattern" | tail -n 1)
from_file=$("$runner" --gens 100 "$saved")
rm -f "$saved"
cells() { echo "$1" | cut -d ' ' -f 3; }
echo "after save: $after_save; reloaded: $reloaded; continued: $continued; from file: $from_file"
[ "$(cells "$after_save")" = "$(cells "$reloaded")" ]
[ "$(cells "$continued")" = "$(cells "$from_file")" ]
