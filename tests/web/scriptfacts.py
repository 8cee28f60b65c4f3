#!/usr/bin/env python3
"""Fails when the browser's scripts (web/src/*.js) or its generator (web/*.py) carry a fact of the
window that its own files hold: a caption, a list of objectNames, a page rule (a page named, a
tab's or page's index compared with a number), or a read of the program's C++. Such facts live in
the .ui files and window.json, which the Qt build and the generator read; a script that repeats
one drifts from the desktop unseen.

  scriptfacts.py --source DIR                 checks DIR's scripts (exit 1 on a finding)
  scriptfacts.py --source DIR --faults FILE   checks that FILE is found at fault, on each line
                                              marked "fault:" and on no other line
"""

import argparse
import glob
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

CAPTION_PROPERTIES = {"text", "title", "windowTitle", "toolTip", "accessibleName",
                      "accessibleDescription", "whatsThis", "placeholderText", "statusTip"}
JSON_CAPTIONS = {"caption", "title", "text", "toolTip", "accessibleName"}
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
INDEX_WORDS = re.compile(r"index|tab|page", re.I)


def window_facts(source):
    """objectNames, captions, the pages' names and .ui files, from the .ui files and window.json."""
    names, captions, pages = set(), set(), set()
    for path in glob.glob(os.path.join(source, "**", "*.ui"), recursive=True):
        rel = os.path.relpath(path, source)
        if rel.split(os.sep)[0] in ("build", "tests") or "/build" in path:
            continue
        root = ET.parse(path).getroot()
        for widget in root.iter("widget"):
            names.add(widget.get("name"))
        for prop in root.iter("property"):
            value = prop.find("string")
            if prop.get("name") in CAPTION_PROPERTIES and value is not None and value.text:
                captions.add(value.text)
    with open(os.path.join(source, "window.json"), encoding="utf-8") as f:
        window = json.load(f)

    def walk(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key in JSON_CAPTIONS and isinstance(value, str):
                    captions.add(value)
                elif key == "name" and isinstance(value, str):
                    names.add(value)
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    walk(window)
    for tab in window["tabs"]:
        pages.add(tab["page"])
        for ui in tab["ui"]:
            pages.add(os.path.basename(ui))
    # A caption worth finding has a word in it; "OK" or "x" alone says nothing of a page.
    captions = {c for c in captions if len(c.strip()) >= 3 and re.search(r"[A-Za-z]{2}", c)}
    return names - {None}, captions, pages


def tokens(text, python):
    """The code with comments removed and each string literal replaced by a quote pair, and the
    literals with their line numbers."""
    code, literals = [], []
    i, n, line = 0, len(text), 1
    last = ""  # the last significant character of code, to tell a regular expression from a division
    while i < n:
        c = text[i]
        if python and c == "#":
            while i < n and text[i] != "\n":
                i += 1
            continue
        if not python and text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if not python and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            code.append("\n" * text.count("\n", i, end))
            i = end
            continue
        if not python and c == "/" and (last == "" or last in "(,=:[!&|?{};+-*%<>~^"):
            # A regular expression literal: passed over as code that names nothing.
            j = i + 1
            in_class = False
            while j < n and text[j] != "\n":
                if text[j] == "\\":
                    j += 2
                    continue
                if text[j] == "[":
                    in_class = True
                elif text[j] == "]":
                    in_class = False
                elif text[j] == "/" and not in_class:
                    break
                j += 1
            code.append("/re/")
            i = j + 1
            last = "/"
            continue
        quote = None
        if c in "\"'`":
            quote = c
        if python and c in "\"'":
            quote = text[i:i + 3] if text[i:i + 3] in ('"""', "'''") else c
        if quote:
            start, j = i, i + len(quote)
            while j < n and not text.startswith(quote, j):
                if text[j] == "\\":
                    j += 1
                elif text[j] == "\n" and len(quote) == 1 and quote != "`":
                    break
                j += 1
            body = text[start + len(quote):j]
            literals.append((line, len("".join(code)), body))
            line += text.count("\n", start, j + len(quote))
            code.append('""' + "\n" * text.count("\n", start, j + len(quote)))
            i = j + len(quote)
            last = '"'
            continue
        if c == "\n":
            line += 1
        code.append(c)
        if not c.isspace():
            last = c if not (c.isalnum() or c == "_") else "a"
        i += 1
    return "".join(code), literals


def findings(path, facts):
    names, captions, pages = facts
    with open(path, encoding="utf-8") as f:
        text = f.read()
    python = path.endswith(".py")
    code, literals = tokens(text, python)
    found = []
    for line, _, body in literals:
        value = body.strip()
        if value.endswith(SOURCE_SUFFIXES) and re.fullmatch(r"[\w./-]+", value):
            found.append((line, f"reads the program's source {value!r}"))
        if value in captions or any(len(c) >= 8 and " " in c and c in body for c in captions):
            found.append((line, f"carries a caption: {value[:60]!r}"))
        if value in pages or any(p.endswith(".ui") and p in body for p in pages):
            found.append((line, f"names a page: {value[:60]!r}"))
    # A list of objectNames: two or more of them inside one pair of square brackets (an array, a
    # Python list), or as a tuple's or a set's items.
    literal_at = [(offset, line, body.strip()) for line, offset, body in literals]
    stack = []
    for at, ch in enumerate(code):
        if ch in "[({":
            stack.append((ch, at))
        elif ch in "])}" and stack:
            opener, start = stack.pop()
            if opener != "[" and not python:
                continue
            inside = [(line, body) for offset, line, body in literal_at
                      if start < offset < at and body in names]
            if opener == "(" and not re.search(r"(^|[=,(\[:]|\bin|\breturn)\s*$", code[:start]):
                continue  # a call's arguments
            if len({body for _, body in inside}) >= 2:
                found.append((inside[0][0], "lists objectNames: " +
                              ", ".join(sorted({body for _, body in inside}))))
    # A page rule: a tab's or page's index compared with a number other than the first or none.
    for m in re.finditer(r"([\w.]+)\s*(===?|!==?|<=?|>=?)\s*(-?\d+)\b|\b(-?\d+)\s*(===?|!==?|<=?|>=?)\s*([\w.]+)",
                         code):
        name = m.group(1) or m.group(6)
        number = m.group(3) or m.group(4)
        if INDEX_WORDS.search(name.split(".")[-1]) and number not in ("0", "-1"):
            found.append((code.count("\n", 0, m.start()) + 1, f"a page rule: {m.group(0)!r}"))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--faults", help="a sample that must be found at fault on its marked lines")
    args = ap.parse_args()
    facts = window_facts(args.source)
    if args.faults:
        with open(args.faults, encoding="utf-8") as f:
            marked = {i + 1 for i, l in enumerate(f.read().split("\n")) if "fault:" in l}
        lines = {line for line, _ in findings(args.faults, facts)}
        if lines != marked:
            print(f"{args.faults}: found at fault on lines {sorted(lines)}, marked {sorted(marked)}")
            return 1
        print(f"{args.faults}: every marked line found, nothing else")
        return 0
    scripts = sorted(glob.glob(os.path.join(args.source, "web", "src", "*.js")) +
                     glob.glob(os.path.join(args.source, "web", "*.py")))
    bad = 0
    for path in scripts:
        for line, what in findings(path, facts):
            print(f"{os.path.relpath(path, args.source)}:{line}: {what}")
            bad += 1
    print(f"{len(scripts)} scripts checked, {bad} findings")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
