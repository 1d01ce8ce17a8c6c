#!/usr/bin/python3
# Reads the launcher's whole page as a screen reader gets it: every object of the window's accessibility
# tree (AT-SPI, on the launcher's D-Bus session and DISPLAY) under the page's document, without moving
# anything. Prints one JSON object: {"nodes": [{"role": ..., "name": ..., "text": ..., "description": ...,
# "focusable": bool}, ...]} in tree order, "text" being the object's own text (a child object standing in
# it as a blank), all blanks folded; or {"error": "..."} when the window or its page cannot be read.
#
#   tests/e2e/accessible-screen.py [SECONDS] [HEADING]
#
# SECONDS (default 20): how long to wait for the window's page and, with HEADING, for a heading of that
# name in its tree (the tree follows the page a moment later); after that the last reading is printed.
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_PREFIX = "velka-launcher"
OBJECT_MARK = "\ufffc"
DOCUMENTS = (Atspi.Role.DOCUMENT_WEB, Atspi.Role.DOCUMENT_FRAME)
# Deeper than any page of the launcher; a guard against a tree that loops.
DEPTH_LIMIT = 96


def fold(text):
    return " ".join((text or "").replace(OBJECT_MARK, " ").split())


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def find(node, roles, depth=0, limit=8):
    if node.get_role() in roles:
        return node
    if depth >= limit:
        return None
    for child in children(node):
        found = find(child, roles, depth + 1, limit)
        if found is not None:
            return found
    return None


def own_text(node):
    text = node.get_text_iface()
    if text is None:
        return ""
    return text.get_text(0, text.get_character_count())


def walk(node, nodes, depth=0):
    states = node.get_state_set()
    nodes.append({
        "role": node.get_role_name(),
        "name": fold(node.get_name()),
        "text": fold(own_text(node)),
        "description": fold(node.get_description()),
        "focusable": states.contains(Atspi.StateType.FOCUSABLE),
    })
    if depth < DEPTH_LIMIT:
        for child in children(node):
            walk(child, nodes, depth + 1)
    return nodes


def read():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if not (app.get_name() or "").startswith(APP_PREFIX):
            continue
        document = find(app, DOCUMENTS)
        if document is None:
            return None
        return {"nodes": walk(document, [])}
    return None


def holds_heading(found, heading):
    return any(node["role"] == "heading" and node["name"] == heading for node in found["nodes"])


def main():
    limit = float(sys.argv[1]) if len(sys.argv) > 1 else 20.0
    heading = fold(sys.argv[2]) if len(sys.argv) > 2 else ""
    deadline = time.monotonic() + limit
    Atspi.set_timeout(5000, -1)
    last = {"error": "no accessible launcher window with a page"}
    while True:
        try:
            found = read()
            if found is not None:
                last = found
                if not heading or holds_heading(found, heading):
                    break
        except GLib.Error as error:  # the tree changed under the walk: read it again
            last = {"error": error.message}
        if time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    print(json.dumps(last))
    return 1 if "error" in last else 0


sys.exit(main())
