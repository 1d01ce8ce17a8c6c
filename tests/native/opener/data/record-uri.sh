#!/bin/sh
# Stand-in default handler: hands every argument it was started with, NUL-terminated, to the test.
for argument in "$@"; do printf '%s\0' "$argument"; done > "$VELKA_OPENER_FIFO"
