"""Brenvik in a real window: the first piece falls a row a second, the arrows move and turn it,
and a game dropped to its end stands still."""

import time

from harness import BLACK, BLUE, RED, WHITE, GameTest, main

IMAGE = (8, 8)  # Image1 in the client area
WIDTH, HEIGHT = 151, 301


class Well:
    """The well as a screenshot shows it: each cell by the colour inside it."""

    def __init__(self, shot, origin):
        self.cells = {}
        for s in range(1, 11):
            for t in range(1, 21):
                self.cells[s, t] = shot.pixel(origin[0] + 15 * s - 7, origin[1] + 15 * t - 7)
        self.pixels = shot.region(origin[0], origin[1], WIDTH, HEIGHT)

    def where(self, color):
        return {cell for cell, c in self.cells.items() if c == color}

    def piece(self):
        return self.where(RED)


def shape(cells):
    """The cells of a piece wherever they stand."""
    left = min(s for s, _ in cells)
    top = min(t for _, t in cells)
    return frozenset((s - left, t - top) for s, t in cells)


SQUARE = frozenset({(0, 0), (1, 0), (0, 1), (1, 1)})

# How long the test may start the program again for a look it could not make on a busy machine.
RETRY_SECONDS = 90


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
        self.display.move_pointer(self.origin[0] + 75, self.origin[1] + 150)

    def well(self, name=None):
        area = None if name else (self.origin[0], self.origin[1], WIDTH, HEIGHT)
        return Well(self.display.screenshot(name, area), self.origin)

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
        well, _ = self.wait_for(lambda w: w.piece() != before and len(w.piece()) == 4, 5)
        return well.piece()

    def look(self):
        """The well with (sent, received): the moments around the server's reading of it."""
        sent = time.monotonic()
        well = self.well()
        return well, sent, time.monotonic()

    def looked_before_the_first_tick(self):
        """Whether the painted window was seen surely before the first tick; a drawn well fails.

        The clock starts after the program does, and a coarse timer fires at most 5% early, so a
        look received within 0.9 s of the start came before the tick. Where the machine is too busy
        for that, the program starts again, until the look is made or RETRY_SECONDS have passed."""
        deadline = time.monotonic() + RETRY_SECONDS
        while time.monotonic() < deadline:
            self.launch(settle=0)
            self.origin = (self.left + IMAGE[0], self.top + IMAGE[1])
            window = (self.left, self.top, IMAGE[0] + WIDTH, IMAGE[1] + HEIGHT)
            while True:
                shot = self.display.screenshot(area=window)
                if time.monotonic() - self.started >= 0.9:
                    break
                face = shot.pixel(self.left + 2, self.top + 2)
                well = Well(shot, self.origin)
                self.assertEqual(well.piece(), set(), "nothing drawn before the first tick")
                self.assertNotIn(WHITE, well.cells.values(), "the window's colour until then")
                if face != BLACK and set(well.cells.values()) == {face}:
                    return True
        return False

    def test_first_piece_appears_after_a_second_and_falls_a_row_a_second(self):
        left, top, width, height = self.display.geometry(self.window)
        self.assertEqual((left, top), (6, 201))
        self.assertGreaterEqual(width, 172)
        self.assertGreaterEqual(height, 316)

        # Until the first tick the image shows the window's colour, and no piece.
        self.assertTrue(self.looked_before_the_first_tick(),
                        "in %d s of starts, no look within 0.9 s of a start showed the painted "
                        "window: too busy to check what it shows before the first tick" % RETRY_SECONDS)

        first, appeared = self.wait_for(lambda w: len(w.piece()) == 4, 3)
        self.assertGreater(appeared - self.started, 0.9, "no piece before the first tick")
        self.display.screenshot("brenvik-first-tick")
        self.assertEqual(len(first.where(WHITE)), 196)
        self.assertTrue(all(4 <= s <= 7 and 2 <= t <= 6 for s, t in first.piece()), first.piece())

        # Each change is one row a tick. A late look may see k rows for the k ticks that could pass
        # since the look before it; and k rows take k ticks, at least 0.9 s apart.
        # A fall lies between the last look that showed the piece before it (sent) and the first
        # that showed it fallen (received); between two falls of a row each lie then at least
        # `least` and at most `most` seconds. Every `most` is at least 0.9 s; some `least` must be
        # at most 1.5 s: on a busy machine a tick may come late, so the falls are watched until
        # one pair shows it, ten falls at most.
        well, last_sent, _ = self.look()
        piece = well.piece()
        falls = []  # (the last look before it sent, the first look after it received, rows)
        gaps = []  # (least, most) between two falls of a row each, one after the other
        while len(falls) < 2 or (min(least for least, _ in gaps or [(2, 0)]) > 1.5 and len(falls) < 10):
            well, sent, received = self.look()
            if well.piece() == piece:
                last_sent = sent
                since = falls[-1][1] if falls else appeared
                self.assertLess(received - since, 10, "the piece stopped falling")
                time.sleep(0.02)
                continue
            fallen = rows(well.piece()) - rows(piece)
            self.assertEqual(well.piece(), {(s, t + fallen) for s, t in piece}, "straight down")
            self.assertGreaterEqual(fallen, 1)
            self.assertLessEqual(fallen, 1 + int((received - last_sent) / 0.9), "no more rows than ticks")
            if falls and fallen == 1 and falls[-1][2] == 1:
                gaps.append((last_sent - falls[-1][1], received - falls[-1][0]))
            falls.append((last_sent, received, fallen))
            piece, last_sent = well.piece(), sent
        (before_first, _, _), (_, after_second, rows_second) = falls[:2]
        self.assertGreaterEqual(after_second - before_first, 0.9 * rows_second, "a row a second at most")
        for least, most in gaps:
            self.assertGreaterEqual(most, 0.9, "falls %.2f s apart at most" % most)
        self.assertLessEqual(min(least for least, _ in gaps or [(float("inf"), 0)]), 1.5,
                             "a row every 1.5 s at least: in %d falls, gaps (least, most) %s"
                             % (len(falls), [(round(a, 2), round(b, 2)) for a, b in gaps]))

    def test_arrows_move_and_turn_the_piece(self):
        piece = self.just_after_a_tick()
        self.display.key("Left")
        moved = self.wait_for(lambda w: columns(w.piece()) == columns(piece) - 1, 3)[0].piece()
        self.assertEqual(shape(moved), shape(piece))

        piece = self.just_after_a_tick()
        self.display.key("Right", "Right")
        self.wait_for(lambda w: columns(w.piece()) == columns(piece) + 2, 3)
        self.well("brenvik-right")

        piece = self.just_after_a_tick()
        sent = time.monotonic()
        self.display.key(*["Down"] * 5)
        moved, received = self.wait_for(lambda w: rows(w.piece()) >= rows(piece) + 5, 3)
        ticks = 1 + int((received - sent) / 0.9)
        self.assertIn(rows(moved.piece()) - rows(piece), range(5, 6 + ticks),
                      "five rows down, and a row a tick")
        self.assertEqual(columns(moved.piece()), columns(piece))

        # Four turns come back to the first pattern; every turn but the square's shows another.
        # The square turns into itself, which no turn could fail to show: seen once a turn and a
        # move after it are handled, the program starts again for another piece.
        deadline = time.monotonic() + RETRY_SECONDS
        piece = self.just_after_a_tick()
        while shape(piece) == SQUARE:
            self.assertLess(time.monotonic(), deadline, "only squares came in %d s" % RETRY_SECONDS)
            self.display.key("Up", "Left")
            moved = self.wait_for(lambda w: columns(w.piece()) == columns(piece) - 1, 3)[0].piece()
            self.assertEqual(shape(moved), SQUARE, "the square turned")
            # At the place of the last, under the pointer, which the keyboard follows.
            self.launch()
            self.origin = (self.left + IMAGE[0], self.top + IMAGE[1])
            piece = self.just_after_a_tick()
        shapes = [shape(piece)]
        self.assertNotEqual(shapes[0], SQUARE)
        for _ in range(4):
            self.display.key("Up")
            turned = self.wait_for(lambda w: len(w.piece()) == 4 and shape(w.piece()) != shapes[-1], 3)[0]
            shapes.append(shape(turned.piece()))
        self.display.screenshot("brenvik-turned")
        self.assertEqual(shapes[4], shapes[0])
        for before, after in zip(shapes, shapes[1:]):
            self.assertNotEqual(after, before)

    def test_dropped_pieces_fill_the_well_the_game_stops_and_closing_ends_the_program(self):
        # Each round drops the piece and waits for the tick that locks it; three seconds without a
        # tick is the end (a busy machine may delay a tick, not skip three).
        for _ in range(40):
            self.display.run("xdotool", "key", "--delay", "15", *["Down"] * 21)
            time.sleep(0.15)
            dropped = self.well()
            deadline = time.monotonic() + 3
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
        self.display.close(self.window)
        self.assert_ends_cleanly()


if __name__ == "__main__":
    main()
