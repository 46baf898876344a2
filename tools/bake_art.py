#!/usr/bin/env python3
"""Draws the stretched pictures at the size they are shown, at build time.

Each line "RESOURCE WIDTH HEIGHT" of the LIST file names the artwork of a
stretched picture (RESOURCE as ":/art/chapter/file.svg", found under SRC as
art/chapter/file.svg) and the size in pixels of the rectangle it fills; the
artwork is written to OUT/WIDTHxHEIGHT/art/chapter/file.svg drawn at that
size, every coordinate and length scaled into it, so that the program draws
it unscaled; OUT/stretched.qrc lists them under :/stretched/. A picture drawn under a
slightly non-uniform scale costs the rasteriser far more than the same
picture drawn in its own coordinates. The sources stay as they are.

- coordinates (x, y, cx, cy, x1 ... y2, points, path data) are scaled by
  (sx, sy); radii, widths and heights by their own axis; a circle becomes an
  ellipse where the two axes differ;
- stroke widths, dash lengths and font sizes by the mean of sx and sy;
- a transform T on an element becomes S T S^-1 around its scaled content, so
  that rotated text and groups land where they did;
- a file holding an element that this tool does not know is wrapped whole in
  one scale, as the program would have drawn it.

Usage: tools/bake_art.py SRC OUT LIST
"""
import math
import os
import re
import sys

NUM = r"[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?"
PLAIN = {"svg", "g", "title", "desc", "defs", "metadata"}
SHAPES = {"rect", "circle", "ellipse", "line", "polygon", "polyline", "path", "text", "tspan"}


def fmt(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def parse_transform(text):
    """The matrix (a, b, c, d, e, f) of an SVG transform list."""
    m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)

    def mul(p, q):
        a1, b1, c1, d1, e1, f1 = p
        a2, b2, c2, d2, e2, f2 = q
        return (a1 * a2 + c1 * b2, b1 * a2 + d1 * b2, a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
                a1 * e2 + c1 * f2 + e1, b1 * e2 + d1 * f2 + f1)

    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text):
        v = [float(x) for x in re.findall(NUM, args)]
        if name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            r = math.radians(v[0])
            c, s = math.cos(r), math.sin(r)
            t = (c, s, -s, c, 0, 0)
            if len(v) == 3:
                t = mul(mul((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        elif name == "matrix":
            t = tuple(v)
        elif name == "skewX":
            t = (1, 0, math.tan(math.radians(v[0])), 1, 0, 0)
        elif name == "skewY":
            t = (1, math.tan(math.radians(v[0])), 0, 1, 0, 0)
        else:
            raise ValueError(name)
        m = mul(m, t)
    return m


def conjugate(m, sx, sy):
    """S M S^-1."""
    a, b, c, d, e, f = m
    return (a, b * sy / sx, c * sx / sy, d, e * sx, f * sy)


def scale_path(d, sx, sy):
    tokens = re.findall(r"[MmLlHhVvCcSsQqTtAaZz]|" + NUM, d)
    out, cmd, i = [], None, 0
    # Per command: the axis of each of its numbers (x, y, or kept as it is).
    axes = {"M": "xy", "L": "xy", "T": "xy", "H": "x", "V": "y", "C": "xyxyxy", "S": "xyxy", "Q": "xyxy",
            "A": "xy-ffxy", "Z": ""}
    while i < len(tokens):
        t = tokens[i]
        if re.fullmatch(r"[A-Za-z]", t):
            cmd = t
            out.append(t)
            i += 1
            if cmd in "Zz":
                continue
        pattern = axes[cmd.upper()]
        for k, axis in enumerate(pattern):
            v = float(tokens[i + k])
            if axis == "x":
                v *= sx
            elif axis == "y":
                v *= sy
            # "-": the rotation of an arc's axes, "f": its flags, kept.
            out.append(str(int(v)) if axis == "f" else fmt(v))
        i += len(pattern)
        if cmd == "M":
            cmd = "L"
        elif cmd == "m":
            cmd = "l"
    return " ".join(out)


def bake(text, w, h):
    vb = re.search(r'viewBox="\s*(' + NUM + r")[\s,]+(" + NUM + r")[\s,]+(" + NUM + r")[\s,]+(" + NUM + r')\s*"', text)
    if not vb:
        raise ValueError("no viewBox")
    x0, y0, vw, vh = (float(v) for v in vb.groups())
    sx, sy = w / vw, h / vh
    s = (sx + sy) / 2
    unknown = False

    def attrs_of(tag, attrs):
        nonlocal unknown

        def num(name, k):
            nonlocal attrs
            attrs = re.sub(r'(\s' + name + r'=")(' + NUM + r')(?:px)?"',
                           lambda m: m.group(1) + fmt(float(m.group(2)) * k) + '"', attrs)

        def shift(name, origin, k):
            nonlocal attrs
            attrs = re.sub(r'(\s' + name + r'=")(' + NUM + r')(?:px)?"',
                           lambda m: m.group(1) + fmt((float(m.group(2)) - origin) * k) + '"', attrs)

        radius = None
        if tag == "circle" and abs(sx - sy) > 1e-9:
            r = re.search(r'\sr="(' + NUM + ')"', attrs)
            if r:
                radius = float(r.group(1))
                attrs = attrs.replace(r.group(0), "")
                tag = "ellipse"
        for name in ("x", "cx", "x1", "x2"):
            shift(name, x0, sx)
        for name in ("y", "cy", "y1", "y2"):
            shift(name, y0, sy)
        for name, k in (("width", sx), ("height", sy), ("rx", sx), ("ry", sy), ("r", s),
                        ("stroke-width", s), ("font-size", s), ("stroke-dashoffset", s)):
            num(name, k)
        attrs = re.sub(r'(\sstroke-dasharray=")([^"]*)"',
                       lambda m: m.group(1) + (m.group(2) if m.group(2).strip() == "none" else
                                               " ".join(fmt(float(v) * s) for v in re.findall(NUM, m.group(2)))) + '"',
                       attrs)
        attrs = re.sub(r'(\spoints=")([^"]*)"',
                       lambda m: m.group(1) + " ".join(
                           f"{fmt((float(a) - x0) * sx)},{fmt((float(b) - y0) * sy)}"
                           for a, b in re.findall("(" + NUM + r")[\s,]+(" + NUM + ")", m.group(2))) + '"', attrs)
        if radius is not None:
            attrs = f' rx="{fmt(radius * sx)}" ry="{fmt(radius * sy)}"' + attrs
        if re.search(r'\s(?:x|y|dx|dy)="[^"]*[\s,][^"]*"', attrs) or re.search(r'\s(?:dx|dy|rotate)="', attrs):
            unknown = True  # lists of text positions
        if re.search(r'\sd="', attrs):
            attrs = re.sub(r'(\sd=")([^"]*)"', lambda m: m.group(1) + scale_path(m.group(2), sx, sy) + '"', attrs)
        attrs = re.sub(r'(\stransform=")([^"]*)"',
                       lambda m: m.group(1) + "matrix(" + " ".join(
                           f"{v:.6f}".rstrip("0").rstrip(".") for v in conjugate(parse_transform(m.group(2)), sx, sy)) + ')"',
                       attrs)
        if re.search(r'\sstyle="', attrs):
            unknown = True
        return tag, attrs

    def tag(m):
        nonlocal unknown
        if m.group(0).startswith(("<!--", "<?", "<!")):
            return m.group(0)
        close, name, attrs, empty = m.group(1), m.group(2), m.group(3), m.group(4)
        if close:
            return m.group(0)
        if name == "svg":
            attrs = re.sub(r'(\swidth=")[^"]*"', lambda q: q.group(1) + fmt(w) + '"', attrs)
            attrs = re.sub(r'(\sheight=")[^"]*"', lambda q: q.group(1) + fmt(h) + '"', attrs)
            attrs = attrs.replace(vb.group(0), f'viewBox="0 0 {fmt(w)} {fmt(h)}"')
            return f"<{name}{attrs}{empty}>"
        if name in PLAIN and name != "g":
            return m.group(0)
        if name not in SHAPES and name != "g":
            unknown = True
            return m.group(0)
        if name == "circle" and not empty:
            unknown = True  # an ellipse in place of a circle needs its own closing tag
        new, attrs = attrs_of(name, attrs)
        return f"<{new}{attrs}{empty}>"

    token = r"<!--.*?-->|<\?.*?\?>|<!\[CDATA\[.*?\]\]>|<(/?)([\w:-]+)((?:\s+[^>]*?)?)(/?)>"
    baked = re.sub(token, tag, text, flags=re.S)
    if unknown or x0 or y0:
        # As drawn before: the whole content under one scale.
        head = re.search(r"<svg\b[^>]*>", text)
        body_end = text.rindex("</svg>")
        svg_tag = head.group(0)
        svg_tag = re.sub(r'(\swidth=")[^"]*"', lambda q: q.group(1) + fmt(w) + '"', svg_tag)
        svg_tag = re.sub(r'(\sheight=")[^"]*"', lambda q: q.group(1) + fmt(h) + '"', svg_tag)
        svg_tag = svg_tag.replace(vb.group(0), f'viewBox="0 0 {fmt(w)} {fmt(h)}"')
        return (text[:head.start()] + svg_tag + f'<g transform="scale({fmt(sx)} {fmt(sy)}) translate({fmt(-x0)} {fmt(-y0)})">'
                + text[head.end():body_end] + "</g>" + text[body_end:]), False
    return baked, True


def main():
    src, out, listing = sys.argv[1:4]
    entries = []
    with open(listing, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[0].startswith(":/"):
                entries.append((parts[0][2:], float(parts[1]), float(parts[2])))
    qrc = ['<RCC>', '  <qresource prefix="/stretched">']
    for rel, w, h in sorted(set(entries)):
        with open(os.path.join(src, rel), encoding="utf-8") as f:
            text, whole = bake(f.read(), w, h)
        if not whole:
            print(f"bake_art: {rel}: drawn under one scale (an element or attribute the tool does not bake)")
        name = f"{fmt(w)}x{fmt(h)}/{rel}"
        target = os.path.join(out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)
        qrc.append(f'    <file alias="{name}">{os.path.abspath(target)}</file>')
    qrc += ['  </qresource>', '</RCC>', '']
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "stretched.qrc"), "w", encoding="utf-8") as f:
        f.write("\n".join(qrc))


if __name__ == "__main__":
    main()
