"""Ladrim in a real window: the framed board under its menu, letters, a five of "X", the menu."""

import time

from harness import BLACK, BLUE, RED, WHITE, GameTest, main

IMAGE = (48, 40)  # Image1 in the client area


class LadrimTest(GameTest):
    PROGRAM = "ladrim"

    def setUp(self):
        super().setUp()
        self.origin = self.find_board()

    def find_board(self):
        """Screen point of the board's top-left corner: the first black pixel down its first cell."""
        x = self.left + IMAGE[0]

        def corner(shot):
            return next((y for y in range(self.top, self.top + 200) if shot.pixel(x + 15, y) == BLACK),
                        None)
        shot = self.display.wait_screen(lambda s: corner(s) is not None)
        y = corner(shot)
        self.assertEqual(shot.pixel(x, y), BLACK, "the board's corner")
        self.assertEqual(shot.pixel(x - 1, y + 15), shot.pixel(x - 2, y + 15),
                         "the window's face left of the board")
        return x, y

    def at(self, x, y):
        """Screen point of an image pixel."""
        return self.origin[0] + x, self.origin[1] + y

    def cell(self, i, j):
        """Screen rectangle (left, top, width, height) of the inside of cell (i, j)."""
        x, y = self.at(30 * i + 1, 30 * j + 1)
        return x, y, 28, 28

    def play(self, *cells, button=1):
        for i, j in cells:
            self.display.click(*self.at(30 * i + 15, 30 * j + 15), button=button)

    def no_box(self):
        return not self.display.windows("Information")

    def assert_no_box_after(self, span=1.0, **marks):
        """No box comes for the clicks whose letters (red=[cells], blue=[cells]) are seen painted
        first: a box comes in the same handler as its letter, so watching starts from the proof
        that the click was handled, and goes on for `span` seconds."""
        self.wait_marks(**marks)
        deadline = time.monotonic() + span
        while time.monotonic() < deadline:
            self.assertTrue(self.no_box(), "a box came for %s" % marks)
            time.sleep(0.03)

    def answer_box(self):
        self.display.key("Return")
        self.display.wait_gone("Information")

    def wait_marks(self, name=None, **colours):
        """The first screenshot with a letter of each colour in its cells: red=[cells], blue=[cells]."""
        wanted = {RED: colours.get("red", []), BLUE: colours.get("blue", [])}
        return self.display.wait_screen(
            lambda s: all(s.count(c, *self.cell(*cell)) > 10 for c, cells in wanted.items()
                          for cell in cells), name)

    def wait_popup(self, timeout=10):
        """The drop-down menu's window: it has the program's class but no WM_NAME to search by."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            r = self.display.run("xdotool", "search", "--onlyvisible", "--class", "^ladrim$",
                                 check=False)
            others = [int(w) for w in r.stdout.split() if int(w) != self.window]
            if others:
                time.sleep(0.3)  # let it paint
                return others[0]
            time.sleep(0.05)
        self.fail("the menu did not drop down within %ss" % timeout)

    def choose(self, item):
        """Opens the menu "hra" with the mouse and chooses its item: 0 "start", 1 "koniec"."""
        menu_bar = self.origin[1] - IMAGE[1] - self.top
        self.display.click(self.left + 17, self.top + menu_bar // 2)
        x, y, width, height = self.display.geometry(self.wait_popup())
        self.display.screenshot("ladrim-menu-open")
        self.display.click(x + width // 3, y + height * (2 * item + 1) // 4)

    def test_window_shows_the_whole_board_under_the_menu(self):
        left, top, width, height = self.display.geometry(self.window)
        self.assertEqual((left, top), (192, 107))
        self.assertEqual(self.display.title_of(self.window), "Form1")
        # Under a menu bar of whatever height, Image1 sits 40 pixels into the client area.
        self.assertGreaterEqual(self.origin[1] - top, IMAGE[1] + 15)
        self.assertLessEqual(self.origin[1] + 300, top + height, "the last row shows")
        shot = self.display.screenshot("ladrim-start")
        for k in range(10):
            for edge in (30 * k, 30 * k + 29):
                self.assertEqual(shot.pixel(*self.at(edge, 7 + 30 * k)), BLACK, "column edge %d" % edge)
                self.assertEqual(shot.pixel(*self.at(7 + 30 * k, edge)), BLACK, "row edge %d" % edge)
        self.assertEqual(shot.count(WHITE, *self.at(1, 1), 298, 298), 100 * 28 * 28)
        # "Label1" at 384, 16 in the client area: dark text on the window's face.
        client_top = self.origin[1] - IMAGE[1]
        self.assertGreater(shot.count_where(lambda p: sum(p) < 300, self.left + 384, client_top + 16,
                                            42, 12), 10)

    def test_five_of_x_is_announced_and_play_goes_on(self):
        self.play((0, 0))
        self.play((1, 0), button=3)  # any button places a letter
        self.play((0, 1), (2, 1), (0, 2), (3, 3), (0, 3), (5, 5))
        self.assert_no_box_after(blue=[(0, j) for j in range(4)], red=[(1, 0), (2, 1), (3, 3), (5, 5)])
        self.play((0, 4))
        box = self.display.wait_window("Information")
        self.assertEqual(self.display.title_of(box), "Information")
        self.wait_marks("ladrim-five-of-x", blue=[(0, j) for j in range(5)],
                        red=[(1, 0), (2, 1), (3, 3), (5, 5)])
        self.assertIsNone(self.process.poll(), "play goes on")

        self.answer_box()
        self.play((9, 9))  # O, with no five of its own
        self.assert_no_box_after(red=[(9, 9)])
        self.play((9, 8))  # X, whose five still stands
        self.display.wait_window("Information")
        self.answer_box()
        self.play((9, 8))  # refused, and checked again: O is still to move
        self.display.wait_window("Information")
        self.answer_box()
        self.play((8, 9))
        self.wait_marks("ladrim-play-on", red=[(9, 9), (8, 9)], blue=[(9, 8)])
        self.assert_no_box_after(red=[(9, 9), (8, 9)], blue=[(9, 8)])
        self.assertIsNone(self.process.poll())

    def test_start_empties_the_board_and_koniec_ends_the_program(self):
        self.play((4, 4), (5, 4), (6, 4))
        self.wait_marks(blue=[(4, 4), (6, 4)], red=[(5, 4)])
        self.choose(0)
        self.display.wait_screen(lambda s: s.count(WHITE, *self.at(1, 1), 298, 298) == 100 * 28 * 28,
                                 "ladrim-after-start")
        self.play((4, 4))  # "O" opens the fresh board: the turn ran on
        shot = self.wait_marks(red=[(4, 4)])
        self.assertEqual(shot.count(BLUE, *self.at(0, 0), 300, 300), 0)
        self.assertIsNone(self.process.poll())
        self.choose(1)
        self.assert_ends_cleanly()


if __name__ == "__main__":
    main()
