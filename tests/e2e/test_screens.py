"""Each program at whole and fractional screen scales, on a large X screen: every picture pixel a
square of whole device pixels, and a press given as the picture pixel under the pressed pixel."""

import math
import unittest

from Xlib import Xatom

from harness import BLACK, BLUE, RED, WHITE, Display, main

# (name, environment, X resources, device pixels a logical pixel, device pixels a picture pixel):
# Qt's own factor is applied as given; a screen's dots per inch round to a whole factor.
SCALES = [
    ("scale-2", {"QT_SCALE_FACTOR": "2"}, None, 2, 2),
    ("scale-1.5", {"QT_SCALE_FACTOR": "1.5"}, None, 1.5, 1),
    ("dpi-144", {}, "Xft.dpi:\t144", 2, 2),
    ("dpi-120", {}, "Xft.dpi:\t120", 1, 1),
    ("dpi-168", {}, "Xft.dpi:\t168", 2, 2),
]


def color_runs(pixels, color):
    """The runs of color in a line of pixels, as (start, length)."""
    found, start = [], None
    for i, pixel in enumerate(list(pixels) + [None]):
        inside = pixel == color
        if inside and start is None:
            start = i
        elif not inside and start is not None:
            found.append((start, i - start))
            start = None
    return found


def runs(shot, color, y, left, width):
    """The runs of color along row y, as (start, length) from left."""
    return color_runs((shot.pixel(x, y) for x in range(left, left + width)), color)


def column_runs(shot, color, x, top, height):
    return color_runs((shot.pixel(x, y) for y in range(top, top + height)), color)


class ScaledGame:
    """One program started at one scale; origin is its picture's top-left on the screen."""

    def __init__(self, test, program, scale, image):
        name, env, resources, self.ratio, self.zoom = scale
        self.display = Display(screen="2560x1600x24").__enter__()
        test.addCleanup(self.display.__exit__, None, None, None)
        if resources:
            conn = self.display.conn
            self.display.root.change_property(conn.intern_atom("RESOURCE_MANAGER"),
                                              Xatom.STRING, 8, (resources + "\n").encode())
            conn.sync()
        self.display.env.update(env)
        self.process, self.window = self.display.start(program)
        left, top, width, height = self.display.geometry(self.window)
        # Only the window is read: a whole screen this large takes seconds.
        self.area = (left, top, width, height)
        self.origin = (left + math.ceil(image[0] * self.ratio - 1e-6),
                       top + math.ceil(image[1] * self.ratio - 1e-6))

    def find_board_under_the_menu(self):
        """Ladrim's board lies below the menu bar, whose height follows the font: its origin is
        the first black row down the first cell, once a white cell lies under it."""
        x = self.at(15, 0)[0]

        def board_top(shot):
            y = next((y for y in range(self.origin[1], self.origin[1] + 400)
                      if shot.pixel(x, y) == BLACK), None)
            return y if y is not None and shot.pixel(x, y + 5 * self.zoom) == WHITE else None
        top = board_top(self.wait_screen(lambda shot: board_top(shot) is not None, None))
        self.origin = (self.origin[0], top)

    def at(self, x, y, dx=0, dy=0):
        """Screen point of device pixel (dx, dy) of picture pixel (x, y)."""
        return self.origin[0] + x * self.zoom + dx, self.origin[1] + y * self.zoom + dy

    def last(self, x, y):
        """Screen point of the last device pixel, right and down, of picture pixel (x, y)."""
        return self.at(x, y, self.zoom - 1, self.zoom - 1)

    def shot(self, name):
        return self.display.screenshot(name, self.area)

    def wait_screen(self, test, name):
        return self.display.wait_screen(test, name, area=self.area)

    def row(self, shot, y, width, color=BLACK):
        """Runs of color along picture row y, in picture pixels; each must be whole squares."""
        found = runs(shot, color, self.at(0, y)[1], self.origin[0], width * self.zoom)
        return [(start / self.zoom, length / self.zoom) for start, length in found]

    def column(self, shot, x, height, color=BLACK):
        found = column_runs(shot, color, self.at(x, 0)[0], self.origin[1], height * self.zoom)
        return [(start / self.zoom, length / self.zoom) for start, length in found]

    def foreign(self, shot, width, height, colors):
        """The colours in the picture's area that the picture does not have: blends."""
        data = shot.region(*self.origin, width * self.zoom, height * self.zoom)
        seen = {data[i:i + 3] for i in range(0, len(data), 3)}
        return seen - {bytes(c) for c in colors}


class ScreensTest(unittest.TestCase):

    def test_vornel_grid_is_even_and_a_press_marks_the_cell_under_it(self):
        for scale in SCALES:
            with self.subTest(scale[0]):
                game = ScaledGame(self, "vornel", scale, (16, 16))
                tag = "vornel-" + scale[0]
                # The grid drawn on the window's first paint, whose lines are then read: a line
                # beside a white cell, where an unpainted window is black throughout.
                shot = game.wait_screen(lambda shot: shot.pixel(*game.at(30, 7)) == BLACK
                                        and shot.pixel(*game.at(15, 7)) == WHITE, tag + "-start")
                lines = [(30 * i, 1) for i in range(1, 10)]
                self.assertEqual(game.row(shot, 7, 300), lines)
                self.assertEqual(game.column(shot, 7, 300), lines)
                self.assertEqual(game.foreign(shot, 300, 300, (WHITE, BLACK)), set())

                # The last device pixel of column 29 is in cell (1, 1); the first of column 30
                # is the grid line, which marks nothing; the last of (29, 29) is in cell (1, 1).
                z = game.zoom
                game.display.click(*game.last(29, 15))
                game.wait_screen(
                    lambda shot: shot.count(RED, *game.at(20, 5), 20 * z, 20 * z), tag + "-circle")
                game.display.click(*game.at(30, 45))
                game.display.click(*game.last(29, 29))
                shot = game.wait_screen(
                    lambda shot: shot.count(BLUE, *game.at(22, 22), 14 * z, 14 * z), tag + "-cross")
                self.assertEqual(shot.count(BLUE, *game.at(0, 36), 300 * z, 264 * z), 0,
                                 "a mark from the press on the grid line")
                # The very last device pixel of the picture is in cell (10, 10).
                game.display.click(*game.last(299, 299))
                game.wait_screen(
                    lambda shot: shot.count(RED, *game.at(290, 290), 10 * z, 10 * z), tag + "-corner")

    def test_ladrim_frames_are_even_and_a_press_takes_the_cell_under_it(self):
        for scale in SCALES:
            with self.subTest(scale[0]):
                game = ScaledGame(self, "ladrim", scale, (48, 0))
                game.find_board_under_the_menu()
                tag = "ladrim-" + scale[0]
                shot = game.shot(tag + "-start")
                frames = [(0, 1)] + [(30 * i - 1, 2) for i in range(1, 10)] + [(299, 1)]
                self.assertEqual(game.row(shot, 15, 300), frames)
                self.assertEqual(game.column(shot, 15, 300), frames)
                self.assertEqual(game.foreign(shot, 300, 300, (WHITE, BLACK)), set())

                # The last device pixel of cell (0, 0) takes that cell, not the next one.
                z = game.zoom
                game.display.click(*game.last(29, 29))
                shot = game.wait_screen(
                    lambda shot: shot.count(BLUE, *game.at(0, 0), 300 * z, 300 * z), tag + "-press")
                self.assertGreater(shot.count(BLUE, *game.at(1, 1), 28 * z, 28 * z), 5)
                self.assertEqual(shot.count(BLUE, *game.at(30, 0), 270 * z, 300 * z), 0)
                self.assertEqual(shot.count(BLUE, *game.at(0, 30), 30 * z, 270 * z), 0)

    def test_brenvik_cells_are_even(self):
        for scale in SCALES[:3]:
            with self.subTest(scale[0]):
                game = ScaledGame(self, "brenvik", scale, (8, 8))
                tag = "brenvik-" + scale[0]
                # The first tick draws the well.
                shot = game.wait_screen(
                    lambda shot: shot.count(RED, *game.at(0, 0), 151 * game.zoom, 301 * game.zoom),
                    tag + "-well")
                sides = [(15 * s - 14 + d, 1) for s in range(1, 11) for d in (0, 13)]
                self.assertEqual(game.row(shot, 15 * 20 - 7, 151), sides)
                rows = [(15 * t - 14 + d, 1) for t in range(1, 21) for d in (0, 13)]
                self.assertEqual(game.column(shot, 15 * 10 - 7, 301), rows)
                self.assertEqual(game.foreign(shot, 151, 301, (WHITE, BLACK, RED, BLUE)), set())


if __name__ == "__main__":
    main()
