#!/bin/sh
# memory_limits.sh RUNNER SCRATCH: morvel-run under address-space limits (ulimit -v) reads what
# fits, and refuses what does not with a message and status 1, never dying of an exception.
#  - a 1 GiB file is refused for its size before any of it is read, even with 40 MB to use;
#  - a 32 MiB file cannot be held under 30 MB: "not enough memory to read";
#  - a 1024 x 1024 soup under limits from 7 MB to 15 MB fails at reading its text or at a box
#    of the plane, or is read whole: status 0 or 1, and a message with every 1.
set -u
runner=$1
scratch=$2
mkdir -p "$scratch"
status=0

# run LIMIT_KB FILE: sets $code and $errors.
run() {
    errors=$( (ulimit -v "$1" && exec "$runner" "$2") 2>&1 >/dev/null)
    code=$?
}

big="$scratch/one_gib.lif"
rm -f "$big"
truncate -s 1G "$big" || exit 1
run 40000 "$big"
case "$code:$errors" in
    1:*"more than 256 MiB read in all"*) ;;
    *) echo "1 GiB file: status $code, $errors"; status=1 ;;
esac
rm -f "$big"

blank="$scratch/blank_32_mib.rle"
{ echo "x = 1, y = 1"; head -c 33554432 /dev/zero | tr '\0' ' '; echo "o!"; } >"$blank"
run 30000 "$blank"
case "$code:$errors" in
    1:*"not enough memory to read \"$blank\""*) ;;
    *) echo "32 MiB file under 30 MB: status $code, $errors"; status=1 ;;
esac
run 200000 "$blank"
[ "$code" -eq 0 ] || { echo "32 MiB file under 200 MB: status $code, $errors"; status=1; }
rm -f "$blank"

soup="$scratch/soup_1024.rle"
awk 'BEGIN {
    srand(1); print "x = 1024, y = 1024, rule = B3/S23"
    for (y = 0; y < 1024; y++) {
        line = ""
        for (x = 0; x < 1024; x++) line = line (rand() < 0.35 ? "o" : "b")
        print line (y < 1023 ? "$" : "!")
    }
}' >"$soup"
read_whole=0
limit=7000
while [ "$limit" -le 15000 ]; do
    run "$limit" "$soup"
    case "$code:$errors" in
        0:) read_whole=1 ;;
        1:"morvel-run: "*) ;;
        # Below what the program needs to start at all: the loader or the plane's first memory.
        127:*"error while loading shared libraries"*) ;;
        255:*"Unable to allocate memory"*) ;;
        *) echo "soup under $limit kB: status $code, $errors"; status=1 ;;
    esac
    limit=$((limit + 250))
done
[ "$read_whole" -eq 1 ] || { echo "the soup was never read whole, even under 15 MB"; status=1; }
rm -f "$soup"
exit $status
