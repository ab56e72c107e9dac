#!/bin/sh
# pipes.sh RUNNER SAMPLES SCRATCH: a named pipe given as the pattern file is read until its writer
# closes it; a save onto a named pipe is refused with the path and the reason, and the pipe stays.
set -u
runner=$1
samples=$2
scratch=$3/pipes
rm -rf "$scratch"
mkdir -p "$scratch"
fail() {
    echo "$1"
    exit 1
}

mkfifo "$scratch/in.lif"
cat "$samples/glider.lif" >"$scratch/in.lif" &
counts=$(timeout 60 "$runner" "$scratch/in.lif") || fail "reading a pipe failed: $counts"
[ "$counts" = "0 1 5" ] || fail "a pipe read as \"$counts\", expected \"0 1 5\""

mkfifo "$scratch/out.lif"
errors=$(timeout 60 "$runner" --save "$scratch/out.lif" "$samples/glider.lif" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "saving onto a pipe exited with $status: $errors"
expected="morvel-run: cannot save \"$scratch/out.lif\": is not a regular file"
[ "$errors" = "$expected" ] || fail "saving onto a pipe said \"$errors\", expected \"$expected\""
[ -p "$scratch/out.lif" ] || fail "the pipe was replaced"
exit 0
