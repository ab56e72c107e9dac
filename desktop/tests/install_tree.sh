#!/bin/sh
# install_tree.sh BUILD_DIR PREFIX [DESKTOP_FILE_VALIDATE]: installs the build into PREFIX and
# checks what a desktop and a user find there.
set -u
build=$1
prefix=$2
validate=${3:-}
fail() {
    echo "install_tree: $1"
    exit 1
}
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for file in bin/morvel-run share/applications/org.morvel.Morvel.desktop \
    share/metainfo/org.morvel.Morvel.metainfo.xml share/mime/packages/morvel.xml \
    share/morvel/morvel.hlp share/morvel/samples/glider.lif share/morvel/samples/acorn.lif; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
samples=$(ls "$prefix/share/morvel/samples" | wc -l)
[ "$samples" -ge 20 ] || fail "only $samples samples installed"
for size in 16 32 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/morvel.png"
    [ -f "$icon" ] || fail "the ${size}x${size} icon is not installed"
    if command -v identify >/dev/null; then
        measured=$(identify -format '%wx%h' "$icon") || fail "$icon is not an image"
        [ "$measured" = "${size}x${size}" ] || fail "$icon is $measured"
    fi
done
if command -v convert >/dev/null; then
    # At its own size the icon is the design pixel for pixel: the frame, the plate, a cell and its
    # shaded edge.
    icon="$prefix/share/icons/hicolor/32x32/apps/morvel.png"
    for probe in "0,0 64,64,64" "1,1 255,255,255" "12,2 255,0,0" "19,2 160,0,0"; do
        at=${probe% *}
        expected=${probe#* }
        got=$(convert "$icon" -format "%[fx:int(255*p{$at}.r)],%[fx:int(255*p{$at}.g)],%[fx:int(255*p{$at}.b)]" info:)
        [ "$got" = "$expected" ] || fail "pixel $at of the 32-pixel icon is $got, expected $expected"
    done
    # Eight times larger, a cell's centre is still the cell's red.
    got=$(convert "$prefix/share/icons/hicolor/256x256/apps/morvel.png" \
        -format '%[fx:int(255*p{124,40}.r)],%[fx:int(255*p{124,40}.g)]' info:)
    [ "$got" = "255,0" ] || fail "the 256-pixel icon's cell is $got"
fi
if [ -x "$prefix/bin/morvel" ] || [ -f "$build/app/morvel" ]; then
    [ -x "$prefix/bin/morvel" ] || fail "morvel is not installed"
fi
counts=$("$prefix/bin/morvel-run" --gens 1103 "$prefix/share/morvel/samples/r_pentomino.lif") ||
    fail "the installed morvel-run failed"
[ "${counts##* }" = "116" ] || fail "the installed R-pentomino gave \"$counts\""
# Every type the launcher offers to open is one the MIME package defines, and a file manager
# that reads the package tells the pattern files by their names and content.
entry="$prefix/share/applications/org.morvel.Morvel.desktop"
package="$prefix/share/mime/packages/morvel.xml"
for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
    case $type in
        text/x-morvel-pattern | text/x-life-rle | text/x-life-cells) ;;
        *) fail "the desktop entry offers $type, which Morvel does not read" ;;
    esac
    grep -q "type=\"$type\"" "$package" || fail "the MIME package does not define $type"
done
if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
    said=$(update-mime-database "$prefix/share/mime" 2>&1) ||
        fail "update-mime-database refused the package: $said"
    files="$prefix/typed"
    mkdir -p "$files"
    printf '#N Glider\r\n#C shared\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n' >"$files/named.rle"
    printf 'x = 3, y = 3\nbo$2bo$3o!\n' >"$files/bare.rle"
    printf '!Name: Glider\n.O.\n..O\nOOO\n' >"$files/glider.cells"
    for typed in "named.rle text/x-life-rle" "bare.rle text/x-life-rle" \
        "glider.cells text/x-life-cells" "../share/morvel/samples/glider.lif text/x-morvel-pattern"; do
        file="$files/${typed% *}"
        got=$(XDG_DATA_HOME="$files/none" XDG_DATA_DIRS="$prefix/share:/usr/share" \
            gio info -a standard::content-type "$file" | sed -n 's/.*content-type: //p')
        [ "$got" = "${typed#* }" ] || fail "${typed% *} is typed \"$got\", not ${typed#* }"
    done
fi
if [ -n "$validate" ]; then
    "$validate" "$prefix/share/applications/org.morvel.Morvel.desktop" ||
        fail "the installed desktop entry does not validate"
fi
echo "install_tree: $(find "$prefix" -type f | wc -l) files installed and checked"
