#!/bin/sh
# validate.sh DESKTOP_DIR DESKTOP_FILE_VALIDATE APPSTREAMCLI XMLLINT: the desktop entry, the
# AppStream file and the MIME package pass the validators that are installed (an empty path is a
# validator that is not). Hints and pedantic remarks pass; warnings and errors do not.
set -u
directory=$1
status=0
if [ -n "$2" ]; then
    "$2" "$directory/org.morvel.Morvel.desktop" || status=1
    echo "desktop-file-validate: done"
fi
if [ -n "$3" ]; then
    "$3" validate --no-net "$directory/org.morvel.Morvel.metainfo.xml" || status=1
fi
if [ -n "$4" ]; then
    "$4" --noout "$directory/morvel-mime.xml" || status=1
    echo "xmllint: well-formed"
fi
exit $status
