"""The touch layout of a page, worked out from the same .ui geometry the desktop layout uses.

On a touch screen (or a narrow window) each page becomes one column: its drawing scaled to the
width with the labels that stand on it (dimension names, captions, results), and below it the
controls in reading order, each box beside its name. Nothing here is drawn: every element of the
page gets a data-t attribute that touch.css reads, and custom properties (--r its row, --fx ...
its place on the drawing); boxes without a caption of their own get one from their accessible
name.

    data-t="fig"  the drawing          data-t="ov"  laid over the drawing
    data-t="n"    a name (left)        data-t="v"   the box it names (right)
    data-t="s"    a row of its own     data-t="x"   left out (frames, rules, grid headers)
    data-t="o"    an option button in its group
"""

import html
from html.parser import HTMLParser

FIELDS = ("QLineEdit", "QComboBox")
DECOR = ("tk::ui::LineShape", "tk::ui::RectShape")


def rect(w):
    p = w["props"]
    if "geometry" in p:
        g = p["geometry"]
        return g["x"], g["y"], g["width"], g["height"]
    # A line's box as the page draws it: its stroke width around the end points.
    a, b, pad = p["from"], p["to"], p.get("lineWidth", 1)
    return (min(a["x"], b["x"]) - pad, min(a["y"], b["y"]) - pad,
            abs(a["x"] - b["x"]) + 2 * pad + 1, abs(a["y"] - b["y"]) + 2 * pad + 1)


def overlaps(r, area):
    x, y, w, h = r
    ax, ay, aw, ah = area
    return x < ax + aw and ax < x + w and y < ay + ah and ay < y + h


def font_px(w, inherited):
    spec = w["props"].get("kxFont")
    return int(spec.split()[0]) if spec else inherited


PHONE_WIDTH = 366  # CSS px a phone upright gives a page's drawing
MIN_FONT = 12      # px: text on a drawing is never drawn smaller (touch.css)


def text_width(w, font, picture_width):
    """About how wide a label's text is on the drawing's scale on a phone, where it is largest."""
    scale = min(1, PHONE_WIDTH / picture_width)
    px = max(MIN_FONT, font_px(w, font) * scale)
    return len(w["props"].get("text", "")) * px * 0.6 / scale


def phone_line(picture_width):
    """A line of 12 px text on a phone, in the drawing's own pixels at the desktop size."""
    return 1.2 * MIN_FONT / min(1, PHONE_WIDTH / picture_width)


def letter_boxes(letters, figure):
    """A drawing's letters as page rectangles, at the size they have on a phone (touch.css)."""
    px, py, pw, ph = figure
    scale = min(1, PHONE_WIDTH / pw)
    for x, y, size, anchor, chars in letters:
        s = max(size, MIN_FONT / scale)
        w = chars * s * 0.6
        left = x - {"middle": w / 2, "end": w}.get(anchor, 0)
        yield (px + left, py + y - 0.8 * s, w, s)


def room(box, figure, others, anchor):
    """How wide a label laid on a drawing may grow on a phone before it meets another label or
    one of the drawing's letters on its line, or the drawing's edge: growing from its left
    edge, its right edge, or both ways from its centre."""
    x, y, w, h = box
    px, py, pw, ph = figure
    line = max(h, phone_line(pw))  # its first line's height there
    gap = 4
    beside = [o for o in others if o[1] < y + line and y < o[1] + o[3]]
    right = min([o[0] - gap for o in beside if o[0] >= x + w - 1] + [px + pw])
    left = max([o[0] + o[2] + gap for o in beside if o[0] + o[2] <= x + 1] + [px])
    if anchor == "centre":
        centre = x + w / 2
        return max(w, 2 * min(centre - left, right - centre))
    return max(w, right - x if anchor == "start" else x + w - left)


class Layout:
    def __init__(self):
        self.attrs = {}   # element name -> (data-t, {custom property: value})
        self.names = {}   # field name -> caption to show before it
        self.heads = {}   # grid name -> [column captions]

    def mark(self, name, kind, **props):
        self.attrs[name] = (kind, props)


ROW_GAP = 16  # an empty band across the page at least this high separates rows of controls


def xy_cut(units):
    """Reading order of boxes: rows first (split at the widest empty band across), then columns
    (at the widest band down), recursively."""
    if len(units) <= 1:
        return list(units)
    best = None
    for axis in (1, 0):  # 1: a horizontal band splits top from bottom; 0: a vertical one
        spans = sorted((u["box"][axis], u["box"][axis] + u["box"][axis + 2]) for u in units)
        reach = spans[0][1]
        for start, end in spans[1:]:
            if start > reach:
                gap = start - reach
                if (axis == 0 or gap >= ROW_GAP) and (best is None or gap > best[0]):
                    best = (gap, axis, (reach + start) / 2)
            reach = max(reach, end)
        if best is not None:
            break
    if best is None:
        return sorted(units, key=lambda u: (u["box"][1], u["box"][0]))
    _, axis, cut = best
    first = [u for u in units if u["box"][axis] < cut]
    rest = [u for u in units if u["box"][axis] >= cut]
    return xy_cut(first) + xy_cut(rest)


def plan(children, layout, font, row=1, letters=None):
    """Lays out one level (a page, or a group box's contents) and returns the next free row."""
    pictures = [c for c in children if c["class"] == "QSvgWidget"]
    figures = [(c, rect(c)) for c in pictures]
    grids = [(c, rect(c)) for c in children if c["class"] == "QTableView"]
    units = []
    labels = []
    # A caption names the box the .ui file gives it as its buddy.
    fields = {c["name"] for c in children if c["class"] in FIELDS}
    names = {c["props"]["buddy"]: c["name"] for c in children
             if c["class"] == "QLabel" and c["props"].get("buddy") in fields}
    paired = set(names.values())
    for c in children:
        r = rect(c)
        cls = c["class"]
        if cls == "QSvgWidget" or c["name"] in paired:
            continue
        home = next((f for f in figures if overlaps(r, f[1])), None)
        # Sentences (word-wrapped labels) read better beside the controls than on the drawing.
        # A frame round other controls means nothing once they have moved out of it.
        if cls == "tk::ui::RectShape":
            layout.mark(c["name"], "x")
            continue
        # A caption standing mostly above a drawing is its title: a row of its own before it
        # (laid on the drawing it would cover the drawing's top, or the tabs above it).
        if home and cls == "QLabel" and r[1] + r[3] / 2 < home[1][1]:
            c["_caption"] = home[0]["name"]
            continue
        if home and cls in ("QLabel",) + DECOR and not c["props"].get("wordWrap"):
            c["_figure"] = home[0]["name"]
            continue
        if cls == "QLabel":
            head = next((g for g in grids if g[1][0] - 8 <= r[0] and r[0] + r[2] <= g[1][0] + g[1][2] + 8
                         and -8 <= g[1][1] - (r[1] + r[3]) <= 40), None)
            if head:
                layout.heads.setdefault(head[0]["name"], []).append((r[0], c["props"].get("text", "")))
                layout.mark(c["name"], "x")
                continue
            labels.append(c)
            continue
        if cls in DECOR:
            layout.mark(c["name"], "x")
            continue
        units.append({"w": c, "box": r, "label": None})

    by_name = {c["name"]: c for c in children}
    for u in units:
        if u["w"]["name"] in names:
            u["label"] = by_name[names[u["w"]["name"]]]
    units += [{"w": l, "box": rect(l), "label": None} for l in labels]

    # A Calculate button comes after the boxes it reads, whatever its height on the page.
    edits = [u["box"] for u in units if u["w"]["class"] == "QLineEdit" and not u["w"]["props"].get("readOnly")]
    for u in units:
        if u["w"]["class"] == "QPushButton":
            x, y, w, h = u["box"]
            tops = [e[1] for e in edits if y - 60 <= e[1] <= y + h + 40]
            if tops and max(tops) > y:
                u["box"] = (x, max(tops) + 0.5, w, h)

    # A size list goes before the values it selects (it takes no part in their reading order).
    lists = [u for u in units if u["w"]["class"] == "QComboBox" and u["w"]["props"].get("kxDataSource")]
    # A rule down most of the page divides it in two: the left half is read first.
    rest = [u for u in units if u not in lists]
    height = max((r[1] + r[3] for r in map(rect, children)), default=0)
    divider = next((rect(c)[0] for c in children if c["class"] == "tk::ui::LineShape"
                    and rect(c)[3] > 0.6 * height and rect(c)[2] < 8), None)
    if divider is None:
        ordered = xy_cut(rest)
    else:
        ordered = (xy_cut([u for u in rest if u["box"][0] + u["box"][2] / 2 < divider])
                   + xy_cut([u for u in rest if u["box"][0] + u["box"][2] / 2 >= divider]))
    # Lists in one place (one shown at a time) stay together.
    for box in dict.fromkeys(u["box"] for u in lists):
        sources = {u["w"]["props"]["kxDataSource"] for u in lists if u["box"] == box}
        places = [i for i, v in enumerate(ordered) if v["w"]["props"].get("kxDataSource") in sources]
        at = min(places) if places else 0
        ordered[at:at] = [u for u in lists if u["box"] == box]
    # The drawing first: the page's picture is what its values belong to.
    for c, r in figures:
        # What the labels laid on it must keep clear of: its letters and each other.
        drawn = letters(c) if letters else []
        line = phone_line(r[2])
        stacked = sorted((o for o in children if o.get("_figure") == c["name"] and o["class"] == "QLabel"),
                         key=lambda o: rect(o)[1])
        others = list(letter_boxes(drawn, r))
        for o in stacked:
            x, y, w, h = rect(o)
            if o["props"].get("kxAutoSize"):
                w = len(o["props"].get("text", "")) * font_px(o, font) * 0.6
            others.append((x, y, w, max(h, line)))
        # Each label's obstacles: all but itself.
        obstacles = {o["name"]: [b for b in others if b[:2] != rect(o)[:2]] for o in stacked}
        for o in children:
            if o.get("_caption") == c["name"]:
                layout.mark(o["name"], "s", r=row, fs=f"{font_px(o, font)}px")
                row += 1
        layout.mark(c["name"], "fig", r=row)
        # Labels set one under the other move apart by as much as their letters grow (--fn: how
        # many labels of the stack are above this one).
        depth = {}
        for k, o in enumerate(stacked):
            x, y, w, h = rect(o)
            wide = max(w, text_width(o, font, r[2]))
            above = [depth[a["name"]] + 1 for a in stacked[:k]
                     if rect(a)[1] < y < rect(a)[1] + line
                     and rect(a)[0] < x + wide and x < rect(a)[0] + max(rect(a)[2], text_width(a, font, r[2]))]
            depth[o["name"]] = max(above, default=0)
        # A label with one of the drawing's letters just under it grows upwards instead, by as
        # much as it and that letter grow (--fu: the letter's size against the drawing's width).
        under = {}
        for o in stacked:
            x, y, w, h = rect(o)
            if depth[o["name"]]:
                continue
            end = "AlignRight" in o["props"].get("alignment", "")
            mine = obstacles[o["name"]]
            # As wide as it is drawn there: its words wrap at its room, but a word does not.
            word = max((len(t) for t in o["props"].get("text", "").split()), default=0)
            wide = text_width(o, font, r[2])
            wide = max(w, min(wide, max(room((x, y, w, h), r, mine, "end" if end else "start"),
                                        wide * word / max(1, len(o["props"].get("text", ""))))))
            span = (x + w - wide, x + w) if end else (x, x + wide)
            sizes = [size for (lx, ly, size, anchor, chars), (bx, by, bw, bh)
                     in zip(drawn, letter_boxes(drawn, r))
                     if y + h / 2 < r[1] + ly and by < y + line
                     and bx < span[1] and span[0] < bx + bw]
            if sizes:
                under[o["name"]] = max(sizes) / r[2]
        for o in children:
            if o.get("_figure") != c["name"]:
                continue
            x, y, w, h = rect(o)
            px, py, pw, ph = r
            if o["class"] == "QLabel":  # kept on the drawing: moved onto it whole, not cut
                w = min(w, pw)
                x = max(px, min(x, px + pw - w))
            pc = lambda v: f"{100 * v / pw:.3f}%"
            props = {"r": row, "fx": pc(x - px), "fy": pc(y - py), "fw": pc(w),
                     "fk": f"{font_px(o, font) / pw:.5f}"}
            if o["class"] == "QLabel":
                # Text drawn larger than the drawing's scale (never below 12 px) grows away
                # from the edge of the drawing it would cross, or both ways when centred.
                align = o["props"].get("alignment", "")
                if o["props"].get("kxAutoSize"):  # as wide as its text on the desktop
                    w = min(pw, len(o["props"].get("text", "")) * font_px(o, font) * 0.6)
                    x = max(px, min(x, px + pw - w))
                # Words that no longer fit the width wrap rather than run into the next label.
                props["fw"] = pc(w)
                est = text_width(o, font, pw)
                left_ok = x - px + max(0 if o["props"].get("kxAutoSize") else w, est) <= pw
                right_ok = x + w - est >= px
                # --fm is the room the label has: never past the drawing's edges, nor into
                # another label or a letter of the drawing on its line.
                mine = obstacles[o["name"]]
                if "AlignHCenter" in align or align.endswith("AlignCenter") or "AlignCenter|" in align:
                    centre = x - px + w / 2
                    props.update(fx=pc(centre), ft="-50%", fm=pc(room((x, y, w, h), r, mine, "centre")))
                elif ("AlignRight" in align and right_ok) or (not left_ok and right_ok):
                    props.update(fx="0%", fr=pc(px + pw - x - w), fj="end",
                                 fm=pc(room((x, y, w, h), r, mine, "end")))
                else:
                    props.update(fm=pc(room((x, y, w, h), r, mine, "start")))
                if depth.get(o["name"]):
                    props["fn"] = depth[o["name"]]
                if o["name"] in under:
                    props.update(fn=-1, fu=f"{under[o['name']]:.5f}")
            if o["class"] in DECOR:
                props["fa"] = f"{w} / {h}"
            layout.mark(o["name"], "ov", **props)
        row += 1

    last = None
    for u in ordered:
        w = u["w"]
        same = last is not None and last["box"] == u["box"] and last["w"]["class"] == w["class"]
        if not same and last is not None:
            row += 1
        props = {"r": row, "fs": f"{font_px(w, font)}px"}
        if u["label"] is not None:
            layout.mark(u["label"]["name"], "n", r=row, fs=f"{font_px(u['label'], font)}px")
            layout.mark(w["name"], "v", **props)
        elif w["class"] in FIELDS:
            layout.names[w["name"]] = w["props"].get("accessibleName", "")
            layout.mark(w["name"], "v", **props)
        else:
            layout.mark(w["name"], "s", **props)
        if w["class"] == "QGroupBox":
            inner = [c for c in w["children"]]
            if any(c["class"] == "QRadioButton" for c in inner):
                for i, c in enumerate(sorted(inner, key=lambda c: (round(rect(c)[1] / 12), rect(c)[0]))):
                    layout.mark(c["name"], "o", o=i)
            else:
                plan(inner, layout, font_px(w, font), row=2)  # row 1: the group's title
        last = u
    return row + 1


def page_layout(roots, font, letters=None):
    """letters(drawing widget): its letters as (x, baseline y, size, anchor, characters)."""
    layout = Layout()
    children = [c for r in roots for c in r["children"]]
    plan(children, layout, font, letters=letters)
    return layout


SVG_CASE = {"viewbox": "viewBox", "preserveaspectratio": "preserveAspectRatio"}


class _Annotator(HTMLParser):
    """Copies a page's HTML token by token, giving the elements the layout names (by id, or by
    for on an option's label) their data-t and custom properties, a caption before a box that
    has none of its own and a grid's column heads inside it."""

    def __init__(self, layout):
        super().__init__(convert_charrefs=False)
        self.layout = layout
        self.out = []
        self.done = set()

    def handle_starttag(self, tag, attrs):
        raw = self.get_starttag_text()
        name = dict(attrs).get("id") if tag != "label" else dict(attrs).get("for")
        if name not in self.layout.attrs or name in self.done:
            self.out.append(raw)
            return
        self.done.add(name)
        kind, props = self.layout.attrs[name]
        style = "".join(f"--{k}:{v};" for k, v in props.items())
        built = []
        for key, value in attrs:
            if key == "style":
                built.append(f'data-t="{kind}"')
                value = style + value
            key = SVG_CASE.get(key, key)  # the parser gives names in lower case
            built.append(key if value is None else f'{key}="{html.escape(value, quote=True)}"')
        if "style" not in dict(attrs):
            built += [f'data-t="{kind}"', f'style="{style}"']
        if name in self.layout.names:
            self.out.append(f'<span class="tname" data-t="n" style="--r:{props["r"]}" aria-hidden="true">'
                            f'{html.escape(self.layout.names[name])}</span>')
        self.out.append(f"<{tag} " + " ".join(built) + ">")
        if name in self.layout.heads:
            cells = "".join(f'<span role="columnheader">{html.escape(t)}</span>'
                            for _, t in sorted(self.layout.heads[name]))
            self.out.append(f'<div role="row" class="ghead">{cells}</div>')

    def handle_startendtag(self, tag, attrs):
        self.out.append(self.get_starttag_text())

    def handle_endtag(self, tag):
        self.out.append(f"</{tag}>")

    def handle_data(self, data):
        self.out.append(data)

    def handle_entityref(self, name):
        self.out.append(f"&{name};")

    def handle_charref(self, name):
        self.out.append(f"&#{name};")

    def handle_comment(self, data):
        self.out.append(f"<!--{data}-->")


def annotate(page, layout):
    """Adds the touch layout's attributes to a page's HTML, element by element."""
    parser = _Annotator(layout)
    parser.feed(page)
    parser.close()
    missing = [n for n in layout.attrs if n not in parser.done]
    if missing:
        raise ValueError(f"touch layout: no element {missing[0]}")
    return "".join(parser.out)
