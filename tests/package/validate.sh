#!/bin/sh
# The desktop files pass their own validators, and agree on the IIF type.
# Exits 77 (skipped) when the validator is not installed.
#   validate.sh desktop|metainfo|mime SOURCE_DIR
set -eu
check=$1 source=$2
entry=$source/app/listxfr.desktop
metainfo=$source/packaging/org.example.listxfr.metainfo.xml
mime=$source/packaging/listxfr-mime.xml

need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "SKIPPED: $1 is not installed (scripts/install-deps.sh installs it)"
    exit 77
}

case $check in
desktop)
    need desktop-file-validate
    out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out"; exit 1; }
    # Hints count too: the entry is to be clean.
    [ -z "$out" ] || { echo "$out"; exit 1; }
    grep -qx 'Exec=listxfr %f' "$entry"
    grep -qx 'MimeType=application/x-iif;' "$entry"
    ;;
metainfo)
    need appstreamcli
    appstreamcli validate --no-net --pedantic "$metainfo"
    grep -q '<launchable type="desktop-id">listxfr.desktop</launchable>' "$metainfo"
    grep -q '<mediatype>application/x-iif</mediatype>' "$metainfo"
    ;;
mime)
    need update-mime-database
    database=$(mktemp -d)
    trap 'rm -rf "$database"' EXIT
    mkdir "$database/packages"
    cp "$mime" "$database/packages/listxfr.xml"
    update-mime-database "$database" >/dev/null 2>&1
    # Globs without case-sensitive="true" match any case: *.IIF as well.
    grep -qx '50:application/x-iif:\*\.iif' "$database/globs2" || { cat "$database/globs2"; exit 1; }
    grep -qx 'application/x-iif text/plain' "$database/subclasses"
    ;;
*)
    echo "unknown check: $check"
    exit 2
    ;;
esac
