#!/usr/bin/env python3
"""Writes the two screw-head pictures, assets/ImageScrewData_in.svg and ImageScrwData_mm.svg.

Each head is drawn side-on at one common scale, in the proportions of a 1/4 in or M6 screw of
its style (maximum head sizes of the standards the tables are read from). Its height dimension
stands at its left and runs on down to the H field; its width dimension stands below it and runs
on to the W field. Both fields are read from the page's .ui file, so run this after moving one:

    python3 tools/drawings/screw_drawings.py
"""

import math

from drawlib import (EXT_GAP, EXT_OVER, OUTLINE, THIN, Svg, angle_mark, arc_pts, arc_through,
                     break_line, centre, finish, hex_side, hidden, outline, read_page,
                     socket_recess, thin)

MM_PER_IN = 25.4


# ---------------------------------------------------------------- head profiles
#
# A profile is the head's outline from the left end of its bearing face over the top to the
# right end, in screen pixels about (cx, by): by is where the head meets the shank (the bearing
# face, or the end of the countersink cone).


def cut_slot(pts, cx, width, depth):
    """The profile with a screwdriver slot cut across the top, seen end-on: a notch `width`
    wide reaching `depth` below the highest point."""
    xl, xr = cx - width / 2, cx + width / 2
    top = min(p[1] for p in pts)
    yb = top + depth

    def cross(x):
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            if (ax - x) * (bx - x) <= 0 and ax != bx:
                return (x, ay + (by - ay) * (x - ax) / (bx - ax))
        raise ValueError("slot outside the head")

    left = [p for p in pts if p[0] < xl]
    right = [p for p in pts if p[0] > xr]
    # Keep the bearing-face points of a side that runs back under the slot.
    return left + [cross(xl), (xl, yb), (xr, yb), cross(xr)] + right


class Head:
    """One head style: its drawing routine, its sizes (in the page's unit) and its fields."""

    def __init__(self, kind, h_field, w_field, caption, **dims):
        self.kind, self.h_field, self.w_field, self.caption = kind, h_field, w_field, caption
        self.dims = dims

    @property
    def width(self):
        return self.dims["A"]


def profile(kind, cx, by, s, d):
    """Outline points and extra facts of one head at scale s (px per unit)."""
    A, D = d["A"] * s, d["D"] * s
    a = A / 2
    info = {"w_y": by, "slot": d.get("slot", False), "recess": d.get("recess")}
    if kind == "truss":
        H = d["H"] * s
        e = 0.2 * H
        pts = [(cx - a, by), (cx - a, by - e)] + arc_through(cx - a, cx + a, by - e, H - e)[1:-1] \
            + [(cx + a, by - e), (cx + a, by)]
    elif kind == "round":
        H = d["H"] * s
        pts = arc_through(cx - a, cx + a, by, H)
    elif kind == "pan":
        H = d["H"] * s
        r = 0.55 * H
        t = 0.04 * H                       # sides lean in a little towards the top
        pts = [(cx - a, by)] + arc_pts((cx - a + t + r, by - H + r), r, 180, 270, pieces=6) \
            + arc_pts((cx + a - t - r, by - H + r), r, 270, 360, pieces=6) + [(cx + a, by)]
    elif kind in ("binder", "fillister"):
        H = d["H"] * s
        side = (0.62 if kind == "binder" else 0.72) * H
        t = side * math.tan(math.radians(5))
        pts = [(cx - a, by)] + arc_through(cx - a + t, cx + a - t, by - side, H - side) \
            + [(cx + a, by)]
    elif kind == "socket":
        H = d["H"] * s
        c = 0.05 * A
        pts = [(cx - a, by), (cx - a, by - H + c), (cx - a + c, by - H), (cx + a - c, by - H),
               (cx + a, by - H + c), (cx + a, by)]
    elif kind in ("flat", "oval", "socketflat"):
        half = math.radians(d["angle"] / 2)
        hc = (A - D) / 2 / math.tan(half)
        rim = by - hc
        info["w_y"] = rim
        info["cone"] = (rim, half)
        if kind == "oval":
            pts = [(cx - D / 2, by)] + arc_through(cx - a, cx + a, rim, d["raise"] * s) \
                + [(cx + D / 2, by)]
        else:
            pts = [(cx - D / 2, by), (cx - a, rim), (cx + a, rim), (cx + D / 2, by)]
    elif kind == "hex":
        # Across flats: two faces seen, the width is the wrench size.
        H = d["H"] * s
        wf = max(2.0, d["washer"] * s)
        info["w_y"] = by - wf
        info["hex"] = (by - H, by - wf, A * 2 / math.sqrt(3))
        dw = 0.9 * A / 2
        pts = [(cx - dw, by), (cx - dw, by - wf), (cx - a, by - wf), (cx - a, by - H),
               (cx + a, by - H), (cx + a, by - wf), (cx + dw, by - wf), (cx + dw, by)]
    elif kind == "flange":
        H = d["H"] * s
        c = d["rim"] * s
        cone = d["cone"] * s
        ac = d["AF"] * s * 2 / math.sqrt(3)
        info["hex"] = (by - H, by - c - cone, ac)
        pts = [(cx - a, by), (cx - a, by - c), (cx - ac / 2, by - c - cone),
               (cx - ac / 2, by - H), (cx + ac / 2, by - H), (cx + ac / 2, by - c - cone),
               (cx + a, by - c), (cx + a, by)]
    else:
        raise ValueError(kind)
    return pts, info


def draw_head(svg, head, cx, by, s, shank_end):
    """Draws a head with its length of shank; returns the points the dimensions start from."""
    d = head.dims
    D, minor = d["D"] * s, d["minor"] * s
    pts, info = profile(head.kind, cx, by, s, d)
    top = min(p[1] for p in pts)
    if info["slot"]:
        if "cone" in info:
            depth = (info["cone"][0] - top) + 0.4 * (by - info["cone"][0])
        else:
            depth = 0.42 * (by - top)
        pts = cut_slot(pts, cx, 0.3 * D, depth)
    if head.kind in ("hex", "flange"):
        # Washer face or flange, then the hex with its chamfer on top.
        hx_top, hx_bot, ac = info["hex"]
        base = [p for p in pts if p[1] >= hx_bot - 0.01]
        outline(svg, [(cx - D / 2, shank_end), (cx - D / 2, by)] + base[:len(base) // 2],
                closed=False)
        outline(svg, base[len(base) // 2:] + [(cx + D / 2, by), (cx + D / 2, shank_end)],
                closed=False)
        svg.line(base[len(base) // 2 - 1], base[len(base) // 2], width=OUTLINE)
        hex_side(svg, cx, hx_top, hx_bot, ac, faces=2 if head.kind == "hex" else 3)
    else:
        outline(svg, [(cx - D / 2, shank_end), (cx - D / 2, by)] + pts
                + [(cx + D / 2, by), (cx + D / 2, shank_end)], closed=False)
    # Edges the outline does not give: the shank's end, thread roots, hidden recesses.
    if "cone" in info:
        rim = info["cone"][0]
        if head.kind == "oval":
            # The rim under the raised top, broken by the slot.
            a, gap = d["A"] * s / 2, (0.15 * D if info["slot"] else 0)
            svg.line((cx - a, rim), (cx - gap, rim), width=OUTLINE)
            if gap:
                svg.line((cx + gap, rim), (cx + a, rim), width=OUTLINE)
            else:
                svg.line((cx - a, rim), (cx + a, rim), width=OUTLINE)
    thread_top = by + (0.8 * D if head.kind == "socket" else 2)
    if thread_top < shank_end - 3:
        thin(svg, [(cx - minor / 2, thread_top), (cx - minor / 2, shank_end)])
        thin(svg, [(cx + minor / 2, thread_top), (cx + minor / 2, shank_end)])
        if head.kind == "socket":
            svg.line((cx - D / 2, thread_top), (cx + D / 2, thread_top), width=THIN)
    break_line(svg, (cx - D / 2 - 2, shank_end), (cx + D / 2 + 2, shank_end))
    if head.kind == "socket":
        socket_recess(svg, cx, top, d["key"] * s, d["depth"] * s)
    elif head.kind == "socketflat":
        socket_recess(svg, cx, top, d["key"] * s, d["depth"] * s)
    elif info["recess"]:
        # Cross recess, seen side-on through the head.
        m, depth = info["recess"][0] * s, info["recess"][1] * s
        hidden(svg, [(cx - m / 2, top + 0.6), (cx - m * 0.12, top + depth),
                     (cx + m * 0.12, top + depth), (cx + m / 2, top + 0.6)])
    centre(svg, (cx, top - 6), (cx, shank_end + 5))

    # Where the dimensions start: the highest point's left end, the bottom's left end and the
    # widest points.
    hi = [p for p in pts if p[1] <= top + 0.6]
    bottom_left = min(p[0] for p in pts if abs(p[1] - by) < 0.01)
    a = d["A"] * s / 2
    return {"top": top, "top_x": min(p[0] for p in hi), "by": by, "bottom_x": bottom_left,
            "w": (cx - a, cx + a), "w_y": info["w_y"], "cone": info.get("cone")}


# ---------------------------------------------------------------- layout

def allowed_span(hf, wf):
    """The x range a head's width may take: clear right of the H field (its extension lines
    run down past it) and a short leader left of the W field."""
    return hf.right + 3, wf.x - 5


def draw_page(svg, heads, ui, s, angle_sets, label_size=12):
    """Places and draws every head with its two dimensions; the countersunk heads carry the
    angle marks angle_sets gives for their kind. Returns the layout."""
    placed = []
    for head in heads:
        angles = angle_sets.get(head.kind, ())
        hf, wf = ui[head.h_field], ui[head.w_field]
        x0, x1 = allowed_span(hf, wf)
        cx = (x0 + x1) / 2
        wy = wf.cy
        by = min(hf.y - 7, wy - 6 - 12)
        shank_end = wy - 7
        p = draw_head(svg, head, cx, by, s, shank_end)

        # Height: left of the head, running on down to the top of the H field.
        hx = hf.cx
        for y, x in ((p["top"], p["top_x"]), (p["by"], p["bottom_x"])):
            svg.line((x - EXT_GAP, y), (hx - EXT_OVER, y))
        svg.line((hx, p["top"]), (hx, hf.y - 1))
        svg.arrowhead((hx, p["top"]), (0, -1))
        svg.arrowhead((hx, p["by"]), (0, 1))

        # Width: below the head, running on right to the W field.
        xl, xr = p["w"]
        for x in (xl, xr):
            svg.line((x, p["w_y"] + EXT_GAP), (x, wy + EXT_OVER))
        svg.line((xl, wy), (wf.x - 1, wy))
        svg.arrowhead((xl, wy), (-1, 0))
        svg.arrowhead((xr, wy), (1, 0))

        if p["cone"]:
            rim, half = p["cone"]
            a = (xr - xl) / 2
            vertex = (cx, rim + a / math.tan(half))
            leg = math.hypot(a, vertex[1] - rim)
            r = vertex[1] - p["top"] + 14
            lines = angles
            start, end = -90 - math.degrees(half), -90 + math.degrees(half)
            at = (cx, vertex[1] - r - 6 - (label_size + 1) * len(lines) / 2)
            angle_mark(svg, vertex, r, start, end, lines, at=at, size=label_size,
                       legs=(leg + EXT_GAP, r))
        placed.append((head, cx, p))
    return placed


def common_scale(pages):
    """The largest scale (px per mm) at which every head of every page fits between its
    fields, less a little air."""
    best = None
    for heads, ui, unit_mm in pages:
        for h in heads:
            x0, x1 = allowed_span(ui[h.h_field], ui[h.w_field])
            k = (x1 - x0 - 2) / (h.width * unit_mm)
            best = k if best is None else min(best, k)
    return best


# ---------------------------------------------------------------- the two pages

# 1/4-20: head sizes of the screw_data_in row for 1/4, thread minor diameter .196.
D_IN, MINOR_IN = 0.25, 0.196
INCH_HEADS = [
    Head("truss", "txtTrussH", "txtTrussW", ("LabTruss_in", "Truss Head"), A=.573, H=.150,
         slot=True),
    Head("round", "txtRoundH", "txtRoundW", ("LabRound_in", "Round Head"), A=.472, H=.175,
         slot=True),
    Head("socket", "txtSicketH", "txtSocketW", ("LaSocket_in", "Socket Cap Head"), A=.375,
         H=.250, key=.1875, depth=.120),
    Head("oval", "txtOvalH", "txtOvalW", ("LabOva_in", "Oval Head"), A=.477, angle=82,
         raise_total=.232, slot=True),
    Head("pan", "txtPanH", "txtPanW", ("LabPan_in", "Pan Head"), A=.492, H=.144, slot=True),
    Head("hex", "txtHexH", "txtHexW", ("LabHex_in", "Hex Head"), A=.375, H=.190, washer=.028),
    Head("binder", "txtBinderH", "txtBinderW", ("LabBinder_in", "Binder Head"), A=.525,
         H=.165, slot=True),
    Head("fillister", "txtFillisterH", "txtFillisterW", ("LabFillister_in", "Fillister Head"),
         A=.414, H=.237, slot=True),
    Head("socketflat", "txtSocketFlatH", "txtSocketFlatW",
         ("LabSocketFlat_in", "Socket Flat Head"), A=.531, angle=82, key=.15625, depth=.085),
    Head("flat", "txtFlatH", "txtFlatW", ("LabFlat_in", "Flat Head"), A=.477, angle=82,
         slot=True),
]

# M6x1: head sizes of the screw_data_mm row for M6, thread minor diameter 4.92.
D_MM, MINOR_MM = 6.0, 4.92
MM_HEADS = [
    Head("pan", "txtPanHmm", "txtPanWmm", ("LabPanHeadmm", "Pan Head"), A=12, H=4.6,
         recess=(6.9, 3.2)),
    Head("flange", "txtFlangeHexHmm", "txtFlangeHexWmm", ("LabFlangeHeadmm", "Flange Head"),
         A=14.2, H=6.6, AF=10, rim=1.1, cone=1.1),
    Head("socket", "txtSicketHmm", "txtSocketWmm", ("LabSocketHeadmm", "Socket Head"), A=10,
         H=6, key=5, depth=3),
    Head("flat", "txtFlatHmm", "txtFlatWmm", ("LabFlatHeadmm", "Flat Head"), A=12.6, angle=90,
         recess=(6.6, 3.0)),
    Head("oval", "txtOvalHmm", "txtOvalWmm", ("LabOvalHeadmm", "Oval Head"), A=12.6, angle=90,
         raise_total=4.7, recess=(6.6, 3.6)),
    Head("socketflat", "txtSocketFlatHmm", "txtSocketFlatWmm",
         ("LabSocketFlatmm", "Socket Flat Head"), A=13.44, angle=90, key=4, depth=2.2),
]


def finish_dims(heads, D, minor):
    """Adds the shank sizes, and the oval head's raised height from its total height."""
    for h in heads:
        h.dims.setdefault("D", D)
        h.dims.setdefault("minor", minor)
        if "raise_total" in h.dims:
            half = math.radians(h.dims["angle"] / 2)
            hc = (h.dims["A"] - D) / 2 / math.tan(half)
            h.dims["raise"] = h.dims["raise_total"] - hc


def page(heads, picture, size, title, angle_sets, scale):
    """Draws one page's picture and writes it to assets."""
    ui = read_page(picture)
    svg = Svg(size[0], size[1], title)
    placed = draw_page(svg, heads, ui, scale, angle_sets)
    finish(svg, picture)
    return ui, placed


def main():
    finish_dims(INCH_HEADS, D_IN, MINOR_IN)
    finish_dims(MM_HEADS, D_MM, MINOR_MM)
    ui_in = read_page("ImageScrewData_in")
    ui_mm = read_page("ImageScrwData_mm")
    s_mm = common_scale([(INCH_HEADS, ui_in, MM_PER_IN), (MM_HEADS, ui_mm, 1.0)])
    print(f"scale {s_mm:.3f} px/mm ({s_mm * MM_PER_IN:.1f} px/in)")
    page(INCH_HEADS, "ImageScrewData_in", (714, 319),
         "Machine-screw heads, inch: truss, round, socket cap, oval, pan, hex, binder, "
         "fillister, socket flat and flat heads with height H and width W",
         {"oval": ("82°", "80°"), "flat": ("82°", "80°"), "socketflat": ("84°", "80°")},
         s_mm * MM_PER_IN)
    page(MM_HEADS, "ImageScrwData_mm", (648, 293),
         "Machine-screw heads, metric: pan, hex flange, socket, flat, oval and socket flat "
         "heads with height H and width W",
         {"flat": ("92°", "90°"), "oval": ("92°", "90°"), "socketflat": ("92°", "90°")},
         s_mm)


if __name__ == "__main__":
    main()
