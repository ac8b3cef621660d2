#!/bin/sh
# Generated exports of the old layouts (older, Pro, version 5, both), whose
# header rows name their columns where the fixed positions read them:
# listxfr-convert gives the same bytes by names as with --positional.
#
# usage: generated_layouts.sh LISTXFR_CONVERT LISTXFR_GENERATE
set -eu
convert=$1
generate=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/listxfr-layouts-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
for flags in "" "--pro" "--version5" "--pro --version5"; do
    for list in customers items; do
        # shellcheck disable=SC2086 # the flags are words of their own
        "$generate" $flags "$list" 2 "$work/in.iif"
        "$convert" -q --force "$list" "$work/in.iif" "$work/names.txt" 2>/dev/null
        "$convert" -q --force --positional "$list" "$work/in.iif" "$work/positions.txt" 2>/dev/null
        if cmp -s "$work/names.txt" "$work/positions.txt"; then
            echo "same bytes: $list ${flags:-(older)}"
        else
            echo "DIFFERENT: $list ${flags:-(older)}" >&2
            status=1
        fi
    done
done
exit $status
