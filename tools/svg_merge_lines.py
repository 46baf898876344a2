#!/usr/bin/env python3
"""Merges runs of consecutive <line> elements that share their stroke
attributes into one <path>, in place. Drawing order is kept; the picture is
unchanged, but it parses and renders much faster.

Usage: tools/svg_merge_lines.py FILE.svg [...]
"""
import re
import sys

LINE = re.compile(r'<line\s+x1="([^"]+)"\s+y1="([^"]+)"\s+x2="([^"]+)"\s+y2="([^"]+)"((?:\s+[a-z-]+="[^"]*")*)\s*/>')


def merge(svg):
    out, run, attrs, pos = [], [], None, 0
    def flush():
        nonlocal run, attrs
        if run:
            if len(run) == 1:
                out.append(run[0][0])
            else:
                d = " ".join(f"M{x1} {y1}L{x2} {y2}" for _, (x1, y1, x2, y2) in run)
                out.append(f'<path d="{d}" fill="none"{attrs}/>')
        run, attrs = [], None
    for m in LINE.finditer(svg):
        between = svg[pos:m.start()]
        if between.strip():
            flush()
            out.append(between)
        elif between and not run:
            out.append(between)
        a = m.group(5)
        if attrs is not None and a != attrs:
            flush()
        attrs = a
        run.append((m.group(0), m.groups()[:4]))
        pos = m.end()
    flush()
    out.append(svg[pos:])
    return "".join(out)


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        text = f.read()
    merged = merge(text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(merged)
    print(f"{path}: {text.count('<line')} lines -> {merged.count('<line')} lines, {merged.count('<path')} paths")
