#!/usr/bin/env python3
"""Writes the socket wrench clearance picture, assets/Image5.svg (673 x 317).

Four views of one regular-length socket: a cut-away perspective of the socket over a hex bolt in
a pocket (top left), the end view with the square drive (bottom left, Qs), the side view (middle,
Ms and Ns) and a section on the bolt head in a round pocket (right, WOs, Ls and Ks). Every
dimension line ends at the field or list that shows its value; the positions come from the
page's .ui file, so run this again after moving a field:

    python3 tools/drawings/socket_drawing.py
"""

import math

from drawlib import (FINE, OUTLINE, SECTION_FILL, THIN, Axonometric, Svg, box_poly, centre,
                     cylinder, dimension, edge_toward, ext_line, finish, hatch, hex_points,
                     hex_side, hidden, letter, outline, read_page, thin, wavy)


# ---------------------------------------------------------------- the four views

def perspective(svg, origin):
    """Cut-away perspective: a block with a round pocket, its front half cut off; the bolt head
    stands on the pocket floor, the socket waits above it on the common axis. No dimensions."""
    P = Axonometric(30, 30, 1.0, origin, y_away=True)
    X, Y, H = 78, 58, 58          # block half width, depth behind the cut, height
    RP, DP = 36, 30               # pocket radius and depth
    AF, HH = 34, 13               # bolt head across flats and height
    RS, SL = 11, 14               # shank radius, its length below the floor
    RW, RD = 27, 22               # socket wrench end and drive end radii
    ZB, LW, LD = 24, 32, 26       # socket bottom height and the lengths of its two ends
    floor = -DP

    # Block: right side face, top face with the back half of the pocket rim.
    outline(svg, [P((X, 0, 0)), P((X, Y, 0)), P((X, Y, -H)), P((X, 0, -H))], fill="#ffffff")
    top = ([P((-X, 0, 0)), P((-RP, 0, 0))] + P.ring(RP, 0, 180, 0) +
           [P((RP, 0, 0)), P((X, 0, 0)), P((X, Y, 0)), P((-X, Y, 0))])
    outline(svg, top, fill="#ffffff")
    # Pocket: back half of its wall and floor, the wall-floor edge.
    inside = P.ring(RP, 0, 0, 180) + [P((-RP, 0, floor))] + P.ring(RP, floor, 180, 0)
    svg.polygon(inside, fill="#ffffff", stroke="none", width=0)
    outline(svg, P.ring(RP, floor, 0, 180), closed=False)
    outline(svg, P.ring(RP, 0, 0, 180), closed=False)

    # The cut face (plane y = 0), hatched, with the pocket and the bolt's hole in it.
    cut = [(-X, 0), (-RP, 0), (-RP, floor), (-RS, floor), (-RS, floor - SL),
           (RS, floor - SL), (RS, floor), (RP, floor), (RP, 0),
           (X, 0), (X, -H), (-X, -H)]
    cut_pts = [P((x, 0, z)) for x, z in cut]
    hatch(svg, cut_pts, angle=45, fill=SECTION_FILL)
    outline(svg, cut_pts)

    # Bolt: shank into the tapped hole, then the head's visible faces and top.
    cylinder(svg, P, RS, floor - SL, floor)
    for k in range(1, 3):
        z = floor - k * 5
        thin(svg, P.ring(RS, z, -150, 30))
    corners = hex_points((0, 0), AF, 30)
    z0, z1 = floor, floor + HH
    for i in range(6):
        a, b = corners[i], corners[(i + 1) % 6]
        mid = math.radians(60 + 60 * i)
        if P.faces_eye((math.cos(mid), math.sin(mid), 0.0)):
            outline(svg, [P((a[0], a[1], z0)), P((b[0], b[1], z0)), P((b[0], b[1], z1)),
                          P((a[0], a[1], z1))], fill="#ffffff")
    outline(svg, [P((x, y, z1)) for x, y in corners], fill="#ffffff")
    thin(svg, P.ring(AF * 0.47, z1), width=THIN)

    # Socket: wrench end, then drive end, each a cylinder with its visible top edge.
    zs, zt = ZB + LW, ZB + LW + LD
    cylinder(svg, P, RW, ZB, zs)
    outline(svg, P.ring(RW, zs, 180, 360), closed=False)
    outline(svg, P.ring(RW, zs, 0, 180), closed=False)
    cylinder(svg, P, RD, zs, zt)
    outline(svg, P.ring(RD, zt, 0, 360), closed=True)
    # Straight knurl on the drive end: lines along the visible half, closer towards its edges.
    ts = P.silhouette_angle()
    for k in range(1, 12):
        t = ts - 180 + k * 15
        x, y = RD * math.cos(math.radians(t)), RD * math.sin(math.radians(t))
        thin(svg, [P((x, y, zs + 5)), P((x, y, zt - 5))])
    thin(svg, P.ring(RD, zs + 5, ts - 180, ts), width=THIN)
    thin(svg, P.ring(RD, zt - 5, ts - 180, ts), width=THIN)
    # Square drive hole in the top face.
    q = 9
    outline(svg, [P((-q, -q, zt)), P((q, -q, zt)), P((q, q, zt)), P((-q, q, zt))], fill="#ffffff")
    thin(svg, [P((-q, q, zt)), P((-q, q, zt - 5)), P((q, q, zt - 5))], width=THIN)
    # Common axis: socket onto the bolt.
    centre(svg, P((0, 0, zt + 10)), P((0, 0, z1 + 2)))


def end_view(svg, c, ui):
    """Drive end seen end-on: the drive face, the larger wrench end behind it, the square hole;
    Qs across the square, its line running on to the drive field."""
    RW, RD, Q = 36, 30, 16
    svg.circle(c, RW, fill="#ffffff")
    svg.circle(c, RD)
    svg.circle(c, RD - 3, width=THIN)            # edge of the chamfer on the drive face
    sq = [(c[0] - Q, c[1] - Q), (c[0] + Q, c[1] - Q), (c[0] + Q, c[1] + Q), (c[0] - Q, c[1] + Q)]
    outline(svg, sq, fill="#ffffff")
    centre(svg, (c[0] - RW - 5, c[1]), (c[0] + RW + 5, c[1]))
    centre(svg, (c[0], c[1] - RW - 5), (c[0], c[1] + RW + 5))

    field = ui["TxtSW_SDrive"]
    y = field.cy
    assert c[1] < y < c[1] + Q - 4, "Qs must run across the square, below its centre line"
    p, q = (c[0] - Q, y), (c[0] + Q, y)
    dimension(svg, p, q, (0, -1), 0, ext_p=False, ext_q=False,
              leader=edge_toward(field, p), leader_from=p)
    # The letter under the leader, between the field and the socket's rim.
    left = c[0] - math.sqrt(RW ** 2 - (y - c[1]) ** 2)
    letter(svg, (field.right + left) / 2, y + 14, "Qs", baseline=True)


def side_view(svg, ui):
    """The socket side-on, wrench end left: Ms across the top to the M field, Ns at the left
    down to the N field."""
    fm, fn = ui["txtMs1"], ui["txtNs1"]
    x_n = fn.cx                      # Ns runs straight down into the N field
    y_m = fm.cy                      # Ms runs straight on into the M field
    RW, RD = 29, 24
    x0 = x_n + 14                    # wrench end
    x1 = fm.x - 11                   # drive end
    yc = y_m + 14 + RW               # axis
    xs = x0 + 48                     # start of the taper to the drive end
    xd = xs + 6
    c1, c2 = 3, 2                    # end chamfers
    body = [(x0, yc - RW + c1), (x0 + c1, yc - RW), (xs, yc - RW), (xd, yc - RD),
            (x1 - c2, yc - RD), (x1, yc - RD + c2), (x1, yc + RD - c2), (x1 - c2, yc + RD),
            (xd, yc + RD), (xs, yc + RW), (x0 + c1, yc + RW), (x0, yc + RW - c1)]
    outline(svg, body, fill="#ffffff")
    for x, r in ((x0 + c1, RW), (xs, RW), (xd, RD), (x1 - c2, RD)):
        svg.line((x, yc - r), (x, yc + r), width=OUTLINE if x in (xs, xd) else THIN)
    # Hex opening of the wrench end, hidden.
    hidden(svg, [(x0, yc - 20), (x0 + 26, yc - 20), (x0 + 26, yc + 20), (x0, yc + 20)])
    hidden(svg, [(x0, yc - 10), (x0 + 26, yc - 10)])
    hidden(svg, [(x0, yc + 10), (x0 + 26, yc + 10)])
    # Straight knurl on the drive end, between two band lines.
    k0, k1 = xd + 5, x1 - 6
    for x in (k0, k1):
        svg.line((x, yc - RD), (x, yc + RD), width=FINE)
    for k in range(-5, 6):
        y = yc + RD * math.sin(math.radians(k * 15))
        svg.line((k0, y), (k1, y), width=FINE)
    centre(svg, (x0 - 6, yc), (x1 + 6, yc))

    # Ms: across the top, from the wrench end's face to the drive end's.
    ext_line(svg, (x0, yc - RW + c1), (x0, y_m - 4))
    ext_line(svg, (x1, yc - RD + c2), (x1, y_m - 4))
    dimension(svg, (x0, y_m), (x1, y_m), (0, -1), 0, ext_p=False, ext_q=False,
              leader=edge_toward(fm, (x1, y_m)))
    letter(svg, (x0 + x1) / 2, y_m - 4, "Ms", baseline=True)
    # Ns: the wrench end's outside diameter, on its left.
    ext_line(svg, (x0 + c1, yc - RW), (x_n - 4, yc - RW))
    ext_line(svg, (x0 + c1, yc + RW), (x_n - 4, yc + RW))
    dimension(svg, (x_n, yc - RW), (x_n, yc + RW), (-1, 0), 0, ext_p=False, ext_q=False,
              leader=edge_toward(fn, (x_n, yc + RW)))
    letter(svg, x_n - 5, yc + 4, "Ns", anchor="end", baseline=True)
    return (x0, x1, yc, RW)


def section(svg, ui):
    """Section through the socket on a bolt head standing in a round pocket of a part: WOs
    across the top to the size list, Ls between socket and pocket wall to the L field, Ks down
    the pocket to the K field."""
    fl, fk, lst = ui["txtLs1"], ui["txtKs1"], ui["ComboSDrive_250"]
    y_wo, y_l, x_k = lst.cy, fl.cy, fk.cx
    A = 20                            # half the opening (across flats)
    RW, RD = 38, 34                   # socket wrench end and drive end radii
    LS = 16                           # gap between socket and pocket wall
    wall = 16                         # part material left of the pocket
    x_e = fl.right + 12               # left edge of the part, clear of the L field
    x_pl = x_e + wall
    cx = x_pl + LS + RW
    assert cx + A < lst.x - 12, "WOs needs room before the size list"
    y_top = 178                       # part surface, below the L field's qualifier
    y_floor = fk.y - 6                # pocket floor; Ks runs on into the K field
    y_sb = y_floor - 4                # socket bottom, just clear of the floor
    y_st = y_wo + 12                  # socket top, under the WOs line
    y_sh = y_top - 6                  # shoulder between wrench end and drive end
    y_rec = y_floor - 28              # top of the hex opening
    R_CAV = 25                        # bore and drive square above the opening, wider than
                                      # the opening so WOs can be carried up through it
    head_top = y_floor - 20
    x_pr = cx + RW + LS
    x_r = 662
    y_b = 302
    RB, RM = 13, 11                   # bolt major and minor radii
    y_end = y_floor + 44              # bolt end in the tapped hole

    # The part: hatched, broken off at the right and below.
    right = wavy((x_r, y_top), (x_r, y_b), amp=2)
    bottom = wavy((x_r, y_b), (x_e, y_b), amp=2)
    hole = [(cx + RB, y_floor), (cx + RB, y_end), (cx + RM, y_end), (cx + RM, y_end + 10),
            (cx, y_end + 16), (cx - RM, y_end + 10), (cx - RM, y_end), (cx - RB, y_end),
            (cx - RB, y_floor)]
    part = ([(x_e, y_top), (x_pl, y_top), (x_pl, y_floor)] + hole +
            [(x_pr, y_floor), (x_pr, y_top)] + right + bottom[1:-1])
    # Keep the hatching off the Ks extension line where it crosses the pocket wall; stubs
    # shorter than 2 px would read as specks, not as hatching.
    lane = (x_e - 1, y_floor - 2.5, x_pl + 1, y_floor + 2.5)
    hatch(svg, part, angle=-45, gaps=[box_poly(lane)], min_px=2.0)
    outline(svg, [(x_e, y_b), (x_e, y_top), (x_pl, y_top), (x_pl, y_floor), (cx - RB, y_floor)],
            closed=False)
    outline(svg, [(cx + RB, y_floor), (x_pr, y_floor), (x_pr, y_top), (x_r, y_top)],
            closed=False)
    outline(svg, hole[2:-2], closed=False)
    thin(svg, right)
    thin(svg, bottom)

    # Bolt, not sectioned: shank with its thread, head seen across flats.
    svg.line((cx - RB, y_floor), (cx - RB, y_end - 2), width=OUTLINE)
    svg.line((cx + RB, y_floor), (cx + RB, y_end - 2), width=OUTLINE)
    outline(svg, [(cx - RB, y_end - 2), (cx - RB + 2, y_end), (cx + RB - 2, y_end),
                  (cx + RB, y_end - 2)], closed=False)
    svg.line((cx - RM, y_floor), (cx - RM, y_end - 2), width=FINE)
    svg.line((cx + RM, y_floor), (cx + RM, y_end - 2), width=FINE)
    hex_side(svg, cx, head_top, y_floor, 2 * A * 2 / math.sqrt(3), faces=2, fill="#ffffff")

    # Socket in section: its two walls, hatched the other way and shaded.
    def wall_pts(s):
        prof = [(RW - 3, y_sb), (RW, y_sb - 3), (RW, y_sh + 5), (RD, y_sh), (RD, y_st + 3),
                (RD - 3, y_st), (R_CAV, y_st), (R_CAV, y_rec), (A, y_rec), (A, y_sb - 3),
                (A + 3, y_sb)]
        return [(cx + s * x, y) for x, y in prof]

    for s in (-1, 1):
        w = wall_pts(s)
        hatch(svg, w, angle=45, fill=SECTION_FILL)
        outline(svg, w)
    centre(svg, (cx, y_st - 6), (cx, y_end + 22))

    # WOs: across the opening, carried up through the bore to the size list.
    ext_line(svg, (cx - A, y_rec), (cx - A, y_wo - 4))
    ext_line(svg, (cx + A, y_rec), (cx + A, y_wo - 4))
    dimension(svg, (cx - A, y_wo), (cx + A, y_wo), (0, -1), 0, ext_p=False, ext_q=False,
              leader=edge_toward(lst, (cx + A, y_wo)))
    letter(svg, cx, y_wo - 4, "WOs", baseline=True)
    # Ls: pocket wall to the socket's wrench end, above the part, to the L field.
    ext_line(svg, (x_pl, y_top), (x_pl, y_l - 4))
    ext_line(svg, (cx - RW, y_sh + 5), (cx - RW, y_l - 4))
    dimension(svg, (x_pl, y_l), (cx - RW, y_l), (0, -1), 0, ext_p=False, ext_q=False,
              leader=edge_toward(fl, (x_pl, y_l)))
    letter(svg, (fl.right + x_pl) / 2 + 2, y_l - 5, "Ls", baseline=True)
    # Ks: the pocket's depth, from the part surface down to the floor.
    ext_line(svg, (x_e, y_top), (x_k - 4, y_top))
    ext_line(svg, (x_pl, y_floor), (x_k - 4, y_floor))
    dimension(svg, (x_k, y_top), (x_k, y_floor), (-1, 0), 0, ext_p=False, ext_q=False,
              leader=edge_toward(fk, (x_k, y_floor)))
    letter(svg, x_k - 5, (y_top + y_floor) / 2 + 4, "Ks", anchor="end", baseline=True)


def main():
    ui = read_page("Image5")
    svg = Svg(673, 317, "Socket wrench: cut-away, end view with drive square Qs, side view with "
              "Ms and Ns, section in a pocket with WOs, Ls and Ks")
    perspective(svg, (98, 104))
    end_view(svg, (100, ui["TxtSW_SDrive"].cy - 8), ui)
    side_view(svg, ui)
    section(svg, ui)
    finish(svg, "Image5")
    print("wrote assets/Image5.svg")


if __name__ == "__main__":
    main()
