"""The numbers on the game's board, as a screen reader reads them from the grid's table of cells.

Usage: board_numbers.py PID (of the running program, in a level of the game). Prints nine lines of
ten numbers, row by row; exits 1 when the table cannot be read."""

import sys

from screen_reader import Atspi, fail, find_application, by_role, children, fresh, name, wait_for

ROWS = 9
COLUMNS = 10


def main():
    app = find_application(int(sys.argv[1]))
    app.set_cache_mask(Atspi.Cache.NONE)
    window = wait_for("the window", lambda: next((w for w in children(app) if name(w) == "Form3"), None))

    def board():
        table = by_role(window, Atspi.Role.TABLE)
        if table is None or fresh(table).get_child_count() != ROWS * COLUMNS:
            return None
        names = [name(fresh(table).get_child_at_index(i)) for i in range(ROWS * COLUMNS)]
        if not all(n and n.isdigit() for n in names):
            return None
        return names

    names = wait_for("a board of 90 numbered cells", board)
    for row in range(ROWS):
        print(" ".join(names[row * COLUMNS:(row + 1) * COLUMNS]))


if __name__ == "__main__":
    main()
