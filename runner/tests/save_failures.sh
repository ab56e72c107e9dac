#!/bin/sh
# save_failures.sh RUNNER PATTERN SCRATCH: saves PATTERN, run 1000 generations, with --save and
# with --save-rle where the system refuses the file: a file size limit (ulimit -f) of nothing and
# of less than the file, a full disk and a target that is a mount point. Each save must fail with
# status 1 and its exact message, and leave the old file whole and no temporary file beside it.
# The full disk and the mount point need a mount namespace of their own (unshare, as root); where
# there is none those rows are left out.
set -u
runner=$1
pattern=$2
scratch=$3/save-failures

# One row, in the current process (limits) or in a mount namespace of its own (mounts).
row() {
    kind=$1
    option=$2
    expected=$3
    directory=$scratch/$kind$option
    target=$directory/kept
    mkdir -p "$directory"
    case $kind in
        full)
            # The old file takes the one page of the disk.
            mount -t tmpfs -o size=4k tmpfs "$directory" || return 3
            ;;
    esac
    printf 'previous' >"$target"
    if [ "$kind" = busy ]; then
        mount --bind "$target" "$target" || return 3
    fi
    errors=$(
        case $kind in
            size0) ulimit -f 0 ;;
            size1) ulimit -f 1 ;;  # 512 bytes
        esac
        "$runner" --gens 1000 "$option" "$target" "$pattern" 2>&1 >/dev/null
    )
    status=$?
    [ "$status" -eq 1 ] || { echo "$kind $option: exit status $status: $errors"; return 1; }
    message="morvel-run: cannot save \"$target\": $expected"
    [ "$errors" = "$message" ] || { echo "$kind $option: said \"$errors\", expected \"$message\""; return 1; }
    [ "$(cat "$target")" = previous ] || { echo "$kind $option: the old file changed"; return 1; }
    left=$(ls -A "$directory")
    [ "$left" = kept ] || { echo "$kind $option: left in the folder: $left"; return 1; }
    return 0
}

if [ "${1:-}" = --row ]; then
    shift
    runner=$1 pattern=$2 scratch=$3
    row "$4" "$5" "$6"
    exit $?
fi

rm -rf "$scratch"
mkdir -p "$scratch"
failed=0
may_mount=no
unshare --mount --propagation private true 2>/dev/null && may_mount=yes
for option in --save --save-rle; do
    for kind in size0 size1; do
        row "$kind" "$option" "writing failed: File too large" || failed=1
    done
    for kind in full busy; do
        if [ "$may_mount" = no ]; then
            echo "$kind $option: no mount namespace here, left out"
            continue
        fi
        case $kind in
            full) expected="writing failed: No space left on device" ;;
            busy) expected="cannot replace it: Device or resource busy" ;;
        esac
        unshare --mount --propagation private \
            sh "$0" --row "$runner" "$pattern" "$scratch" "$kind" "$option" "$expected" 2>&1
        case $? in
            0) ;;
            3) echo "$kind $option: no mount namespace here, left out" ;;
            *) failed=1 ;;
        esac
    done
done
exit $failed
