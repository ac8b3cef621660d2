#!/bin/sh
# Fails when a folder includes a header of a folder that the table of
# docs/layers.md does not allow it to include, and when the table's layers
# are not the layers that CMakeLists.txt builds.
root=${1:-$(dirname "$0")/..}
table="$root/docs/layers.md"
[ -f "$table" ] || { echo "no layer table at $table" >&2; exit 1; }
status=0
layers=0
# Rows look like: | `objects/` | `format/` `platform/` |
rows=$(grep -E '^\| `[a-z0-9_]+/` \|' "$table")
[ -n "$rows" ] || { echo "no layer rows in $table" >&2; exit 1; }
known=$(printf '%s\n' "$rows" | sed -E 's/^\| `([a-z0-9_]+)\/`.*/\1/')
# A layer that the build knows and the table does not would go unchecked.
built=$(sed -nE 's/^set\(LISTXFR_LAYERS (.*)\)$/\1/p' "$root/CMakeLists.txt" | tr ' ' '\n')
[ -n "$built" ] || { echo "no LISTXFR_LAYERS in $root/CMakeLists.txt" >&2; exit 1; }
if [ "$(printf '%s\n' "$built" | sort)" != "$(printf '%s\n' "$known" | sort)" ]; then
    echo "the layers of $table (" $known ") differ from LISTXFR_LAYERS (" $built ")" >&2
    exit 1
fi
printf '%s\n' "$rows" | {
    while IFS= read -r row; do
        layer=$(printf '%s' "$row" | sed -E 's/^\| `([a-z0-9_]+)\/`.*/\1/')
        allowed=" $layer $(printf '%s' "$row" | sed -E 's/^\| `[a-z0-9_]+\/` \|//; s/[`|\/]/ /g') "
        [ -d "$root/$layer" ] || { echo "layer $layer/ has no folder" >&2; status=1; continue; }
        layers=$((layers + 1))
        # Every project include of the layer's sources, as file:line:folder.
        hits=$(grep -rnoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z0-9_]+/' "$root/$layer" |
               sed -E 's/^(.*:[0-9]+):.*"([a-z0-9_]+)\/$/\1:\2/')
        for hit in $hits; do
            folder=${hit##*:}
            # Only the project's own layers count; other folders are not ours.
            printf '%s\n' "$known" | grep -qx "$folder" || continue
            case "$allowed" in
            *" $folder "*) ;;
            *) echo "${hit%:*}: $layer/ includes $folder/, above it or beside it" >&2; status=1 ;;
            esac
        done
    done
    [ "$layers" -gt 0 ] || status=1
    exit $status
}
