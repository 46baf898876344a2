#!/usr/bin/env python3
"""Makes SVG pictures quick to draw, in place, without changing the drawing:
- clips polygons and lines to the viewBox (plus a small margin, so that
  strokes along an edge stay whole): geometry far outside the picture costs
  the rasteriser as much as geometry inside it;
- draws the outline of a stroked polygon as one line per edge (square caps
  close the corners): Qt strokes a polygon as a path over its whole bounding
  box, which is several times slower than drawing its edges as lines;
- joins each run of consecutive hairlines (thinner than a pixel) into one
  path per stroke: a picture with hundreds of joints parses and draws in a
  fraction of the time (within a run the thicker lines come first and the
  hairlines of one stroke are drawn together, so where lines of two strokes
  cross, which one lies on top may change). Thicker lines stay lines: Qt
  draws a line far more quickly than it strokes a long path.

Usage: tools/optimize_art.py FILE.svg [...]
"""
import re
import sys

from merge_art import clip_segment

MARGIN = 4.0


def clip_polygon(pts, w, h):
    def clip(points, inside, cross):
        out = []
        for i, cur in enumerate(points):
            prev = points[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
        return out

    def at_x(a, b, x):
        t = (x - a[0]) / (b[0] - a[0])
        return (x, a[1] + t * (b[1] - a[1]))

    def at_y(a, b, y):
        t = (y - a[1]) / (b[1] - a[1])
        return (a[0] + t * (b[0] - a[0]), y)

    lo_x, hi_x, lo_y, hi_y = -MARGIN, w + MARGIN, -MARGIN, h + MARGIN
    for inside, cross in [
        (lambda q: q[0] >= lo_x, lambda a, b: at_x(a, b, lo_x)),
        (lambda q: q[0] <= hi_x, lambda a, b: at_x(a, b, hi_x)),
        (lambda q: q[1] >= lo_y, lambda a, b: at_y(a, b, lo_y)),
        (lambda q: q[1] <= hi_y, lambda a, b: at_y(a, b, hi_y)),
    ]:
        if not pts:
            break
        pts = clip(pts, inside, cross)
    return pts


def clip_line(x1, y1, x2, y2, w, h):
    """Liang-Barsky; None when the line lies wholly outside."""
    part = clip_segment((x1, y1), (x2, y2), (-MARGIN, -MARGIN, w + MARGIN, h + MARGIN))
    if part is None:
        return None
    (ax, ay), _, (bx, by), _ = part
    return ax, ay, bx, by


def inside_all(pts, w, h):
    return all(-MARGIN <= x <= w + MARGIN and -MARGIN <= y <= h + MARGIN for x, y in pts)


def process(text):
    w, h = (float(v) for v in re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', text).groups())
    changed = 0

    def polygon(m):
        nonlocal changed
        pts = [tuple(map(float, p.split(","))) for p in m.group(2).split()]
        if inside_all(pts, w, h):
            return m.group(0)
        changed += 1
        c = clip_polygon(pts, w, h)
        if len(c) < 3:
            return ""
        return m.group(1) + " ".join(f"{x:.1f},{y:.1f}" for x, y in c) + m.group(3)

    def line(m):
        nonlocal changed
        x1, y1, x2, y2 = (float(v) for v in m.group(2, 4, 6, 8))
        if inside_all([(x1, y1), (x2, y2)], w, h):
            return m.group(0)
        changed += 1
        c = clip_line(x1, y1, x2, y2, w, h)
        if c is None:
            return ""
        return (f'{m.group(1)}{c[0]:.1f}{m.group(3)}{c[1]:.1f}{m.group(5)}{c[2]:.1f}{m.group(7)}{c[3]:.1f}{m.group(9)}')

    text = re.sub(r'(<polygon[^>]*?\bpoints=")([^"]*)("[^>]*/>)', polygon, text)

    def outline(m):
        nonlocal changed
        attrs = m.group(2)
        stroke = re.search(r'\sstroke="([^"]*)"', attrs)
        if not stroke or stroke.group(1) == "none":
            return m.group(0)
        changed += 1
        pen = " ".join(a for a in re.findall(r'\s(stroke(?:-[a-z]+)?="[^"]*")', attrs)
                       if not a.startswith(("stroke-linejoin", "stroke-linecap", "stroke-miterlimit")))
        fill = re.sub(r'\s+stroke(?:-[a-z]+)?="[^"]*"', "", attrs).rstrip()
        pts = [p.split(",") for p in m.group(1).split()]
        out = f'<polygon points="{m.group(1)}"{fill}/>' if 'fill="none"' not in fill else ""
        for i, (x1, y1) in enumerate(pts):
            x2, y2 = pts[(i + 1) % len(pts)]
            out += f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" {pen} stroke-linecap="square"/>'
        return out

    text = re.sub(r'<polygon\s+points="([^"]*)"([^>]*?)\s*/>', outline, text)

    line_re = r'<line\s+x1="([-\d.]+)"\s+y1="([-\d.]+)"\s+x2="([-\d.]+)"\s+y2="([-\d.]+)"([^>]*?)\s*/>'

    def join(m):
        nonlocal changed
        lines = re.findall(line_re, m.group(0))
        if len(lines) < 2:
            return m.group(0)
        changed += 1
        groups, kept = {}, []
        for x1, y1, x2, y2, pen in lines:
            width = re.search(r'stroke-width="([-\d.]+)"', pen)
            if width and float(width.group(1)) < 1:
                groups.setdefault(pen.strip(), []).append(f"M{x1} {y1}L{x2} {y2}")
            else:
                kept.append(f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{pen}/>')
        return "".join(kept) + "".join(f'<path d="{"".join(d)}" fill="none" {pen}/>' for pen, d in groups.items())

    text = re.sub(r'(?:' + line_re + r'\s*)+', join, text)
    text = re.sub(r'(<line\s+x1=")([-\d.]+)("\s+y1=")([-\d.]+)("\s+x2=")([-\d.]+)("\s+y2=")([-\d.]+)("[^>]*/>)', line, text)
    return text, changed


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        original = f.read()
    clipped, n = process(original)
    if n:
        with open(path, "w", encoding="utf-8") as f:
            f.write(clipped)
    print(f"{path}: {n} shapes made quicker")
