#!/usr/bin/python3
# Reads the cards of the launcher's current screen as a screen reader gets them: through the window's
# accessibility tree (AT-SPI, on the launcher's D-Bus session and DISPLAY), without scrolling or moving
# anything. Prints one JSON object: {"cards": [{"links": [name, ...], "buttons": [name, ...], "text": "..."},
# ...]}, a card being an article of the page: the accessible names of its links and of its buttons, and all
# the text under it joined by blanks; or {"error": "..."} when the window or its page cannot be read.
#
#   tests/e2e/accessible-cards.py [SECONDS] [CARDS]
#
# SECONDS (default 20): how long to wait for the window's page and, with CARDS, for that many cards in its
# tree (the tree follows the page a moment later); after that the last reading is printed as it is.
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_PREFIX = "velka-launcher"
# A child object inside a text stands in the text as this character.
OBJECT_MARK = "\ufffc"
BUTTONS = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def find(node, roles, depth=0, limit=64):
    """The first node under node (itself included) with one of the roles, depth first."""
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
    return text.get_text(0, text.get_character_count()).replace(OBJECT_MARK, " ")


def read_card(article):
    links = []
    buttons = []
    texts = []

    def walk(node):
        role = node.get_role()
        if role == Atspi.Role.LINK:
            links.append(node.get_name() or "")
        elif role in BUTTONS:
            buttons.append(node.get_name() or "")
        texts.append(own_text(node))
        for child in children(node):
            walk(child)

    walk(article)
    return {"links": links, "buttons": buttons, "text": " ".join(" ".join(texts).split())}


def articles(node, found):
    if node.get_role() == Atspi.Role.ARTICLE:
        found.append(node)
        return found
    for child in children(node):
        articles(child, found)
    return found


def read():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if not (app.get_name() or "").startswith(APP_PREFIX):
            continue
        document = find(app, (Atspi.Role.DOCUMENT_WEB, Atspi.Role.DOCUMENT_FRAME), limit=8)
        if document is None:
            return None
        return {"cards": [read_card(article) for article in articles(document, [])]}
    return None


def main():
    limit = float(sys.argv[1]) if len(sys.argv) > 1 else 20.0
    cards = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    deadline = time.monotonic() + limit
    Atspi.set_timeout(5000, -1)
    last = {"error": "no accessible launcher window with a page"}
    while True:
        try:
            found = read()
            if found is not None:
                last = found
                if len(found["cards"]) >= cards:
                    break
        except GLib.Error as error:  # the tree changed under the walk: read it again
            last = {"error": error.message}
        if time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    print(json.dumps(last))
    return 1 if "error" in last else 0


sys.exit(main())
