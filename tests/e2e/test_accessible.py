"""The three programs as a screen reader meets them: a session bus of the test's own with the
accessibility bus behind it, the toolkit's bridge turned on the way a desktop turns it on, and every
move read and made through AT-SPI alone (python3-pyatspi), never by the mouse or by pixels."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import warnings

from harness import GameTest, main, wait_exit

# A busy machine, or the sanitizer tree, answers several times slower: each wait is generous, and
# polls, so that a fast run stays fast.
WAIT = 60

Atspi = pyatspi = GLib = None  # loaded once the test's own bus runs: the library keeps the first bus


class SessionBus:
    """A session bus for this test alone, with the accessibility bus that it starts on demand; its
    settings in memory, so that turning the bridge on leaves nothing behind in any home folder."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="a11y-")
        os.chmod(self.runtime, 0o700)
        socket = os.path.join(self.runtime, "bus")
        self.address = "unix:path=" + socket
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
        env.update(XDG_RUNTIME_DIR=self.runtime, GSETTINGS_BACKEND="memory", HOME=self.runtime)
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--address=" + self.address],
                                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + WAIT
        while not os.path.exists(socket):
            if self.daemon.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("the session bus did not start")
            time.sleep(0.05)
        self.launcher = None

    def send(self, *args):
        r = subprocess.run(["dbus-send", "--bus=" + self.address, "--print-reply=literal", *args],
                           env=self.env, capture_output=True, timeout=WAIT)
        if r.returncode != 0:
            raise AssertionError("dbus-send %s: %s" % (" ".join(args), r.stderr.decode().strip()))
        return r.stdout.decode().split()

    def status(self, method, *args):
        return self.send("--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties." + method,
                         "string:org.a11y.Status", *args)

    def enable(self):
        """Turns the bridge on as a desktop does: IsEnabled on org.a11y.Bus, which starts the
        accessibility bus's launcher; the programs read it when they start."""
        self.status("Set", "string:IsEnabled", "variant:boolean:true")
        if self.status("Get", "string:IsEnabled")[-1] != "true":
            raise AssertionError("org.a11y.Status IsEnabled did not stay true")
        pid = self.send("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.a11y.Bus")
        self.launcher = int(pid[-1])

    def close(self):
        self.daemon.terminate()
        self.daemon.wait()
        # The launcher ends with its session bus, and ends the accessibility bus with it.
        if self.launcher is not None:
            deadline = time.monotonic() + WAIT
            while os.path.exists("/proc/%d" % self.launcher) and time.monotonic() < deadline:
                time.sleep(0.05)
            if os.path.exists("/proc/%d" % self.launcher):
                os.kill(self.launcher, signal.SIGTERM)
        shutil.rmtree(self.runtime, ignore_errors=True)


BUS = None


def setUpModule():
    global BUS, Atspi, pyatspi, GLib
    BUS = SessionBus()
    try:
        BUS.enable()
        # Only through the session bus: no X property, no address given, can take the client elsewhere.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"):
            os.environ.pop(name, None)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = BUS.address
        os.environ["GSETTINGS_BACKEND"] = "memory"
        # The client library's own deprecated calls and importer say nothing about the programs.
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        warnings.filterwarnings("ignore", category=ImportWarning)
        import pyatspi as loaded  # a listed test package: missing, the test fails
        from gi.repository import Atspi as atspi, GLib as glib
        pyatspi, Atspi, GLib = loaded, atspi, glib
    except BaseException:
        BUS.close()
        raise


def tearDownModule():
    BUS.close()


# The roles the tests look for, by the bus's own numbers: their names change between releases of
# the bus ("push button" is "button" on later ones).
ROLES = ("alert", "dialog", "label", "menu bar", "menu", "menu item", "push button", "radio button",
         "table", "table cell", "text")


def role(accessible):
    number = accessible.getRole()
    for name in ROLES:
        if number == getattr(pyatspi, "ROLE_" + name.upper().replace(" ", "_")):
            return name
    return accessible.getRoleName()


def states(accessible):
    return accessible.getState()


def descendants(root, test):
    """Every accessible under root (root too) for which test holds, depth first; a table's cells
    are left to its Table interface, which reads them in one call each rather than a walk."""
    found, stack = [], [root]
    while stack:
        a = stack.pop()
        if a is None:
            continue
        if test(a):
            found.append(a)
        if role(a) != "table":
            stack.extend(reversed([a.getChildAtIndex(i) for i in range(a.childCount)]))
    return found


def actions(accessible):
    """The names of the accessible's actions; none where it has no Action interface."""
    if "Action" not in accessible.get_interfaces():
        return []
    action = accessible.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def action_named(accessible, name):
    """The index of the accessible's action of this name, any case."""
    names = actions(accessible)
    for i, n in enumerate(names):
        if n.lower() == name.lower():
            return i
    raise AssertionError("%s %r has no action %r, only %s" % (role(accessible), accessible.name, name, names))


def related(accessible, relation):
    """The targets of the accessible's relations of this type: some toolkits send one relation a
    target, others one with them all."""
    return [r.getTarget(i) for r in accessible.getRelationSet() if r.getRelationType() == relation
            for i in range(r.getNTargets())]


def press(accessible):
    """Does the accessible's Press, as a screen reader does: the call gets its reply."""
    accessible.queryAction().doAction(action_named(accessible, "press"))


class AccessibleTest(GameTest):
    """A program on the test's session bus, with its tree on the accessibility bus; name-changed
    events heard as a screen reader hears them."""

    def launch(self, settle=0.3):
        self.display.env["DBUS_SESSION_BUS_ADDRESS"] = BUS.address
        self.heard = []
        # The toolkit sends the object, not its new name, with the event: a screen reader asks
        # the object then, and so does the test.
        listener = lambda event: self.heard.append(event.source.name)  # noqa: E731
        pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, listener,
                        "object:property-change:accessible-name")
        super().launch(settle)
        self.app = self.wait(self.find_application, "the program's tree on the accessibility bus")

    def wait(self, test, what, timeout=WAIT):
        """Polls test until it gives a true value, reading the tree afresh each time; a tree that
        is still forming, or an object that went, counts as not yet."""
        def attempt():
            self.pump()
            if self.process.poll() is not None:
                raise AssertionError("the program ended with %d while waiting for %s: %s"
                                     % (self.process.returncode, what, self.process.stderr.read().decode()))
            try:
                return test()
            except GLib.GError:
                return None
        return self.display.wait_until(attempt, timeout, what)

    def pump(self):
        """Delivers the events that have come in."""
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except GLib.GError:  # an application that went away while we looked
                continue
        return None

    def find(self, test, what, root=None):
        """The one accessible under root (the application) for which test holds."""
        def one():
            found = descendants(root or self.app, test)
            if len(found) > 1:
                raise AssertionError("%d accessibles are %s" % (len(found), what))
            return found[0] if found else None
        return self.wait(one, what)

    def find_named(self, role_name, name, root=None):
        return self.find(lambda a: role(a) == role_name and a.name == name,
                         "a %s named %r" % (role_name, name), root)

    def board(self, name, rows, columns, description):
        """The table of this name, of this size and description, its cells table cells."""
        table = self.find_named("table", name)
        self.assertEqual(table.description, description)
        t = table.queryTable()
        self.assertEqual((t.nRows, t.nColumns), (rows, columns))
        self.assertEqual({role(self.cell(table, r, c)) for r, c in ((1, 1), (rows, columns))}, {"table cell"})
        return table

    def cell(self, table, row, column):
        """The cell at 1-based row and column."""
        return table.queryTable().getAccessibleAt(row - 1, column - 1)

    def names(self, table):
        """Every cell's name, by 1-based (row, column)."""
        t = table.queryTable()
        return {(r + 1, c + 1): t.getAccessibleAt(r, c).name
                for r in range(t.nRows) for c in range(t.nColumns)}

    def assert_cells(self, table, marks, empty="empty"):
        """The board reads `marks` ({(row, column): what}) and empty elsewhere, once it has caught up."""
        def expected():
            t = table.queryTable()
            return {(r + 1, c + 1): "row %d, column %d, %s" % (r + 1, c + 1, marks.get((r + 1, c + 1), empty))
                    for r in range(t.nRows) for c in range(t.nColumns)}
        want = expected()
        try:
            self.wait(lambda: self.names(table) == want, "the cells to read %s" % marks)
        except AssertionError:
            self.assertEqual({k: v for k, v in self.names(table).items() if want[k] != v}, {})
            raise

    def assert_heard(self, name):
        """A name-changed event carried this name, as a screen reader hears a new mark."""
        self.wait(lambda: name in self.heard, "an event saying %r" % name)

    def press_cell(self, table, row, column):
        cell = self.cell(table, row, column)
        self.assertEqual([n.lower() for n in actions(cell)], ["press"],
                         "cell (%d, %d): one action, Press" % (row, column))
        cell.queryAction().doAction(0)

    def message_box(self, text):
        """The box saying text: an alert or dialog with a label of that text, and its OK button."""
        box = self.find(lambda a: role(a) in ("alert", "dialog") and
                        descendants(a, lambda l: role(l) == "label" and l.name == text),
                        "a box saying %r" % text)
        return box, self.find_named("push button", "OK", root=box)

    def assert_ends_after_box(self, box, ok):
        self.assertIsNone(self.process.poll(), "the program waits for the box")
        press(ok)
        self.assertEqual(wait_exit(self.process, WAIT), 0)
        self.assertEqual(self.process.stderr.read().decode(), "")


VORNEL_DESCRIPTION = "Five in a row across, down or diagonally wins."
# Ladrim's board is its window's first focus, which says the window's opening until the focus leaves it.
LADRIM_DESCRIPTION = ("Five in a row wins. From row 1, column 1: arrows move, Space places, R, C, D and L read "
                      "lines, F10 menu.")
BRENVIK_DESCRIPTION = "Left and Right move the piece, Up turns it, Down pushes it down, S says where it is and the stack."


class VornelAccessibleTest(AccessibleTest):
    PROGRAM = "vornel"

    def radio(self, name):
        return self.find_named("radio button", name)

    def checked(self):
        """The names of the checked radio buttons."""
        return [name for name in ("kruzok", "krizik")
                if states(self.radio(name)).contains(pyatspi.STATE_CHECKED)]

    def test_the_circle_opens_and_button1_copies_the_move_number(self):
        self.assertEqual(self.checked(), ["kruzok"])
        edit = self.find(lambda a: role(a) == "text", "the edit box")
        self.assertEqual(edit.queryText().getText(0, -1), "")
        press(self.find_named("push button", "Button1"))
        self.wait(lambda: edit.queryText().getText(0, -1) == "1", "the move number 1 in the edit box")
        self.assertEqual(self.checked(), ["kruzok"])

    def test_controls_are_named_and_the_radio_buttons_tied_to_their_group(self):
        self.find(lambda a: role(a) == "text" and a.name == "move number", "the edit box by its name")
        groups = []
        for name in ("kruzok", "krizik"):
            labels = related(self.radio(name), pyatspi.RELATION_LABELLED_BY)
            self.assertEqual([a.name for a in labels], ["Na tahu je"], "radio button %r labelled by" % name)
            groups += labels
        self.assertEqual(sorted(a.name for a in related(groups[0], pyatspi.RELATION_LABEL_FOR)),
                         ["krizik", "kruzok"])
        board = self.board("board", 10, 10, VORNEL_DESCRIPTION)
        self.assertEqual(self.cell(board, 1, 1).name, "row 1, column 1, empty")
        self.assertEqual(self.cell(board, 10, 7).name, "row 10, column 7, empty")

    def test_a_whole_game_to_a_struck_five_of_circles(self):
        board = self.board("board", 10, 10, VORNEL_DESCRIPTION)
        button = self.find_named("push button", "Button1")
        edit = self.find_named("text", "move number")
        marks = {}
        # Circles along row 1, crosses along row 2 beneath them; the ninth move makes the five.
        moves = [((1, c), "kruzok") if m % 2 == 0 else ((2, c), "krizik")
                 for c in range(1, 6) for m in range(2)][:9]
        for number, ((row, column), mark) in enumerate(moves, start=1):
            self.press_cell(board, row, column)
            marks[row, column] = mark
            if number == len(moves):
                break
            self.assert_cells(board, marks)
            self.assert_heard("row %d, column %d, %s" % (row, column, mark))
            after = "krizik" if mark == "kruzok" else "kruzok"
            self.wait(lambda: self.checked() == [after], "%r checked after move %d" % (after, number))
            press(button)
            self.wait(lambda: edit.queryText().getText(0, -1) == str(number + 1),
                      "the move number %d in the edit box" % (number + 1))

        # The box waits for its answer; the board under it says which five was struck.
        box, ok = self.message_box("yess,vyhral kruzok!")
        self.assertEqual(box.name, "vornel")
        for column in range(1, 6):
            marks[1, column] = "kruzok, struck"
        self.assert_cells(board, marks)
        self.assert_ends_after_box(box, ok)

    def test_a_cell_pressed_again_holds_both_marks(self):
        board = self.board("board", 10, 10, VORNEL_DESCRIPTION)
        self.press_cell(board, 4, 6)
        self.assert_cells(board, {(4, 6): "kruzok"})
        self.press_cell(board, 4, 6)
        self.assert_cells(board, {(4, 6): "kruzok, krizik"})
        self.wait(lambda: self.checked() == ["kruzok"], "the circle to move again")


class LadrimAccessibleTest(AccessibleTest):
    PROGRAM = "ladrim"

    def menu_item(self, name):
        bar = self.find(lambda a: role(a) == "menu bar", "the menu bar")
        # The toolkit's menu bar holds "hra" as an item that shows its menu, the items within.
        hra = self.find(lambda a: role(a) in ("menu", "menu item") and a.name == "hra", "the menu hra", root=bar)
        return self.find(lambda a: role(a) == "menu item" and a.name == name, "the item %r" % name, root=hra)

    def test_the_menu_holds_start_and_koniec_each_with_press(self):
        for name in ("start", "koniec"):
            action_named(self.menu_item(name), "press")

    def test_a_game_to_a_five_of_x_then_koniec(self):
        board = self.board("board", 10, 10, LADRIM_DESCRIPTION)
        marks = {}
        # X along row 1, O along row 2 beneath; X opens, and its fifth makes the five.
        moves = [((1, c), "X") if m % 2 == 0 else ((2, c), "O") for c in range(1, 6) for m in range(2)][:9]
        for number, ((row, column), mark) in enumerate(moves, start=1):
            self.press_cell(board, row, column)
            marks[row, column] = mark
            self.assert_cells(board, marks)
            if number < len(moves):
                self.assert_heard("row %d, column %d, %s" % (row, column, mark))
        box, ok = self.message_box("Vyhral hrac c.X")
        press(ok)
        self.wait(lambda: not descendants(self.app, lambda a: role(a) in ("alert", "dialog")), "the box to go")
        self.assertIsNone(self.process.poll(), "play goes on after the box")
        # A taken cell is refused and keeps the turn: O, to move, takes the next free one.
        self.press_cell(board, 2, 1)
        self.press_cell(board, 3, 1)
        marks[3, 1] = "O"
        self.assert_cells(board, marks)
        self.assertIsNone(self.process.poll())

        # koniec answers the request, then ends the program.
        press(self.menu_item("koniec"))
        self.assertEqual(wait_exit(self.process, WAIT), 0)
        self.assertEqual(self.process.stderr.read().decode(), "")

    def test_start_through_the_menu_empties_the_board(self):
        board = self.board("board", 10, 10, LADRIM_DESCRIPTION)
        self.press_cell(board, 5, 5)
        self.assert_cells(board, {(5, 5): "X"})
        press(self.menu_item("start"))
        self.assert_cells(board, {})
        self.press_cell(board, 5, 5)  # the turn ran on: O opens the fresh board
        self.assert_cells(board, {(5, 5): "O"})


def shape(cells):
    """The cells of a piece wherever they stand."""
    top, side = min(r for r, _ in cells), left(cells)
    return {(r - top, c - side) for r, c in cells}


def left(cells):
    return min(c for _, c in cells)


class BrenvikAccessibleTest(AccessibleTest):
    PROGRAM = "brenvik"

    def piece(self, well):
        return {cell for cell, name in self.names(well).items() if name.endswith(", piece")}

    def test_the_well_reports_the_piece_moving_left(self):
        well = self.board("well", 20, 10, BRENVIK_DESCRIPTION)
        self.assertEqual(actions(well), [])
        self.assertEqual(actions(self.cell(well, 20, 1)), [], "the well's cells are read, not pressed")
        before = self.wait(lambda: (lambda p: p if len(p) == 4 else None)(self.piece(well)),
                           "the first piece in the well")
        for (row, column), name in self.names(well).items():
            self.assertIn(name, ("row %d, column %d, %s" % (row, column, what)
                                 for what in ("empty", "piece")), "a fresh well holds no block")
        # The piece starts at the fourth column: it has room to the left. The keyboard follows
        # the pointer on a server without a window manager.
        x, y, width, height = self.display.geometry(self.window)
        self.display.move_pointer(x + width // 2, y + height // 2)
        self.display.key("Left")

        def moved_left():
            now = self.piece(well)
            # It falls meanwhile: the same shape one column left, as many rows down as ticks came.
            return len(now) == 4 and shape(now) == shape(before) and left(now) == left(before) - 1
        self.wait(moved_left, "the piece's cells one column to the left")


if __name__ == "__main__":
    main()
