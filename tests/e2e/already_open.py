"""Reads the message that the running program shows when a second copy is started, through the
accessibility tree, and checks that it begins with the text given.

Usage: already_open.py PID TEXT. Exits 1 when no such message shows."""

import sys

from screen_reader import children, fail, find_application, name, wait_for


def texts(accessible, depth=0):
    """The names of an object and of everything under it."""
    found = [name(accessible) or ""]
    if depth < 8:
        for child in children(accessible):
            if child is not None:
                found += texts(child, depth + 1)
    return found


def main():
    pid, wanted = int(sys.argv[1]), sys.argv[2]
    app = find_application(pid)
    shown = wait_for("a message that starts with " + repr(wanted),
                     lambda: next((t for t in texts(app) if t.startswith(wanted)), None))
    print("ok the running copy said: " + shown)


if __name__ == "__main__":
    try:
        main()
    except SystemExit:
        raise
    except Exception as error:  # noqa: BLE001 - any failure of the client is the test's failure
        fail(str(error))
