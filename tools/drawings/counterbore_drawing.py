#!/usr/bin/env python3
"""Writes the counterbored-hole picture, assets/ImageCounterbored.svg.

Two identical sections through a counterbored hole for a socket-head cap screw, the hole's axis
across the page: the inch half's on the left, the metric half's on the right (the page draws the
divider between them). Each carries the counterbore depth across the top, the counterbore and
countersink diameters at the left and the hole diameter at the right, every dimension running
on to its field as the page's .ui file places it. Run it after moving a field:

    python3 tools/drawings/counterbore_drawing.py
"""

import math

from drawlib import (EXT_GAP, EXT_OVER, FINE, OUTLINE, SECTION_FILL, Svg, angle_arc, centre,
                     finish, hatch, read_page, wavy)

SCALE = 9.0          # px per mm
# M6 proportions (counterbore 11, depth 6.4, medium-fit hole 6.6); the countersink is drawn
# larger than its usual 1.15 x hole so that it reads at this scale.
CB_DIA, CB_DEPTH, HOLE, CS_DIA = 11.0, 6.4, 6.6, 8.6
CS_ANGLE = 60.0      # included angle of the countersink, as the mark gives it
PART_LEN = 140.0     # px, face to far face


def vdim(svg, x, y0, y1, ext_from, field_edge_y):
    """Vertical dimension at x from y0 to y1, extension lines from the points ext_from (their
    x at each end), the line running on up or down to a field edge."""
    for y, xe in zip((y0, y1), ext_from):
        d = 1 if x > xe else -1
        svg.line((xe + d * EXT_GAP, y), (x + d * EXT_OVER, y))
    top, bot = min(y0, y1, field_edge_y), max(y0, y1, field_edge_y)
    svg.line((x, top), (x, bot))
    svg.arrowhead((x, min(y0, y1)), (0, -1))
    svg.arrowhead((x, max(y0, y1)), (0, 1))


def section(svg, f, y_c, y_t, y_b):
    """One section; f holds the half's fields in picture coordinates."""
    cb, cs, h = CB_DIA * SCALE / 2, CS_DIA * SCALE / 2, HOLE * SCALE / 2
    x_cb, x_cs, x_h = f["cb"].cx, f["cs"].cx, f["normal"].cx
    depth_f = f["depth"]
    x_f = x_cs + 11
    if depth_f.right < x_cs + 40:
        # The depth field stands left of the part: its line runs on to the left.
        x_f = max(x_f, depth_f.right + 8)
    floor = x_f + CB_DEPTH * SCALE
    cs_len = (cs - h) / math.tan(math.radians(CS_ANGLE / 2))
    x_r = x_f + PART_LEN
    assert x_r < x_h - 8, "hole dimension too close to the part"

    # The two cut halves of the part, hatched over a light fill.
    top_edge = wavy((x_f, y_t), (x_r, y_t), amp=2.5, waves=1.5, steps=24)
    bottom_edge = wavy((x_f, y_b), (x_r, y_b), amp=-2.5, waves=1.5, steps=24)
    upper = top_edge + [(x_r, y_c - h), (floor + cs_len, y_c - h), (floor, y_c - cs),
                        (floor, y_c - cb), (x_f, y_c - cb)]
    lower = [(x_f, y_c + cb), (floor, y_c + cb), (floor, y_c + cs), (floor + cs_len, y_c + h),
             (x_r, y_c + h)] + bottom_edge[::-1]
    for poly in (upper, lower):
        hatch(svg, poly, fill=SECTION_FILL)
    # Cut edges: outlines; the break edges thin.
    for poly, edge in ((upper, top_edge), (lower, bottom_edge)):
        n = len(edge)
        if poly is upper:
            rest = poly[n - 1:] + [poly[0]]
        else:
            rest = [edge[0]] + poly[:len(poly) - n + 1]
        svg.polyline(rest, width=OUTLINE)
        svg.polyline(edge, width=FINE)
    # Edges seen behind the cut: the counterbore floor and the end of the countersink.
    svg.line((floor, y_c - cb), (floor, y_c + cb), width=OUTLINE)
    svg.line((floor + cs_len, y_c - h), (floor + cs_len, y_c + h), width=OUTLINE)
    centre(svg, (x_f - 10, y_c), (x_r + 10, y_c))

    # Counterbore depth, across the top.
    y_d = depth_f.cy
    for x in (x_f, floor):
        start = y_t - EXT_GAP if x == x_f else y_c - cb - EXT_GAP
        svg.line((x, start), (x, y_d - EXT_OVER))
    lo, hi = x_f, floor
    if depth_f.x > floor:
        svg.line((lo, y_d), (depth_f.x - 1, y_d))
    else:
        svg.line((depth_f.right + 1, y_d), (hi, y_d))
    svg.arrowhead((lo, y_d), (-1, 0))
    svg.arrowhead((hi, y_d), (1, 0))

    # Counterbore diameter (outer) and countersink diameter (inner), at the left.
    vdim(svg, x_cb, y_c - cb, y_c + cb, (x_f, x_f), f["cb"].bottom + 1)
    vdim(svg, x_cs, y_c - cs, y_c + cs, (floor, floor), f["cs"].y - 1)
    # The countersink's angle: an arc across its flanks, just inside the counterbore.
    vertex = (floor + cs / math.tan(math.radians(CS_ANGLE / 2)), y_c)
    r = vertex[0] - floor + 9
    half = CS_ANGLE / 2
    angle_arc(svg, vertex, r, 180 - half, 180 + half)
    svg.text(vertex[0] - r - 5, y_c + 15, "60°", size=12, anchor="end")

    # Hole diameter at the right, running down to the normal-fit field.
    vdim(svg, x_h, y_c - h, y_c + h, (x_r, x_r), f["normal"].y - 1)
    return x_f, x_r


def main():
    ui = read_page("ImageCounterbored")
    halves = [
        {"cb": ui["txtCB_dia"], "cs": ui["txtCS_dia"], "depth": ui["txtCB_depth"],
         "normal": ui["txtNormalFit"]},
        {"cb": ui["txtCB_dia_mm"], "cs": ui["txtCS_dia_mm"], "depth": ui["txtCB_depth_mm"],
         "normal": ui["txtNormalFit_mm"]},
    ]
    cb = CB_DIA * SCALE / 2
    # Same height in both halves: the counterbore just clear of the higher diameter field.
    y_c = max(f["cb"].bottom for f in halves) + 8 + cb
    y_t = max(f["depth"].cy for f in halves) + 14
    y_b = min(f["cs"].y for f in halves) - 7
    svg = Svg(734, 299, "Counterbored hole for a socket-head cap screw, inch and metric: "
                        "counterbore diameter and depth, countersink diameter, hole diameter")
    for f in halves:
        x_f, x_r = section(svg, f, y_c, y_t, y_b)
        print(f"section: face {x_f:.1f} far face {x_r:.1f} axis {y_c:.1f}")
    finish(svg, "ImageCounterbored")


if __name__ == "__main__":
    main()
