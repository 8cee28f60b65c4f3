#!/usr/bin/env python3
"""Writes the browser edition into one folder from the desktop program's own sources.

The page layouts come from the .ui files (every control an element whose id is its objectName,
at its geometry, with its caption, font, colour, accessible name and tab order); the reference
data from data/*.csv with the Provenance lines of data/SOURCES.md; the drawings are the SVG files
of assets/; the calculators and the look-up core are compiled to WebAssembly (given as --core).
The tabs, the .ui files of each page, the data sources' tables and the message-box title come
from window.json, the window's one description. Python 3 standard library only.

    generate.py --source DIR --core core.js --out DIR [--link URL] [--product-page FILE]
"""

import argparse
import html
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import urllib.request
import xml.etree.ElementTree as ET

import touchlayout

DEFAULT_FONT = "11"  # pixels: 8.25 pt, the window's default font

# Written into index.html, so that no file read holds back the first frame.
STYLES = ["kestrix.css", "touch.css"]
# The page script, loaded once the first frame is shown (start.js, written into index.html).
FIRST_SCRIPT = "kestrix.js"
# Once the first page answers: the other tables, then the other pages are built, then these
# scripts, which work on every page, in this order.
# The module (core.wasm) and its loader; for a file: address the module as a script.
CORE_SCRIPT = "core.js"
MODULE = "core.wasm"
MODULE_SCRIPT = "core.wasm.js"
DATA_SCRIPT = "data.js"
PAGES_SCRIPT = "pages.js"
LATER_SCRIPTS = ["everyday.js", "touch.js", "print.js", "remember.js"]


class Failure(Exception):
    pass


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


# ------------------------------------------------------------------------------------------
# .ui files

def prop_value(p):
    """The value of a <property> element as a Python value."""
    child = list(p)[0]
    tag = child.tag
    if tag == "string":
        return child.text or ""
    if tag == "bool":
        return (child.text or "").strip() == "true"
    if tag == "number":
        return int(child.text)
    if tag == "set":
        return (child.text or "").strip()
    if tag == "rect":
        return {k: int(child.find(k).text) for k in ("x", "y", "width", "height")}
    if tag == "size":
        return {k: int(child.find(k).text) for k in ("width", "height")}
    if tag == "point":
        return {k: int(child.find(k).text) for k in ("x", "y")}
    if tag == "color":
        return "#%02x%02x%02x" % tuple(int(child.find(k).text) for k in ("red", "green", "blue"))
    if tag in ("cstring", "enum"):
        return child.text or ""
    if tag == "palette":
        # The active group's colours by role.
        return {r.get("role"): "#%02x%02x%02x" % tuple(int(r.find(f"brush/color/{k}").text)
                                                     for k in ("red", "green", "blue"))
                for r in child.findall("active/colorrole")}
    raise Failure(f"property {p.get('name')}: unknown value <{tag}>")


def parse_widget(w):
    node = {"class": w.get("class"), "name": w.get("name"), "props": {}, "items": [],
            "children": []}
    for child in w:
        if child.tag == "property":
            node["props"][child.get("name")] = prop_value(child)
        elif child.tag == "item":
            texts = [prop_value(p) for p in child.findall("property") if p.get("name") == "text"]
            node["items"].append(texts[0] if texts else "")
        elif child.tag == "widget":
            node["children"].append(parse_widget(child))
        elif child.tag == "layout":
            # A grid: its widgets in reading order, each with its cell; the margins and spacing.
            node["layout"] = {p.get("name"): prop_value(p) for p in child.findall("property")}
            cells = []
            for item in child.findall("item"):
                widget = parse_widget(item.find("widget"))
                widget["cell"] = (int(item.get("row", 0)), int(item.get("column", 0)))
                cells.append(widget)
            node["children"] += sorted(cells, key=lambda c: c["cell"])
    return node


def parse_ui(path):
    root = ET.parse(path).getroot()
    widget = parse_widget(root.find("widget"))
    tabstops = [t.text for t in root.findall("./tabstops/tabstop")]
    return widget, tabstops


# ------------------------------------------------------------------------------------------
# The window's description

def window_description(source):
    """window.json: the title, the tabs with their .ui files, the data sources."""
    try:
        return json.loads(read(os.path.join(source, "window.json")))
    except json.JSONDecodeError as e:
        raise Failure(f"window.json: {e}")


# ------------------------------------------------------------------------------------------
# Reference data

def reference_data(window, database):
    """The look-up tables as the desktop reads them: from the reference database that
    kestrix-mkdb built from data/*.csv and data/SOURCES.md, with each column's provenance and
    each blank cell's reason, so the browser shows the same data and nothing is parsed twice."""
    tables = {d["name"]: d["table"] for d in window["dataSources"]}
    db = sqlite3.connect(f"file:{urllib.request.pathname2url(os.path.abspath(database))}"
                         "?mode=ro&immutable=1", uri=True)
    try:
        notes, reasons = {}, {}
        for table, column, text in db.execute('SELECT "table", "column", "text" FROM provenance'):
            notes.setdefault(table, {})[column] = text
        for table, column, row, reason in db.execute(
                'SELECT "table", "column", "row", "reason" FROM blank'):
            reasons.setdefault(table, {}).setdefault(column, {})[str(row)] = reason
        out = {}
        for data_source, table in tables.items():
            quoted = '"' + table.replace('"', '""') + '"'
            cursor = db.execute(f"SELECT * FROM {quoted}")
            out[data_source] = {
                "table": table,
                "columns": [d[0] for d in cursor.description],
                # NULL is no value.
                "rows": [[None if cell is None else str(cell) for cell in row] for row in cursor],
                "provenance": notes.get(table, {}),
                # column -> 1-based row -> why the cell is blank
                "blank": reasons.get(table, {}),
            }
        return out
    finally:
        db.close()


# ------------------------------------------------------------------------------------------
# The page after Form_Load

class Glue:
    """The page's glue run natively (kestrix_web_firstframe): the same calls as the page script
    makes, answered by the same core."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        encoding="utf-8")

    def call(self, *fields):
        line = "\t".join(re.sub(r"[%\t\n]", lambda m: "%%%02X" % ord(m.group()), str(f))
                         for f in fields)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer.endswith("\n"):
            raise Failure(f"kestrix_web_firstframe gave no answer to {fields[0]}")
        return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), answer[:-1])

    def close(self):
        self.process.stdin.close()
        if self.process.wait() != 0:
            raise Failure("kestrix_web_firstframe failed")


def all_widgets(source, specs):
    """Every control of every page by name."""
    out = {}

    def walk(w):
        out[w["name"]] = w
        for c in w["children"]:
            walk(c)
    for spec in specs:
        for rel in spec["ui"]:
            walk(parse_ui(os.path.join(source, rel))[0])
    return out


def started(program, data, widgets):
    """What Form_Load leaves on the pages, as the page script would apply the core's writes:
    per control its overrides of the design (text, visible, enabled, selection; a bound field's
    value, blank mark and tooltip), and the row each data source stands on."""
    glue = Glue(program)
    state = {}
    rows = {name: 1 if d["rows"] else 0 for name, d in data.items()}
    answer = json.loads(glue.call("start"))
    if "error" in answer:
        raise Failure(f"Form_Load: {answer['error']}")
    for w in answer["writes"]:
        control = state.setdefault(w["control"], {})
        if w["property"] in ("text", "visible", "enabled"):
            control[w["property"]] = w["text"] if w["property"] == "text" else w["flag"]
        elif w["property"] == "selection":
            control["selection"] = w["index"]
            # A list's Click runs inside the assignment: the selection step on its source.
            name = widgets.get(w["control"], {"props": {}})["props"].get("kxDataSource")
            if widgets.get(w["control"], {}).get("class") == "QComboBox" and name in data:
                step = json.loads(glue.call("selection_step", data[name]["table"], w["index"],
                                            rows[name], len(data[name]["rows"])))
                if "message" in step:
                    raise Failure(f"Form_Load: {step['message']}")
                rows[name] = step["row"]
    mark = glue.call("blank_mark")
    for w in widgets.values():
        p = w["props"]
        name = p.get("kxDataSource")
        if w["class"] != "QLineEdit" or "kxDataField" not in p or name not in data:
            continue
        source, column, at = data[name], p["kxDataField"], rows[name]
        row = source["rows"][at - 1] if 0 < at <= len(source["rows"]) else []
        index = source["columns"].index(column) if column in source["columns"] else -1
        value = row[index] if 0 <= index < len(row) else None
        reason = source["blank"].get(column, {}).get(str(at), "")
        provenance = source["provenance"].get(column, "")
        state.setdefault(w["name"], {})["field"] = {
            "value": value or "", "blank": value is None, "mark": mark if value is None else "",
            "tip": glue.call("field_tip", value or "", at, reason, provenance)}
    glue.close()
    return state, rows


# ------------------------------------------------------------------------------------------
# HTML

def esc(text):
    return html.escape(text, quote=True)


def font_style(spec):
    parts = (spec or DEFAULT_FONT).split()
    css = f"font-size:{int(parts[0])}px;"
    css += "font-weight:bold;" if "bold" in parts else "font-weight:normal;"
    return css


WINDOW_GREY = (192, 192, 192)


def luminance(rgb):
    lin = [c / 255 / 12.92 if c <= 10 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def legible(colour):
    """The colour, darkened as little as needed for text to stand out 4.5:1 from the window's
    grey (the desktop's pure red captions reach only 2.2:1)."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    grey = luminance(WINDOW_GREY)
    while (grey + 0.05) / (luminance(rgb) + 0.05) < 4.5:
        rgb = [c * 0.98 for c in rgb]
    return "#%02x%02x%02x" % tuple(round(c) for c in rgb)


def align_classes(alignment, default):
    a = alignment or default
    h = "l"
    if "AlignRight" in a:
        h = "r"
    elif "AlignHCenter" in a or a.endswith("AlignCenter") or "AlignCenter|" in a:
        h = "c"
    v = "m"
    if "AlignTop" in a:
        v = "t"
    elif "AlignBottom" in a:
        v = "b"
    return f"h{h} v{v}"


SVG_NS = "http://www.w3.org/2000/svg"


def stack_lines(parent):
    """Lines of text set one above the other (same place across, same look) become one text
    whose lines are spaced in ems from the last line's baseline: the same picture, and when the
    touch layout enlarges the letters the upper lines move up instead of onto the lower ones."""
    tag = f"{{{SVG_NS}}}text"
    same = ("x", "text-anchor", "font-size", "font-family", "font-weight", "fill")
    children = list(parent)
    stacks = []
    for child in children:
        prev = stacks[-1][-1] if stacks else None
        if (child.tag == tag and prev is not None and prev.tag == tag and len(child) == 0
                and all(child.get(a) == prev.get(a) for a in same) and child.get("font-size")
                and 0 < float(child.get("y")) - float(prev.get("y")) <= 1.5 * float(child.get("font-size"))):
            stacks[-1].append(child)
        else:
            stacks.append([child])
    for stack in stacks:
        if len(stack) < 2:
            continue
        size = float(stack[0].get("font-size"))
        last = stack[-1]
        ys = [float(t.get("y")) for t in stack]
        for t in stack[:-1]:
            parent.remove(t)
        lines = [t.text or "" for t in stack]
        last.text = None
        for k, (line, y) in enumerate(zip(lines, ys)):
            # Each line from the one before (the first from the last line's baseline).
            dy = (y - (ys[-1] if k == 0 else ys[k - 1])) / size
            span = ET.SubElement(last, f"{{{SVG_NS}}}tspan", {"x": last.get("x"), "dy": f"{dy:.6g}em"})
            span.text = line
    for child in parent:
        if child.tag != tag:
            stack_lines(child)


def drawing_markup(path):
    """A drawing's viewBox and its content, as markup to write into the page itself."""
    ET.register_namespace("", SVG_NS)
    root = ET.parse(path).getroot()
    view_box = root.get("viewBox")
    if root.tag != f"{{{SVG_NS}}}svg" or not view_box:
        raise Failure(f"{path}: not an SVG drawing with a viewBox")
    # Inside the page, a drawing's ids and style sheets would reach the page's own elements.
    if any(e.get("id") is not None or e.tag == f"{{{SVG_NS}}}style" for e in root.iter()):
        raise Failure(f"{path}: ids or a style sheet, which the page would share")
    # The page gives the drawing its own name and description.
    for title in root.findall(f"{{{SVG_NS}}}title"):
        root.remove(title)
    stack_lines(root)
    # Each letter's own size, which the touch layout enlarges when it scales the drawing down.
    for text in root.iter(f"{{{SVG_NS}}}text"):
        if text.get("font-size"):
            text.set("style", f"--kx-fs:{float(text.get('font-size')):g}px")
    text = ET.tostring(root, encoding="unicode")
    return view_box, text[text.index(">") + 1:text.rindex("</")]


class PageWriter:
    """Turns one page's widget trees into HTML, collecting its focus order."""

    def __init__(self, source, state):
        self.source = source
        self.state = state    # what Form_Load leaves on each control (started)
        self.focusables = []  # ids in document order
        self.groups = {}      # radio group name per group box

    def geometry(self, props, auto=False):
        g = props.get("geometry")
        if not g:
            return ""
        if auto:
            return f"left:{g['x']}px;top:{g['y']}px;"
        return f"left:{g['x']}px;top:{g['y']}px;width:{g['width']}px;height:{g['height']}px;"

    def common(self, w, extra_style="", auto=False):
        p = w["props"]
        style = self.geometry(p, auto)
        if "kxFont" in p:
            style += font_style(p["kxFont"])
        # A group box's colour is its caption's alone.
        if "kxColor" in p and w["class"] != "QGroupBox":
            style += f"color:{legible(p['kxColor'])};"
        style += extra_style
        attrs = f' id="{esc(w["name"])}" style="{style}"'
        if not self.shown(w):
            attrs += " hidden"
        if "enabled" in self.state.get(w["name"], {}):
            attrs += f' aria-disabled="{"false" if self.state[w["name"]]["enabled"] else "true"}"'
        return attrs

    def shown(self, w):
        return self.state.get(w["name"], {}).get("visible", w["props"].get("visible") is not False)

    def disabled(self, w):
        return " disabled" if self.state.get(w["name"], {}).get("enabled", True) is False else ""

    def text(self, w):
        return self.state.get(w["name"], {}).get("text", w["props"].get("text", ""))

    def aria(self, w, name_attr=True, description=True):
        p = w["props"]
        out = ""
        if name_attr and p.get("accessibleName"):
            out += f' aria-label="{esc(p["accessibleName"])}"'
        if description and p.get("accessibleDescription"):
            out += f' title="{esc(p["accessibleDescription"])}"'
        return out

    def widget(self, w, group=None):
        cls = w["class"]
        p = w["props"]
        name = w["name"]
        if cls == "QLabel":
            auto = bool(p.get("kxAutoSize"))
            wrap = " wrap" if p.get("wordWrap") else ""
            classes = f"kx label {align_classes(p.get('alignment'), 'Qt::AlignLeft|Qt::AlignVCenter')}{wrap}"
            if auto:
                classes += " auto"
            classes += self.disabled(w)
            desc = ""
            if p.get("accessibleDescription"):
                desc = f' aria-description="{esc(p["accessibleDescription"])}"'
            return (f'<div class="{classes}"{self.common(w, auto=auto)}{desc}>'
                    f'<span>{esc(self.text(w))}</span></div>')
        if cls == "QLineEdit":
            self.focusables.append(name)
            # Boxes to type in take numbers: a touch screen's keyboard with digits and a point.
            ro = " readonly" if p.get("readOnly") else ' inputmode="decimal"'
            bound = ""
            value = self.text(w)
            aria = self.aria(w)
            classes = "kx edit"
            if "kxDataField" in p:
                bound = (f' data-source="{esc(p["kxDataSource"])}"'
                         f' data-field="{esc(p["kxDataField"])}"')
                field = self.state.get(name, {}).get("field")
                if field:
                    # Its row's value, or a blank's mark; the tooltip says where it comes from
                    # or why it is blank.
                    value = field["value"]
                    aria = self.aria(w, description=False)
                    bound += f' title="{esc(field["tip"])}"'
                    if field["blank"]:
                        classes += " blank"
                        bound += f' placeholder="{esc(field["mark"])}"'
            return (f'<input type="text" class="{classes}" autocomplete="off" spellcheck="false"'
                    f'{self.common(w)}{ro}{bound}{aria}'
                    f' value="{esc(value)}">')
        if cls == "QComboBox":
            self.focusables.append(name)
            chosen = self.state.get(name, {}).get("selection", -1)
            options = "".join(f'<option value="{i}"{" selected" if i == chosen else ""}>{esc(t)}</option>'
                              for i, t in enumerate(w["items"]))
            src = f' data-source="{esc(p["kxDataSource"])}"' if "kxDataSource" in p else ""
            editable = ' data-editable="true"' if p.get("editable") else ""
            return (f'<select class="kx combo"{self.common(w)}{src}{editable}{self.aria(w)}>'
                    f'{options}</select>')
        if cls == "QPushButton":
            self.focusables.append(name)
            return (f'<button type="button" class="kx button"{self.common(w)}{self.aria(w)}>'
                    f'{esc(p.get("text", ""))}</button>')
        if cls == "QRadioButton":
            self.focusables.append(name)
            checked = " checked" if p.get("checked") else ""
            style = self.geometry(p)
            if "kxFont" in p:
                style += font_style(p["kxFont"])
            hidden = "" if self.shown(w) else " hidden"
            return (f'<label class="kx radio" for="{esc(name)}" style="{style}"{hidden}>'
                    f'<input type="radio" id="{esc(name)}" name="{esc(group or "options")}"'
                    f'{checked}{self.aria(w)}><span>{esc(p.get("text", ""))}</span></label>')
        if cls == "QGroupBox":
            title = esc(p.get("title", ""))
            inner = "\n".join(self.widget(c, group=name) for c in w["children"])
            colour = p.get("kxColor")
            style_title = font_style(p.get("kxFont")) + (f"color:{legible(colour)};" if colour else "")
            radios = any(c["class"] == "QRadioButton" for c in w["children"])
            role = "radiogroup" if radios else "group"
            return (f'<div role="{role}" class="kx group"{self.common(w)}'
                    f' aria-labelledby="{esc(name)}_title">'
                    f'<div class="frame"></div><span class="title" id="{esc(name)}_title"'
                    f' style="{style_title}">{title}</span>\n{inner}</div>')
        if cls == "QSvgWidget":
            # Written into the page: a drawing read from a file of its own is parsed as a
            # document of its own, on the main thread, before the page's first frame; and the
            # touch layout keeps the drawing's letters readable when it scales it down.
            file = p.get("kxSource", "").split("/")[-1]
            view_box, content = drawing_markup(os.path.join(self.source, "assets", file))
            width = f"--kx-w:{float(view_box.split()[2]):g};"
            return (f'<svg class="kx picture"{self.common(w, width)} role="img"'
                    f' aria-label="{esc(p.get("accessibleName", ""))}" viewBox="{esc(view_box)}">'
                    f'<title>{esc(p.get("accessibleDescription", ""))}</title>{content}</svg>')
        if cls == "QTableView":
            self.focusables.append(name)
            src = esc(p.get("kxDataSource", ""))
            return (f'<div class="kx grid" tabindex="0" role="grid" data-source="{src}"'
                    f'{self.common(w)}{self.aria(w)}><table role="presentation"><tbody role="rowgroup">'
                    f'</tbody></table></div>')
        if cls == "tk::ui::LineShape":
            a, b = p["from"], p["to"]
            width = p.get("lineWidth", 1)
            color = p.get("color", "#000000")
            pad = width
            left, top = min(a["x"], b["x"]) - pad, min(a["y"], b["y"]) - pad
            wd, ht = abs(a["x"] - b["x"]) + 2 * pad + 1, abs(a["y"] - b["y"]) + 2 * pad + 1
            # Pixel centres: an odd stroke covers the pixel row or column of its end points.
            x1, y1 = a["x"] - left + 0.5, a["y"] - top + 0.5
            x2, y2 = b["x"] - left + 0.5, b["y"] - top + 0.5
            hidden = "" if self.shown(w) else " hidden"
            label = f' aria-label="{esc(p["accessibleName"])}" role="img"' if p.get("accessibleName") else ' aria-hidden="true"'
            return (f'<svg class="kx line" id="{esc(name)}" style="left:{left}px;top:{top}px;'
                    f'width:{wd}px;height:{ht}px"{hidden}{label}'
                    f' viewBox="0 0 {wd} {ht}"><line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"'
                    f' stroke="{color}" stroke-width="{width}" stroke-linecap="square"/></svg>')
        if cls == "tk::ui::RectShape":
            fill = p.get("fillColor")
            width = p.get("lineWidth", 1)
            color = p.get("color", "#000000")
            style = f"border:{width}px solid {color};" + (f"background:{fill};" if fill else "")
            return f'<div class="kx shape"{self.common(w, style)} aria-hidden="true"></div>'
        if cls == "QWidget":
            return "\n".join(self.widget(c, group) for c in w["children"])
        raise Failure(f"{name}: no HTML for widget class {cls}")


def page_html(source, spec, index, state):
    writer = PageWriter(source, state)
    parts = []
    tabstops = []
    roots = []
    label = spec["caption"]
    font = DEFAULT_FONT
    for rel in spec["ui"]:
        widget, stops = parse_ui(os.path.join(source, rel))
        tabstops += stops
        roots.append(widget)
        if widget["props"].get("kxFont"):
            font = widget["props"]["kxFont"]
        # A page of one .ui file is named by it; a page of several halves by its tab.
        if len(spec["ui"]) == 1 and widget["props"].get("accessibleName"):
            label = widget["props"]["accessibleName"]
        parts.append(writer.widget(widget))
    # Focus order: the .ui file's tab stops first, then every other control in document order.
    order = [n for n in tabstops if n in writer.focusables]
    order += [n for n in writer.focusables if n not in order]
    hidden = "" if index == 0 else " hidden"
    touch = touchlayout.page_layout(roots, int(font.split()[0]))
    return touchlayout.annotate(f'<div class="page" id="{spec["page"]}" role="tabpanel" aria-label="{esc(label)}"'
            f' aria-labelledby="tab{index}" data-focus="{" ".join(order)}"'
            f' style="{font_style(font)}"{hidden}>\n' + "\n".join(parts) + "\n</div>", touch)


def main_width(main):
    return main["props"]["geometry"]["width"]


def finder_html(source, button):
    """The size finder from its .ui file (the desktop's), and the browser's button that opens
    it, from window.json."""
    frame, _ = parse_ui(os.path.join(source, "app/sizefinder.ui"))
    p = frame["props"]
    g = button["geometry"]
    grid = frame["layout"]
    margins = " ".join(f"{grid[f'{side}Margin']}px" for side in ("top", "right", "bottom", "left"))
    lines = [
        f'<button type="button" id="{esc(button["name"])}" class="kx button"'
        f' style="left:{g["x"]}px;top:{g["y"]}px;width:{g["width"]}px;height:{g["height"]}px"',
        f' aria-label="{esc(button["accessibleName"])}" title="{esc(button["toolTip"])}"'
        f' aria-keyshortcuts="{esc(button["keys"])}">{esc(button["text"])}</button>',
        f'<div id="{frame["name"]}" class="finder" role="search" aria-label="{esc(p["accessibleName"])}"',
        f' style="left:{p["pos"]["x"]}px;top:{p["pos"]["y"]}px;width:{p["geometry"]["width"]}px;'
        f'padding:{margins};gap:{grid["verticalSpacing"]}px {grid["horizontalSpacing"]}px;'
        f'background:{p["palette"]["Window"]}" hidden>',
    ]
    buddies = {c["props"]["buddy"] for c in frame["children"] if c["props"].get("buddy")}
    for c in frame["children"]:
        cp, name = c["props"], c["name"]
        if c["class"] == "QLabel" and cp.get("buddy"):
            lines.append(f'<label for="{esc(cp["buddy"])}" id="{name}">{esc(cp["text"])}</label>')
        elif c["class"] == "QLineEdit":
            # A phone's keyboard labels its Enter key "Search", as the touch hint says.
            lines.append(f'<input type="text" id="{name}" class="kx edit" aria-label="{esc(cp["accessibleName"])}"'
                         f' autocomplete="off"\n spellcheck="false" enterkeyhint="search"'
                         f' placeholder="{esc(cp["placeholderText"])}">')
        elif c["class"] == "QPushButton":
            lines.append(f'<button type="button" id="{name}" class="kx button"'
                         f' aria-label="{esc(cp["accessibleName"])}">{esc(cp["text"])}</button>')
        elif c["class"] == "QLabel" and name not in buddies:
            # The label that names no box says what the finder found.
            # Its words on a touch screen, where there is no Escape key (kxTouchText).
            touch = f' data-touch-text="{esc(cp["kxTouchText"])}"' if cp.get("kxTouchText") else ""
            lines.append(f'<div id="{name}" role="status" tabindex="-1" aria-label="{esc(cp["accessibleName"])}"'
                         f'{touch}>{esc(cp["text"])}</div>')
        elif c["class"] == "QPlainTextEdit" and cp.get("readOnly"):
            # The thread card: read-only text to select, at the .ui file's height (a phone lets
            # it grow), shown once a find has a card.
            hidden = " hidden" if cp.get("visible") is False else ""
            lines.append(f'<div id="{name}" class="card" role="region" tabindex="0"'
                         f' aria-label="{esc(cp["accessibleName"])}"'
                         f' style="--card-height:{cp["maximumSize"]["height"]}px"{hidden}></div>')
        else:
            raise Failure(f"sizefinder.ui: no HTML for {c['class']} {name}")
    return "\n".join(lines) + "\n</div>"


def browser_button(button):
    """A button only the browser edition has, from window.json."""
    g = button["geometry"]
    return (f'<button type="button" id="{esc(button["name"])}" class="kx button"'
            f' style="left:{g["x"]}px;top:{g["y"]}px;width:{g["width"]}px;height:{g["height"]}px"'
            f' aria-label="{esc(button["accessibleName"])}" title="{esc(button["toolTip"])}"'
            f' aria-keyshortcuts="{esc(button["keys"])}">{esc(button["text"])}</button>')


def window_html(source, specs, pages, title, link, finder_button, tab_rows, copy_button):
    main, main_stops = parse_ui(os.path.join(source, "app/formmain.ui"))
    web, web_stops = parse_ui(os.path.join(source, "app/usercontrol1.ui"))
    controls = {c["name"]: c for c in main["children"]}
    banner = controls["LabelTolvane"]
    tabs = controls["SSTab1"]
    web_place = controls["UserControlWeb"]
    exit_button = controls["CommandExit"]
    command1 = web["children"][0]
    # The window's Tab stops as its .ui file orders them; the web link's are its own file's.
    stops = [n for stop in main_stops for n in (web_stops if stop == web_place["name"] else [stop])]

    def geo(w):
        g = w["props"]["geometry"]
        return f"left:{g['x']}px;top:{g['y']}px;width:{g['width']}px;height:{g['height']}px;"

    rows = []
    per_row = tab_rows["tabsPerRow"]
    for r in range((len(specs) + per_row - 1) // per_row):
        tabs_html = []
        for i, spec in enumerate(specs[r * per_row:(r + 1) * per_row]):
            k = r * per_row + i
            selected = "true" if k == 0 else "false"
            tabindex = "0" if k == 0 else "-1"
            tabs_html.append(
                f'<button type="button" role="tab" class="tab" id="tab{k}" data-index="{k}"'
                f' aria-selected="{selected}" aria-controls="{spec["page"]}"'
                f' tabindex="{tabindex}"><span>{esc(spec["caption"])}</span></button>')
        name = "Tabs, first row" if r == 0 else f"Tabs, row {r + 1}"
        rows.append(f'<div class="tabrow" id="SSTab1_row{r}" role="tablist" aria-label="{name}">'
                    + "".join(tabs_html) + "</div>")
    bp = banner["props"]
    return f"""<main>
<div id="{main['name']}" class="window" role="application" data-focus="{" ".join(stops)}"
 aria-label="{esc(main['props'].get('accessibleName', ''))}">
<div id="LabelTolvane" class="kx label banner hl vt" style="{geo(banner)}{font_style(bp.get('kxFont'))}" aria-hidden="true"><span>{esc(bp['text'])}</span></div>
<h1 class="offscreen">{esc(bp['text'])}</h1>
<div id="SSTab1" class="tabs" style="{geo(tabs)}--tab-row-height:{tab_rows['rowHeight']}px" aria-label="{esc(tabs['props'].get('accessibleName', ''))}">
{"".join(row + chr(10) for row in rows)}<div class="pane"></div>
</div>
<div id="UserControlWeb" class="kx usercontrol" style="{geo(web_place)}">
<button type="button" id="{command1['name']}" class="kx button" style="{geo(command1)}" data-link="{esc(link)}"
 aria-label="{esc(command1['props'].get('accessibleName', ''))}" title="{esc(command1['props'].get('accessibleDescription', ''))}">{esc(command1['props']['text'])}</button>
</div>
<button type="button" id="CommandExit" class="kx button" style="{geo(exit_button)}"
 aria-label="{esc(exit_button['props'].get('accessibleName', ''))}" title="{esc(exit_button['props'].get('accessibleDescription', ''))}">{esc(exit_button['props']['text'])}</button>
<div id="pages" style="{geo(tabs)}">
{pages[0]}
</div>
{finder_html(source, finder_button)}
{browser_button(copy_button)}
<div id="LabCopyNote" role="status" aria-live="polite"></div>
</div>
</main>
<div id="narrow" hidden>A wide window shows {esc(main['props'].get('windowTitle', ''))} best.</div>
<div id="dialog" class="dialog-backdrop" hidden>
<div class="dialog" role="alertdialog" aria-modal="true" aria-labelledby="dialog-title" aria-describedby="dialog-text">
<div class="dialog-title" id="dialog-title">{esc(title)}</div>
<div class="dialog-text" id="dialog-text"></div>
<div class="dialog-buttons"><button type="button" id="dialog-ok" class="kx button">OK</button></div>
</div>
</div>"""


def byte_string(data):
    """Bytes as the text of a JavaScript string, one character (U+0000 to U+00FF) a byte: it
    compresses about as well as the bytes themselves, where base64 would not."""
    escapes = {0x5C: "\\\\", 0x22: '\\"', 0x0A: "\\n", 0x0D: "\\r"}
    out = []
    for i, b in enumerate(data):
        if b == 0:
            # "\0" before a digit would be an octal escape.
            out.append("\\x00" if i + 1 < len(data) and 0x30 <= data[i + 1] <= 0x39 else "\\0")
        else:
            out.append(escapes.get(b, chr(b)))
    return "".join(out)


def script_json(value):
    """JSON to write inside a <script> element."""
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).replace("</", "<\\/")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--core", required=True,
                    help="the module's loader (core.js), with its module (core.wasm) beside it")
    ap.add_argument("--firstframe", required=True,
                    help="the page's glue built natively (kestrix_web_firstframe), for Form_Load's values")
    ap.add_argument("--out", required=True)
    ap.add_argument("--database", required=True,
                    help="the reference database built from data/ (Tolvane-Kestrix.mdb)")
    ap.add_argument("--link", default="tolvane-kestrix.html",
                    help="the address the web link opens")
    ap.add_argument("--product-page",
                    help="the product page, copied into the folder as tolvane-kestrix.html")
    args = ap.parse_args()
    source, out = args.source, args.out
    try:
        window = window_description(source)
        specs = window["tabs"]
        title = window["title"]
        data = reference_data(window, args.database)
        widgets = all_widgets(source, specs)
        state, rows = started(args.firstframe, data, widgets)
        pages = [page_html(source, spec, i, state) for i, spec in enumerate(specs)]
        # The first page's data sources come with index.html; the rest with data.js, later.
        first = {w["props"]["kxDataSource"] for w in all_widgets(source, specs[:1]).values()
                 if w["props"].get("kxDataSource") in data}
        config = {
            "title": title,
            "pages": [s["page"] for s in specs],
            "tabRows": window["tabRows"],
            "rows": rows,
            "data": DATA_SCRIPT,
            "pagesScript": PAGES_SCRIPT,
            "later": LATER_SCRIPTS,
        }
        main_ui, _ = parse_ui(os.path.join(source, "app/formmain.ui"))
        window_title = main_ui["props"].get("windowTitle", "")
        body = window_html(source, specs, pages, title, args.link, window["browser"]["findButton"],
                           window["tabRows"], window["browser"]["copyButton"])
        with open(os.path.splitext(args.core)[0] + ".wasm", "rb") as f:
            module = f.read()
    except (Failure, OSError, ET.ParseError, KeyError, sqlite3.Error) as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 1

    os.makedirs(os.path.join(out, "assets"), exist_ok=True)
    web = os.path.join(source, "web", "src")
    for f in [FIRST_SCRIPT] + LATER_SCRIPTS + ["print.css"]:
        shutil.copyfile(os.path.join(web, f), os.path.join(out, f))
    shutil.copyfile(args.core, os.path.join(out, CORE_SCRIPT))
    with open(os.path.join(out, MODULE), "wb") as f:
        f.write(module)
    # For a file: address, which may not fetch the module: the same bytes as a script.
    with open(os.path.join(out, MODULE_SCRIPT), "w", encoding="utf-8") as f:
        f.write(f'window.KESTRIX_WASM = "{byte_string(module)}";\n')
    if args.product_page:
        shutil.copyfile(args.product_page, os.path.join(out, "tolvane-kestrix.html"))
    # Data as a script, not JSON: a page opened from a file: address may not fetch.
    with open(os.path.join(out, DATA_SCRIPT), "w", encoding="utf-8") as f:
        f.write("// Generated from the reference database built from data/*.csv and data/SOURCES.md;\n"
                "// the first page's tables are in index.html.\n")
        f.write("Object.assign(window.KESTRIX_DATA, ")
        json.dump({k: v for k, v in data.items() if k not in first}, f, ensure_ascii=False,
                  separators=(",", ":"))
        f.write(");\n")
    # The other pages' markup, read once the first page answers.
    with open(os.path.join(out, PAGES_SCRIPT), "w", encoding="utf-8") as f:
        f.write(f"window.KESTRIX_PAGES = {script_json(chr(10).join(pages[1:]))};\n")
    styles = "".join(read(os.path.join(web, f)) for f in STYLES)
    # The first frame waits for the whole page, laid out (rel=expect, where the browser has it):
    # a frame of half the page, or of tabs not yet in their rows, would change after it.
    page = f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{esc(window_title)}</title>
<meta name="theme-color" content="#000080">
<link rel="icon" href="assets/icon.svg" type="image/svg+xml">
<link rel="apple-touch-icon" href="assets/icon-192.png">
<link rel="stylesheet" href="print.css" media="print">
<link rel="expect" href="#laid-out" blocking="render">
<script>
var KESTRIX_EARLY = {script_json({"script": FIRST_SCRIPT, "core": CORE_SCRIPT, "module": MODULE,
                                  "moduleScript": MODULE_SCRIPT})};
{read(os.path.join(web, "early.js"))}</script>
<style>
{styles}</style>
</head>
<body>
{body}
<script>
window.KESTRIX_CONFIG = {script_json(config)};
window.KESTRIX_DATA = {script_json({k: v for k, v in data.items() if k in first})};
{read(os.path.join(web, "layout.js"))}{read(os.path.join(web, "labels.js"))}{read(os.path.join(web, "start.js"))}</script>
<span id="laid-out" hidden></span>
</body>
</html>
"""
    shutil.copyfile(os.path.join(source, "assets", "icon.svg"), os.path.join(out, "assets", "icon.svg"))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
