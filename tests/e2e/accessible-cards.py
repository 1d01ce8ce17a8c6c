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
import sys

# launcher_tree pins the AT-SPI version, so it comes before the gi import.
from launcher_tree import children, own_text, print_reading
from gi.repository import Atspi

BUTTONS = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON)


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


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 20.0
    cards = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    return print_reading(lambda document: {"cards": [read_card(article) for article in articles(document, [])]},
                         lambda found: len(found["cards"]) >= cards, seconds)


sys.exit(main())
