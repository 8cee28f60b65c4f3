#!/usr/bin/env python3
"""Makes the browser edition installable and usable offline once it has been written: the icons
(PNG, from the program's icon SVG), the web app manifest, and the service worker with this
build's file list and version (a hash of the files' names and contents). Python 3 standard
library, and rsvg-convert for the icons.

    offline.py --source DIR --out DIR [--rsvg PATH]
"""

import argparse
import hashlib
import json
import os
import re
import subprocess
import sys

ICON_SIZES = (192, 512)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()
    out = args.out
    try:
        icon = os.path.join(args.source, "assets", "icon.svg")
        for size in ICON_SIZES:
            subprocess.run([args.rsvg, "-w", str(size), "-h", str(size), "-o",
                            os.path.join(out, "assets", f"icon-{size}.png"), icon], check=True)
        with open(os.path.join(out, "index.html"), encoding="utf-8") as f:
            title = re.search(r"<title>([^<]*)</title>", f.read()).group(1)
        manifest = {
            "name": title,
            "short_name": "Kestrix",
            "description": "Screw, wrench and drill data and shop calculators, offline.",
            "start_url": "index.html",
            "scope": "./",
            "display": "standalone",
            "background_color": "#c0c0c0",
            "theme_color": "#000080",
            "icons": [{"src": f"assets/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png"}
                      for s in ICON_SIZES]
                     + [{"src": "assets/icon.svg", "sizes": "any", "type": "image/svg+xml"}],
        }
        with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
            json.dump(manifest, f, ensure_ascii=False, indent=1)
            f.write("\n")

        # Every file of the folder but the service worker itself, which the browser keeps apart,
        # and the module as a script, which only a file: address needs: served, the page takes
        # core.wasm, compiled while it streams.
        files = []
        for root, _, names in os.walk(out):
            for name in names:
                rel = os.path.relpath(os.path.join(root, name), out).replace(os.sep, "/")
                if rel not in ("sw.js", "core.wasm.js"):
                    files.append(rel)
        files.sort()
        digest = hashlib.sha256()
        for rel in files:
            digest.update(rel.encode() + b"\0")
            with open(os.path.join(out, rel), "rb") as f:
                digest.update(f.read())
        with open(os.path.join(args.source, "web", "src", "sw.js"), encoding="utf-8") as f:
            worker = f.read()
        worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
        worker = worker.replace("@FILES@", json.dumps(files))
        with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
            f.write(worker)
    except (OSError, subprocess.CalledProcessError, AttributeError) as e:
        print(f"offline.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
