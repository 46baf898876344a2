#!/usr/bin/env python3
"""Makes pictures cheaper to rasterise, at build time, drawing the same.

Each SVG is rewritten into a copy (the sources stay as drawn):

- subpaths of straight segments that run out of the picture are clipped to
  it (widened by the stroke's reach), and shapes wholly outside it are left
  out: Qt pays for the whole outline of a stroked path, seen or not (the
  cage bars of the tie-beam pictures ran thousands of pixels out of view);
- with --merge, a run of consecutive sibling shapes (line, polyline,
  polygon, rect, path) drawn with the same fill and stroke, and with nothing
  of their own that a merged shape could not carry (transform, opacity,
  clip, dashes, id, style...), also becomes a few <path> elements whose data
  are the shapes' subpaths one after the other. Within such a run the
  painting order does not matter (layers of one paint composite alike in any
  order), so shapes are grouped by place, each path within a square of TILE
  pixels: Qt fills a stroke's outline in bands, and one path spread over the
  picture costs it more than its pieces drawn apart. Shapes that may overlap
  (their bounds, widened by the stroke's reach, meet) are not merged: one
  outline drawn as a union differs from two composited ones where they meet
  (up to 72 levels where the blades of a grass tuft share their root), and a
  filled overlap may change its winding; --overlap merges opaque unfilled
  strokes that overlap too, to measure that.

Merging is left out of the build: Qt draws a <line> of square or flat caps
on a fast path of its own, while a merged path is stroked as an outline, so
that what parsing saves, rendering mostly pays back. Measured on every
picture at ratio 1 and 2 (ouvrix_artbench, callgrind), against the sources:
clipping alone 9.5 % fewer instructions, clipping and merging 12.6 to 13.3 %
(one path per picture, unbounded: 9.4 %), and in wall time merging stayed
within the run-to-run spread of clipping alone, on either side of it.

Usage: tools/merge_art.py [--merge [--tile N] [--overlap]] SRC OUT [--qrc FILE PREFIX]
  SRC  a picture, or a folder whose *.svg are all rewritten into OUT, keeping
       their relative paths (OUT may be SRC: the files are rewritten in place);
  --qrc FILE PREFIX  also writes a resource list of the copies.
"""
import math
import os
import re
import sys

NUM = r"[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?"
TOKEN = re.compile(r"<!--.*?-->|<\?.*?\?>|<!\[CDATA\[.*?\]\]>|<!.*?>|<(/?)([\w:-]+)((?:\s+[^>]*?)?)(/?)>", re.S)
ATTR = re.compile(r"""([\w:-]+)\s*=\s*(?:"([^"]*)"|'([^']*)')""")
SHAPES = {"line", "polyline", "polygon", "rect", "path"}
GEOMETRY = {"line": {"x1", "y1", "x2", "y2"}, "polyline": {"points"}, "polygon": {"points"},
            "rect": {"x", "y", "width", "height", "rx", "ry"}, "path": {"d"}}
STYLE = ("fill", "fill-rule", "fill-opacity", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin",
         "stroke-miterlimit", "stroke-opacity")
TILE = 128.0


def fmt(v):
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Unmergeable(Exception):
    pass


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
            raise Unmergeable("path data without a command")
        up = cmd.upper()
        rel = cmd != up
        if up == "Z":
            if cur is None:
                raise Unmergeable("close without a subpath")
            cur.append(("Z", []))
            x, y = sx, sy
            if i < len(tokens) and not tokens[i].isalpha():
                raise Unmergeable("numbers after a close")
            continue
        n = counts[up]
        args = []
        while len(args) < n:
            if i >= len(tokens):
                raise Unmergeable("short path data")
            tok = tokens[i]
            if up == "A" and len(args) in (3, 4):
                # Arc flags may run into the next number ("0110 10").
                if tok[0] not in "01":
                    raise Unmergeable("arc flag")
                args.append(float(tok[0]))
                if len(tok) > 1:
                    tokens[i] = tok[1:]
                else:
                    i += 1
                continue
            if not re.fullmatch(NUM, tok):
                raise Unmergeable(f"unexpected {tok!r} in path data")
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
            raise Unmergeable("drawing before a move")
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
        raise Unmergeable("points")
    return [(v[k], v[k + 1]) for k in range(0, len(v), 2)]


def subpaths_of(name, a):
    """An element's geometry as subpaths of absolute commands."""
    if name == "line":
        x1, y1, x2, y2 = (float(a.get(k, "0")) for k in ("x1", "y1", "x2", "y2"))
        if (x1, y1) == (x2, y2):
            raise Unmergeable("a line of no length")  # its caps are drawn apart
        return [[("M", [x1, y1]), ("L", [x2, y2])]], True
    if name in ("polyline", "polygon"):
        pts = points_of(a.get("points", ""))
        sp = [("M", list(pts[0]))] + [("L", list(p)) for p in pts[1:]]
        if name == "polygon":
            sp.append(("Z", []))
        return [sp], True
    if name == "rect":
        if float(a.get("rx", "0") or 0) or float(a.get("ry", "0") or 0):
            raise Unmergeable("rounded rect")
        x, y, w, h = (float(a.get(k, "0")) for k in ("x", "y", "width", "height"))
        if w <= 0 or h <= 0:
            raise Unmergeable("empty rect")
        return [[("M", [x, y]), ("L", [x + w, y]), ("L", [x + w, y + h]), ("L", [x, y + h]), ("Z", [])]], True
    return parse_path(a.get("d", ""))


def bounds(sp):
    xs, ys = [], []
    for c, args in sp:
        if c == "A":
            r = max(abs(args[0]), abs(args[1]))
            xs += [args[5] - 2 * r, args[5] + 2 * r]
            ys += [args[6] - 2 * r, args[6] + 2 * r]
        else:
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
    out = []
    for sp in subpaths:
        for c, args in sp:
            out.append(c + " ".join(fmt(v) if not (c == "A" and k in (3, 4)) else str(int(v))
                                    for k, v in enumerate(args)))
    return "".join(out)


class Shape:
    def __init__(self, name, attrs_text, view, tile, exact):
        a = {}
        for m in ATTR.finditer(attrs_text):
            a[m.group(1)] = m.group(2) if m.group(2) is not None else m.group(3)
        extra = set(a) - GEOMETRY[name] - set(STYLE)
        if extra:
            raise Unmergeable(", ".join(sorted(extra)))
        self.style = {k: a[k] for k in STYLE if k in a}
        self.clipped = False
        if name == "line":
            if self.style.get("fill", "none") != "none":
                del self.style["fill"]
            self.style["fill"] = "none"
        subpaths, straight = subpaths_of(name, a)
        # Merged shapes carry their paint explicitly; an inherited one
        # (absent) only merges with other absent ones.
        self.key = tuple(sorted(self.style.items()))
        stroke = self.style.get("stroke")
        fill = self.style.get("fill")
        try:
            width = float(self.style.get("stroke-width", "1"))
        except ValueError:
            raise Unmergeable("stroke width")
        self.stroked = stroke not in (None, "none")
        self.filled = fill != "none"
        if stroke is None or fill is None:
            self.stroked = self.filled = True  # inherited: counted as both
        opaque = all(self.style.get(k, "1") in ("1", "1.0") for k in ("fill-opacity", "stroke-opacity"))
        miter = float(self.style.get("stroke-miterlimit", "4"))
        reach = (width / 2 * max(miter, math.sqrt(2)) if self.stroked else 0) + 1.5
        # Shapes of this paint may share a path where they overlap.
        self.overlap_ok = not exact and opaque and not self.filled
        if view is not None and straight and not self.filled:
            box = (view[0] - reach - 2, view[1] - reach - 2, view[2] + reach + 2, view[3] + reach + 2)
            kept = []
            self.clipped = True
            for sp in subpaths:
                b = bounds(sp)
                if inside(b, box):
                    kept.append(sp)
                elif sp[-1][0] == "Z":
                    if meets(b, box):
                        kept.append(sp)  # a closed outline keeps its joins: left whole
                else:
                    kept += clip_open(sp, box)
            self.clipped = len(kept) != len(subpaths) or any(a is not b for a, b in zip(kept, subpaths))
            subpaths = kept
        self.subpaths = subpaths
        bs = [bounds(sp) for sp in subpaths]
        self.units = []
        if subpaths:
            # Subpaths of one shape that may overlap stay in one path: the
            # shape was drawn as their union.
            groups = []
            for sp, b in zip(subpaths, bs):
                b = [b[0] - reach, b[1] - reach, b[2] + reach, b[3] + reach]
                merged = [g for g in groups if meets(g[1], b)]
                for g in merged:
                    groups.remove(g)
                    b = [min(b[0], g[1][0]), min(b[1], g[1][1]), max(b[2], g[1][2]), max(b[3], g[1][3])]
                groups.append((sum((g[0] for g in merged), []) + [sp], b))
            # Keep the order of the subpaths within each group.
            order = {id(sp): k for k, sp in enumerate(subpaths)}
            self.units = [(sorted(g[0], key=lambda s: order[id(s)]), g[1]) for g in groups]
            self.units.sort(key=lambda u: order[id(u[0][0])])
        self.tile = tile


def merge_run(run, tile):
    """The merged elements of a run of shapes of one paint."""
    groups = []  # [subpaths, bounds of each member unit, union bounds, tile key]
    open_groups = {}
    for shape in run:
        for sps, b in shape.units:
            cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
            key = (math.floor(cx / tile), math.floor(cy / tile)) if tile != math.inf else (0, 0)
            big = b[2] - b[0] > tile or b[3] - b[1] > tile
            target = None
            if not big:
                for g in open_groups.get(key, []):
                    if shape.overlap_ok or not any(meets(b, o) for o in g[1]):
                        target = g
                        break
            if target is None:
                target = [[], [], None, key]
                groups.append(target)
                if not big:
                    open_groups.setdefault(key, []).append(target)
            target[0].extend(sps)
            target[1].append(b)
    style = run[0].style
    attrs = "".join(f' {k}="{v}"' for k, v in style.items())
    return [f'<path d="{data_of(g[0])}"{attrs}/>' for g in groups]


def merge(text, tile=math.inf, exact=True):
    vb = re.search(r'<svg\b[^>]*\bviewBox="([^"]*)"', text)
    view = None
    if vb:
        x0, y0, w, h = (float(v) for v in re.findall(NUM, vb.group(1)))
        view = (x0, y0, x0 + w, y0 + h)
    out = []
    run = []  # shapes of one paint, consecutive siblings
    # Per open element: whether it draws its content in other coordinates
    # than the picture's (a transform, a nested view), where clipping to the
    # view box would be wrong.
    stack = []

    def flush():
        if len(run) == 1 and not run[0].clipped and (len(run[0].units) == 1 or tile == math.inf):
            out.append(run[0].source)
        elif run:
            out.extend(merge_run(run, tile))
        run.clear()

    pos = 0
    for m in TOKEN.finditer(text):
        between = text[pos:m.start()]
        pos = m.end()
        if between.strip():
            flush()
            out.append(between)
        elif not run:
            out.append(between)  # blanks and comments within a run are left out
        tok = m.group(0)
        if tok.startswith("<!--"):
            if not run:
                out.append(tok)
            continue
        if tok.startswith("<?") or tok.startswith("<!"):
            flush()
            out.append(tok)
            continue
        close, name, attrs, empty = m.groups()
        if not close and empty and name in SHAPES:
            try:
                shape = Shape(name, attrs, None if any(stack) else view, tile, exact)
            except (Unmergeable, ValueError):
                shape = None
            if shape is not None:
                shape.source = tok
                if run and (shape.key != run[0].key or tile == math.inf):
                    flush()
                if shape.units:
                    run.append(shape)
                continue
        flush()
        out.append(tok)
        if not close and not empty:
            stack.append(name != "svg" and bool(re.search(r"\s(transform|viewBox)=", attrs or "")) or
                         name in ("symbol", "pattern", "clipPath", "mask", "marker", "defs"))
        elif close and stack:
            stack.pop()
    flush()
    out.append(text[pos:])
    return "".join(out)


def main(argv):
    tile, exact = math.inf, True  # math.inf: nothing merged
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == "--merge":
            tile = TILE if tile == math.inf else tile
            i += 1
        elif argv[i] == "--tile":
            tile = float(argv[i + 1])
            i += 2
        elif argv[i] == "--overlap":
            exact = False
            i += 1
        else:
            args.append(argv[i])
            i += 1
    qrc = None
    if "--qrc" in args:
        k = args.index("--qrc")
        qrc = (args[k + 1], args[k + 2])
        del args[k:k + 3]
    src, out = args
    if os.path.isdir(src):
        files = sorted(os.path.relpath(os.path.join(d, f), src)
                       for d, _, fs in os.walk(src) for f in fs if f.endswith(".svg"))
    else:
        files = [os.path.basename(src)]
        src = os.path.dirname(src) or "."
    for rel in files:
        with open(os.path.join(src, rel), encoding="utf-8") as f:
            text = f.read()
        merged = merge(text, tile, exact)
        target = os.path.join(out, rel)
        os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(merged)
    if qrc:
        path, prefix = qrc
        lines = ["<RCC>", f'  <qresource prefix="{prefix}">']
        lines += [f'    <file alias="{rel}">{os.path.abspath(os.path.join(out, rel))}</file>' for rel in files]
        lines += ["  </qresource>", "</RCC>", ""]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1:])
