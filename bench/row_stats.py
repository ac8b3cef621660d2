#!/usr/bin/env python3
"""Row statistics of IIF exports per record tag, to hold the generator
against real exports: rows, mean and largest row length in bytes, fields
per row (split at every TAB), share of fields that begin with a double
quote, share of empty fields, and bytes of 0x80 or more per row.

    bench/row_stats.py [--tags CUST,INVITEM] FILE...
"""
import argparse
import collections


def rows_of(data):
    data = data.replace(b"\r\n", b"\n")
    if b"\n" not in data:
        data = data.replace(b"\r", b"\n")
    return [row for row in data.split(b"\n") if row]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tags", default="ACCNT,INVITEM,CUST,VEND,EMP,OTHERNAME")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    tags = set(args.tags.encode().split(b","))
    print("%-34s %-10s %7s %7s %6s %7s %7s %7s %6s" %
          ("file", "tag", "rows", "mean", "max", "fields", "quoted", "empty", "high"))
    for path in args.files:
        with open(path, "rb") as f:
            rows = rows_of(f.read())
        stats = collections.OrderedDict()
        for row in rows:
            tag = row.split(b"\t", 1)[0].strip(b'"')
            if tag not in tags:
                continue
            fields = row.split(b"\t")
            s = stats.setdefault(tag, [0, 0, 0, 0, 0, 0, 0])
            s[0] += 1
            s[1] += len(row) + 1
            s[2] = max(s[2], len(row) + 1)
            s[3] += len(fields)
            s[4] += sum(1 for x in fields if x.startswith(b'"'))
            s[5] += sum(1 for x in fields if not x)
            s[6] += sum(1 for c in row if c >= 0x80)
        name = path.rsplit("/", 1)[-1][:34]
        for tag, s in stats.items():
            print("%-34s %-10s %7d %7.1f %6d %7.1f %7.3f %7.3f %6.2f" %
                  (name, tag.decode(), s[0], s[1] / s[0], s[2], s[3] / s[0], s[4] / s[3], s[5] / s[3],
                   s[6] / s[0]))


if __name__ == "__main__":
    main()
