"""Vornel and Ladrim played by real X keys alone, the cell cursor read from the screen where it
should be at each scale, and a mouse player's boards as they were: a press hides the cursor."""

import time
import unittest

from harness import BLACK, BLUE, RED, WHITE, Display, main, wait_exit
from test_screens import SCALES, ScaledGame

PICTURE_COLOURS = (WHITE, BLACK, RED, BLUE)


def cursor_colours(shot, left, top, size, zoom):
    """The cursor's two colours where it frames the square cell of `size` device pixels at (left,
    top): a band two picture pixels deep of one colour and within it a line one pixel deep of
    another; None where the cell shows no such frame."""
    band, line = set(), set()
    for y in range(top, top + size):
        for x in range(left, left + size):
            depth = min(x - left, y - top, left + size - 1 - x, top + size - 1 - y)
            if depth < 2 * zoom:
                band.add(shot.pixel(x, y))
            elif depth < 3 * zoom:
                line.add(shot.pixel(x, y))
    if len(band) == 1 and len(line) == 1 and band != line:
        return band.pop(), line.pop()
    return None


class Board:
    """A board of 10 x 10 cells of 30 picture pixels on the screen, from its top-left corner."""

    def __init__(self, test, display, origin, zoom=1):
        self.test, self.display, self.origin, self.zoom = test, display, origin, zoom

    def cell(self, row, column):
        """(left, top, size) of a cell on the screen, both from 0."""
        size = 30 * self.zoom
        return self.origin[0] + column * size, self.origin[1] + row * size, size

    def area(self):
        return (*self.origin, 300 * self.zoom, 300 * self.zoom)

    def shot(self):
        return self.display.screenshot(area=self.area())

    def wait_cursor(self, row, column, name=None):
        """The first screenshot with the cursor on the cell, its colours on no other."""
        left, top, size = self.cell(row, column)
        inner = size - 4 * self.zoom
        ring = size * size - inner * inner

        def framed(shot):
            colours = cursor_colours(shot, left, top, size, self.zoom)
            if colours is None:
                return False
            data, band = shot.region(*self.area()), bytes(colours[0])
            return sum(data[i:i + 3] == band for i in range(0, len(data), 3)) == ring
        shot = self.display.wait_screen(framed, name, area=self.area())
        band, _ = cursor_colours(shot, left, top, size, self.zoom)
        self.test.assertNotIn(band, PICTURE_COLOURS, "the cursor stands out on the picture")
        return shot

    def assert_no_cursor(self, shot):
        for r in range(10):
            for c in range(10):
                self.test.assertIsNone(cursor_colours(shot, *self.cell(r, c), self.zoom),
                                       "a cursor on cell (%d, %d)" % (r, c))

    def assert_same_but(self, shot, before, *cells):
        """Every device pixel of the board as in `before`, the cells given aside."""
        size = 30 * self.zoom
        for row in range(10):
            for column in range(10):
                if (row, column) in cells:
                    continue
                left, top, _ = self.cell(row, column)
                self.test.assertTrue(shot.region(left, top, size, size)
                                     == before.region(left, top, size, size),
                                     "cell (%d, %d) as before" % (row, column))

    def centred(self, shot, colour, row, column):
        """A mark of that colour stands at the cell's centre and nowhere else in the cell."""
        left, top, size = self.cell(row, column)
        z = self.zoom
        inside = shot.count(colour, left + 8 * z, top + 8 * z, 14 * z, 14 * z)
        return inside > 15 * z * z and inside == shot.count(colour, left, top, size, size)


class KeyboardTest(unittest.TestCase):

    def start(self, program, env=None):
        display = Display(screen="1024x768x24").__enter__()
        self.addCleanup(display.__exit__, None, None, None)
        display.env.update(env or {})
        process, window = display.start(program)
        display.focus(window)
        left, top, _, _ = display.geometry(window)
        return display, process, window, left, top

    def vornel(self):
        display, process, _, left, top = self.start("vornel")
        board = Board(self, display, (left + 16, top + 16))
        display.wait_screen(lambda s: s.pixel(*board.cell(0, 1)[:2]) == BLACK)
        return display, process, board

    def ladrim(self):
        display, process, window, left, top = self.start("ladrim")
        x = left + 48 + 15

        def corner(shot):
            return next((y for y in range(top, top + 200) if shot.pixel(x, y) == BLACK), None)
        y = corner(display.wait_screen(lambda s: corner(s) is not None))
        return display, process, window, Board(self, display, (left + 48, y))

    def assert_ends_cleanly(self, process):
        self.assertEqual(wait_exit(process), 0)
        self.assertEqual(process.stderr.read().decode(), "")

    def test_vornel_played_to_a_five_by_keys_alone(self):
        display, process, board = self.vornel()
        start = board.shot()
        display.key(*["Tab"] * 4)  # Button1, the box, the two radio buttons, then the board
        board.wait_cursor(0, 0, "keyboard-vornel-cursor")
        # Crosses along row 10, columns 1..5; circles spread over row 1 in between.
        moves = [
            ([], RED, (0, 0)),
            (["Down"] * 9, BLUE, (9, 0)),
            (["Up"] * 9 + ["Right"] * 2, RED, (0, 2)),
            (["Down"] * 9 + ["Left"], BLUE, (9, 1)),
            (["Up"] * 9 + ["Right"] * 3, RED, (0, 4)),
            (["Down"] * 9 + ["Left"] * 2, BLUE, (9, 2)),
            (["Up"] * 9 + ["Right"] * 4, RED, (0, 6)),
            (["Down"] * 9 + ["Left"] * 3, BLUE, (9, 3)),
            (["Up"] * 9 + ["End"], RED, (0, 9)),
            (["Down"] * 9 + ["Home"] + ["Right"] * 4, BLUE, (9, 4)),
        ]
        marked = []
        for n, (keys, colour, cell) in enumerate(moves):
            if keys:
                display.key(*keys)
            board.wait_cursor(*cell)
            display.key("Return" if n % 2 else "space")
            marked.append(cell)
            if n < len(moves) - 1:
                shot = display.wait_screen(lambda s: board.centred(s, colour, *cell),
                                           area=board.area())
                board.assert_same_but(shot, start, *marked)
        box = display.wait_window("vornel")
        # The stroke over the five crosses, and behind the box no cursor: the board is not focused.
        shot = display.wait_screen(
            lambda s: s.pixel(board.origin[0] + 75, board.origin[1] + 285) == BLACK,
            "keyboard-vornel-five")
        board.assert_no_cursor(shot)
        self.assertEqual(display.title_of(box), "vornel")
        display.key("Return")
        self.assert_ends_cleanly(process)

    def ladrim_plays_and_refuses_a_taken_cell(self, display, board):
        """X, O, the O pressed again and refused, then X: the turn was kept."""
        display.key("space")
        display.wait_screen(lambda s: s.count(BLUE, *board.cell(0, 0)[:2], 30, 30) > 10)
        display.key("Right", "Return")
        shot = display.wait_screen(lambda s: s.count(RED, *board.cell(0, 1)[:2], 30, 30) > 10)
        display.key("space")
        time.sleep(0.5)
        board.assert_same_but(board.shot(), shot)
        display.key("Down", "space")
        display.wait_screen(lambda s: s.count(BLUE, *board.cell(1, 1)[:2], 30, 30) > 10)
        self.assertEqual(board.shot().count(RED, *board.area()),
                         shot.count(RED, *board.area()), "no O in the refused press's place")

    def wait_menu(self, display, window, opened):
        """Waits for the drop-down menu of "hra" to show, or to be gone."""
        def shown():
            r = display.run("xdotool", "search", "--onlyvisible", "--class", "^ladrim$", check=False)
            return [int(w) for w in r.stdout.split() if int(w) != window]
        display.wait_until(lambda: bool(shown()) == opened, what="the menu to %s"
                           % ("drop down" if opened else "close"))
        time.sleep(0.2)

    def bar(self, display, window):
        """The menu bar's first item and what lies around it, whatever its style's colours."""
        left, top, _, _ = display.geometry(window)
        return display.screenshot(area=(left, top, 60, 20)).region(left, top, 60, 20)

    @staticmethod
    def differing(a, b):
        return sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), 3))

    def test_ladrim_by_keys_with_start_and_koniec_through_f10(self):
        display, process, window, board = self.ladrim()
        fresh = board.shot()
        self.assertEqual(fresh.count(WHITE, *board.area()), 100 * 28 * 28, "no cursor at start")
        self.ladrim_plays_and_refuses_a_taken_cell(display, board)
        board.wait_cursor(1, 1, "keyboard-ladrim-cursor")
        bar = self.bar(display, window)

        display.key("F10")
        display.wait_until(lambda: self.differing(self.bar(display, window), bar) > 100,
                           what='"hra" highlighted')
        display.wait_screen(lambda s: all(cursor_colours(s, *board.cell(r, c), 1) is None
                                          for r in range(10) for c in range(10)),
                            area=board.area())
        display.key("Down")
        self.wait_menu(display, window, True)
        display.screenshot("keyboard-ladrim-menu")
        display.key("Return")  # start
        self.wait_menu(display, window, False)
        shot = board.wait_cursor(1, 1, "keyboard-ladrim-start")
        board.assert_same_but(shot, fresh, (1, 1))
        self.assertEqual(shot.count(BLUE, *board.area()) + shot.count(RED, *board.area()), 0)
        self.assertTrue(self.bar(display, window) == bar, "the bar as before F10")
        self.assertIsNone(process.poll())

        display.key("F10", "Down", "Down", "Return")  # koniec
        self.assert_ends_cleanly(process)

    def test_ladrim_by_keys_with_start_and_koniec_through_alt(self):
        display, process, window, board = self.ladrim()
        display.key("alt")  # the first key since the window opened
        display.key("Down")
        self.wait_menu(display, window, True)
        display.key("Escape", "Escape")
        self.wait_menu(display, window, False)
        board.wait_cursor(0, 0)
        self.ladrim_plays_and_refuses_a_taken_cell(display, board)
        display.key("alt", "Down", "Return")  # start
        self.wait_menu(display, window, False)
        shot = board.wait_cursor(1, 1)
        self.assertEqual(shot.count(BLUE, *board.area()) + shot.count(RED, *board.area()), 0)
        display.key("alt", "Down", "Down", "Return")  # koniec
        self.assert_ends_cleanly(process)

    def test_a_mouse_press_hides_the_cursor_and_the_board_is_as_a_mouse_player_sees_it(self):
        for program in ("vornel", "ladrim"):
            with self.subTest(program):
                if program == "vornel":
                    display, _, board = self.vornel()
                else:
                    display, _, _, board = self.ladrim()
                start = board.shot()
                display.key(*(["Tab"] * 4 if program == "vornel" else []), "Right")
                board.wait_cursor(0, 1)
                left, top, size = board.cell(5, 5)
                display.click(left + size // 2, top + size // 2)
                colour = RED if program == "vornel" else BLUE
                shot = display.wait_screen(lambda s: s.count(colour, left, top, size, size) > 10,
                                           "keyboard-%s-after-a-press" % program, area=board.area())
                board.assert_same_but(shot, start, (5, 5))
                # The focus stayed on the board: the next key shows the cursor again.
                display.key("Right")
                board.wait_cursor(0, 2)

    def test_the_cursor_frames_its_cell_on_whole_device_pixels_at_every_scale(self):
        for scale in SCALES:
            for program in ("vornel", "ladrim"):
                with self.subTest(scale=scale[0], program=program):
                    game = ScaledGame(self, program, scale, (16, 16) if program == "vornel"
                                      else (48, 0))
                    if program == "ladrim":
                        game.find_board_under_the_menu()
                    else:
                        game.wait_screen(lambda s: s.pixel(*game.at(30, 7)) == BLACK, None)
                    game.display.focus(game.window)
                    board = Board(self, game.display, game.origin, game.zoom)
                    start = board.shot()
                    game.display.key(*(["Tab"] * 4 if program == "vornel" else []),
                                     "Right", "Down", "Down")
                    shot = board.wait_cursor(2, 1, "keyboard-%s-%s" % (program, scale[0]))
                    board.assert_same_but(shot, start, (2, 1))


if __name__ == "__main__":
    main()
