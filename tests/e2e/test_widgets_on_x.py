"""Widget tests that only a real X server can tell: a radio button's new state shows on X's
backing store, at whole and fractional scales, as in a window painted afresh."""

import os
import unittest

from harness import Display, main

TESTS = os.environ["WIDGET_TESTS"]


class WidgetsOnXTest(unittest.TestCase):
    def test_a_radio_buttons_new_state_shows_as_in_a_fresh_window(self):
        for scale in ("1", "1.5", "2"):
            with self.subTest(scale=scale), Display() as display:
                display.env.update(QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale)
                r = display.run(os.path.join(TESTS, "tst_form"), "aRadioButtonsNewStateShowsAsInAFreshWindow",
                                check=False)
                self.assertEqual(r.returncode, 0, r.stdout.decode() + r.stderr.decode())


if __name__ == "__main__":
    main()
