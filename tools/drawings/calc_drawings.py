#!/usr/bin/env python3
"""Writes the two calculator pictures, assets/Image1.svg and assets/Image2.svg.

The geometry comes from the pages' .ui files: the triangle of Image1 is placed so that every
result label stands beside its dimension, and the triangle of Image2 so that its edges lie under
the three traced lines. Run it after moving a label or a line:

    python3 tools/drawings/calc_drawings.py
"""

import math

from drawlib import (THIN, Svg, along, angle_arc, deg, dimension, f, finish, nearest_distance,
                     read_page, text_box, unit)


# ---------------------------------------------------------------- Image1: the solved triangle

def image1():
    L = read_page("Image1")

    # The legs from the side labels: a's dimension line just right of its label, the vertical
    # leg 24 px further; the base just above b's label, b's dimension line just below it.
    dim_a = L["Labside_a"].right + 7
    x_left = dim_a + 24
    y_base = L["Labside_b"].y - 8
    dim_b_offset = L["Labside_b"].bottom + 5 - y_base

    # The two free corners: each angle value on the bisector of its angle.
    ca = (L["LabangA"].cx, L["LabangA"].cy)
    cb = (L["LabangB"].cx, L["LabangB"].cy)
    best = None
    for x_right in range(330, 420):
        for y_top in range(20, 120):
            a_ang = math.atan2(y_base - y_top, x_right - x_left)
            err_a = math.atan2(y_base - ca[1], x_right - ca[0]) - a_ang / 2
            b_half = (math.pi / 2 - a_ang) / 2
            err_b = math.atan2(cb[0] - x_left, cb[1] - y_top) - b_half
            # Keep room above the top corner for the hypotenuse's dimension.
            err = err_a ** 2 + err_b ** 2 + (0.002 * max(0, 44 - y_top)) ** 2
            if best is None or err < best[0]:
                best = (err, x_right, y_top)
    _, x_right, y_top = best

    T, C, R = (x_left, y_top), (x_left, y_base), (x_right, y_base)
    # The row of input boxes reaches into the picture's bottom edge: the sheet stops above it.
    sheet = L["LabRA_inp_side_c"].y - 4
    svg = Svg(436, 305, "Right-angled triangle: sides a, b, hypotenuse c, angles A and B", sheet)
    svg.polygon([T, C, R], fill="#d9d9d9")

    # Right angle: square mark and 90°.
    sq = 14
    svg.path(f"M {f(C[0] + sq)} {f(C[1])} L {f(C[0] + sq)} {f(C[1] - sq)} L {f(C[0])} {f(C[1] - sq)}")
    svg.text(C[0] + sq + 4, C[1] - 4, "90°", size=12)

    # a: vertical leg, dimension on its left.
    dimension(svg, T, C, (-1, 0), x_left - dim_a)
    # b: bottom leg, dimension below it.
    dimension(svg, C, R, (0, 1), dim_b_offset)
    # c: hypotenuse, dimension above it through the start of c's label, open where the value is.
    lc = L["Labside_c"]
    hyp = unit((R[0] - T[0], R[1] - T[1]))
    normal = (hyp[1], -hyp[0])  # up and to the right
    through = (lc.x + 14, lc.cy)
    offset = (through[0] - T[0]) * normal[0] + (through[1] - T[1]) * normal[1]
    a, b = (along(T, normal, offset), along(R, normal, offset))
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    half = lc.h / 2 - 1

    def t_at(y):
        return ((y - a[1]) / (b[1] - a[1]))

    gap = sorted((t_at(lc.cy - half), t_at(lc.cy + half)))
    dimension(svg, T, R, normal, offset, gap)
    assert 0 < gap[0] < gap[1] < 1 and length > 0

    # Angles: each arc just inside its value.
    A_deg = deg((T[0] - R[0], T[1] - R[1]))
    rA = nearest_distance(R, text_box(L["LabangA"], 46)) - 6
    angle_arc(svg, R, rA, 180, A_deg if A_deg > 0 else A_deg + 360)
    B_end = deg((R[0] - T[0], R[1] - T[1]))
    rB = nearest_distance(T, text_box(L["LabangB"], 46)) - 6
    angle_arc(svg, T, rB, 90, B_end)

    for p in (a, b, T, R):
        assert 0 <= p[0] <= 436 and 0 <= p[1] <= sheet, p
    assert y_base + dim_b_offset + 4 < sheet
    finish(svg, "Image1")
    print(f"Image1: T{T} C{C} R{R}, c offset {offset:.1f}, arcs {rA:.1f} {rB:.1f}")


# ---------------------------------------------------------------- Image2: the ratio triangle

def image2():
    ui = read_page("Image2")

    def local(p):
        # A line's point (x, y) is the pixel whose corner is (x, y): its centre is + 0.5.
        return (p[0] + 0.5, p[1] + 0.5)

    side = [local(p) for p in ui["LineSide"]]
    base = [local(p) for p in ui["LineBase"]]
    hyp = [local(p) for p in ui["LineHyp"]]
    x_side, y_base = side[0][0], base[0][1]
    # Corners where the hypotenuse's line meets the base and the side.
    (hx0, hy0), (hx1, hy1) = hyp
    slope = (hy1 - hy0) / (hx1 - hx0)
    origin = (hx0 + (y_base - hy0) / slope, y_base)
    top = (x_side, hy0 + slope * (x_side - hx0))
    corner = (x_side, y_base)

    svg = Svg(331, 216, "Right-angled triangle on X and Y axes: side, base, hypotenuse, angle A")
    svg.polygon([origin, corner, top], fill="#e3e3e3")
    # Angle A shaded at the origin, short of the "A" label.
    lab = ui["LabTriFun_A"]
    r = nearest_distance(origin, (lab.x, lab.cy - 6, lab.x + 11, lab.cy + 6)) - 7
    t = math.atan2(top[1] - origin[1], top[0] - origin[0])
    e = (origin[0] + r * math.cos(t), origin[1] + r * math.sin(t))
    svg.path(f"M {f(origin[0])} {f(origin[1])} L {f(origin[0] + r)} {f(origin[1])} "
             f"A {f(r)} {f(r)} 0 0 0 {f(e[0])} {f(e[1])} Z", width=THIN, fill="#a6a6a6")
    svg.polygon([origin, corner, top], fill="none")

    # Axes through the origin.
    svg.line((0, y_base), (326, y_base), width=THIN)
    svg.arrowhead((330, y_base), (1, 0))
    svg.line((origin[0], 215), (origin[0], 6), width=THIN)
    svg.arrowhead((origin[0], 1), (0, -1))
    svg.text(322, y_base + 15, "X", size=12, anchor="middle")
    svg.text(origin[0] + 8, 12, "Y", size=12)

    # The words on the edges.
    svg.text(x_side + 8, (top[1] + y_base) / 2 + 4, "Side")
    svg.text((origin[0] + x_side) / 2, y_base + 17, "Base", anchor="middle")
    mid = ((origin[0] + top[0]) / 2, (origin[1] + top[1]) / 2)
    n = unit((top[1] - origin[1], -(top[0] - origin[0])))  # up and to the left
    svg.text(mid[0] + n[0] * 7, mid[1] + n[1] * 7, "Hypotenuse", anchor="middle",
             rotate=math.degrees(t))
    # The ratio's caption is empty on the page until a ratio is chosen.
    finish(svg, "Image2", samples={"LabTriFun_AngA": "Sin A = 0.70711"})
    print(f"Image2: origin {origin}, corner {corner}, top {top}, angle shade r {r:.1f}")


if __name__ == "__main__":
    image1()
    image2()
