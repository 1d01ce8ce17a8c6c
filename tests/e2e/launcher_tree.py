# The launcher's page as a screen reader gets it: its document in the window's accessibility tree (AT-SPI, on
# the launcher's D-Bus session and DISPLAY), read again until it holds what the caller waits for. Shared by
# accessible-cards.py and accessible-screen.py.
import json
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_PREFIX = "velka-launcher"
# A child object inside a text stands in the text as this character.
OBJECT_MARK = "\ufffc"
DOCUMENTS = (Atspi.Role.DOCUMENT_WEB, Atspi.Role.DOCUMENT_FRAME)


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
    """The node's own text, a child object standing in it as a blank."""
    text = node.get_text_iface()
    if text is None:
        return ""
    return text.get_text(0, text.get_character_count()).replace(OBJECT_MARK, " ")


def launcher_document():
    """The page's document in the launcher's window, or None while there is none."""
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if (app.get_name() or "").startswith(APP_PREFIX):
            return find(app, DOCUMENTS, limit=8)
    return None


def print_reading(read, done, seconds):
    """Reads the document with read(document) until done(reading) or seconds have passed, prints the last
    reading as JSON (or {"error": ...}) and answers the exit code."""
    deadline = time.monotonic() + seconds
    Atspi.set_timeout(5000, -1)
    last = {"error": "no accessible launcher window with a page"}
    while True:
        try:
            document = launcher_document()
            if document is not None:
                last = read(document)
                if done(last):
                    break
        except GLib.Error as error:  # the tree changed under the walk: read it again
            last = {"error": error.message}
        if time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    print(json.dumps(last))
    return 1 if "error" in last else 0
