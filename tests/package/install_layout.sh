#!/bin/sh
# cmake --install places exactly the files of files.txt, none missing and
# none extra; the compressed ones are whole gzip files and the desktop entry
# is the program's.
#   install_layout.sh CMAKE BUILD_DIR FILES_TXT
set -eu
cmake=$1 build=$2 expected=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix" "$prefix.list"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
status=0
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) > "$prefix.list"
grep -v '^#' "$expected" | diff -u - "$prefix.list" || { echo "installed files differ from $expected"; status=1; }
for f in "$prefix"/share/man/man1/*.gz "$prefix"/share/doc/listxfr/changelog.gz; do
    gzip -t "$f" || { echo "not a whole gzip file: $f"; status=1; }
done
for f in bin/listxfr bin/listxfr-convert; do
    [ -x "$prefix/$f" ] || { echo "not executable: $f"; status=1; }
done
grep -qx 'Name=Talvero/QuickBooks Conversion Utility' "$prefix/share/applications/listxfr.desktop" || status=1
exit $status
