#!/bin/sh
# expect_exit.sh STATUS TEXT COMMAND...: runs COMMAND and succeeds when it exits with STATUS and
# its standard error contains TEXT.
expected=$1
text=$2
shift 2
errors=$("$@" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne "$expected" ]; then
    echo "exit status $status, expected $expected; standard error: $errors"
    exit 1
fi
case "$errors" in
    *"$text"*) exit 0 ;;
esac
echo "standard error lacks \"$text\": $errors"
exit 1
