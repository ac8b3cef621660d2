#!/bin/sh
# Manual stress run, not part of CI: converts a large export of every list
# (1 GB by default) and a 2 GB file of one endless line, and reports each
# run's exit status, time and peak memory (/usr/bin/time -v). The engine
# streams, so peak memory must stay flat whatever the size: a small export
# of each list is run first for comparison, and any peak over 16 MB fails.
#
#   scripts/stress.sh [MEGABYTES] [FOLDER]
#
# FOLDER (default: a new folder under $TMPDIR or /tmp) needs about twice
# MEGABYTES free; the files are removed as soon as each run is done.
set -eu
cd "$(dirname "$0")/.."
megabytes=${1:-1024}
root=$(pwd)
limit_kb=16384
if [ -n "${2:-}" ]; then
    folder=$2
    mkdir -p "$folder"
    trap 'rm -f "$folder"/in.iif "$folder"/out.txt "$folder"/block "$folder"/time.log' EXIT
else
    folder=$(mktemp -d "${TMPDIR:-/tmp}/listxfr-stress-XXXXXX")
    trap 'rm -rf "$folder"' EXIT
fi

if [ ! -x /usr/bin/time ]; then
    echo "stress.sh: /usr/bin/time is needed (Debian package: time)" >&2
    exit 2
fi
cmake -S . -B build-stress -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DLISTXFR_ONLY="support;convert;cli" >/dev/null
cmake --build build-stress -j"${LISTXFR_BUILD_JOBS:-$(nproc)}" --target listxfr-convert >/dev/null
program="$root/build-stress/cli/listxfr-convert"

# The two header rows and the list's row.
head_rows() {
    printf '!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\n'
    printf 'HDR\tQuickBooks Pro\tVersion 4.0\tRelease R1\t1\t1/1/99\t0\n'
    case $1 in
        accounts) printf '!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\tOBAMOUNT\tDESC\tACCNUM\n' ;;
        customers) printf '!CUST\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tBADDR3\tBADDR4\tBADDR5\tSADDR1\n' ;;
        vendors) printf '!VEND\tNAME\tREFNUM\tTIMESTAMP\tPRINTAS\tADDR1\tADDR2\tADDR3\tADDR4\tADDR5\n' ;;
        employees) printf '!EMP\tNAME\tREFNUM\tTIMESTAMP\tINIT\tADDR1\tADDR2\tADDR3\tADDR4\tADDR5\n' ;;
        other-names) printf '!OTHERNAME\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tBADDR3\n' ;;
        items) printf '!INVITEM\tNAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\tPURCHASEDESC\tACCNT\n' ;;
    esac
}

# About a megabyte of records of the list, numbered from 1.
record_block() {
    awk -v list="$1" 'BEGIN {
        for (i = 1; i <= 6000; i++) {
            if (list == "accounts") {
                # Every type takes 999 numbers at most, so beyond the first
                # block the accounts are of a type that is not converted.
                printf "ACCNT\tAccount %d\t%d\t934380912\t%s\t\"1,%03d.25\"\tdesc\t\n", i, i, "NONPOSTING", i % 1000
            } else if (list == "customers") {
                printf "CUST\t\"Garcia, Dana %d\"\t%d\t1071505142\tDana Garcia\t%d Cypress Hill Rd\t\"Bayshore, CA 94326\"\t\t\tDana Garcia\t%d Main St\t\"Bayshore, CA 94326\"\t\t\t415-555-2174\t415-555-0000\t415-555-1111\td@example.com\tNote\tDana Garcia\t\t\t\t\t\t\t\tPrefers mornings\tMs.\n", i, i, i, i
                if (i % 5 == 0) printf "CUST\tGarcia, Dana %d:Kitchen\t%d\t1071505142\tDana Garcia\n", i, i
            } else if (list == "vendors") {
                printf "VEND\tAcme %d:East\t%d\t934380912\tAcme %d\tAcme East\t%d Dock Rd\t\tSuite 4\tPortland, OR\tSupplies\tAnn Lee\tAnn cell\t503-555-0101\t503-555-0102\t503-555-0103\t\t\t\t\tPays net 30\tMs.\n", i, i, i, i
            } else if (list == "employees") {
                printf "EMP\tDan T. Miller %d\t%d\t934380912\tDTM\tDan T. Miller\t%d Oak St\t\tApt 4\t\t123-45-6789\t555-0001\t555-0002\tStarted 1998\tDan\tT\tMiller\tMr.\n", i, i, i
            } else if (list == "other-names") {
                printf "OTHERNAME\tOwner %d:Draw\t%d\t934380912\tOwner\t%d Elm St\t\t\tSpringfield\t555-0100\t555-0101\t555-0102\to@x\tOwner draw\tSir\n", i, i, i
            } else {
                printf "INVITEM\tHardware:Bolts %d\t%d\t934380912\tINVENTORY\tZinc bolts, box of 100\tBought bolts\tSales\tInventory Asset\tCost of Goods Sold\t40\t400.00\t\"$1,250.00\"\t2.00\tY\t\t\t\t\t12345678\n", i, i
            }
        }
    }'
}

# An export of the list of at least the given megabytes.
make_export() {
    list=$1; size=$2; path=$3
    head_rows "$list" >"$path"
    if [ "$list" = accounts ]; then
        for type in BANK AR OCASSET FIXASSET OASSET AP CCARD OCLIAB LTLIAB EQUITY INC COGS EXP EXINC EXEXP; do
            awk -v type="$type" 'BEGIN { for (i = 1; i <= 999; i++) printf "ACCNT\t%s %d\t%d\t934380912\t%s\t%d.50\tdesc\t\n", type, i, i, type, i }' >>"$path"
        done
    fi
    record_block "$list" >"$folder/block"
    target=$((size * 1024 * 1024))
    while [ "$(stat -c %s "$path")" -lt "$target" ]; do cat "$folder/block" >>"$path"; done
}

failures=0
# Runs the converter under /usr/bin/time; prints one line of figures.
measure() {
    label=$1; expected=$2; shift 2
    set +e
    /usr/bin/time -v -o "$folder/time.log" "$program" -q --force "$@" >/dev/null 2>&1
    status=$?
    set -e
    peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$folder/time.log")
    elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$folder/time.log")
    verdict=ok
    if [ "$status" -ne "$expected" ]; then verdict="exit $status, expected $expected"; failures=$((failures + 1)); fi
    if [ "$peak" -gt "$limit_kb" ]; then verdict="$verdict; peak over 16 MB"; failures=$((failures + 1)); fi
    printf '%-34s %8s MB in  %10s  peak %6s KB  exit %3s  %s\n' "$label" \
        "$(($(stat -c %s "$2") / 1048576))" "$elapsed" "$peak" "$status" "$verdict"
}

for list in accounts customers vendors employees other-names items; do
    for size in 4 "$megabytes"; do
        make_export "$list" "$size" "$folder/in.iif"
        measure "$list, $size MB" 0 "$list" "$folder/in.iif" "$folder/out.txt"
        rm -f "$folder/in.iif" "$folder/out.txt"
    done
done

# One endless line: 2 GB without a line end, as the first row and after the
# list's row. The run must stop at the line limit, not read on.
head -c 2147483648 /dev/zero | tr '\0' 'x' >"$folder/in.iif"
measure "endless line as row 1" 1 customers "$folder/in.iif" "$folder/out.txt"
head_rows customers >"$folder/in.iif"
head -c 2147483648 /dev/zero | tr '\0' 'x' >>"$folder/in.iif"
measure "endless line after the list's row" 1 customers "$folder/in.iif" "$folder/out.txt"

if [ "$failures" -ne 0 ]; then
    echo "stress.sh: $failures problem(s)" >&2
    exit 1
fi
echo "stress.sh: every run as expected, peak memory under 16 MB"
