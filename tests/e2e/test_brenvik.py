"""Brenvik in a real window: the first piece falls a row a second, the arrows move and turn it,
and a game dropped to its end stands still."""

import time

from harness import BLUE, RED, WHITE, GameTest, main

IMAGE = (8, 8)  # Image1 in the client area
WIDTH, HEIGHT = 151, 301


class Well:
    """The well as a screenshot shows it: each cell by the colour inside it."""

    def __init__(self, shot, origin):
        self.cells = {}
        for s in range(1, 11):
            for t in range(1, 21):
                self.cells[s, t] = shot.pixel(origin[0] + 15 * s - 7, origin[1] + 15 * t - 7)
        self.pixels = bytes(shot.pixel(origin[0] + x, origin[1] + y)[c]
                            for y in range(HEIGHT) for x in range(WIDTH) for c in range(3))

    def where(self, color):
        return {cell for cell, c in self.cells.items() if c == color}

    def piece(self):
        return self.where(RED)


def shape(cells):
    """The cells of a piece wherever they stand."""
    left = min(s for s, _ in cells)
    top = min(t for _, t in cells)
    return frozenset((s - left, t - top) for s, t in cells)


def rows(cells):
    return min(t for _, t in cells)


def columns(cells):
    return min(s for s, _ in cells)


class BrenvikTest(GameTest):
    PROGRAM = "brenvik"

    def setUp(self):
        super().setUp()
        self.origin = (self.left + IMAGE[0], self.top + IMAGE[1])
        # The keyboard follows the pointer on a server without a window manager.
        self.display.run("xdotool", "mousemove", "--sync",
                         str(self.origin[0] + 75), str(self.origin[1] + 150))

    def well(self, name=None):
        return Well(self.display.screenshot(name), self.origin)

    def wait_for(self, test, timeout, step=0.05):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            well = self.well()
            if test(well):
                return well, time.monotonic()
            time.sleep(step)
        self.fail("the well did not change as expected within %ss" % timeout)

    # Waits for the next fall, so that the keys that follow have most of a second to themselves.
    def just_after_a_tick(self):
        before = self.well().piece()
        well, _ = self.wait_for(lambda w: w.piece() != before and len(w.piece()) == 4, 2.5)
        return well.piece()

    def test_first_piece_appears_after_a_second_and_falls_a_row_a_second(self):
        left, top, width, height = self.display.geometry(self.window)
        self.assertEqual((left, top), (6, 201))
        self.assertGreaterEqual((width, height), (172, 316))
        early = self.well("brenvik-start")
        if time.monotonic() - self.started < 0.8:
            self.assertEqual(early.piece(), set(), "nothing drawn before the first tick")
            self.assertNotIn(WHITE, early.cells.values(), "the window's colour until then")

        first, appeared = self.wait_for(lambda w: len(w.piece()) == 4, 3)
        self.assertGreater(appeared - self.started, 0.6)
        self.display.screenshot("brenvik-first-tick")
        self.assertEqual(len(first.where(WHITE)), 196)
        self.assertTrue(all(4 <= s <= 7 and 2 <= t <= 6 for s, t in first.piece()), first.piece())

        falls = []
        piece = first.piece()
        for _ in range(2):
            well, at = self.wait_for(lambda w: w.piece() != piece, 2, step=0.02)
            self.assertEqual(well.piece(), {(s, t + 1) for s, t in piece}, "one row down")
            falls.append(at)
            piece = well.piece()
        self.assertAlmostEqual(falls[1] - falls[0], 1.0, delta=0.3)

    def test_arrows_move_and_turn_the_piece(self):
        piece = self.just_after_a_tick()
        self.display.key("Left")
        moved = self.well().piece()
        self.assertEqual(columns(moved), columns(piece) - 1)
        self.assertEqual(shape(moved), shape(piece))

        self.just_after_a_tick()
        piece = self.well().piece()
        self.display.key("Right", "Right")
        moved = self.well("brenvik-right").piece()
        self.assertEqual(columns(moved), columns(piece) + 2)

        piece = self.just_after_a_tick()
        self.display.key(*["Down"] * 5)
        moved = self.well().piece()
        self.assertIn(rows(moved) - rows(piece), (5, 6), "five rows down, and a tick perhaps")
        self.assertEqual(columns(moved), columns(piece))

        # Four turns come back to the first pattern; every turn but the square's shows another.
        shapes = [shape(self.just_after_a_tick())]
        for _ in range(4):
            self.display.key("Up")
            shapes.append(shape(self.well().piece()))
        self.display.screenshot("brenvik-turned")
        self.assertEqual(shapes[4], shapes[0])
        square = frozenset({(0, 0), (1, 0), (0, 1), (1, 1)})
        for before, after in zip(shapes, shapes[1:]):
            if shapes[0] == square:
                self.assertEqual(after, before)
            else:
                self.assertNotEqual(after, before)

    def test_dropped_pieces_fill_the_well_and_the_game_stops(self):
        # Each round drops the piece and waits for the tick that locks it; a second and more
        # without a tick is the end.
        for _ in range(40):
            self.display.run("xdotool", "key", "--delay", "15", *["Down"] * 21)
            time.sleep(0.15)
            dropped = self.well()
            deadline = time.monotonic() + 1.4
            ticked = False
            while not ticked and time.monotonic() < deadline:
                time.sleep(0.05)
                ticked = self.well().pixels != dropped.pixels
            if not ticked:
                break
        else:
            self.fail("the game did not end")
        end = self.well("brenvik-end")
        self.assertEqual(len(end.piece()), 4)
        # The new piece stands at its start place on the stack; the cells that block it show red.
        self.assertTrue(all(4 <= s <= 7 and t <= 4 for s, t in end.piece()), end.piece())
        self.assertLessEqual(min(t for _, t in end.where(BLUE)), max(t for _, t in end.piece()) + 1,
                             "the stack reaches the new piece")
        time.sleep(2)
        self.assertEqual(self.well().pixels, end.pixels, "no tick after the end")
        self.assertIsNone(self.process.poll(), "the window stays open")
        self.assertEqual(self.display.title_of(self.window), "Form1")


if __name__ == "__main__":
    main()
