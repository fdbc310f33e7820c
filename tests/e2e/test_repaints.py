"""What each program repaints for a press or a key, as the X server's DAMAGE extension reports
it: the part that changed, never the frame, the form or the rest of the image around it."""

import time

from Xlib.ext import damage

from harness import GameTest, main
import test_ladrim


def inside(rect, box):
    x, y, w, h = rect
    left, top, width, height = box
    return left <= x and top <= y and x + w <= left + width and y + h <= top + height


class Repaints:
    """Collects the rectangles a window repaints, in its client area's coordinates."""

    def __init__(self, display, window):
        self.conn = display.conn
        self.window = self.conn.create_resource_object("window", window)
        self.conn.damage_query_version()
        self.damage = self.window.damage_create(damage.DamageReportRawRectangles)
        self.conn.sync()

    def during(self, act, quiet=0.4, first=5):
        """The rectangles painted from act until the window has painted nothing for a while,
        given up to `first` seconds to start, since a busy machine answers later."""
        self.collect()
        act()
        rects, deadline = [], time.monotonic() + first
        while not rects and time.monotonic() < deadline:
            rects = self.collect()
            time.sleep(0.01)
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            got = self.collect()
            if got:
                rects += got
                last = time.monotonic()
            time.sleep(0.01)
        return rects

    def collect(self):
        rects = []
        while self.conn.pending_events():
            event = self.conn.next_event()
            if event.type == self.conn.extension_event.DamageNotify:
                a = event.area
                rects.append((a.x, a.y, a.width, a.height))
        return rects


class RepaintTest(GameTest):
    def setUp(self):
        super().setUp()
        self.repaints = Repaints(self.display, self.window)
        time.sleep(0.3)

    def assert_only(self, rects, boxes, what):
        self.assertTrue(rects, "%s repainted nothing" % what)
        for rect in rects:
            self.assertTrue(any(inside(rect, box) for box in boxes),
                            "%s repainted %s, outside %s" % (what, rect, boxes))


class VornelRepaints(RepaintTest):
    PROGRAM = "vornel"
    RADIOS = [(360, 160, 113, 17), (360, 192, 113, 17)]

    def press(self, x, y):
        return self.repaints.during(lambda: self.display.click(self.left + 16 + x, self.top + 16 + y))

    def test_a_press_repaints_its_cell_and_the_two_radio_buttons(self):
        # With no window manager the first click makes the window active, which its focused
        # button shows: click the bare form first.
        self.repaints.during(lambda: self.display.click(self.left + 400, self.top + 300))
        for n, (x, y) in enumerate([(45, 45), (105, 195), (165, 45), (45, 105)]):
            cell = (16 + x // 30 * 30, 16 + y // 30 * 30, 30, 30)
            rects = self.press(x, y)
            self.assert_only(rects, [cell] + self.RADIOS, "press %d" % n)
            for radio in self.RADIOS:
                self.assertTrue(any(inside(r, radio) for r in rects), "press %d: %s" % (n, radio))


class LadrimRepaints(RepaintTest):
    PROGRAM = "ladrim"

    def test_a_click_repaints_its_cell_and_a_taken_cell_nothing(self):
        x, y = test_ladrim.LadrimTest.find_board(self)
        click = lambda: self.display.click(x + 45, y + 45)
        cell = (x - self.left + 30, y - self.top + 30, 30, 30)
        self.assert_only(self.repaints.during(click), [cell], "a click on an empty cell")
        # A click on the taken cell, then one on an empty cell: the second one's repaint shows that
        # the first was handled, and all that either repaints lies in the second cell, watched
        # until 1.5 s have passed without a repaint, so that a late one still shows.
        other = (cell[0] + 30, cell[1], 30, 30)
        rects = self.repaints.during(lambda: (click(), self.display.click(x + 75, y + 45)), quiet=1.5)
        self.assert_only(rects, [other], "a click on a taken cell, then one on an empty cell")


class BrenvikRepaints(RepaintTest):
    PROGRAM = "brenvik"
    IMAGE = (8, 8, 151, 301)

    def test_a_key_repaints_the_well_alone(self):
        for key in ("Left", "Right", "Up", "Down"):
            rects = self.repaints.during(lambda: self.display.key(key))
            self.assert_only(rects, [self.IMAGE], key)


if __name__ == "__main__":
    main()
