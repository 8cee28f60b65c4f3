"""Shared primitives for the program's engineering drawings (SVG).

Every picture is written by a small generator that reads its page's .ui file for the positions
of the fields and draws with these primitives, so all pictures share one style: white sheet,
1.5 px black outlines, 0.75 px dimension lines with filled arrowheads, 45 degree hatching about
6 px apart, Liberation Sans letters.

The Qt SVG renderer (Tiny 1.2) knows neither <pattern> nor clip-path: hatching is computed here
as real clipped line segments, and nothing relies on CSS.

Coordinates are picture pixels, y downwards. Angles in degrees are measured on screen: 0 is to
the right, 90 is downwards.
"""

import math
import pathlib
import xml.etree.ElementTree as ET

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
    """Like read_ui, but every Rect moved into the coordinates of the picture widget named
    `picture` (page position minus the picture's position). Lines are left out."""
    ui = read_ui(path)
    pic = ui[picture]
    return {k: v.moved(-pic.x, -pic.y) for k, v in ui.items() if isinstance(v, Rect)}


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

    def text(self, x, y, s, size=13, anchor="start", rotate=None, fill="#000000", weight=None):
        """Text with its baseline at y; anchor start/middle/end."""
        r = f' transform="rotate({f(rotate)} {f(x)} {f(y)})"' if rotate is not None else ""
        w = f' font-weight="{weight}"' if weight else ""
        self.add(f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-size="{size}" '
                 f'text-anchor="{anchor}" fill="{fill}"{w}{r}>{s}</text>')

    def write(self, path):
        """Write the document to path (UTF-8)."""
        pathlib.Path(path).write_text("\n".join(self.parts + ["</svg>"]) + "\n", encoding="utf-8")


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


def hatch(svg, region, spacing=HATCH_SPACING, angle=45, phase=0.0, width=FINE, fill=None,
          holes=()):
    """Section hatching of a polygon (with optional holes): real line segments clipped to the
    region, since the renderer has no patterns or clipping. `fill` paints the region first
    (e.g. SECTION_FILL); the outline is not drawn."""
    rings = [region] + list(holes)
    if fill:
        d = " ".join(_pts_d(r, True) for r in rings)
        svg.path(d, width=0, fill=fill, stroke="none", evenodd=True)
    segs = hatch_segments(rings, spacing, angle, phase)
    if segs:
        d = " ".join(f"M {f(a[0])} {f(a[1])} L {f(b[0])} {f(b[1])}" for a, b in segs)
        svg.path(d, width=width)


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
