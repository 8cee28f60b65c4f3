"""Shared primitives for the program's engineering drawings (SVG).

Every picture is written by a small generator that reads its page's .ui file for the positions
of the fields and draws with these primitives, so all pictures share one style: white sheet,
1.5 px black outlines, 0.75 px dimension lines with filled arrowheads, 45 degree hatching about
6 px apart, Liberation Sans letters.

The Qt SVG renderer (Tiny 1.2) knows neither <pattern> nor clip-path: hatching is computed here
as real clipped line segments, and nothing relies on CSS.

The fields, size lists and captions stand over the picture on the page, so nothing may be drawn
under them: every generator ends with finish(), which reads the written document back, fails
on any stroke or letter under one of them, and only then writes the file.

Coordinates are picture pixels, y downwards. Angles in degrees are measured on screen: 0 is to
the right, 90 is downwards.
"""

import json
import math
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"



def picture_pages():
    """The page each picture stands on: picture name -> the .ui file of window.json's tabs that
    holds a picture widget of that name. The SVG is written to assets/<name>.svg."""
    window = json.loads((ROOT / "window.json").read_text(encoding="utf-8"))
    pages = {}
    for tab in window["tabs"]:
        for ui in tab["ui"]:
            for w in ET.parse(ROOT / ui).getroot().iter("widget"):
                if w.get("class") == "QSvgWidget":
                    pages[w.get("name")] = ui
    return pages


PAGES = picture_pages()

OUTLINE = 1.5
THIN = 0.75
FINE = 0.5            # hatching, centre lines, thread roots
ARROW_LEN = 7.0
ARROW_HALF = 2.2
EXT_GAP = 2.0         # extension line starts this far off the outline
EXT_OVER = 4.0        # and runs this far past the dimension line
HATCH_SPACING = 6.0
HIDDEN_DASH = "4,2"
CENTRE_DASH = "12,3,2,3"
SECTION_FILL = "#e6e6e6"
FONT = "Liberation Sans"  # Qt SVG takes a family list as one name


# ---------------------------------------------------------------- reading the .ui files

class Rect:
    """Axis-aligned rectangle: x, y, w, h with the usual derived edges."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    @property
    def right(self):
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    @property
    def cx(self):
        return self.x + self.w / 2

    @property
    def cy(self):
        return self.y + self.h / 2

    def moved(self, dx, dy):
        """The same rectangle shifted by (dx, dy)."""
        return Rect(self.x + dx, self.y + dy, self.w, self.h)

    def grown(self, m):
        """The rectangle enlarged by m on every side (m < 0 shrinks it)."""
        return Rect(self.x - m, self.y - m, self.w + 2 * m, self.h + 2 * m)

    def contains(self, p):
        """True when point p lies inside or on the rectangle."""
        return self.x <= p[0] <= self.right and self.y <= p[1] <= self.bottom

    def __repr__(self):
        return f"Rect({self.x}, {self.y}, {self.w}, {self.h})"


def read_ui(path):
    """objectName -> Rect (page coordinates) or (from, to) for lines, from a Qt Designer .ui
    file. Widgets without a geometry (auto-sized captions) come with w = h = 0."""
    tree = ET.parse(pathlib.Path(path))
    found = {}

    def walk(elem, ox, oy):
        for w in elem.findall("widget"):
            x = y = 0
            g = w.find("property[@name='geometry']/rect")
            if g is not None:
                x, y = int(g.findtext("x")), int(g.findtext("y"))
                found[w.get("name")] = Rect(x + ox, y + oy, int(g.findtext("width")),
                                            int(g.findtext("height")))
            else:
                p = w.find("property[@name='pos']/point")
                if p is not None:
                    x, y = int(p.findtext("x")), int(p.findtext("y"))
                    found[w.get("name")] = Rect(x + ox, y + oy, 0, 0)
            a = w.find("property[@name='from']/point")
            b = w.find("property[@name='to']/point")
            if a is not None and b is not None:
                found[w.get("name")] = ((int(a.findtext("x")) + ox, int(a.findtext("y")) + oy),
                                        (int(b.findtext("x")) + ox, int(b.findtext("y")) + oy))
            walk(w, ox + x, oy + y)

    walk(tree.getroot().find("widget"), 0, 0)
    return found


def read_ui_local(path, picture):
    """Like read_ui, but everything moved into the coordinates of the picture widget named
    `picture` (page position minus the picture's position)."""
    ui = read_ui(path)
    pic = ui[picture]

    def moved(v):
        if isinstance(v, Rect):
            return v.moved(-pic.x, -pic.y)
        return tuple((x - pic.x, y - pic.y) for x, y in v)

    return {k: moved(v) for k, v in ui.items()}


def page_of(picture):
    """The .ui file of the page the picture stands on."""
    return ROOT / PAGES[picture]


def read_page(picture):
    """The fields of the picture's page, in the picture's coordinates (see read_ui_local)."""
    return read_ui_local(page_of(picture), picture)


# ---------------------------------------------------------------- small geometry

def f(v):
    """A coordinate as short SVG text (two decimals at most)."""
    return f"{v:.2f}".rstrip("0").rstrip(".")


def unit(v):
    """v scaled to length 1."""
    n = math.hypot(*v)
    return (v[0] / n, v[1] / n)


def along(p, d, t):
    """The point t along direction d from p."""
    return (p[0] + d[0] * t, p[1] + d[1] * t)


def deg(v):
    """Screen angle of vector v in degrees."""
    return math.degrees(math.atan2(v[1], v[0]))


def polar(c, r, angle_deg):
    """The point at radius r and screen angle angle_deg around c."""
    t = math.radians(angle_deg)
    return (c[0] + r * math.cos(t), c[1] + r * math.sin(t))


def text_box(label, width, height=12):
    """Where a label's text stands, as (x0, y0, x1, y1), for a value of `width` px."""
    return (label.cx - width / 2, label.cy - height / 2, label.cx + width / 2, label.cy + height / 2)


def nearest_distance(p, box):
    """Distance from p to the box (x0, y0, x1, y1); 0 inside."""
    dx = max(box[0] - p[0], 0, p[0] - box[2])
    dy = max(box[1] - p[1], 0, p[1] - box[3])
    return math.hypot(dx, dy)


def edge_toward(rect, p, gap=1.0):
    """The point of rect's edge nearest to p (p outside), moved `gap` px out towards p: where a
    leader from p stops short of a field."""
    x = min(max(p[0], rect.x), rect.right)
    y = min(max(p[1], rect.y), rect.bottom)
    d = (p[0] - x, p[1] - y)
    if d == (0, 0):
        return (x, y)
    return along((x, y), unit(d), gap)


def text_width(s, size=12):
    """Rough advance width of s in Liberation Sans at `size` px (digits and capitals)."""
    narrow = sum(1 for ch in s if ch in "1Iil.,:;|'!")
    return size * (0.6 * (len(s) - narrow) + 0.3 * narrow)


def rot(p, c, angle_deg):
    """p turned by angle_deg (screen degrees, clockwise on screen) about c."""
    t = math.radians(angle_deg)
    dx, dy = p[0] - c[0], p[1] - c[1]
    return (c[0] + dx * math.cos(t) - dy * math.sin(t), c[1] + dx * math.sin(t) + dy * math.cos(t))


def short_sweep(a0, a1):
    """a1 shifted by whole turns so that a0 -> a1 is the short way round."""
    while a1 - a0 > 180:
        a1 -= 360
    while a1 - a0 < -180:
        a1 += 360
    return a1


def arc_pts(c, r, a0, a1, step=3.0, pieces=None):
    """Points on an arc about c from screen angle a0 to a1 (either direction), both ends
    included: `pieces` straight pieces, or as many as keep each under `step` degrees."""
    k = pieces if pieces is not None else max(1, int(abs(a1 - a0) / step))
    return [polar(c, r, a0 + (a1 - a0) * i / k) for i in range(k + 1)]


def arc_through(x0, x1, y_chord, sag, n=24):
    """Points of a circular arc over the chord x0..x1 at y_chord rising `sag` px."""
    c = (x1 - x0) / 2
    r = (c * c + sag * sag) / (2 * sag)
    cx, cy = (x0 + x1) / 2, y_chord - sag + r
    a = math.degrees(math.asin(min(1.0, c / r)))
    return [polar((cx, cy), r, -90 - a + 2 * a * i / n) for i in range(n + 1)]


def wavy(a, b, amp=2.0, waves=None, steps=None):
    """Points of a freehand break line from a to b (a gentle wave, one about every 40 px unless
    `waves` says how many), for the edge where a part is broken off: usable both as a drawn
    line and as a region boundary."""
    d = (b[0] - a[0], b[1] - a[1])
    length = math.hypot(*d)
    n = (-d[1] / length, d[0] / length)
    waves = waves or max(1, round(length / 40))
    steps = steps or int(length / 3) + 1
    pts = []
    for i in range(steps + 1):
        t = i / steps
        w = amp * math.sin(t * waves * 2 * math.pi)
        pts.append((a[0] + d[0] * t + n[0] * w, a[1] + d[1] * t + n[1] * w))
    return pts


def dedupe(pts, eps=0.05):
    """pts without points repeating their predecessor (where arcs meet)."""
    out = [pts[0]]
    for p in pts[1:]:
        if math.dist(p, out[-1]) > eps:
            out.append(p)
    return out


def soften(pts, r, min_turn=40.0):
    """An open polyline with its sharp corners (turning more than min_turn degrees) rounded
    off over about r px: the corners of a forging are never knife edges."""
    out = [pts[0]]
    for i in range(1, len(pts) - 1):
        a, b, c = pts[i - 1], pts[i], pts[i + 1]
        d0, d1 = (b[0] - a[0], b[1] - a[1]), (c[0] - b[0], c[1] - b[1])
        l0, l1 = math.hypot(*d0), math.hypot(*d1)
        cosv = (d0[0] * d1[0] + d0[1] * d1[1]) / (l0 * l1)
        if math.degrees(math.acos(max(-1, min(1, cosv)))) < min_turn:
            out.append(b)
            continue
        k0, k1 = min(r, l0 * 0.9), min(r, l1 * 0.9)
        p0 = (b[0] - d0[0] / l0 * k0, b[1] - d0[1] / l0 * k0)
        p1 = (b[0] + d1[0] / l1 * k1, b[1] + d1[1] / l1 * k1)
        for j in range(7):
            t = j / 6
            out.append(((1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * b[0] + t * t * p1[0],
                        (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * b[1] + t * t * p1[1]))
    out.append(pts[-1])
    return out


def inside(p, poly):
    """Even-odd point-in-polygon test."""
    x, y = p
    res = False
    for i in range(len(poly)):
        (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % len(poly)]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            res = not res
    return res


def runs_outside(pts, poly, step=1.5):
    """The parts of the open polyline pts that lie outside the closed polygon poly: a second
    position of a part is drawn only where it does not coincide with the first."""
    fine = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        n = max(1, int(math.dist(a, b) / step))
        fine += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n)
                 for i in range(1, n + 1)]
    runs, cur = [], []
    for p in fine:
        if not inside(p, poly):
            cur.append(p)
        elif cur:
            runs.append(cur)
            cur = []
    if cur:
        runs.append(cur)
    return [r for r in runs if len(r) > 1]


def convex_hull(pts):
    """Convex hull, counter-clockwise (monotone chain)."""
    pts = sorted(set((round(x, 3), round(y, 3)) for x, y in pts))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def rect_poly(r, m=0.0):
    """The corners of Rect r grown by m on every side."""
    return [(r.x - m, r.y - m), (r.right + m, r.y - m), (r.right + m, r.bottom + m),
            (r.x - m, r.bottom + m)]


def box_poly(box):
    """The corners of a box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def corridor(a, b, half=2.0):
    """Rectangle around segment a-b, `half` px either side and past the ends: hatching is
    interrupted where a dimension or leader line crosses it."""
    u = unit((b[0] - a[0], b[1] - a[1]))
    n = (-u[1], u[0])
    a2, b2 = along(a, u, -half), along(b, u, half)
    return [along(a2, n, half), along(b2, n, half), along(b2, n, -half), along(a2, n, -half)]


# ---------------------------------------------------------------- clipping

def clip_convex(a, b, poly):
    """The piece of segment a-b inside the convex polygon poly, as (t0, t1) or None (Cyrus-Beck)."""
    t0, t1 = 0.0, 1.0
    d = (b[0] - a[0], b[1] - a[1])
    area = sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly)))
    s = 1 if area > 0 else -1
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        e = (q[0] - p[0], q[1] - p[1])
        # Inside is to the left of each edge for a positively wound polygon.
        nx, ny = -e[1] * s, e[0] * s
        num = nx * (a[0] - p[0]) + ny * (a[1] - p[1])
        den = nx * d[0] + ny * d[1]
        if abs(den) < 1e-12:
            if num < 0:
                return None
            continue
        t = -num / den
        if den > 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 >= t1:
            return None
    return (t0, t1)


def subtract(segs, holes, min_px=None):
    """Segments with the parts inside any convex hole polygon taken out. What is left of a
    segment is dropped when shorter than min_px, or by default than 2% of the segment."""
    out = list(segs)
    for hole in holes:
        nxt = []
        for a, b in out:
            cut = clip_convex(a, b, hole)
            if cut is None:
                nxt.append((a, b))
                continue
            t0, t1 = cut
            d = (b[0] - a[0], b[1] - a[1])
            keep = 0.02 if min_px is None else min_px / max(math.hypot(*d), 1e-9)
            if t0 > keep:
                nxt.append((a, (a[0] + d[0] * t0, a[1] + d[1] * t0)))
            if t1 < 1 - keep:
                nxt.append(((a[0] + d[0] * t1, a[1] + d[1] * t1), b))
        out = nxt
    return out


# ---------------------------------------------------------------- the sheet

class Svg:
    """An SVG document built up element by element, written with write()."""

    def __init__(self, width, height, title, sheet_height=None):
        self.w, self.h = width, height
        sheet_height = height if sheet_height is None else sheet_height
        self.parts = [
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">',
            f"<title>{title}</title>",
            f'<rect x="0" y="0" width="{width}" height="{sheet_height}" fill="#ffffff"/>',
        ]

    def add(self, s):
        """Append raw SVG text."""
        self.parts.append(s)

    def polygon(self, pts, fill, stroke="#000000", width=OUTLINE):
        """Closed polygon; fill and stroke as SVG colours ("none" allowed)."""
        p = " ".join(f"{f(x)},{f(y)}" for x, y in pts)
        self.add(f'<polygon points="{p}" fill="{fill}" stroke="{stroke}" '
                 f'stroke-width="{width}" stroke-linejoin="miter"/>')

    def polyline(self, pts, width=OUTLINE, dash=None):
        """Open polyline, unfilled."""
        p = " ".join(f"{f(x)},{f(y)}" for x, y in pts)
        self.add(f'<polyline points="{p}" fill="none" stroke="#000000" '
                 f'stroke-width="{width}" stroke-linejoin="miter"{_dash(dash)}/>')

    def line(self, a, b, width=THIN, dash=None):
        """Straight line a-b."""
        self.add(f'<line x1="{f(a[0])}" y1="{f(a[1])}" x2="{f(b[0])}" y2="{f(b[1])}" '
                 f'stroke="#000000" stroke-width="{width}"{_dash(dash)}/>')

    def path(self, d, width=THIN, fill="none", dash=None, stroke="#000000", evenodd=False):
        """Path from SVG path data d; evenodd=True makes inner rings holes in the fill."""
        rule = ' fill-rule="evenodd"' if evenodd else ""
        self.add(f'<path d="{d}" fill="{fill}"{rule} stroke="{stroke}" stroke-width="{width}"'
                 f'{_dash(dash)}/>')

    def circle(self, c, r, width=OUTLINE, fill="none", dash=None):
        """Circle of radius r about c."""
        self.add(f'<circle cx="{f(c[0])}" cy="{f(c[1])}" r="{f(r)}" fill="{fill}" '
                 f'stroke="#000000" stroke-width="{width}"{_dash(dash)}/>')

    def arrowhead(self, tip, direction):
        """Filled arrowhead with its tip at `tip`, pointing along `direction`."""
        dx, dy = direction
        n = math.hypot(dx, dy)
        dx, dy = dx / n, dy / n
        bx, by = tip[0] - dx * ARROW_LEN, tip[1] - dy * ARROW_LEN
        pts = [tip, (bx - dy * ARROW_HALF, by + dx * ARROW_HALF),
               (bx + dy * ARROW_HALF, by - dx * ARROW_HALF)]
        p = " ".join(f"{f(x)},{f(y)}" for x, y in pts)
        self.add(f'<polygon points="{p}" fill="#000000"/>')

    def text(self, x, y, s, size=13, anchor="start", rotate=None, fill="#000000", weight=None,
             narrow=None):
        """Text with its baseline at y; anchor start/middle/end. `narrow` (x, baseline, anchor):
        its place where the drawing is shown so small that its letters are enlarged (a touch
        screen's page) and no longer fit at the first."""
        r = f' transform="rotate({f(rotate)} {f(x)} {f(y)})"' if rotate is not None else ""
        w = f' font-weight="{weight}"' if weight else ""
        n = f' data-narrow="{f(narrow[0])} {f(narrow[1])} {narrow[2]}"' if narrow else ""
        self.add(f'<text{n} x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-size="{size}" '
                 f'text-anchor="{anchor}" fill="{fill}"{w}{r}>{s}</text>')

    def document(self):
        """The whole document as text."""
        return "\n".join(self.parts + ["</svg>"]) + "\n"

    def write(self, path):
        """Write the document to path (UTF-8)."""
        pathlib.Path(path).write_text(self.document(), encoding="utf-8")


def _dash(dash):
    """The stroke-dasharray attribute, or nothing."""
    return f' stroke-dasharray="{dash}"' if dash else ""


def _pts_d(pts, closed):
    """Path data through pts."""
    d = "M " + " L ".join(f"{f(x)} {f(y)}" for x, y in pts)
    return d + " Z" if closed else d


# ---------------------------------------------------------------- lines of a drawing

def outline(svg, pts, closed=True, width=OUTLINE, fill="none"):
    """Visible edge: closed polygon or open polyline, 1.5 px black."""
    if closed:
        svg.polygon(pts, fill=fill, width=width)
    else:
        svg.polyline(pts, width=width)


def hidden(svg, pts, closed=False, width=THIN):
    """Hidden edge: dashed polyline through pts (two points for a single line)."""
    svg.path(_pts_d(pts, closed), width=width, dash=HIDDEN_DASH)


def centre(svg, a, b, width=FINE):
    """Centre line a-b: thin, long dash - short dash. Let it run a few px past the part."""
    svg.line(a, b, width=width, dash=CENTRE_DASH)


def thin(svg, pts, width=FINE):
    """Thin continuous line through pts (thread roots, tangent edges, break marks)."""
    svg.path(_pts_d(pts, False), width=width)


def arc(svg, c, r, start_deg, end_deg, width=OUTLINE, dash=None):
    """Arc of radius r about c from start to end screen angle, sweeping the short way."""
    s, e = polar(c, r, start_deg), polar(c, r, end_deg)
    span = (end_deg - start_deg) % 360
    sweep = 1 if span < 180 else 0
    svg.path(f"M {f(s[0])} {f(s[1])} A {f(r)} {f(r)} 0 0 {sweep} {f(e[0])} {f(e[1])}",
             width=width, dash=dash)


def break_line(svg, a, b, width=FINE):
    """Freehand short-break line from a to b (a thin S curve), for a shank cut off."""
    d = (b[0] - a[0], b[1] - a[1])
    n = (-d[1] * 0.25, d[0] * 0.25)
    c1 = (a[0] + d[0] / 3 + n[0], a[1] + d[1] / 3 + n[1])
    c2 = (a[0] + 2 * d[0] / 3 - n[0], a[1] + 2 * d[1] / 3 - n[1])
    svg.path(f"M {f(a[0])} {f(a[1])} C {f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} "
             f"{f(b[0])} {f(b[1])}", width=width)


# ---------------------------------------------------------------- hatching

def hatch_segments(rings, spacing=HATCH_SPACING, angle=45, phase=0.0):
    """Hatch lines clipped to a region: rings is a list of closed polygons (outer boundary and
    holes, even-odd rule). Lines run at `angle` degrees above the horizontal (45 rises to the
    right). Returns a list of (a, b) segments."""
    t = math.radians(angle)
    ux, uy = math.cos(t), -math.sin(t)      # along the hatch line (screen y down)
    vx, vy = -uy, ux                        # across the lines
    edges = []
    for ring in rings:
        n = len(ring)
        for i in range(n):
            p, q = ring[i], ring[(i + 1) % n]
            edges.append(((p[0] * ux + p[1] * uy, p[0] * vx + p[1] * vy),
                          (q[0] * ux + q[1] * uy, q[0] * vx + q[1] * vy)))
    vs = [e[0][1] for e in edges]
    lo, hi = min(vs), max(vs)
    segs = []
    k = math.ceil((lo - phase) / spacing)
    while phase + k * spacing <= hi:
        v = phase + k * spacing
        k += 1
        xs = []
        for (u0, v0), (u1, v1) in edges:
            # Half-open rule: a vertex on the line counts once.
            if (v0 <= v < v1) or (v1 <= v < v0):
                xs.append(u0 + (v - v0) * (u1 - u0) / (v1 - v0))
        xs.sort()
        for i in range(0, len(xs) - 1, 2):
            a, b = xs[i], xs[i + 1]
            if b - a < 0.5:
                continue
            segs.append(((a * ux + v * vx, a * uy + v * vy), (b * ux + v * vx, b * uy + v * vy)))
    return segs


def segments(svg, segs, width=FINE):
    """Loose straight segments (a, b) as one path."""
    if segs:
        d = " ".join(f"M {f(a[0])} {f(a[1])} L {f(b[0])} {f(b[1])}" for a, b in segs)
        svg.path(d, width=width)


def hatch(svg, region, spacing=HATCH_SPACING, angle=45, phase=0.0, width=FINE, fill=None,
          holes=(), gaps=(), min_px=None):
    """Section hatching of a polygon (with optional holes): real line segments clipped to the
    region, since the renderer has no patterns or clipping. `fill` paints the region first
    (e.g. SECTION_FILL); the outline is not drawn. `gaps` are convex polygons left clear where
    a dimension or extension line crosses the section; min_px as for subtract."""
    rings = [region] + list(holes)
    if fill:
        d = " ".join(_pts_d(r, True) for r in rings)
        svg.path(d, width=0, fill=fill, stroke="none", evenodd=True)
    segs = hatch_segments(rings, spacing, angle, phase)
    segments(svg, subtract(segs, gaps, min_px), width)


# ---------------------------------------------------------------- dimensions

def dimension(svg, p, q, normal, offset, gap=None, leader=None, leader_from=None,
              ext_p=True, ext_q=True, label=None, label_side=1, label_size=12, outside=False):
    """Aligned dimension of p-q, drawn `offset` px along `normal`: extension lines from 2 px off
    the outline to 4 px past the dimension line, arrows inward at both ends. `gap` = (t0, t1):
    the part of the line (as fractions from p to q) left open for the value.

    leader: a point (e.g. the edge of the field that shows the value, see edge_toward); a thin
    line runs there from the nearer end of the dimension line (or from `leader_from`, a point).
    ext_p / ext_q: False leaves out that extension line (the dimension line meets the outline).
    outside: arrows outside the extension lines pointing in, for spans too small for arrows
    between them (the line then runs 10 px past each end).
    label: a letter written beside the middle of the line, on side `label_side` (+1 along
    normal, -1 against it). Returns the two ends of the dimension line."""
    n = unit(normal)
    a, b = along(p, n, offset), along(q, n, offset)
    s = 1 if offset >= 0 else -1
    if ext_p:
        svg.line(along(p, n, s * EXT_GAP), along(p, n, offset + s * EXT_OVER))
    if ext_q:
        svg.line(along(q, n, s * EXT_GAP), along(q, n, offset + s * EXT_OVER))
    d = (b[0] - a[0], b[1] - a[1])
    if outside:
        du = unit(d)
        svg.line(along(a, du, -(ARROW_LEN + 6)), along(b, du, ARROW_LEN + 6))
        svg.arrowhead(a, du)
        svg.arrowhead(b, (-du[0], -du[1]))
    else:
        if gap:
            t0, t1 = gap
            svg.line(a, (a[0] + d[0] * t0, a[1] + d[1] * t0))
            svg.line((a[0] + d[0] * t1, a[1] + d[1] * t1), b)
        else:
            svg.line(a, b)
        svg.arrowhead(a, (-d[0], -d[1]))
        svg.arrowhead(b, d)
    if leader is not None:
        if leader_from is None:
            da = math.hypot(leader[0] - a[0], leader[1] - a[1])
            db = math.hypot(leader[0] - b[0], leader[1] - b[1])
            leader_from = a if da <= db else b
        svg.line(leader_from, leader)
    if label:
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        lp = along(m, n, label_side * s * (label_size * 0.55 + 3))
        svg.text(lp[0], lp[1] + label_size * 0.36, label, size=label_size, anchor="middle")
    return a, b


def angle_arc(svg, vertex, r, start_deg, end_deg):
    """Arc of radius r about vertex from start to end angle (degrees, y downwards, sweep the
    short way), with arrowheads at both ends pointing onto the legs."""
    s, e = polar(vertex, r, start_deg), polar(vertex, r, end_deg)
    sweep = 1 if (end_deg - start_deg) % 360 < 180 else 0
    svg.path(f"M {f(s[0])} {f(s[1])} A {f(r)} {f(r)} 0 0 {sweep} {f(e[0])} {f(e[1])}")
    sign = 1 if sweep else -1
    ts, te = math.radians(start_deg), math.radians(end_deg)
    svg.arrowhead(s, (sign * math.sin(ts), -sign * math.cos(ts)))
    svg.arrowhead(e, (-sign * math.sin(te), sign * math.cos(te)))


def angle_mark(svg, vertex, r, start_deg, end_deg, label, at=None, size=12, anchor="middle",
               legs=None):
    """Angle dimension: arc with arrowheads onto the legs and its label, e.g. "82°" or a list
    ["82°", "80°"] stacked one over the other. `at` is the label's centre (default: just
    outside the arc's middle). legs = (l0, l1): also draw thin leg extensions from radius l0 to
    r + 4 along both legs (for legs that are not drawn edges)."""
    if legs is not None:
        l0, _ = legs
        for a_deg in (start_deg, end_deg):
            svg.line(polar(vertex, l0, a_deg), polar(vertex, r + EXT_OVER, a_deg))
    angle_arc(svg, vertex, r, start_deg, end_deg)
    lines = [label] if isinstance(label, str) else list(label)
    if at is None:
        span = (end_deg - start_deg) % 360
        mid = start_deg + span / 2 if span < 180 else start_deg - (360 - span) / 2
        at = polar(vertex, r + size * len(lines) * 0.6 + 4, mid)
    step = size + 1
    y0 = at[1] - step * (len(lines) - 1) / 2 + size * 0.36
    for i, s in enumerate(lines):
        svg.text(at[0], y0 + i * step, s, size=size, anchor=anchor)


def ext_line(svg, p, q):
    """Extension line from p towards q, starting EXT_GAP off p (the outline) and ending at q,
    which the caller puts EXT_OVER past the dimension line."""
    u = unit((q[0] - p[0], q[1] - p[1]))
    svg.line(along(p, u, EXT_GAP), q)


def dim_line(svg, a, b, tail_to=None, outside=False, head_a=True, head_b=True):
    """Dimension line a-b alone (its extension lines drawn apart, see ext_line), with filled
    arrowheads on a and b; tail_to continues the line from its nearer end to a field edge.
    outside: the span is too short, arrows come from outside pointing in and the line runs on
    past both ends."""
    u = unit((b[0] - a[0], b[1] - a[1]))
    if outside:
        lo, hi = along(a, u, -(ARROW_LEN + 6)), along(b, u, ARROW_LEN + 6)
    else:
        lo, hi = a, b
    if tail_to is not None:
        if math.dist(tail_to, a) < math.dist(tail_to, b):
            lo = tail_to
        else:
            hi = tail_to
    svg.line(lo, hi)
    at_a = u if outside else (-u[0], -u[1])    # the arrow at a points in, or out of the span
    if head_a:
        svg.arrowhead(a, at_a)
    if head_b:
        svg.arrowhead(b, (-at_a[0], -at_a[1]))


def letter(svg, x, y, s, anchor="middle", size=12, baseline=False, narrow=None):
    """A dimension's name, centred on (x, y), or standing on y with baseline=True; `narrow`
    (x, y, anchor) is its place on a touch screen's page, given the same way."""
    down = 0 if baseline else size * 0.36
    svg.text(x, y + down, s, size=size, anchor=anchor,
             narrow=narrow and (narrow[0], narrow[1] + down, narrow[2]))


# ---------------------------------------------------------------- hex heads and sockets

def hex_side(svg, cx, top, bottom, ac, chamfer=True, faces=3, fill="none"):
    """Hex head seen side-on, across corners (faces=3: the usual view, a flat face-on with the
    edges at +-ac/4) or across flats (faces=2: a corner towards the viewer, width ac*sqrt(3)/2,
    one edge in the middle). chamfer draws the 30 degree top chamfer: the corners cut off and
    the arcs it leaves on each face. Returns the silhouette's half width."""
    if faces == 3:
        hw = ac / 2
        edges = [cx - ac / 4, cx + ac / 4]
    else:
        hw = ac * math.sqrt(3) / 4
        edges = [cx]
    h = bottom - top
    c = min(h * 0.25, hw * 0.12) if chamfer else 0
    pts = [(cx - hw, bottom), (cx - hw, top + c), (cx - hw + c * 1.7, top),
           (cx + hw - c * 1.7, top), (cx + hw, top + c), (cx + hw, bottom)]
    svg.polygon(pts, fill=fill)
    xs = [cx - hw] + edges + [cx + hw]
    for x in edges:
        svg.line((x, top + (c if chamfer else 0)), (x, bottom), width=OUTLINE)
    if chamfer:
        # Each face's chamfer curve: an arc from corner to corner, lowest at the face's ends.
        for x0, x1 in zip(xs, xs[1:]):
            if x1 - x0 < 3:
                continue
            a = (x0, top + c)
            b = (x1, top + c)
            mid_y = top + c * 0.15
            svg.path(f"M {f(a[0])} {f(a[1])} Q {f((x0 + x1) / 2)} {f(2 * mid_y - top - c)} "
                     f"{f(b[0])} {f(b[1])}", width=THIN)
    return hw


def hex_points(c, af, rotation=0.0):
    """Corners of a hexagon of width across flats af about c; rotation 0 puts two corners on
    the horizontal (flats at top and bottom)."""
    r = af / math.sqrt(3)
    return [polar(c, r, rotation + 60 * i) for i in range(6)]


def hex_end(svg, c, af, rotation=0.0, chamfer_circle=True, width=OUTLINE, fill="none"):
    """Hex head seen end-on: the hexagon and the thin circle where the chamfer meets the flats
    (diameter about 0.95 af). Returns the corner points."""
    pts = hex_points(c, af, rotation)
    svg.polygon(pts, fill=fill, width=width)
    if chamfer_circle:
        svg.circle(c, af * 0.475, width=THIN)
    return pts


def socket_recess(svg, cx, top, af, depth, view="side", dash=True, cone=True):
    """Hex socket in a head. view="side": the recess seen through the head as hidden lines
    (across corners, with the drill-point cone at the bottom), top at y=top. view="end": the
    hexagon seen from above, centred on (cx, top), as a visible outline. Returns the recess's
    half width as drawn."""
    if view == "end":
        hex_end(svg, (cx, top), af, chamfer_circle=False)
        return af / math.sqrt(3)
    hw = af / math.sqrt(3)
    bottom = top + depth
    tip = bottom + (hw * math.tan(math.radians(31)) if cone else 0)
    pts = [(cx - hw, top), (cx - hw, bottom)]
    if cone:
        pts += [(cx, tip)]
    pts += [(cx + hw, bottom), (cx + hw, top)]
    if dash:
        hidden(svg, pts)
        hidden(svg, [(cx - hw / 2, top), (cx - hw / 2, bottom)])
        hidden(svg, [(cx + hw / 2, top), (cx + hw / 2, bottom)])
    else:
        outline(svg, pts, closed=False)
    return hw


def shank(svg, cx, top, bottom, major, minor, thread_from=None, centre_over=6, break_end=True):
    """A short length of screw shank below a head: outline at the major diameter, thin lines at
    the minor diameter from `thread_from` (default: the head) down, a centre line and a break
    line where it is cut off."""
    hw, hm = major / 2, minor / 2
    svg.line((cx - hw, top), (cx - hw, bottom), width=OUTLINE)
    svg.line((cx + hw, top), (cx + hw, bottom), width=OUTLINE)
    t0 = top if thread_from is None else thread_from
    svg.line((cx - hm, t0), (cx - hm, bottom), width=FINE)
    svg.line((cx + hm, t0), (cx + hm, bottom), width=FINE)
    if thread_from is not None and thread_from > top:
        svg.line((cx - hw, thread_from), (cx + hw, thread_from), width=THIN)
    if break_end:
        break_line(svg, (cx - hw - 2, bottom), (cx + hw + 2, bottom))
    return (cx - hw, cx + hw)


# ---------------------------------------------------------------- pictorial views

class Axonometric:
    """Parallel view of a z-up model from the front right, above: the eye turned `turn`
    degrees about z from straight-on and raised `tilt` degrees. Model x runs to the right, y
    towards the eye (away from it with y_away=True), z up; a model point (x, y, z) lands at
    origin + scale * its projection. Horizontal circles come out as ellipses with a
    horizontal major axis, so round parts read correctly."""

    def __init__(self, turn, tilt, scale=1.0, origin=(0, 0), y_away=False):
        t, p = math.radians(turn), math.radians(tilt)
        self.r = (math.cos(t), -math.sin(t), 0.0)
        self.u = (-math.sin(p) * math.sin(t), -math.sin(p) * math.cos(t), math.cos(p))
        self.v = (math.cos(p) * math.sin(t), math.cos(p) * math.cos(t), math.sin(p))
        self.k, self.o = scale, origin
        self.flip = -1 if y_away else 1
        self.turn = math.degrees(math.atan2(-self.r[1], self.r[0]))

    def _model(self, p):
        return (p[0], self.flip * p[1], p[2])

    def __call__(self, p):
        x, y, z = self._model(p)
        r, u = self.r, self.u
        return (self.o[0] + self.k * (x * r[0] + y * r[1] + z * r[2]),
                self.o[1] - self.k * (x * u[0] + y * u[1] + z * u[2]))

    def depth(self, p):
        """How far p lies towards the eye (more is nearer)."""
        return sum(a * b for a, b in zip(self._model(p), self.v))

    def faces_eye(self, normal):
        """True when a face with this outward normal is seen."""
        return sum(a * b for a, b in zip(self._model(normal), self.v)) > 1e-9

    def ring(self, r, z, t0=0.0, t1=360.0, n=72, cx=0.0, cy=0.0):
        """Points of the circle of radius r about (cx, cy) at height z, from model angle t0 to
        t1 (degrees), about n to the full turn."""
        k = max(2, int(n * abs(t1 - t0) / 360))
        return [self((x, y, z)) for x, y in arc_pts((cx, cy), r, t0, t1, pieces=k)]

    def silhouette_angle(self):
        """Model angle of the right-hand silhouette line of a vertical cylinder."""
        return -self.flip * self.turn


def prism(svg, view, outline_xy, z0, z1, width=OUTLINE, holes=()):
    """A straight prism (outline in the model's x-y plane, counter-clockwise seen from above,
    extruded from z0 to z1) drawn with hidden parts covered: visible sides back to front, then
    the top with its edges; holes are outlines drawn on the top face."""
    n = len(outline_xy)
    sides = []
    for i in range(n):
        p, q = outline_xy[i], outline_xy[(i + 1) % n]
        e = (q[0] - p[0], q[1] - p[1])
        normal = (e[1], -e[0], 0.0)
        if not view.faces_eye(normal):
            continue
        mid = ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, z0)
        sides.append((view.depth(mid), i))
    sides.sort()
    visible = {i for _, i in sides}
    for _, i in sides:
        p, q = outline_xy[i], outline_xy[(i + 1) % n]
        quad = [view((p[0], p[1], z0)), view((q[0], q[1], z0)),
                view((q[0], q[1], z1)), view((p[0], p[1], z1))]
        svg.polygon(quad, fill="#ffffff", stroke="#ffffff", width=0.6)
    # The lower edge of the visible sides, as runs of one polyline each.
    run = []
    for i in range(n + 1):
        if i < n and i in visible:
            if not run:
                run.append(view((outline_xy[i][0], outline_xy[i][1], z0)))
            q = outline_xy[(i + 1) % n]
            run.append(view((q[0], q[1], z0)))
        elif run:
            svg.polyline(run, width=width)
            run = []
    # Vertical edges: silhouettes and sharp corners between visible sides.
    for i in range(n):
        prev, cur = (i - 1) % n, i
        a, b, c = outline_xy[prev], outline_xy[cur], outline_xy[(cur + 1) % n]
        e0, e1 = unit((b[0] - a[0], b[1] - a[1])), unit((c[0] - b[0], c[1] - b[1]))
        turn = math.degrees(math.acos(max(-1, min(1, e0[0] * e1[0] + e0[1] * e1[1]))))
        vp, vc = prev in visible, cur in visible
        if (vp != vc) or (vp and vc and turn > 20):
            svg.line(view((b[0], b[1], z0)), view((b[0], b[1], z1)), width=width)
    top = [view((x, y, z1)) for x, y in outline_xy]
    svg.polygon(top, fill="#ffffff", width=width)
    for h in holes:
        svg.polygon([view((x, y, z1)) for x, y in h], fill="#ffffff", width=THIN)


def cylinder(svg, view, r, z0, z1, t0=0.0, t1=360.0):
    """Vertical cylinder on the z axis (or the part of it between model angles t0..t1, when cut
    by vertical planes through its axis) as a white solid with its silhouette; returns the
    hull."""
    pts = view.ring(r, z0, t0, t1) + view.ring(r, z1, t0, t1)
    if (t1 - t0) < 360:
        pts += [view((0, 0, z0)), view((0, 0, z1))]
    hull = convex_hull(pts)
    svg.polygon(hull, fill="#ffffff")
    return hull


# ---------------------------------------------------------------- keeping clear of the page

def _widgets(path):
    """objectName -> (class, caption text, font px, auto-sized, alignment, word wrap) of the
    widgets of a .ui file. A widget without its own "kxFont" has its parent's."""
    found = {}

    def walk(elem, px):
        for w in elem.findall("widget"):
            font = w.findtext("property[@name='kxFont']/string")
            size = int(font.split()[0]) if font else px
            found[w.get("name")] = (
                w.get("class"), w.findtext("property[@name='text']/string") or "", size,
                w.findtext("property[@name='kxAutoSize']/bool") == "true",
                w.findtext("property[@name='alignment']/set") or "",
                w.findtext("property[@name='wordWrap']/bool") == "true")
            walk(w, size)

    root = ET.parse(pathlib.Path(path)).getroot().find("widget")
    font = root.findtext("property[@name='kxFont']/string")
    walk(root, int(font.split()[0]) if font else 12)
    return found


def _caption_box(r, text, size, auto, align):
    """Where a caption's text stands: an auto-sized caption grows from its .ui position, any
    other stands in its rectangle as its alignment puts it."""
    w, h = text_width(text, size) + 2, size + 4
    if auto:
        return Rect(r.x, r.y, w, h)
    w, h = min(w, r.w), min(h, r.h)
    x = r.right - w if "AlignRight" in align else (
        r.cx - w / 2 if "AlignHCenter" in align or "AlignCenter" in align else r.x)
    y = r.y if "AlignTop" in align else r.bottom - h if "AlignBottom" in align else r.cy - h / 2
    return Rect(x, y, w, h)


def keep_out(picture, samples=None):
    """name -> Rect (picture coordinates) of what stands over the picture on its page and must
    stay clear of the drawing: fields, lists, frames, and each caption as far as its text
    reaches. samples: name -> a typical text, for captions the program fills in."""
    samples = samples or {}
    ui = read_page(picture)
    pic = ui[picture]
    out = {}
    for name, (cls, text, size, auto, align, wrap) in _widgets(page_of(picture)).items():
        r = ui.get(name)
        if name == picture or not isinstance(r, Rect):
            continue
        if r.right <= 0 or r.bottom <= 0 or r.x >= pic.w or r.y >= pic.h:
            continue
        text = samples.get(name, text)
        if cls == "QLabel" and text and not wrap:
            r = _caption_box(r, text, size, auto, align)
        out[name] = r
    return out


def _flatten(d, step_deg=10.0, curve_steps=12):
    """Path data (absolute M, L, A, C, Q, Z) as straight segments: arcs and curves by short
    chords."""
    segs, cur, start = [], None, None
    for cmd, args in re.findall(r"([MLACQZ])([^MLACQZ]*)", d):
        v = [float(x) for x in args.split()]
        if cmd == "M":
            cur = start = (v[0], v[1])
            continue
        if cmd == "Z":
            pts = [start]
        elif cmd == "L":
            pts = [(v[0], v[1])]
        elif cmd == "A":
            pts = _arc_chords(cur, v[0], v[3], v[4], (v[5], v[6]), step_deg)
        else:
            ctl = [cur] + list(zip(v[0::2], v[1::2]))
            pts = [_bezier(ctl, i / curve_steps) for i in range(1, curve_steps + 1)]
        for p in pts:
            segs.append((cur, p))
            cur = p
    return segs


def _arc_chords(p0, r, large, sweep, p1, step_deg):
    """Points along a circular SVG arc from p0 to p1 (p0 left out)."""
    half = math.dist(p0, p1) / 2
    if half == 0:
        return [p1]
    r = max(r, half)
    u = unit((p1[0] - p0[0], p1[1] - p0[1]))
    side = 1 if large != sweep else -1
    m = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
    c = along(m, (-u[1], u[0]), side * math.sqrt(r * r - half * half))
    a0, a1 = deg((p0[0] - c[0], p0[1] - c[1])), deg((p1[0] - c[0], p1[1] - c[1]))
    while sweep and a1 < a0:
        a1 += 360
    while not sweep and a1 > a0:
        a1 -= 360
    return arc_pts(c, r, a0, a1, step_deg)[1:]


def _bezier(ctl, t):
    """Point at t on the Bezier curve with control points ctl (de Casteljau)."""
    while len(ctl) > 1:
        ctl = [((1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]) for a, b in zip(ctl, ctl[1:])]
    return ctl[0]


def drawn_segments(document):
    """Every stroke an SVG document draws, as straight segments read back from its elements:
    lines, polylines, polygons (arrowheads too), paths, circles; fills without a stroke and
    the sheet are left out. Text comes back as the two diagonals of its rough box."""
    segs = []
    for el in ET.fromstring(document):
        tag = el.tag.split("}")[-1]
        a = el.attrib
        if a.get("stroke") == "none" or tag in ("title", "rect"):
            continue
        if tag == "line":
            segs.append(((float(a["x1"]), float(a["y1"])), (float(a["x2"]), float(a["y2"]))))
        elif tag in ("polyline", "polygon"):
            pts = [tuple(map(float, p.split(","))) for p in a["points"].split()]
            if tag == "polygon":
                pts.append(pts[0])
            segs += list(zip(pts, pts[1:]))
        elif tag == "path":
            segs += _flatten(a["d"])
        elif tag == "circle":
            c, r = (float(a["cx"]), float(a["cy"])), float(a["r"])
            pts = arc_pts(c, r, 0, 360, pieces=48)
            segs += list(zip(pts, pts[1:]))
        elif tag == "text":
            x, y, size = float(a["x"]), float(a["y"]), float(a["font-size"])
            w = text_width(el.text or "", size)
            x0 = x - {"start": 0, "middle": w / 2, "end": w}[a.get("text-anchor", "start")]
            box = [(x0, y - size * 0.72), (x0 + w, y), (x0, y), (x0 + w, y - size * 0.72)]
            turn = re.match(r"rotate\(([-\d.]+) ([-\d.]+) ([-\d.]+)\)", a.get("transform", ""))
            if turn:
                angle, cx, cy = map(float, turn.groups())
                box = [rot(p, (cx, cy), angle) for p in box]
            segs += [(box[0], box[1]), (box[2], box[3])]
    return segs


def check_clear(svg, boxes):
    """Fail when anything drawn enters one of the boxes (name -> Rect): a field, a list or a
    caption. Its edge may be touched: that is where a dimension ends."""
    hits = []
    drawn = drawn_segments(svg.document())
    for name, box in boxes.items():
        inner = rect_poly(box, -0.6)
        hits += [(name, a, b) for a, b in drawn if clip_convex(a, b, inner) is not None]
    for name, a, b in hits:
        print(f"under {name}: {f(a[0])},{f(a[1])} - {f(b[0])},{f(b[1])}", file=sys.stderr)
    if hits:
        raise SystemExit(f"{svg.w}x{svg.h}: the drawing runs under the page's controls")


def finish(svg, picture, samples=None):
    """Check that the drawing leaves the picture's fields, lists and captions clear (see
    keep_out), then write it to assets/<picture>.svg."""
    check_clear(svg, keep_out(picture, samples))
    svg.write(ASSETS / f"{picture}.svg")
