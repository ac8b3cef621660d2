#!/bin/sh
# The Debian package end to end. Builds it with cpack in BUILD_DIR, checks
# its fields and files and runs lintian; then, in a fresh Debian root made
# by debootstrap, installs it with apt, starts both programs, converts a
# file, purges it and checks that the root's files are as before. A step
# that cannot run on this machine says so and is skipped.
#   tests/package/run.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$source/build}" && pwd)
fixture=$source/tests/app/data/customers.iif
started=$(date +%s)

say() { echo "package: $*"; }
fail() {
    say "FAILED: $*"
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/listxfr-package.XXXXXX")
root=$work/root
mounts_in_root() { awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/mounts | sort -r; }
cleanup() {
    # debootstrap mounts proc and sys in the root while it works: never
    # delete through a mount that an interrupted run left there.
    for point in $(mounts_in_root); do umount "$point" || umount -l "$point" || true; done
    if [ -n "$(mounts_in_root)" ]; then
        say "left $work in place: a mount remains inside"
        return
    fi
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
architecture=$(dpkg --print-architecture)
deb=$build/listxfr_${version}_${architecture}.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
[ -f "$deb" ] || fail "cpack wrote no $(basename "$deb")"
say "built $(basename "$deb")"

# Fields: ours, and library dependencies found in the binaries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = listxfr ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = utils ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for wanted in fonts-liberation libsdl2-2.0-0 libfreetype6 libpng16-16 libc6; do
    case ", $depends" in
    *", $wanted"*) ;;
    *) fail "Depends lacks $wanted: $depends" ;;
    esac
done

# Files: exactly those of the install, owned by root, no odd modes.
dpkg-deb --contents "$deb" > "$work/contents"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | LC_ALL=C sort > "$work/files"
grep -v '^#' "$here/files.txt" | sed 's|^|usr/|' | diff -u - "$work/files" || fail "package files differ from files.txt"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/contents" || fail "files not owned by root"
awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/ { print; bad = 1 } END { exit bad }' "$work/contents" ||
    fail "files with odd modes"
say "fields and $(wc -l < "$work/files") files as expected"

# The desktop data as shipped: entry and AppStream data together.
dpkg-deb -x "$deb" "$work/tree"
if command -v appstreamcli >/dev/null 2>&1 && command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$work/tree/usr/share/applications/listxfr.desktop" || fail "desktop-file-validate"
    appstreamcli validate-tree --no-net "$work/tree" > "$work/appstream" 2>&1 ||
        { cat "$work/appstream"; fail "appstreamcli validate-tree"; }
    say "desktop entry and AppStream data valid"
else
    say "SKIPPED: desktop data of the package: desktop-file-validate or appstreamcli is not installed"
fi

if command -v lintian >/dev/null 2>&1; then
    # Errors fail; warnings and notes are shown.
    lintian_status=0
    lintian --fail-on error --display-info "$deb" > "$work/lintian" 2>&1 || lintian_status=$?
    grep -v 'running with root privileges' "$work/lintian" || true
    [ "$lintian_status" -eq 0 ] || fail "lintian reports errors"
    say "lintian: no errors"
else
    say "SKIPPED: lintian is not installed (scripts/install-deps.sh installs it)"
fi

skip_root() {
    say "SKIPPED: install test in a fresh root: $*"
    exit 0
}
[ "$(id -u)" -eq 0 ] || skip_root "needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null 2>&1 || skip_root "debootstrap is not installed"

# The mirror, suite and keyring of this machine's own apt sources.
. /etc/os-release
suite=${VERSION_CODENAME:-}
[ -n "$suite" ] || skip_root "no VERSION_CODENAME in /etc/os-release"
sources=$(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
found=$(awk -v suite="$suite" '
    function flush(   words, n, i, hasSuite, hasDeb) {
        if (mirror == "" && ("URIs" in value)) {
            n = split(value["Suites"], words, " ")
            for (i = 1; i <= n; i++) if (words[i] == suite) hasSuite = 1
            n = split(value["Types"], words, " ")
            for (i = 1; i <= n; i++) if (words[i] == "deb") hasDeb = 1
            if (hasSuite && hasDeb && value["Enabled"] != "no") {
                split(value["URIs"], words, " "); mirror = words[1]; keyring = value["Signed-By"]
            }
        }
        for (key in value) delete value[key]
    }
    FNR == 1 { flush() }
    /^[ \t]*#/ { next }
    FILENAME ~ /\.sources$/ {
        if ($0 ~ /^[ \t]*$/) { flush(); next }
        if ($0 ~ /^[ \t]/) next
        key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        value[key] = $0
        next
    }
    /^deb[ \t]/ && mirror == "" {
        line = $0; sub(/\[[^]]*\]/, "", line); split(line, part, " ")
        if (part[3] == suite) { mirror = part[2]; keyring = "" }
    }
    END { flush(); if (mirror != "") print mirror, keyring }
' $sources)
mirror=${found%% *}
keyring=${found#* }
[ "$keyring" = "$found" ] && keyring=""
[ -n "$mirror" ] || skip_root "no deb source for $suite in the apt sources"
case $keyring in /*) [ -r "$keyring" ] || keyring="" ;; *) keyring="" ;; esac
/usr/lib/apt/apt-helper download-file "$mirror/dists/$suite/Release" "$work/Release" >/dev/null 2>&1 ||
    skip_root "the mirror of the apt sources does not answer"

say "debootstrap --variant=minbase $suite"
if ! debootstrap --variant=minbase ${keyring:+--keyring="$keyring"} "$suite" "$root" "$mirror" \
        > "$work/debootstrap.log" 2>&1; then
    tail -n 5 "$work/debootstrap.log"
    skip_root "debootstrap could not make a root here"
fi

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# Every path of the root, but the kernel's, the temporary files, and the
# records that apt and dpkg keep of what they did.
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
        -o -path ./var/cache/apt -o -path ./var/lib/apt -o -path ./var/log -o -path ./var/cache/debconf \
        -o -path ./var/cache/ldconfig \) -prune -o -print) |
        grep -v -e '^\./var/lib/dpkg/' | LC_ALL=C sort > "$1"
}

in_root apt-get update -qq > "$work/apt.log" 2>&1 || { tail -n 5 "$work/apt.log"; fail "apt-get update in the root"; }
# A desktop's file type and entry caches, so that their triggers run.
in_root apt-get install -y -q --no-install-recommends shared-mime-info desktop-file-utils > "$work/apt.log" 2>&1 ||
    { tail -n 20 "$work/apt.log"; fail "apt could not install shared-mime-info"; }
snapshot "$work/before"
cp "$deb" "$root/tmp/listxfr.deb"
cp "$fixture" "$root/tmp/customers.iif"
mkdir -p "$root/tmp/home" "$root/tmp/runtime"
chmod 700 "$root/tmp/runtime"
in_root apt-get install -y -q --no-install-recommends /tmp/listxfr.deb > "$work/apt.log" 2>&1 ||
    { tail -n 20 "$work/apt.log"; fail "apt could not install the package"; }
say "installed with $(grep -c '^Unpacking ' "$work/apt.log") packages unpacked"

in_root env XDG_RUNTIME_DIR=/tmp/runtime LISTXFR_BACKEND=headless LISTXFR_HEADLESS_CLOSE=1 listxfr ||
    fail "listxfr did not start and end headless (status $?)"
[ "$(in_root listxfr-convert --version)" = "Version $version" ] || fail "listxfr-convert --version"
in_root listxfr-convert -q --job-cards customers /tmp/customers.iif /tmp/customer.txt >/dev/null ||
    fail "listxfr-convert failed in the root (status $?)"
"$build/cli/listxfr-convert" -q --job-cards customers "$fixture" "$work/customer.txt" >/dev/null
cmp "$root/tmp/customer.txt" "$work/customer.txt" || fail "the installed converter wrote another file"
in_root dpkg -L listxfr | grep -qx /usr/share/man/man1/listxfr.1.gz || fail "dpkg -L lacks the manual page"
say "both programs ran from the package; the conversion matches the build's"
grep -qx 'application/x-iif:\*\.iif' "$root/usr/share/mime/globs" || fail "*.iif is not application/x-iif"
grep -qx 'application/x-iif=listxfr.desktop;' "$root/usr/share/applications/mimeinfo.cache" ||
    fail "listxfr.desktop is not offered for application/x-iif"
say "IIF files are application/x-iif and open with listxfr.desktop"

in_root apt-get purge -y -q --autoremove listxfr > "$work/apt.log" 2>&1 ||
    { tail -n 20 "$work/apt.log"; fail "apt could not purge the package"; }
snapshot "$work/after"
diff -u "$work/before" "$work/after" || fail "files left behind or lost after the purge"
if in_root dpkg-query -W -f '${Status}\n' listxfr 2>/dev/null | grep -q installed; then
    fail "listxfr still installed after the purge"
fi
grep -q 'x-iif' "$root/usr/share/mime/globs" "$root/usr/share/applications/mimeinfo.cache" &&
    fail "the IIF type is still registered after the purge"
say "purged: the root's files are as before ($(wc -l < "$work/after") paths)"
say "done in $(($(date +%s) - started)) s"
