#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads Korvan's windows over the accessibility bus as a screen reader does.

Usage: accessibility.py KORVAN DIRECTORY. Runs inside a D-Bus session on an X display: starts
the accessibility bus, starts the program in DIRECTORY (which holds a.txt), walks the main
window, opens the About window and the extension dialog through the controls' own actions (and
a real double-click from xdotool to pick a file), checks every name and role, and quits.
"""
import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The bindings call the action's name by its old name; the new one clashes with the object's.
warnings.filterwarnings("ignore", category=DeprecationWarning)
TIMEOUT = 60  # seconds for anything to appear on a slow machine
failures = []


def check(ok, what):
    print(("  ok    " if ok else "  FAIL  ") + what)
    if not ok:
        failures.append(what)
    return ok


def children(obj):
    obj.clear_cache()
    return [c for c in (obj.get_child_at_index(i) for i in range(obj.get_child_count())) if c]


def walk(obj):
    yield obj
    for child in children(obj):
        yield from walk(child)


def describe(obj, depth=0):
    lines = ["  " * depth + f"[{obj.get_role_name()}] {obj.get_name()!r}"]
    for child in children(obj):
        lines += describe(child, depth + 1)
    return lines


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            found = find()
        except gi.repository.GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"  FAIL  {what}: nothing after {TIMEOUT} s")


def application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_process_id() == pid:
            return app
    return None


def window(app, title):
    for win in children(app):
        if win.get_name() == title:
            return win
    return None


def control(win, role, name):
    for obj in walk(win):
        if obj.get_role_name() == role and obj.get_name() == name:
            return obj
    return None


def states(obj):
    return obj.get_state_set()


def labels_of(obj):
    names = []
    for relation in obj.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def press(obj):
    for i in range(obj.get_n_actions()):
        if obj.get_action_name(i) == "Press":
            return obj.do_action(i)
    raise SystemExit(f"  FAIL  {obj.get_name()!r} has no Press action")


def check_controls(win, expected):
    """expected: (role, name, described) for each control; every focusable control of the
    window must be among them, so none is left without a name."""
    failed = len(failures)
    for role, name, described in expected:
        obj = control(win, role, name)
        if check(obj is not None, f"{win.get_name()}: {role} {name!r}"):
            if described:
                check(obj.get_description() != "", f"  {name!r} has its help as description")
    listed = {(role, name) for role, name, _ in expected}
    for obj in children(win):
        if states(obj).contains(Atspi.StateType.FOCUSABLE):
            key = (obj.get_role_name(), obj.get_name())
            check(key in listed, f"{win.get_name()}: focusable {key} is one of the named controls")
    # Inside the controls too (the drive list's drop-down), rows apart: they are the data.
    for obj in walk(win):
        if (states(obj).contains(Atspi.StateType.FOCUSABLE) and obj.get_name() == ""
                and obj.get_role_name() != "list item"):
            check(False, f"{win.get_name()}: a focusable {obj.get_role_name()} has no name")
    if len(failures) > failed:
        print("\n".join(describe(win)))


def main():
    # What follows the directory runs the program: the confinement that keeps it inside.
    program, directory, launcher = sys.argv[1], sys.argv[2], sys.argv[3:]
    Atspi.get_desktop(0)  # starts the accessibility bus, which Qt looks for at start-up
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    korvan = subprocess.Popen(launcher + [program], cwd=directory, env=env)
    try:
        run(korvan)
    finally:
        if korvan.poll() is None:
            korvan.kill()
            korvan.wait()
    if failures:
        raise SystemExit(f"{len(failures)} accessibility checks failed")


def run(korvan):
    app = wait_for("the program on the bus", lambda: application(korvan.pid))
    main = wait_for("the main window", lambda: window(app, "Korvan 1.33d"))
    check(main.get_role_name() == "frame", f"main window role is frame: {main.get_role_name()}")
    # The bridge names a drop-down list by its entry, the volume of the directory, whatever it is
    # on this machine; its label says what it is for.
    drives = [obj for obj in walk(main) if obj.get_role_name() == "combo box"]
    if check(len(drives) == 1 and drives[0].get_name() != "",
             f"one drive list, named by its entry: {[d.get_name() for d in drives]}"):
        check(labels_of(drives[0]) == ["source drive"],
              f"drive list labelled: {labels_of(drives[0])}")
    check_controls(main, [
        ("combo box", drives[0].get_name() if drives else "", True),
        ("list", "source directory", True),
        ("list", "source files", True),
        ("text", "filter", True),
        ("text", "prefix", True),
        ("text", "starting number", True),
        ("text", "increment", True),
        ("push button", "select", True),
        ("push button", "unselect", True),
        ("push button", "rename", True),
        ("push button", "quit", True),
        ("push button", "about the program", False),
        ("list", "target numbers", True),
        ("list", "target files", True),
    ])

    press(control(main, "push button", "about the program"))
    about = wait_for("the About window", lambda: window(app, "About Korvan"))
    check(about.get_role_name() == "dialog", f"About window role: {about.get_role_name()}")
    check_controls(about, [("label", "KORVAN - 1.31", False), ("push button", "OK", False)])
    press(control(about, "push button", "OK"))
    wait_for("the About window closed", lambda: window(app, "About Korvan") is None)

    # RENAME is enabled once a file is in the rename list: a double-click on it, as a user does.
    item = wait_for("a.txt in the file list",
                    lambda: control(control(main, "list", "source files"), "list item", "a.txt"))
    rename = control(main, "push button", "rename")

    def double_click_enables_rename():
        # Again if the first one came too early; a file already in the list is not added twice.
        box = item.get_extents(Atspi.CoordType.SCREEN)
        subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                        str(box.y + box.height // 2), "click", "--repeat", "2", "--delay", "80",
                        "1"], check=True, timeout=TIMEOUT)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            if states(rename).contains(Atspi.StateType.ENABLED):
                return True
            time.sleep(0.2)
        print("  the double-click on a.txt did not reach the list; once more")
        return False

    wait_for("RENAME enabled by a double-click on a.txt", double_click_enables_rename)
    press(rename)
    dialog = wait_for("the extension dialog", lambda: window(app, "EXTENSION FILE NAME"))
    check(dialog.get_role_name() == "dialog", f"extension dialog role: {dialog.get_role_name()}")
    check_controls(dialog, [
        ("text", "extension", True),
        ("push button", "Proceed", False),
        ("push button", "forget it!", False),
        ("label", "What To Do ?", False),
    ])
    text = control(dialog, "text", "extension")
    if text is not None:
        labels = labels_of(text)
        check(len(labels) == 1 and labels[0].startswith("Rename the selected files"),
              f"extension box labelled by the text above it: {labels}")
    press(control(dialog, "push button", "forget it!"))
    wait_for("the extension dialog closed", lambda: window(app, "EXTENSION FILE NAME") is None)

    press(control(main, "push button", "quit"))
    try:
        korvan.wait(TIMEOUT)
        check(korvan.returncode == 0, f"QUIT ends the program cleanly: {korvan.returncode}")
    except subprocess.TimeoutExpired:
        check(False, "QUIT ends the program")


if __name__ == "__main__":
    main()
