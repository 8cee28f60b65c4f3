#!/usr/bin/python3
"""Reads the running window as a screen reader does, over AT-SPI.

Usage: atspi_walk.py PROGRAM
Run from a folder holding Tolvane-Kestrix.mdb, inside a D-Bus session and an X display
(run-atspi-test.sh sets both up). Starts PROGRAM, waits for it on the accessibility bus, walks
its tree, works a tab through its action and ends the program. Exit 0 when all is well.
"""

import os
import sqlite3
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTIONS = [
    "Screw Data (in)", "Screw Data (mm)", "Counterbored Holes", "Right-Angled Triangles",
    "Trigonometry Functions", "Decimal Equivalents", "Box Wrench Clearance",
    "Open End Wrench Clearance", "Socket Wrendh Clearance",
]
# Controls a screen reader announces by name.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LABEL,
    pyatspi.ROLE_PAGE_TAB_LIST,
}
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}
# Cells and list items are values, not controls; skipping them keeps the walk quick.
LEAF_ROLES = {pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST}
APP_TIMEOUT = 20.0
DATABASE = "Tolvane-Kestrix.mdb"

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


class ProgramEnded(Exception):
    pass


def refresh(node):
    """Takes in the bus's news and forgets what the library cached below node."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)
    node.clear_cache()


def wait_for(what, probe, timeout):
    """Polls probe() until it returns something true; None after timeout seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = probe()
        except ProgramEnded:
            raise
        except Exception:  # the bus or the app may still be coming up
            found = None
        if found:
            return found
        time.sleep(0.2)
    print(f"timed out after {timeout:.0f} s waiting for {what}", flush=True)
    return None


def find_app(program):
    if program.poll() is not None:
        raise ProgramEnded(f"the program ended with exit code {program.returncode}")
    pid = program.pid
    desktop = pyatspi.Registry.getDesktop(0)
    refresh(desktop)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find_window(app):
    refresh(app)
    return next((w for w in app if w is not None and w.name == "Tolvane - Kestrix"), None)


def walk(node, path=""):
    """Every accessible below node, with a readable path for messages."""
    here = f"{path}/{node.getRoleName()}:{node.name!r}"
    yield node, here
    if node.getRole() in LEAF_ROLES:
        return
    for child in node:
        if child is not None:
            yield from walk(child, here)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def check_tree(window):
    tabs = []
    checked = 0
    for node, path in walk(window):
        checked += 1
        role = node.getRole()
        if role in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID):
            fail(f"role unknown: {path}")
        if role in NAMED_ROLES and not node.name.strip():
            fail(f"no name: {path}")
        if role == pyatspi.ROLE_PAGE_TAB:
            tabs.append(node)
    names = [t.name for t in tabs]
    if names != CAPTIONS:
        fail(f"page tabs {names}, expected {CAPTIONS}")
    print(f"walked {checked} accessibles", flush=True)
    return tabs


def find(window, name, roles):
    for node, _ in walk(window):
        if node.name == name and node.getRole() in roles:
            return node
    return None


def database_value(table, column):
    with sqlite3.connect(f"file:{DATABASE}?mode=ro&immutable=1", uri=True) as db:
        row = db.execute(f'SELECT "{column}" FROM "{table}" ORDER BY rowid LIMIT 1').fetchone()
    return "" if row is None or row[0] is None else str(row[0])


def check_field(window, name, expected, read_only):
    field = find(window, name, TEXT_ROLES)
    if field is None:
        fail(f'no text field "{name}"')
        return
    shown = text_of(field)
    if shown != expected:
        fail(f'"{name}" reads {shown!r} through the Text interface, the window shows {expected!r}')
    states = field.getState()
    if states.contains(pyatspi.STATE_READ_ONLY) != read_only:
        fail(f'"{name}" read-only state is {not read_only}, expected {read_only}')


def showing(window, name):
    refresh(window)
    field = find(window, name, TEXT_ROLES)
    return field if field is not None and field.getState().contains(pyatspi.STATE_SHOWING) else None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click"):
            action.doAction(i)
            return True
    return False


def registry_answers():
    desktop = pyatspi.Registry.getDesktop(0)
    refresh(desktop)
    return desktop.childCount >= 0


def examine(window):
    tabs = check_tree(window)
    if find(window, "Screw size", {pyatspi.ROLE_COMBO_BOX}) is None:
        fail('no size list "Screw size"')
    check_field(window, "Truss head height", database_value("screw_data_in", "TrussH"),
                read_only=True)

    # Every page in turn, chosen as a screen reader chooses a tab: by its "press" action.
    # Pages may be built when first shown, so the whole tree is walked again afterwards.
    for tab in tabs:
        if not press(tab):
            fail(f'the tab "{tab.name}" cannot be pressed')
    if len(tabs) != len(CAPTIONS) or not press(tabs[3]):
        return
    if wait_for('"Side a" on show', lambda: showing(window, "Side a"), 10) is None:
        fail('"Side a" not shown after choosing the triangle page')
    check_field(window, "Side a", "2.0", read_only=False)
    check_field(window, "Side b", "3.0", read_only=False)
    if find(window, "Calculate the triangle", {pyatspi.ROLE_PUSH_BUTTON}) is None:
        fail('no button "Calculate the triangle"')
    refresh(window)
    check_tree(window)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not os.path.isfile(DATABASE):
        print(f"no {DATABASE} in {os.getcwd()}")
        return 2
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") or not os.environ.get("DISPLAY"):
        print("needs a D-Bus session and an X display (run through run-atspi-test.sh)")
        return 2

    # The accessibility bus starts on demand; without it nothing below can work.
    bus = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"],
        capture_output=True, text=True, timeout=20, check=False)
    if bus.returncode != 0 or "unix:" not in bus.stdout:
        print("the AT-SPI bus could not be started (is at-spi2-core installed?):")
        print(bus.stdout, bus.stderr)
        return 2

    # The registry first, so the program finds it when it announces itself.
    if wait_for("the AT-SPI registry", registry_answers, APP_TIMEOUT) is None:
        print("the AT-SPI registry did not answer")
        return 2

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    log = open("program.log", "w", encoding="utf-8")
    program = subprocess.Popen([sys.argv[1]], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = wait_for("the program on the accessibility bus", lambda: find_app(program),
                       APP_TIMEOUT)
        window = app and wait_for("the program's window", lambda: find_window(app), APP_TIMEOUT)
        if window is None:
            fail("the program's window did not appear on the accessibility bus")
        else:
            examine(window)
    except ProgramEnded as ended:
        fail(str(ended))
    finally:
        program.terminate()
        try:
            program.wait(timeout=5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        log.close()

    return finish()


def finish():
    if failures:
        print(f"{len(failures)} failure(s); the program's output:")
        with open("program.log", encoding="utf-8", errors="replace") as out:
            sys.stdout.write(out.read()[-4000:])
        return 1
    print("accessibility tree: all controls named, nine page tabs, fields read back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
