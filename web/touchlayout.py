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


def plan(children, layout, font, row=1):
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
            # A grid's column heading is a label the .ui file gives the grid as its buddy; the
            # columns read from left to right.
            head = next((g for g in grids if c["props"].get("buddy") == g[0]["name"]), None)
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

    # A Calculate button comes after the boxes it reads, whatever its height on the page: the
    # boxes to type in beside it in the .ui file, on the page or in the group box it shares.
    edits = [u["box"] for u in units if u["w"]["class"] == "QLineEdit" and not u["w"]["props"].get("readOnly")]
    for u in units:
        if u["w"]["class"] == "QPushButton":
            x, y, w, h = u["box"]
            tops = [e[1] for e in edits]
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
    # The drawing first: the page's picture is what its values belong to. What stands on it
    # keeps its place there as a share of its width; labels.js moves each label, measured as the
    # engine sets it, clear of the drawing's lines, letters and the other labels.
    for c, r in figures:
        for o in children:
            if o.get("_caption") == c["name"]:
                layout.mark(o["name"], "s", r=row, fs=f"{font_px(o, font)}px")
                row += 1
        layout.mark(c["name"], "fig", r=row)
        px, py, pw, ph = r
        pc = lambda v: f"{100 * v / pw:.3f}%"
        for o in children:
            if o.get("_figure") != c["name"]:
                continue
            x, y, w, h = rect(o)
            props = {"r": row, "fx": pc(x - px), "fy": pc(y - py), "fw": pc(w),
                     "fk": f"{font_px(o, font) / pw:.5f}"}
            if o["class"] == "QLabel":
                # Kept on the drawing: growing away from the edge it is aligned to, or both ways
                # when centred; a label sized to its text has no width of its own.
                align = o["props"].get("alignment", "")
                w = min(w, pw)
                x = max(px, min(x, px + pw - w))
                props.update(fx=pc(x - px), fw=pc(w))
                if o["props"].get("kxAutoSize"):
                    del props["fw"]
                if "AlignHCenter" in align or align.endswith("AlignCenter") or "AlignCenter|" in align:
                    props.update(fx=pc(x - px + w / 2), ft="-50%")
                elif "AlignRight" in align:
                    props.update(fx="0%", fr=pc(px + pw - x - w), fj="end")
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


def page_layout(roots, font):
    layout = Layout()
    children = [c for r in roots for c in r["children"]]
    plan(children, layout, font)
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
