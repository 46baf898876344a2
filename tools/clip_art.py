#!/usr/bin/env python3
"""Clips the strokes of SVG pictures to their view box, drawing the same.

The build compiles the pictures in as this tool rewrites them (the sources
stay as drawn): Qt pays for the whole outline of a stroked path, seen or not,
and the cage bars of the tie-beam pictures ran thousands of pixels out of view.

An unfilled shape of straight segments (line, polyline, polygon, rect, path)
drawn in the picture's own coordinates becomes a <path> whose open subpaths
are cut to the view box, widened by the stroke's reach so that no cap or join
that shows moves; a closed outline is kept whole where it meets that box and
left out where it does not; a shape with nothing left is left out. Everything
else is left as drawn: filled shapes, curves, shapes whose paint is inherited,
shapes under a transform or a view of their own, and shapes that carry
anything a plain path would not (transform, opacity, clip, dashes, id,
style...).

Usage: tools/clip_art.py SRC OUT
  SRC  a picture, or a folder whose *.svg are all rewritten into OUT, keeping
       their relative paths (OUT may be SRC: the files are rewritten in place).
"""
import math
import os
import re
import sys

NUM = r"[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?"
TOKEN = re.compile(r"<!--.*?-->|<\?.*?\?>|<!\[CDATA\[.*?\]\]>|<!.*?>|<(/?)([\w:-]+)((?:\s+[^>]*?)?)(/?)>", re.S)
ATTR = re.compile(r"""([\w:-]+)\s*=\s*(?:"([^"]*)"|'([^']*)')""")
GEOMETRY = {"line": {"x1", "y1", "x2", "y2"}, "polyline": {"points"}, "polygon": {"points"},
            "rect": {"x", "y", "width", "height", "rx", "ry"}, "path": {"d"}}
STYLE = ("fill", "fill-rule", "fill-opacity", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin",
         "stroke-miterlimit", "stroke-opacity")
# Elements whose content is drawn in other coordinates than the picture's,
# or not drawn where it stands.
ELSEWHERE = {"symbol", "pattern", "clipPath", "mask", "marker", "defs"}


class Unclippable(Exception):
    pass


def fmt(v):
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def parse_path(d):
    """The subpaths of path data as lists of absolute commands (letter, numbers),
    and whether every segment is straight."""
    tokens = re.findall(r"[MmLlHhVvCcSsQqTtAaZz]|" + NUM + r"|[^\s,]", d)
    counts = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
    subpaths, cur, i = [], None, 0
    x = y = sx = sy = 0.0
    cmd = None
    straight = True
    while i < len(tokens):
        t = tokens[i]
        if t.upper() in counts and t.isalpha():
            cmd = t
            i += 1
        elif cmd is None:
            raise Unclippable("path data without a command")
        up = cmd.upper()
        rel = cmd != up
        if up == "Z":
            if cur is None:
                raise Unclippable("close without a subpath")
            cur.append(("Z", []))
            x, y = sx, sy
            if i < len(tokens) and not tokens[i].isalpha():
                raise Unclippable("numbers after a close")
            continue
        n = counts[up]
        args = []
        while len(args) < n:
            if i >= len(tokens):
                raise Unclippable("short path data")
            tok = tokens[i]
            if up == "A" and len(args) in (3, 4):
                # Arc flags may run into the next number ("0110 10").
                if tok[0] not in "01":
                    raise Unclippable("arc flag")
                args.append(float(tok[0]))
                if len(tok) > 1:
                    tokens[i] = tok[1:]
                else:
                    i += 1
                continue
            if not re.fullmatch(NUM, tok):
                raise Unclippable(f"unexpected {tok!r} in path data")
            args.append(float(tok))
            i += 1
        if up == "M":
            if rel and cur is not None:
                args = [args[0] + x, args[1] + y]
            cur = [("M", args)]
            subpaths.append(cur)
            x, y = sx, sy = args
            cmd = "l" if rel else "L"
            continue
        if cur is None:
            raise Unclippable("drawing before a move")
        if up == "H":
            args = [args[0] + (x if rel else 0), y]
            up = "L"
        elif up == "V":
            args = [x, args[0] + (y if rel else 0)]
            up = "L"
        elif up == "A":
            if rel:
                args[5] += x
                args[6] += y
        elif rel:
            args = [v + (x if k % 2 == 0 else y) for k, v in enumerate(args)]
        if up != "L":
            straight = False
        cur.append((up, args))
        x, y = args[-2], args[-1]
    return subpaths, straight


def points_of(text):
    v = [float(a) for a in re.findall(NUM, text)]
    if len(v) % 2 or len(v) < 4:
        raise Unclippable("points")
    return [(v[k], v[k + 1]) for k in range(0, len(v), 2)]


def subpaths_of(name, a):
    """An element's geometry as subpaths of absolute commands, and whether
    every segment is straight."""
    if name == "line":
        x1, y1, x2, y2 = (float(a.get(k, "0")) for k in ("x1", "y1", "x2", "y2"))
        if (x1, y1) == (x2, y2):
            raise Unclippable("a line of no length")  # its caps are drawn apart
        return [[("M", [x1, y1]), ("L", [x2, y2])]], True
    if name in ("polyline", "polygon"):
        pts = points_of(a.get("points", ""))
        sp = [("M", list(pts[0]))] + [("L", list(p)) for p in pts[1:]]
        if name == "polygon":
            sp.append(("Z", []))
        return [sp], True
    if name == "rect":
        if float(a.get("rx", "0") or 0) or float(a.get("ry", "0") or 0):
            raise Unclippable("rounded rect")
        x, y, w, h = (float(a.get(k, "0")) for k in ("x", "y", "width", "height"))
        if w <= 0 or h <= 0:
            raise Unclippable("empty rect")
        return [[("M", [x, y]), ("L", [x + w, y]), ("L", [x + w, y + h]), ("L", [x, y + h]), ("Z", [])]], True
    return parse_path(a.get("d", ""))


def bounds(sp):
    xs, ys = [], []
    for _, args in sp:
        xs += args[0::2]
        ys += args[1::2]
    return [min(xs), min(ys), max(xs), max(ys)]


def clip_segment(p, q, box):
    """Liang-Barsky: the part of segment pq inside box, or None."""
    x0, y0, x1, y1 = box
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for num, den in ((p[0] - x0, -dx), (x1 - p[0], dx), (p[1] - y0, -dy), (y1 - p[1], dy)):
        if den == 0:
            if num < 0:
                return None
            continue
        t = num / den
        if den < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return ((p[0] + t0 * dx, p[1] + t0 * dy) if t0 > 0 else p, t0 > 0,
            (p[0] + t1 * dx, p[1] + t1 * dy) if t1 < 1 else q, t1 < 1)


def clip_open(sp, box):
    """An open subpath of straight segments cut to box: the pieces inside.
    A piece's ends that were cut lie outside the picture, and so do their caps."""
    pts = [tuple(args) for _, args in sp]
    pieces, cur = [], None
    for p, q in zip(pts, pts[1:]):
        c = clip_segment(p, q, box)
        if c is None:
            cur = None
            continue
        a, cut_a, b, cut_b = c
        if cur is None or cut_a:
            cur = [a]
            pieces.append(cur)
        cur.append(b)
        if cut_b:
            cur = None
    return [[("M", list(piece[0]))] + [("L", list(v)) for v in piece[1:]] for piece in pieces]


def inside(b, box):
    return b[0] >= box[0] and b[1] >= box[1] and b[2] <= box[2] and b[3] <= box[3]


def meets(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def data_of(subpaths):
    return "".join(c + " ".join(fmt(v) for v in args) for sp in subpaths for c, args in sp)


def clip_shape(name, attrs_text, view):
    """A shape's element cut to the view box (x0, y0, x1, y1): the new
    element, "" when nothing of it is left, or None when it stays as drawn."""
    a = {}
    for m in ATTR.finditer(attrs_text):
        a[m.group(1)] = m.group(2) if m.group(2) is not None else m.group(3)
    if set(a) - GEOMETRY[name] - set(STYLE):
        return None
    style = {k: a[k] for k in STYLE if k in a}
    if name == "line":
        if style.get("fill", "none") != "none":
            del style["fill"]
        style["fill"] = "none"  # a line has no inside
    stroke, fill = style.get("stroke"), style.get("fill")
    if stroke is None or fill != "none":
        return None  # filled, or its paint inherited
    subpaths, straight = subpaths_of(name, a)
    if not straight or not subpaths:
        return None
    # How far the stroke reaches beyond its geometry: half its width, times
    # the miter limit at a join; the caps reach less.
    reach = 1.5
    if stroke != "none":
        reach += float(style.get("stroke-width", "1")) / 2 * max(float(style.get("stroke-miterlimit", "4")), math.sqrt(2))
    box = (view[0] - reach - 2, view[1] - reach - 2, view[2] + reach + 2, view[3] + reach + 2)
    kept = []
    for sp in subpaths:
        b = bounds(sp)
        if inside(b, box):
            kept.append(sp)
        elif sp[-1][0] == "Z":
            if meets(b, box):
                kept.append(sp)  # a closed outline keeps its joins: left whole
        else:
            kept += clip_open(sp, box)
    if len(kept) == len(subpaths) and all(k is s for k, s in zip(kept, subpaths)):
        return None
    if not kept:
        return ""
    return f'<path d="{data_of(kept)}"' + "".join(f' {k}="{v}"' for k, v in style.items()) + "/>"


def clip(text):
    """The picture with its strokes cut to its view box."""
    vb = re.search(r'<svg\b[^>]*\bviewBox="([^"]*)"', text)
    if not vb:
        return text
    x0, y0, w, h = (float(v) for v in re.findall(NUM, vb.group(1)))
    view = (x0, y0, x0 + w, y0 + h)
    out = []
    # Per open element: whether its content is drawn in other coordinates
    # than the picture's (a transform, a nested view), where cutting to the
    # view box would be wrong.
    stack = []
    pos = 0
    for m in TOKEN.finditer(text):
        close, name, attrs, empty = m.groups()
        if name is None:
            continue  # a comment, a declaration, character data
        new = None
        if not close and empty and name in GEOMETRY and not any(stack):
            try:
                new = clip_shape(name, attrs, view)
            except (Unclippable, ValueError):
                new = None
        if new is not None:
            out.append(text[pos:m.start()])
            out.append(new)
            pos = m.end()
        elif not close and not empty:
            stack.append(name != "svg" and bool(re.search(r"\s(transform|viewBox)=", attrs or "")) or name in ELSEWHERE)
        elif close and stack:
            stack.pop()
    out.append(text[pos:])
    return "".join(out)


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    src, out = argv
    if os.path.isdir(src):
        files = sorted(os.path.relpath(os.path.join(d, f), src)
                       for d, _, fs in os.walk(src) for f in fs if f.endswith(".svg"))
    else:
        files = [os.path.basename(src)]
        src = os.path.dirname(src) or "."
    for rel in files:
        with open(os.path.join(src, rel), encoding="utf-8") as f:
            text = f.read()
        target = os.path.join(out, rel)
        os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(clip(text))


if __name__ == "__main__":
    main(sys.argv[1:])
