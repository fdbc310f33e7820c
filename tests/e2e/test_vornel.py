"""Vornel in a real window: the grid, a circle and a cross, a five of crosses and the end."""


from harness import BLACK, BLUE, RED, WHITE, GameTest, main

IMAGE = (16, 16)  # Image1 in the client area


class VornelTest(GameTest):
    PROGRAM = "vornel"

    def setUp(self):
        super().setUp()
        self.origin = (self.left + IMAGE[0], self.top + IMAGE[1])

    def at(self, x, y):
        """Screen point of an image pixel."""
        return self.origin[0] + x, self.origin[1] + y

    def press(self, x, y, **kw):
        self.display.click(*self.at(x, y), **kw)

    def test_window_opens_at_its_place_with_the_grid(self):
        left, top, width, height = self.display.geometry(self.window)
        self.assertEqual((left, top), (192, 107))
        self.assertGreaterEqual(width, 536)
        self.assertGreaterEqual(height, 348)
        shot = self.display.wait_screen(lambda s: s.pixel(*self.at(30, 7)) == BLACK, "vornel-start")
        for i in range(1, 10):
            self.assertEqual(shot.pixel(*self.at(30 * i, 7)), BLACK, "vertical line %d" % i)
            self.assertEqual(shot.pixel(*self.at(7, 30 * i)), BLACK, "horizontal line %d" % i)
        self.assertEqual(shot.pixel(*self.at(0, 7)), WHITE, "no frame on the left")
        self.assertEqual(shot.pixel(*self.at(299, 7)), WHITE, "no frame on the right")
        self.assertEqual(shot.pixel(*self.at(15, 15)), WHITE)

    def test_circle_then_cross_then_five_crosses_ends_the_program(self):
        self.press(45, 45)      # circle in cell (2, 2)
        self.press(105, 195)    # cross in cell (7, 4)
        shot = self.display.wait_screen(  # the cross comes after the circle
            lambda s: s.count(BLUE, *self.at(105 - 6, 195 - 6), 13, 13) > 15, "vornel-two-marks")
        self.assertGreater(shot.count(RED, *self.at(45 - 7, 45 - 7), 14, 14), 20)
        self.assertEqual(shot.count(RED, *self.at(45 - 20, 45 - 20), 40, 5), 0)
        self.assertGreater(shot.count(BLUE, *self.at(105 - 6, 195 - 6), 13, 13), 15)

        # Crosses along row 10, columns 1..5; circles spread over row 1 in between.
        for col in range(1, 6):
            self.press(60 * (col - 1) + 15, 15)       # circle
            self.press(30 * (col - 1) + 15, 285)      # cross
        box = self.display.wait_window("vornel")
        shot = self.display.wait_screen(lambda s: s.pixel(*self.at(75, 285)) == BLACK, "vornel-five")
        # The stroke from (4, 285) to (146, 285), drawn in black over the crosses.
        for x in (5, 40, 75, 110, 145):
            self.assertIn(BLACK, (shot.pixel(*self.at(x, 285)), shot.pixel(*self.at(x, 284))),
                          "stroke at x=%d" % x)
        self.assertNotIn(BLACK, (shot.pixel(*self.at(152, 285)), shot.pixel(*self.at(2, 285))))
        self.assertEqual(self.display.title_of(box), "vornel")
        self.assertIsNone(self.process.poll(), "the program waits for the box")
        self.display.key("Return")
        self.assert_ends_cleanly()

    def test_button_copies_the_move_number(self):
        self.press(45, 45)
        self.display.key("Return")  # Button1 has the focus
        # The edit box now holds "2": dark pixels inside it.
        self.display.wait_screen(lambda s: s.count_where(lambda p: sum(p) < 200, self.left + 384 + 3,
                                                         self.top + 48 + 3, 40, 15) > 3,
                                 "vornel-button")
        # Exactly "2", as the box itself gives its text: all of it selected and copied.
        self.display.click(self.left + 384 + 60, self.top + 48 + 10)
        self.display.key("ctrl+a", "ctrl+c")
        text = self.display.wait_until(lambda: self.display.selection("CLIPBOARD"),
                                       what="the edit box's text on the clipboard")
        self.assertEqual(text, "2")


if __name__ == "__main__":
    main()
