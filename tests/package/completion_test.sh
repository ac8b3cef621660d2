#!/bin/bash
# The bash completion of listxfr-convert, called as bash calls it, over a
# table of command lines. Exits 77 (skipped) without bash-completion.
#   completion_test.sh COMPLETION_FILE
set -u
completion=$1
helpers=/usr/share/bash-completion/bash_completion
if [ ! -r "$helpers" ]; then
    echo "SKIPPED: bash-completion is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
# shellcheck source=/dev/null
. "$helpers"
# shellcheck source=/dev/null
. "$completion"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch a.iif B.IIF notes.txt
mkdir sub

# The words of a command line (the last one is the word being completed),
# split where bash splits them; prints the sorted candidates.
candidates() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$(IFS=' '; echo "${COMP_WORDS[*]}")
    COMP_LINE=${COMP_LINE// = /=}
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _listxfr_convert listxfr-convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
expect() {
    local want=$1
    shift
    local got
    got=$(candidates "$@")
    if [ "$got" != "$want" ]; then
        echo "FAIL: listxfr-convert ${*:2}|: want [$want], got [$got]"
        failures=$((failures + 1))
    fi
}

lists="accounts all check customers employees items other-names vendors"
expect "$lists" listxfr-convert ""
expect "other-names" listxfr-convert o
expect "$lists" listxfr-convert --job-cards -q ""
expect "--report" listxfr-convert --re
expect "" listxfr-convert --help ""
expect "--asset-account --cost-account --force --help --income-account --item-accounts --job-cards --positional --quiet --report --unique-names --version" \
    listxfr-convert --
# INPUT: IIF exports in either case, and folders to go into.
expect "B.IIF a.iif sub" listxfr-convert customers ""
expect "B.IIF a.iif sub" listxfr-convert --asset-account 1-4100 --report r.txt items ""
# OUTPUT: any file; all's FOLDER: folders only.
expect "B.IIF a.iif notes.txt sub" listxfr-convert customers a.iif ""
expect "sub" listxfr-convert all a.iif ""
expect "sub" listxfr-convert --force all a.iif ""
# Nothing after OUTPUT.
expect "" listxfr-convert items a.iif out.txt ""
# Option values: the default account, a file for the report, also after "=".
expect "1-4100" listxfr-convert --asset-account ""
expect "4-1100" listxfr-convert --income-account ""
expect "5-5100" listxfr-convert --cost-account ""
expect "fixed own" listxfr-convert --item-accounts ""
expect "own" listxfr-convert --item-accounts o
# The option's value is no positional argument.
expect "B.IIF a.iif sub" listxfr-convert --item-accounts own items ""
expect "notes.txt" listxfr-convert --report n
expect "notes.txt" listxfr-convert --report = n
# check: files and folders, as many as are given, and its help.
expect "B.IIF a.iif notes.txt sub" listxfr-convert check ""
expect "B.IIF a.iif notes.txt sub" listxfr-convert check notes.txt sub ""
expect "--help -h" listxfr-convert check -
# After "--" a word that starts with a dash is a positional argument.
expect "B.IIF a.iif sub" listxfr-convert -- -odd ""

if [ "$failures" -ne 0 ]; then
    echo "$failures completion cases failed"
    exit 1
fi
