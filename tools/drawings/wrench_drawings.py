#!/usr/bin/env python3
"""Writes the two wrench clearance pictures, assets/Image3.svg (box wrench) and
assets/Image4.svg (open-end wrench).

Every dimension ends where its bound field or size list stands on the page: the positions come
from the pages' .ui files, so moving a field and running this again keeps them together:

    python3 tools/drawings/wrench_drawings.py
"""

import math

from drawlib import (EXT_OVER, FINE, OUTLINE, SECTION_FILL, THIN, Axonometric, Rect, Svg, along,
                     angle_arc, arc_pts, break_line, centre, corridor, dedupe, dim_line, ext_line,
                     finish, hatch, hex_end, hex_points, hidden, letter, polar, prism, read_page,
                     rot, runs_outside, short_sweep, soften, unit)

WALL = 16            # width of the hatched strip that stands for a pocket wall
PHANTOM_DASH = "12,2,2,2,2,2"
AZIMUTH, ELEVATION = 38, 28   # the pictorial view's eye


# ---------------------------------------------------------------- wrench heads

def twelve_point(c, af, rotation=0.0):
    """A 12-point box-wrench bore: two hexagons of width across flats `af`, 30 degrees apart.
    rotation = screen angle of one outer point."""
    a = af / 2
    pts = []
    for k in range(12):
        pts.append(polar(c, a / math.cos(math.radians(30)), rotation + 30 * k))
        pts.append(polar(c, a / math.cos(math.radians(15)), rotation + 30 * k + 15))
    return pts


def disc_and_bar(c, r, bar_deg, half_width, length, fillet, mouth=None):
    """Outline of a wrench head: a disc of radius r about c with a bar (the handle) leaving it at
    screen angle bar_deg, joined by fillets. mouth = (axis_deg, width, depth) cuts an open-end
    jaw slot of that width along the axis, with a round throat `depth` from the centre.
    Returns the closed outline and the index range of the bar's far end (two points)."""
    u = (math.cos(math.radians(bar_deg)), math.sin(math.radians(bar_deg)))
    n = (-u[1], u[0])
    t_f = math.sqrt((r + fillet) ** 2 - (half_width + fillet) ** 2)
    delta = math.degrees(math.atan2(half_width + fillet, t_f))
    pts = []
    # Fillet on the + side, from the bar's side line to the disc.
    fc_p = (c[0] + n[0] * (half_width + fillet) + u[0] * t_f,
            c[1] + n[1] * (half_width + fillet) + u[1] * t_f)
    fc_m = (c[0] - n[0] * (half_width + fillet) + u[0] * t_f,
            c[1] - n[1] * (half_width + fillet) + u[1] * t_f)
    end_p = (c[0] + n[0] * half_width + u[0] * length, c[1] + n[1] * half_width + u[1] * length)
    end_m = (c[0] - n[0] * half_width + u[0] * length, c[1] - n[1] * half_width + u[1] * length)
    # Walk: bar end (+ side) -> fillet -> disc (increasing angle) -> fillet -> bar end (- side).
    pts.append(end_p)
    a_line = math.degrees(math.atan2(-n[1], -n[0]))
    a_disc = math.degrees(math.atan2(c[1] - fc_p[1], c[0] - fc_p[0]))
    pts += arc_pts(fc_p, fillet, a_line, short_sweep(a_line, a_disc))
    d0, d1 = bar_deg + delta, bar_deg + 360 - delta
    if mouth is None:
        pts += arc_pts(c, r, d0, d1)
    else:
        axis, width, depth = mouth
        alpha = math.degrees(math.asin(width / 2 / r))
        ax = axis
        while ax < d0:
            ax += 360
        pts += arc_pts(c, r, d0, ax - alpha)
        # The slot in the head's own frame: axis pointing to -y, then turned into place.
        turn = ax + 90
        tip = math.sqrt(r * r - (width / 2) ** 2)
        local = [(-width / 2, -tip), (-width / 2, depth)]
        local += arc_pts((0, depth), width / 2, 180, 0, 6)[1:-1]
        local += [(width / 2, depth), (width / 2, -tip)]
        pts += [rot((c[0] + x, c[1] + y), c, turn) for x, y in local]
        pts += arc_pts(c, r, ax + alpha, d1)
    a_disc = math.degrees(math.atan2(c[1] - fc_m[1], c[0] - fc_m[0]))
    a_line = math.degrees(math.atan2(n[1], n[0]))
    pts += arc_pts(fc_m, fillet, a_disc, short_sweep(a_disc, a_line))
    pts.append(end_m)
    return dedupe(pts)


def pocket_corner(svg, corner, radius, top_to, side_to, crossings=(), wall=WALL):
    """Two pocket walls meeting in a rounded inside corner: the top wall's face runs from the
    corner to x = top_to, the side wall's face down to y = side_to; the material (above and to
    the left of the faces) is a hatched strip `wall` wide. `crossings` are convex polygons
    where lines pass through the wall, kept free of hatching. Returns the face polyline."""
    x, y = corner
    fc = (x + radius, y + radius)
    face = [(top_to, y)] + arc_pts(fc, radius, 270, 180, 5) + [(x, side_to)]
    region = face + [(x - wall, side_to), (x - wall, y - wall), (top_to, y - wall)]
    hatch(svg, region, gaps=crossings)
    svg.polyline(face, width=OUTLINE)
    return face


# ---------------------------------------------------------------- Image3: box wrench

def image3():
    ui = read_page("Image3")
    W, H = 664, 297
    fld = {k: ui[k] for k in ("ComboBoxWrench", "txtA", "TextAa", "txtB", "txtC", "txtD")}
    frame = ui["ShapeBWrench"]

    svg = Svg(W, H, "Box wrench on a hex bolt head in the corner of a pocket: wrench opening WR, "
                    "clearances A, B, C; side view with head thickness D; pictorial view")

    # ---- plan view. The bolt sits A from both walls (one column, two places).
    wr = fld["ComboBoxWrench"]
    c_fld, a_fld, aa_fld, b_fld = fld["txtC"], fld["txtA"], fld["TextAa"], fld["txtB"]
    y_top = c_fld.bottom + 19            # top wall face; its strip stays clear below C's field
    x_side = aa_fld.right + 22           # side wall face, right of A's field
    s = 44.0                             # wrench opening (across flats)
    ring = 0.88 * s                      # ring outer radius
    gap_c = 10.0
    a_len = gap_c + ring
    bolt = (x_side + a_len, y_top + a_len)
    assert bolt[1] + 10 <= a_fld.y, "A's field must stand below the bolt's centre line"
    bolt2 = (b_fld.x - 16, bolt[1])
    y_chain = aa_fld.cy                  # A and B are one chain below the view
    assert abs(b_fld.cy - y_chain) < 1
    handle_end = y_chain - 24
    x_a = a_fld.right - 8                # A (vertical) ends on the top of its field
    x_c = c_fld.cx
    y_wr = wr.cy
    strip_end = x_a + 18

    # Walls, with the hatching open where dimension lines cross them.
    corner = (x_side, y_top)
    cross = [corridor((x_c, c_fld.bottom), (x_c, y_top)),
             corridor((bolt[0] - s / 2, y_wr), (bolt[0] - s / 2, y_top)),
             corridor((bolt[0] + s / 2, y_wr), (bolt[0] + s / 2, y_top)),
             corridor((aa_fld.right, y_chain), (x_side, y_chain))]
    pocket_corner(svg, corner, 10, strip_end, handle_end + 10, cross)

    # Wrench: ring head with the handle running down out of the pocket, broken off.
    outline = disc_and_bar(bolt, ring, 90, 13, handle_end - bolt[1], 12)
    svg.polyline(outline, width=OUTLINE)
    break_line(svg, outline[-1], outline[0])
    svg.polygon(twelve_point(bolt, s * 1.04, -90), fill="none", width=THIN)
    svg.circle(bolt, ring - 5, width=FINE)           # chamfer of the ring's face
    hex_end(svg, bolt, s, rotation=90)
    hex_end(svg, bolt2, s, rotation=90)
    for c in (bolt, bolt2):
        centre(svg, (c[0] - s / 2 - 6, c[1]), (c[0] + s / 2 + 6, c[1]))
    centre(svg, (bolt[0], bolt[1] - ring - 6), (bolt[0], y_chain + EXT_OVER))
    centre(svg, (bolt2[0], bolt2[1] - s * 0.62), (bolt2[0], y_chain + EXT_OVER))
    centre(svg, (bolt2[0] + s / 2 + 6, bolt[1]), (x_a + EXT_OVER, bolt[1]))

    # WR across the flats, its line running on to the size list.
    for x in (bolt[0] - s / 2, bolt[0] + s / 2):
        ext_line(svg, (x, bolt[1] - s / (2 * math.sqrt(3))), (x, y_wr - EXT_OVER))
    dim_line(svg, (bolt[0] - s / 2, y_wr), (bolt[0] + s / 2, y_wr), tail_to=(wr.right, y_wr))
    letter(svg, bolt[0] + s / 2 + 5, y_wr, "WR", anchor="start")

    # C: ring to top wall, arrows from outside; the line rises to C's field.
    ext_line(svg, (strip_end, y_top), (x_a + EXT_OVER, y_top))
    y_ring = bolt[1] - ring
    ext_line(svg, (bolt[0] + 4, y_ring), (x_c + EXT_OVER, y_ring))
    dim_line(svg, (x_c, y_top), (x_c, y_ring), tail_to=(x_c, c_fld.bottom), outside=True)
    letter(svg, x_c - 8, y_top + 15, "C", anchor="end")

    # A (vertical): top wall to the bolts' centre line, on down to its field.
    dim_line(svg, (x_a, y_top), (x_a, bolt[1]), tail_to=(x_a, a_fld.y))
    letter(svg, x_a - 5, (y_top + bolt[1]) / 2, "A", anchor="end")

    # A (horizontal) and B: one chain under the view, A's field at the left, B's at the right.
    ext_line(svg, (x_side, handle_end + 10), (x_side, y_chain + EXT_OVER))
    dim_line(svg, (x_side, y_chain), (bolt[0], y_chain), tail_to=(aa_fld.right, y_chain))
    dim_line(svg, (bolt[0], y_chain), (bolt2[0], y_chain), tail_to=(b_fld.x, y_chain))
    letter(svg, (x_side + bolt[0]) / 2, y_chain - 9, "A")
    letter(svg, (bolt[0] + bolt2[0]) / 2, y_chain - 9, "B")

    # ---- side view, seen from the right, in line with the plan view.
    d_fld = fld["txtD"]
    t_head = 24.0
    x_sv = d_fld.x - 46                     # left face of the head
    x_sv2 = x_sv + t_head
    y0, y1 = bolt[1] - ring, bolt[1] + ring
    ch = 3.0
    t_bar = 11.0
    bar_x0 = x_sv + (t_head - t_bar) / 2
    head = [(bar_x0, handle_end), (bar_x0, y1 + 12), (x_sv, y1 - 6), (x_sv, y0 + ch),
            (x_sv + ch, y0), (x_sv2 - ch, y0), (x_sv2, y0 + ch), (x_sv2, y1 - 6),
            (bar_x0 + t_bar, y1 + 12), (bar_x0 + t_bar, handle_end)]
    svg.polyline(head, width=OUTLINE)
    break_line(svg, (bar_x0 - 2, handle_end), (bar_x0 + t_bar + 2, handle_end))
    # The bore, hidden: across the 12-point's corners, with its axis.
    rb = s * 1.04 / 2 / math.cos(math.radians(30))
    for y in (bolt[1] - rb, bolt[1] + rb):
        hidden(svg, [(x_sv, y), (x_sv2, y)])
    centre(svg, (x_sv - 8, bolt[1]), (x_sv2 + 8, bolt[1]))
    centre(svg, (bar_x0 + t_bar / 2, y1 + 4), (bar_x0 + t_bar / 2, handle_end + 6))
    y_d = d_fld.cy
    for x in (x_sv, x_sv2):
        ext_line(svg, (x, y0), (x, y_d - EXT_OVER))
    dim_line(svg, (x_sv, y_d), (x_sv2, y_d), tail_to=(d_fld.x, y_d), outside=True)
    letter(svg, x_sv - 12, y_d - 9, "D", anchor="end")

    # ---- pictorial view of the wrench on the bolt in the pocket.
    region = Rect(d_fld.right + 12, frame.bottom + 8, W - d_fld.right - 16,
                  ui["LabWB_sae"].y - frame.bottom - 14)
    pictorial(svg, region, s, ring, a_len, t_head)

    finish(svg, "Image3")
    print(f"Image3: bolt {bolt}, second bolt {bolt2}, walls x={x_side} y={y_top}")


def pictorial(svg, region, s, ring, a_len, t_head):
    """Pocket corner cut open, the bolt head standing in it, the box wrench on the bolt."""
    T, F, Hw = 14.0, 12.0, 46.0      # wall thickness, floor thickness, wall height
    Lx, Ly = a_len + ring + 30, a_len + ring + 24
    hb = 0.7 * s                     # bolt head height
    z0 = hb - t_head + 4             # ring underside
    z1 = z0 + t_head
    # The model's x and y are the plan view's (y towards the viewer), z up.
    view0 = Axonometric(AZIMUTH, ELEVATION, 1.0, (0, 0))
    bolt = (a_len, a_len)
    wrench = disc_and_bar(bolt, ring, 90, 12, 125, 10)
    hexa = hex_points(bolt, s, 90)
    star = twelve_point(bolt, s * 1.04, -90)
    box = [(-T, -T, -F), (Lx, -T, -F), (Lx, Ly, -F), (-T, Ly, -F), (-T, -T, Hw), (Lx, -T, Hw),
           (Lx, Ly, Hw), (-T, Ly, Hw)]
    pts = box + [(x, y, z) for x, y in wrench for z in (z0, z1)]
    xs = [view0(p)[0] for p in pts]
    ys = [view0(p)[1] for p in pts]
    k = min(region.w / (max(xs) - min(xs)), region.h / (max(ys) - min(ys)))
    ox = region.x + (region.w - k * (max(xs) - min(xs))) / 2 - k * min(xs)
    oy = region.y + (region.h - k * (max(ys) - min(ys))) / 2 - k * min(ys)
    v = Axonometric(AZIMUTH, ELEVATION, k, (ox, oy))

    def poly(pts3, fill="#ffffff", width=OUTLINE):
        svg.polygon([v(p) for p in pts3], fill=fill, width=width)

    # Floor, the walls' inner faces, their tops; then the cut faces, hatched.
    poly([(0, 0, 0), (Lx, 0, 0), (Lx, Ly, 0), (0, Ly, 0)])
    poly([(0, 0, 0), (Lx, 0, 0), (Lx, 0, Hw), (0, 0, Hw)])
    poly([(0, 0, 0), (0, Ly, 0), (0, Ly, Hw), (0, 0, Hw)])
    poly([(-T, -T, Hw), (Lx, -T, Hw), (Lx, 0, Hw), (0, 0, Hw), (0, Ly, Hw), (-T, Ly, Hw)])
    front = [v(p) for p in [(-T, Ly, -F), (Lx, Ly, -F), (Lx, Ly, 0), (0, Ly, 0),
                            (0, Ly, Hw), (-T, Ly, Hw)]]
    right = [v(p) for p in [(Lx, -T, Hw), (Lx, 0, Hw), (Lx, 0, 0), (Lx, Ly, 0), (Lx, Ly, -F),
                            (Lx, -T, -F)]]
    for face in (front, right):
        svg.polygon(face, fill=SECTION_FILL)
        hatch(svg, face, spacing=5.0)
        svg.polygon(face, fill="none")
    # Bolt head, wrench, then the top of the head standing above the ring.
    prism(svg, v, hexa, 0, z1)
    prism(svg, v, wrench, z0, z1, holes=[star])
    prism(svg, v, hexa, z1, hb + 4)


# ---------------------------------------------------------------- Image4: open-end wrench

def open_end_head(svg, bolt, s, r_head, mouth_deg, jaw_turn, bar_len, phantom_of=None):
    """Open-end wrench on a bolt: the mouth opens along mouth_deg, the handle leaves the head
    jaw_turn degrees off the mouth's axis (the 15 degree head), broken off bar_len from the
    bolt. phantom_of = the outline of the same wrench in its other position: this one is then
    drawn as a phantom line, only where it leaves that outline. Returns the outline."""
    bar = mouth_deg + 180 + jaw_turn
    pts = disc_and_bar(bolt, r_head, bar, 12, bar_len, 10, mouth=(mouth_deg, s, s * 0.38))
    pts = soften(pts, 3.0)
    if phantom_of:
        for run in runs_outside(pts, phantom_of):
            svg.polyline(run, width=THIN, dash=PHANTOM_DASH)
    else:
        svg.polyline(pts, width=OUTLINE)
        break_line(svg, pts[-1], pts[0])
    return pts


def image4():
    ui = read_page("Image4")
    W, H = 673, 280
    names = ("CombOpenEndWrench", "txtBoew", "txtGoew2", "txtAoew2", "txtGoew", "txtAoew",
             "txtFoew", "txtGoew4", "txtGoew3", "txtEoew", "txtDoew", "txtCoew")
    fld = {k: ui[k] for k in names}
    svg = Svg(W, H, "Open-end wrench, 15 degree head, on a hex bolt head in the corner of a "
                    "pocket: opening wo2, corner radii Br and F2, gaps G2-1 to G2-4, centre "
                    "distances A2a, A2, E2, D2, C2, the wrench swung through 30 degrees")
    s = 40.0
    r_head = 1.1 * s
    wo = fld["CombOpenEndWrench"]
    box = ui["ShapeOEWrench"]

    # ---- left view: the mouth faces the top wall, the handle runs down 15 degrees off it.
    y_top = fld["txtGoew2"].bottom + WALL + 1   # the wall strip stays below G2-2's field
    x_side = fld["txtGoew"].right + 22
    a_len = 54.0
    bolt = (x_side + a_len, y_top + a_len)
    y_wo = wo.cy
    x_a2 = fld["txtAoew2"].right - 6
    x_g2 = fld["txtGoew2"].x + 8
    br_fld = fld["txtBoew"]
    g1_fld, a2a_fld = fld["txtGoew"], fld["txtAoew"]
    y_g1, y_a2a = g1_fld.cy, a2a_fld.cy
    side_end = box.y - 14
    r_corner = 14.0
    fc = (x_side + r_corner, y_top + r_corner)
    br_to = (br_fld.cx, br_fld.bottom)
    br_dir = unit((br_to[0] - fc[0], br_to[1] - fc[1]))
    br_on = along(fc, br_dir, r_corner)
    cross = [corridor((x_g2, fld["txtGoew2"].bottom), (x_g2, y_top)),
             corridor(br_on, br_to),
             corridor((wo.right, y_wo), (x_side, y_wo)),
             corridor((g1_fld.right, y_g1), (x_side, y_g1)),
             corridor((a2a_fld.right, y_a2a), (x_side, y_a2a))]
    pocket_corner(svg, (x_side, y_top), r_corner, x_a2 + 14, side_end, cross)

    hex_end(svg, bolt, s, rotation=90)
    head = open_end_head(svg, bolt, s, r_head, -90, -15, 118)
    centre(svg, (bolt[0] - r_head - 6, bolt[1]), (bolt[0] - s / 2 - 2, bolt[1]))
    centre(svg, (bolt[0] + s / 2 + 2, bolt[1]), (x_a2 + EXT_OVER, bolt[1]))
    centre(svg, (bolt[0], bolt[1] - s * 0.7), (bolt[0], y_a2a + EXT_OVER))

    # wo2 across the jaws, on to the size list.
    dim_line(svg, (bolt[0] - s / 2, y_wo), (bolt[0] + s / 2, y_wo), tail_to=(wo.right, y_wo))
    letter(svg, x_side - WALL - 14, y_wo - 9, "wo2")

    # Br: the corner's radius, a leader out through the wall to its field.
    svg.line(fc, br_to)
    svg.arrowhead(br_on, br_dir)
    letter(svg, br_to[0] + 8, br_fld.bottom + 8, "Br", anchor="start")

    # G2-2: jaw tips to the top wall, arrows from outside, up to the field.
    tip = max((p for p in head), key=lambda p: -p[1])
    ext_line(svg, (tip[0] + 2, tip[1]), (x_g2 + EXT_OVER, tip[1]))
    dim_line(svg, (x_g2, y_top), (x_g2, tip[1]), tail_to=(x_g2, fld["txtGoew2"].bottom),
             outside=True)
    letter(svg, x_g2 - 6, tip[1] + 12, "G2-2", anchor="end")

    # A2: top wall to the bolt's centre, on down to the field.
    dim_line(svg, (x_a2, y_top), (x_a2, bolt[1]), tail_to=(x_a2, fld["txtAoew2"].y))
    letter(svg, x_a2 + 5, (y_top + bolt[1]) / 2, "A2", anchor="start")

    # G2-1 and A2a below: side wall to the jaw, side wall to the bolt.
    left = min(head, key=lambda p: p[0])
    ext_line(svg, left, (left[0], y_g1 + EXT_OVER))
    dim_line(svg, (x_side, y_g1), (left[0], y_g1), tail_to=(g1_fld.right, y_g1), outside=True)
    # Enlarged on a phone it would cross the handle: there it stands before the line's tail.
    letter(svg, left[0] + 5, y_g1 - 8, "G2-1", anchor="start",
           narrow=(g1_fld.right - 2, y_g1 - 8, "end"))
    dim_line(svg, (x_side, y_a2a), bolt[:1] + (y_a2a,), tail_to=(a2a_fld.right, y_a2a))
    letter(svg, (x_side + bolt[0]) / 2, y_a2a - 8, "A2a")

    # ---- right view: the wrench swung 30 degrees, a second bolt beside it.
    f2_fld, g4_fld, g3_fld = fld["txtFoew"], fld["txtGoew4"], fld["txtGoew3"]
    e2_fld, d2_fld, c2_fld = fld["txtEoew"], fld["txtDoew"], fld["txtCoew"]
    x_side2 = g3_fld.right + 62
    gap = 10.0
    bolt_r = (x_side2 + r_head + gap, y_top + 64)
    assert bolt_r[1] + 8 <= d2_fld.y
    bolt2 = (c2_fld.x - 18, bolt_r[1])
    x_d2 = d2_fld.cx
    x_g4 = g4_fld.cx
    y_g3, y_e2, y_c2 = g3_fld.cy, e2_fld.cy, c2_fld.cy
    fc2 = (x_side2 + r_corner, y_top + r_corner)
    f2_to = (f2_fld.cx, f2_fld.bottom)
    f2_dir = unit((f2_to[0] - fc2[0], f2_to[1] - fc2[1]))
    f2_on = along(fc2, f2_dir, r_corner)
    cross = [corridor((x_g4, g4_fld.bottom), (x_g4, y_top)),
             corridor(f2_on, f2_to),
             corridor((g3_fld.right, y_g3), (x_side2, y_g3)),
             corridor((e2_fld.right, y_e2), (x_side2, y_e2))]
    pocket_corner(svg, (x_side2, y_top), r_corner, W, side_end, cross)

    hex_end(svg, bolt_r, s, rotation=90)
    hex_end(svg, bolt2, s, rotation=90)
    bar = 92
    # Swung (solid) and where it started (phantom), 30 degrees apart.
    head2 = open_end_head(svg, bolt_r, s, r_head, -120, -15, bar)
    open_end_head(svg, bolt_r, s, r_head, -90, -15, bar, phantom_of=head2)
    for c in (bolt_r, bolt2):
        centre(svg, (c[0], c[1] - s * 0.7), (c[0], y_c2 + EXT_OVER))
    centre(svg, (bolt_r[0] - r_head - 6, bolt_r[1]), (bolt_r[0] - s / 2 - 2, bolt_r[1]))
    centre(svg, (bolt_r[0] + r_head + 2, bolt_r[1]), (x_d2 + EXT_OVER, bolt_r[1]))

    # 30 degrees between the two handle axes, beyond the handles' ends.
    r30 = bar + 14
    for a in (75, 45):
        svg.line(polar(bolt_r, bar + 4, a), polar(bolt_r, r30 + EXT_OVER, a), width=THIN)
    angle_arc(svg, bolt_r, r30, 45, 75)
    p30 = polar(bolt_r, r30 + 14, 60)
    letter(svg, p30[0] + 4, p30[1], "30°")

    # F2: corner radius.
    svg.line(fc2, f2_to)
    svg.arrowhead(f2_on, f2_dir)
    letter(svg, f2_to[0] - 2, f2_fld.bottom + 6, "F2", anchor="end")

    # G2-4: the swung jaw's tip to the top wall.
    tip = min(head2, key=lambda p: p[1])
    ext_line(svg, (tip[0] + 2, tip[1]), (x_g4 + EXT_OVER, tip[1]))
    dim_line(svg, (x_g4, y_top), (x_g4, tip[1]), tail_to=(x_g4, g4_fld.bottom), outside=True)
    # Enlarged on a phone it would cross the jaw: there it stands at the leader's top.
    letter(svg, x_g4 - 6, tip[1] + 12, "G2-4", anchor="end",
           narrow=(x_g4 - 4, g4_fld.bottom + 7 - 12 * 0.36, "end"))

    # D2: top wall to the bolt's centre.
    dim_line(svg, (x_d2, y_top), (x_d2, bolt_r[1]), tail_to=(x_d2, d2_fld.y))
    letter(svg, x_d2 - 5, (y_top + bolt_r[1]) / 2 + 6, "D2", anchor="end")

    # G2-3 and E2: side wall to the swung wrench, side wall to the bolt.
    left = min(head2, key=lambda p: p[0])
    ext_line(svg, left, (left[0], y_g3 + EXT_OVER))
    dim_line(svg, (x_side2, y_g3), (left[0], y_g3), tail_to=(g3_fld.right, y_g3), outside=True)
    letter(svg, (g3_fld.right + x_side2 - WALL) / 2, y_g3 - 8, "G2-3")
    dim_line(svg, (x_side2, y_e2), (bolt_r[0], y_e2), tail_to=(e2_fld.right, y_e2))
    letter(svg, (x_side2 + bolt_r[0]) / 2, y_e2 - 8, "E2")

    # C2: bolt to bolt, on to the field.
    dim_line(svg, (bolt_r[0], y_c2), (bolt2[0], y_c2), tail_to=(c2_fld.x, y_c2))
    letter(svg, (bolt_r[0] + bolt2[0]) / 2, y_c2 - 8, "C2")

    finish(svg, "Image4")
    print(f"Image4: left bolt {bolt}, right bolt {bolt_r}, second bolt {bolt2}")


if __name__ == "__main__":
    image3()
    image4()
