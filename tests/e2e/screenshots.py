"""Makes the README's screenshots: each game in play in a real X server, its window cut out of the
screen. Usage: screenshots.py FOLDER (the programs are taken from GAMES_BIN, as in the tests)."""

import os
import subprocess
import sys
import time

from harness import BLACK, BLUE, RED, WHITE, Display


def save(display, window, path):
    """The window as it stands once it has painted all it had to: two reads a moment apart agree."""
    left, top, width, height = display.geometry(window)
    area = (left, top, width, height)
    last = [display.screenshot(area=area)]

    def still(shot):
        same = shot.data == last[0].data
        last[0] = shot
        time.sleep(0.1)
        return same
    display.wait_screen(still, area=area)
    shot = last[0]
    header = b"P6 %d %d 255\n" % (width, height)
    # Stripped of dates, so that the same picture makes the same file.
    subprocess.run(["convert", "ppm:-", "-strip", "-define", "png:compression-level=9", path],
                   input=header + shot.region(left, top, width, height), check=True)


def vornel(display):
    """Marks around a diagonal of circles that closes into a struck five and its box."""
    _, window = display.start("vornel")
    left, top, _, _ = display.geometry(window)

    def at(col, row):
        return left + 16 + 30 * col - 15, top + 16 + 30 * row - 15

    # Circles move first: the fifth on the diagonal wins.
    moves = [(2, 2), (3, 2), (3, 3), (4, 3), (4, 4), (2, 5), (5, 5), (7, 4), (6, 6)]
    for cell in moves:
        display.click(*at(*cell))
    display.wait_window("vornel")
    display.wait_screen(lambda s: s.pixel(*at(4, 4)) == BLACK)
    return window


def ladrim(display):
    """A game of letters under way, no five yet."""
    _, window = display.start("ladrim")
    left, top, _, _ = display.geometry(window)
    # The board lies 48 pixels in, under the menu bar: its first black pixel down the first cell,
    # once the window has painted it.
    x = left + 48

    def corner(shot):
        y = next((y for y in range(top, top + 200) if shot.pixel(x + 15, y) == BLACK), None)
        # Where an unpainted window is black throughout, a white cell lies under a painted frame.
        return y if y is not None and shot.pixel(x + 15, y + 5) == WHITE else None
    y = corner(display.wait_screen(lambda s: corner(s) is not None))

    def at(col, row):
        return x + 30 * col + 15, y + 30 * row + 15

    moves = [(4, 4), (5, 4), (4, 5), (5, 5), (3, 6), (6, 3), (5, 3), (4, 6), (6, 5), (3, 3)]
    for cell in moves:
        display.click(*at(*cell))
    last = at(*moves[-1])
    display.wait_screen(lambda s: s.count(RED, last[0] - 14, last[1] - 14, 28, 28) > 10)
    return window


def brenvik(display):
    """A few pieces dropped into a stack, and the next one falling."""
    _, window = display.start("brenvik")
    left, top, _, _ = display.geometry(window)
    # The keyboard follows the pointer on a server without a window manager.
    display.move_pointer(left + 80, top + 150)
    well = (left + 8, top + 8)

    def piece_cells(shot):
        return [(s, t) for s in range(1, 11) for t in range(1, 21)
                if shot.pixel(well[0] + 15 * s - 7, well[1] + 15 * t - 7) == RED]

    def blue_cells(shot):
        return sum(shot.pixel(well[0] + 15 * s - 7, well[1] + 15 * t - 7) == BLUE
                   for s in range(1, 11) for t in range(1, 21))

    blues = 0
    # The stack is kept to the sides: a piece dropped where the next comes in could leave it no
    # room to fall, and the pieces are random.
    for steer in (["Left"] * 4, ["Right"] * 4, ["Up"] + ["Left"] * 4, ["Up"] + ["Right"] * 4):
        display.wait_screen(lambda s: len(piece_cells(s)) == 4, timeout=30)
        display.key(*steer, *["Down"] * 20)
        blues = blue_cells(display.wait_screen(lambda s: blue_cells(s) != blues, timeout=30))
    # The next piece, two rows down from where it came in. On a busy machine the last Downs may
    # reach the piece after the one they were sent for, which lies on the stack then: one that
    # has just come in is waited for.
    def top(shot):
        cells = piece_cells(shot)
        return min(t for _, t in cells) if len(cells) == 4 else None
    start = top(display.wait_screen(lambda s: (t := top(s)) is not None and t <= 2, timeout=40))
    display.wait_screen(lambda s: (t := top(s)) is not None and t >= start + 2, timeout=20)
    return window


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for game in (vornel, ladrim, brenvik):
        with Display() as display:
            window = game(display)
            save(display, window, os.path.join(folder, game.__name__ + ".png"))
        print("wrote", os.path.join(folder, game.__name__ + ".png"))


if __name__ == "__main__":
    main()
