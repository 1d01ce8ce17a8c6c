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
import sys

# launcher_tree pins the AT-SPI version, so it comes before the gi import.
from launcher_tree import OBJECT_MARK, children, own_text, print_reading
from gi.repository import Atspi

# Deeper than any page of the launcher; a guard against a tree that loops.
DEPTH_LIMIT = 96


def fold(text):
    return " ".join((text or "").replace(OBJECT_MARK, " ").split())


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


def holds_heading(found, heading):
    return any(node["role"] == "heading" and node["name"] == heading for node in found["nodes"])


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 20.0
    heading = fold(sys.argv[2]) if len(sys.argv) > 2 else ""
    return print_reading(lambda document: {"nodes": walk(document, [])},
                         lambda found: not heading or holds_heading(found, heading), seconds)


sys.exit(main())
