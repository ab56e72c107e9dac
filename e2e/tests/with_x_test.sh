#!/bin/sh
# morvel-with-x under window managers that come up late or not at all:
#
#     sh e2e/tests/with_x_test.sh MORVEL_WITH_X
#
# An openbox that takes seconds to manage the screen, as on a machine loaded with builds, is
# waited for and the command runs; one that ends before it manages the screen fails the run
# with a message that says so, and the command never runs.
set -u
with_x=$1
real_openbox=$(command -v openbox) || { echo "openbox is not installed" >&2; exit 1; }
fake=$(mktemp -d "${TMPDIR:-/tmp}/morvel-with-x-test.XXXXXX")
trap 'rm -rf "$fake"' EXIT
failures=0

# Runs the starter with BODY as the openbox it finds; sets status, and leaves its standard
# error in $fake/err and $fake/ran when the command ran.
run_with() {
    printf '#!/bin/sh\n%s\n' "$1" >"$fake/openbox"
    chmod +x "$fake/openbox"
    rm -f "$fake/ran"
    status=0
    PATH="$fake:$PATH" "$with_x" --wm openbox touch "$fake/ran" 2>"$fake/err" || status=$?
}

fail() {
    echo "FAIL: $1: exit status $status" >&2
    cat "$fake/err" >&2
    failures=$((failures + 1))
}

run_with "sleep 3; exec $real_openbox \"\$@\""
if [ "$status" -eq 0 ] && [ -e "$fake/ran" ]; then
    echo "ok: an openbox up after 3 s is waited for"
else
    fail "an openbox up after 3 s"
fi

run_with "exit 3"
if [ "$status" -ne 0 ] && [ ! -e "$fake/ran" ] &&
    grep -q 'openbox ended (exit code 3) before it managed the screen' "$fake/err"; then
    echo "ok: an openbox that ends fails the run, saying so"
else
    fail "an openbox that ends"
fi

[ "$failures" -eq 0 ]
