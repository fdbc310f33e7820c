"""The games played as a blind player plays them: the real screen reader (Orca) in a session of the
test's own (an X server with a small window manager, a session bus with the accessibility bus
behind it, the speech server speaking to its dummy output), the keyboard alone for input, and
Orca's debug log read for what it speaks. Its words are matched, not its whole lines, which differ
between releases."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import BIN, Display, main, wait_exit

# Orca is slow to start and to speak on a busy machine or on two cores: every wait polls, and is
# generous.
WAIT = 90
# A word waited for after a key is given up once Orca has logged no event and no speech for this
# long, WAIT still the cap: before a word that came it kept quiet at most 2.9 s (Orca 43, waiting
# out its own click), under a second for Orca 48 and 51, on a busy machine.
QUIET = 10

# Orca writes its debug log in blocks, so that its last words would wait for more to come: it runs
# with that one file written a line at a time. It also ends at once where another Orca of the same
# user runs anywhere on the machine.
ORCA = r"""
import builtins, runpy, shutil, sys
log = sys.argv.pop(1)
real = builtins.open
def opened(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode and "b" not in mode:
        kwargs.setdefault("buffering", 1)
    return real(file, mode, *args, **kwargs)
builtins.open = opened
sys.argv[0] = shutil.which("orca")
launcher = runpy.run_path(sys.argv[0], run_name="orca_launcher")
main = launcher.get("main")
# Named so by Orca 43 to 48, and by later releases.
other = next((n for n in ("otherOrcas", "other_orcas") if main and n in main.__globals__), None)
if other is None:
    runpy.run_path(sys.argv[0], run_name="__main__")
else:
    # A reader of another test on this machine, in another root even, is not this session's.
    main.__globals__[other] = lambda: []
    sys.exit(main())
"""

# The rest of the line: the words, quoted, and what voice says them, which releases write
# differently; words are looked for in it.
SPOKEN = re.compile(r"SPEECH OUTPUT: (.*)")
# Orca's lines of an event it saw or of its speech; between them Orca 48 and later log their caches'
# upkeep every 2 s, which tells of nothing to come.
ACTIVE = re.compile(rb" - (?:EVENT MANAGER|SPEECH OUTPUT): ")


def compiled_locales():
    """A folder of locales that holds sk_SK.UTF-8 and en_GB.UTF-8, made once: Debian ships no
    locale but C and C.UTF-8."""
    global LOCALES
    if LOCALES is None:
        folder = tempfile.mkdtemp(prefix="locales-")
        for name in ("sk_SK", "en_GB"):
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8", os.path.join(folder, name + ".UTF-8")],
                           check=True, capture_output=True)
        LOCALES = folder
    return LOCALES


LOCALES = None


class Session:
    """X, a window manager, a session bus, the speech server and Orca, for one test; the whole
    session in the locale given, or in the tests' English."""

    def __init__(self, name, locale=None):
        self.name = name
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="orca-")
        os.chmod(self.home, 0o700)
        self.display = Display().__enter__()
        runtime = self.display.runtime
        bus = os.path.join(runtime, "bus")
        self.env = dict(self.display.env, HOME=self.home, GSETTINGS_BACKEND="memory",
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        if locale:
            # As a desktop sets it: the locale alone, so that the UI languages are read from it.
            for variable in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
                self.env.pop(variable, None)
            self.env.update(LANG=locale, LOCPATH=compiled_locales())
        # The bus starts the accessibility bus on demand, with the display of its own environment.
        self.start("dbus-daemon", "--session", "--nofork", "--address=" + self.env["DBUS_SESSION_BUS_ADDRESS"])
        self.wait(lambda: os.path.exists(bus), "the session bus")
        self.start("openbox")
        self.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                 "variant:boolean:true")
        # In a root or a container the speech server cannot fork as a daemon; single, it serves. Its
        # dummy output needs a sound device: ALSA's null one.
        speechd = os.path.join(self.home, "speechd")
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                    'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n')
        self.start("speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", speechd,
                   "--log-dir", self.home)
        self.wait(lambda: os.path.exists(os.path.join(runtime, "speech-dispatcher", "speechd.sock")),
                  "the speech server")
        self.log = os.path.join(self.home, "orca.log")
        # Under the interpreter Orca's own first line names.
        with open(shutil.which("orca")) as f:
            interpreter = f.readline()[2:].split()
            launcher = f.read()
        # Later releases keep their settings under XDG_DATA_HOME, which is the test's own already.
        prefs = ["--user-prefs", os.path.join(self.home, "prefs")] if "--user-prefs" in launcher else []
        self.orca = self.start(*interpreter, "-c", ORCA, self.log, *prefs,
                               "--debug-file=" + self.log)
        # In another language Orca says so in that language.
        self.wait(lambda: any(locale or "Screen reader on" in t for t, _ in self.spoken()),
                  "Orca to start speaking")

    def start(self, *command):
        # What each says goes to a file of its own, for the message of a failure.
        out = open(os.path.join(self.home, "%s.out" % os.path.basename(command[0])), "ab")
        p = subprocess.Popen(command, env=self.env, stdout=out, stderr=subprocess.STDOUT,
                             start_new_session=True)
        out.close()
        p.said = out.name
        self.processes.append(p)
        return p

    def run(self, *command):
        subprocess.run(command, env=self.env, check=True, capture_output=True, timeout=WAIT)

    def wait(self, test, what, timeout=WAIT, quiet=None):
        """Polls test until it gives a true value; with quiet, gives up once Orca has logged no
        event and no speech for that many seconds: a word not said by then never comes."""
        deadline = time.monotonic() + timeout
        read, last = (self.mark() if quiet else 0), time.monotonic()
        while not (value := test()):
            if quiet is not None:
                active, read = self.active(read)
                if active:
                    last = time.monotonic()
                elif time.monotonic() - last > quiet:
                    raise AssertionError("Orca kept quiet %ss while waiting for %s" % (quiet, what))
            for p in self.processes:
                if p.poll() is not None and p.args[0] != "openbox":
                    with open(p.said, errors="replace") as f:
                        said = f.read()[-2000:]
                    raise AssertionError("%s ended while waiting for %s: %s" % (p.args[0], what, said))
            if time.monotonic() > deadline:
                raise AssertionError("waited %ss for %s" % (timeout, what))
            time.sleep(0.1)
        return value

    def spoken(self, since=0):
        """What Orca has spoken from a byte offset of its log on: (text, offset after it)."""
        said = []
        try:
            with open(self.log, "rb") as f:
                f.seek(since)
                for line in f:
                    since += len(line)
                    m = SPOKEN.search(line.decode("utf-8", "replace"))
                    if m:
                        said.append((m[1], since))
        except FileNotFoundError:
            pass
        return said

    def active(self, since):
        """Whether Orca has logged an event or speech in the whole lines from a byte offset on, and
        the offset after them."""
        try:
            with open(self.log, "rb") as f:
                f.seek(since)
                lines = f.read().rpartition(b"\n")[0]
        except FileNotFoundError:
            return False, since
        return bool(ACTIVE.search(lines)), since + len(lines) + (1 if lines else 0)

    def log_text(self, since=0):
        """All that Orca has logged from a byte offset on: the events it saw, not only its words."""
        try:
            with open(self.log, "rb") as f:
                f.seek(since)
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def mark(self):
        try:
            return os.path.getsize(self.log)
        except FileNotFoundError:
            return 0

    def end(self, p):
        """Ends one of the session's processes, with all it started."""
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGTERM)
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:  # Orca 43 at times hangs on its way out
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()

    def close(self):
        for p in reversed(self.processes):
            self.end(p)
        self.display.__exit__(None, None, None)
        # What Orca said and did, for a failure's reader.
        artifacts = os.environ.get("E2E_ARTIFACTS")
        if artifacts and os.path.exists(self.log):
            os.makedirs(artifacts, exist_ok=True)
            shutil.copy(self.log, os.path.join(artifacts, "orca-%s.log" % self.name))
        shutil.rmtree(self.home, ignore_errors=True)


SESSION = None


class ScreenReaderTest(unittest.TestCase):
    PROGRAM = None
    LOCALE = None

    def setUp(self):
        # A reader of its own for each program: Orca 48 and later may take a new object for one
        # of a program that has ended, and keep silent on it for up to a minute.
        global SESSION
        SESSION = Session(self.id().split(".", 1)[1], self.LOCALE)
        self.addCleanup(SESSION.close)
        self.display = SESSION.display
        self.since = SESSION.mark()
        self.process = subprocess.Popen([os.path.join(BIN, self.PROGRAM)], env=SESSION.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.display.programs.append(self.process)
        self.addCleanup(self.stop)
        # The window manager frames the window: it is found below the root's children.
        self.window = int(SESSION.wait(self.shown, "the program's window").split()[0])

    def shown(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with %d: %s"
                                 % (self.process.returncode, self.process.stderr.read().decode()))
        found = self.display.run("xdotool", "search", "--onlyvisible", "--name", "^Form1$", check=False)
        return found.stdout.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.display.programs.remove(self.process)
        self.process.stdout.close()
        self.process.stderr.close()
        # The next program's window opens on its own.
        SESSION.wait(lambda: not self.shown_anywhere(), "the window to go")

    def shown_anywhere(self):
        found = self.display.run("xdotool", "search", "--onlyvisible", "--name", "^Form1$", check=False)
        return found.stdout.decode().strip()

    def key(self, *names):
        # One at a time, as a person types, each once the reader has heard the last.
        for name in names:
            self.display.key(name)

    def hear(self, *words):
        """Waits until Orca has said each of words (or a match of each pattern), in this order,
        after the words heard last."""
        def says(line, w):
            return w.search(line) if isinstance(w, re.Pattern) else w in line

        def heard():
            lines = SESSION.spoken(self.since)
            at = 0
            for w in words:
                at = next((i + 1 for i in range(at, len(lines)) if says(lines[i][0], w)), None)
                if at is None:
                    return None
            return lines[at - 1][1]
        try:
            self.since = SESSION.wait(heard, "Orca to say %s" % " then ".join(map(repr, words)),
                                      quiet=QUIET)
        except AssertionError:
            raise AssertionError("Orca did not say %r; it said %r"
                                 % (words, [t for t, _ in SESSION.spoken(self.since)]))

    def said_after(self, *keys, until, quiet=1.5):
        """What Orca says after these keys: every utterance from the first key on, once it has said
        `until` and then kept quiet for a while, as a player hears it before the next key."""
        start = SESSION.mark()
        self.key(*keys)
        self.since = start
        self.hear(until)
        while True:
            last = SESSION.mark()
            time.sleep(quiet)
            if SESSION.mark() == last:
                break
        self.since = SESSION.mark()
        return [t for t, _ in SESSION.spoken(start)]

    def cells_in(self, said):
        """The cells that these utterances name, in order, as (row, column)."""
        return [(int(r), int(c)) for t in said for r, c in re.findall(r"row (\d+), column (\d+)\b", t)]

    def assert_once(self, said, *words):
        """Each of words comes in exactly one of these utterances, and once in it."""
        for w in words:
            self.assertEqual(sum(t.count(w) for t in said), 1, "%r in %r" % (w, said))

    def five_along_row_1(self, first, second):
        """The first player's marks along row 1 by Space, the second's along row 2 beneath by
        Return, from the cursor on row 1, column 1: each move heard as the cell's new words, then
        what follows them; the ninth move, which makes the five, is the caller's."""
        for column in range(1, 6):
            if column > 1:
                self.key("Up", "Right")
                self.hear("row 1, column %d, empty" % column)
            if column == 5:
                return
            self.key("space")
            self.hear("row 1, column %d, %s" % (column, first[0]), *first[1:])
            self.key("Down")
            self.hear("row 2, column %d, empty" % column)
            self.key("Return")
            self.hear("row 2, column %d, %s" % (column, second[0]), *second[1:])

    def glance(self, key, pattern):
        """What one of R, C, D and L says, as one utterance after the key: the match of pattern."""
        start = SESSION.mark()
        self.key(key)
        found = re.compile(pattern)

        def said():
            return next((found.search(t) for t, _ in SESSION.spoken(start) if found.search(t)), None)
        try:
            m = SESSION.wait(said, "Orca to say %r after %s" % (pattern, key))
        except AssertionError:
            raise AssertionError("after %s Orca did not say %r; it said %r"
                                 % (key, pattern, [t for t, _ in SESSION.spoken(start)]))
        self.since = SESSION.mark()
        return m

    def go(self, at, to):
        """Walks the cursor from cell `at` to `to`, (row, column), each arrow heard at its cell."""
        row, column = at
        while (row, column) != to:
            if row != to[0]:
                step = 1 if to[0] > row else -1
                row += step
                self.key("Down" if step > 0 else "Up")
            else:
                step = 1 if to[1] > column else -1
                column += step
                self.key("Right" if step > 0 else "Left")
            self.hear("row %d, column %d," % (row, column))
        return to

    def marks_on(self, said, mark):
        """Where one player's marks stand in what R, C or D said: numbers along a row or a column,
        (row, column) along a diagonal; a cell that holds both marks counts for both."""
        places = []
        for who, row, column, number in re.findall(r"(\w+(?: and \w+)?) (?:at row (\d+) column (\d+)|(\d+))",
                                                   said):
            if mark in who.split(" and "):
                places.append((int(row), int(column)) if row else int(number))
        return places

    def assert_ends_cleanly(self):
        code = wait_exit(self.process, WAIT)
        self.assertEqual(self.process.stderr.read().decode(), "")
        self.assertEqual(code, 0)


class VornelTest(ScreenReaderTest):
    PROGRAM = "vornel"

    def test_a_game_to_a_five_by_keys_alone_each_move_and_turn_heard(self):
        self.hear("Vornel")
        self.key("Tab", "Tab", "Tab", "Tab")  # the box, the radio buttons, then the board
        self.hear("row 1, column 1, empty", "kruzok to move")  # Orca 43 names the board first
        self.five_along_row_1(("kruzok", "krizik to move"), ("krizik", "kruzok to move"))
        # The last press: its cell, the struck five and its winner, then the box's text, each once.
        said = self.said_after("space", until="yess,vyhral kruzok!")
        self.assert_once(said, "row 1, column 5, kruzok, struck",
                         "five struck from row 1, column 1 to row 1, column 5, kruzok wins",
                         "yess,vyhral kruzok!")
        self.key("Return")  # the box's OK, and the game ends
        self.assert_ends_cleanly()

    def test_a_game_to_a_five_found_by_the_glances_alone(self):
        # Each player finds where to play from what R, C, D and L say, the test keeping no board of
        # its own: kruzok along the diagonal down to the right from the first cell, krizik down the
        # last column; each move is checked with L. The opening comes with the first focus, the
        # button, on every release.
        self.hear("Vornel", "Tab reaches the board after the radio buttons")
        self.key("Tab", "Tab", "Tab", "Tab")
        self.hear("row 1, column 1, empty", "kruzok to move")
        at = (1, 1)
        for move in range(1, 10):
            circle = move % 2 == 1
            if circle:
                at = self.go(at, (1, 1))
                said = self.glance("d", r"down right(?: empty|: [^.]*)")[0]
                row, column = max(self.marks_on(said, "kruzok"), default=(0, 0))
                to = (row + 1, column + 1)
            else:
                at = self.go(at, (at[0], 10))
                said = self.glance("c", r"column 10(?: empty|: .*)")[0]
                to = (max(self.marks_on(said, "krizik"), default=0) + 1, 10)
            at = self.go(at, to)
            if move == 9:
                break
            self.key("space")
            self.hear("row %d, column %d, %s" % (to + ("kruzok" if circle else "krizik",)),
                      "%s to move" % ("krizik" if circle else "kruzok"))
            self.assertEqual(self.glance("l", r"last move (\w+) at row (\d+), column (\d+)").groups(),
                             ("kruzok" if circle else "krizik", str(to[0]), str(to[1])))
        self.assertEqual(at, (5, 5))
        said = self.said_after("space", until="yess,vyhral kruzok!")
        self.assert_once(said, "five struck from row 1, column 1 to row 5, column 5, kruzok wins")
        self.key("Return")
        self.assert_ends_cleanly()

    def test_orcas_own_click_presses_the_cell_once(self):
        self.hear("Vornel")
        self.key("Tab", "Tab", "Tab", "Tab")
        self.hear("row 1, column 1, empty")
        # Orca's left click on what it reviews, typed as a script types it: the release at once.
        # Orca 43 then waits up to 3 s for its click, the registry being busy with that release.
        self.key("KP_Divide")
        self.hear("row 1, column 1, kruzok, krizik to move")
        # A click that went twice or three times would come within a second of the first.
        time.sleep(2)
        self.since = SESSION.mark()
        self.key("Right")
        self.hear("row 1, column 2, empty")
        at = self.since
        self.key("Left")
        self.hear("row 1, column 1,")
        said = [t for t, _ in SESSION.spoken(at) if re.search(r"row 1, column 1\b", t)]
        self.assertRegex(said[0], r"row 1, column 1, kruzok\b(?!, krizik)")
        self.display.close(self.window)
        self.assert_ends_cleanly()


class LadrimTest(ScreenReaderTest):
    PROGRAM = "ladrim"

    def test_a_refused_press_start_and_koniec_through_f10(self):
        # A key before the reader has read the new window is lost to its ears.
        self.hear("Ladrim", "board")
        self.key("Right")
        self.hear("row 1, column 2, empty")
        self.key("space")
        self.hear("row 1, column 2, X")
        # Each key once the last is heard: a later Orca drops a move's words that a press follows
        # at once.
        self.key("Left")
        self.hear("row 1, column 1, empty")
        self.key("space")
        self.hear("row 1, column 1, O")
        self.key("Right")
        self.hear("row 1, column 2, X")
        self.key("Return")  # taken: refused
        self.hear("row 1, column 2, X", "taken")
        self.key("F10")
        self.hear("hra")
        self.key("Down")
        self.hear("start")
        self.key("Return")
        # The menu closes and the board under the cursor is empty again.
        self.hear("row 1, column 2, empty")
        self.key("F10", "Down", "Down")
        self.hear("koniec")
        self.key("Return")
        self.assert_ends_cleanly()

    def test_a_game_to_a_five_by_keys_alone_each_move_heard(self):
        self.hear("Ladrim", "board")
        self.key("Home")
        self.hear("row 1, column 1, empty")
        self.five_along_row_1(("X", "O to move"), ("O", "X to move"))
        said = self.said_after("space", until="Vyhral hrac c.X")
        self.assert_once(said, "row 1, column 5, X", "Vyhral hrac c.X")
        self.key("Return")  # the box's OK; the game goes on until koniec
        self.key("F10", "Down", "Down")
        self.hear("koniec")
        self.key("Return")
        self.assert_ends_cleanly()

    def test_a_game_to_a_five_found_by_the_glances_alone(self):
        # Each player finds where to play from what R, C, D and L say, the test keeping no board of
        # its own: X along the first row, O down the last column from the second row; each move
        # is checked with L, and the five with R. The opening comes with the board, once: a return
        # after the box says the cell and the turn.
        self.hear("Ladrim", "board", "Five in a row wins. From row 1, column 1: arrows move")
        self.key("Home")
        self.hear("row 1, column 1, empty")
        self.assertEqual(self.glance("l", r"no move yet|last move").group(0), "no move yet")
        at = (1, 1)
        for move in range(1, 10):
            x = move % 2 == 1
            if x:
                at = self.go(at, (1, at[1]))
                said = self.glance("r", r"row 1(?: empty|: .*)")[0]
                to = (1, max(self.marks_on(said, "X"), default=0) + 1)
            else:
                at = self.go(at, (at[0], 10))
                said = self.glance("c", r"column 10(?: empty|: .*)")[0]
                to = (max(self.marks_on(said, "O"), default=1) + 1, 10)
            at = self.go(at, to)
            if move == 9:
                break
            self.key("space")
            self.hear("row %d, column %d, %s" % (to + ("X" if x else "O",)), "%s to move" % ("O" if x else "X"))
            self.assertEqual(self.glance("l", r"last move (\w+) at row (\d+), column (\d+)").groups(),
                             ("X" if x else "O", str(to[0]), str(to[1])))
        self.assertEqual(at, (1, 5))
        said = self.said_after("space", until="Vyhral hrac c.X")
        self.assert_once(said, "Vyhral hrac c.X")
        said = self.said_after("Return", until="O to move")  # the box's OK; the board is back
        self.assert_once(said, "row 1, column 5, X", "O to move")
        self.assertFalse([t for t in said if "arrows move" in t or "Five in a row" in t], said)
        said = self.glance("r", r"row 1: .*")[0]
        self.assertEqual(self.marks_on(said, "X"), [1, 2, 3, 4, 5])
        self.key("F10", "Down", "Down")
        self.hear("koniec")
        self.key("Return")
        self.assert_ends_cleanly()

    def test_one_cell_a_key_an_edge_and_the_turn(self):
        self.hear("Ladrim", "board")
        said = self.said_after("Right", until="row 1, column 2, empty")
        self.assertEqual(self.cells_in(said), [(1, 2)])
        self.assert_once(said, "X to move")  # coming to the board, whose turn it is
        for key, cell in (("Down", (2, 2)), ("Left", (2, 1)), ("Up", (1, 1))):
            said = self.said_after(key, until="row %d, column %d, empty" % cell)
            self.assertEqual(self.cells_in(said), [cell], "after %s: %r" % (key, said))
        for key in ("Left", "Up", "Home"):
            said = self.said_after(key, until="edge")
            self.assertEqual(self.cells_in(said), [(1, 1)], "after %s: %r" % (key, said))
            self.assert_once(said, "edge")
        said = self.said_after("space", until="O to move")
        self.assertEqual(self.cells_in(said), [(1, 1)])
        self.assert_once(said, "row 1, column 1, X")
        # start keeps the turn: the cursor's cell, empty again, and whose turn it still is.
        self.key("F10", "Down")
        self.hear("start")
        said = self.said_after("Return", until="O to move")
        self.assertEqual(self.cells_in(said), [(1, 1)])
        self.assert_once(said, "row 1, column 1, empty", "O to move")
        self.display.close(self.window)
        self.assert_ends_cleanly()

    def test_keys_typed_fast_are_each_heard_in_order(self):
        self.hear("Ladrim", "board")
        self.said_after("Home", until="row 1, column 1, empty")
        start = SESSION.mark()
        for key in ("Down", "Down", "Right", "Right", "space"):
            self.display.key(key)  # about 150 ms apart
        self.since = start
        self.hear("row 3, column 3, X", "O to move")
        said = [t for t, _ in SESSION.spoken(start)]
        self.assertEqual(self.cells_in(said), [(2, 1), (3, 1), (3, 2), (3, 3), (3, 3)], said)
        self.display.close(self.window)
        self.assert_ends_cleanly()

    def test_a_mouse_press_is_heard_and_a_refused_one_too(self):
        self.hear("Ladrim", "board")
        # Near the board's middle, wherever the window manager put the window.
        self.display.run("xdotool", "mousemove", "--window", str(self.window), "198", "210",
                         "click", "1")
        self.hear("row 6, column 6, X")
        self.display.run("xdotool", "click", "1")
        self.hear("row 6, column 6, X, taken")
        self.display.close(self.window)
        self.assert_ends_cleanly()

    def test_the_first_alt_then_down_opens_hra(self):
        self.hear("Ladrim")
        self.key("alt")
        self.hear("hra")
        self.key("Down")
        self.hear("start")
        self.key("Escape", "Escape")


# The pieces as a player who knows the game knows them: each shape's four rotations, in the order
# Up turns them, as rows from the top; every piece comes in its first.
PIECES = {
    "J": ["..#. ..#. .##. ....", ".... ###. ..#. ....", ".... .##. .#.. .#..", ".... .#.. .### ...."],
    "square": [".... .##. .##. ...."] * 4,
    "T": [".... .#.. ###. ....", ".#.. .##. .#.. ....", ".... ###. .#.. ....", "..#. .##. ..#. ...."],
    "bar": [".... #### .... ....", ".#.. .#.. .#.. .#.."] * 2,
    "L": [".... .#.. .#.. .##.", ".... ..#. ###. ....", ".##. ..#. ..#. ....", ".... ###. #... ...."],
    "S": [".... .#.. .##. ..#.", ".... ..## .##. ....", ".#.. .##. ..#. ....", ".... .##. ##.. ...."],
    "Z": [".... ..#. .##. .#..", ".... ##.. .##. ....", "..#. .##. .#.. ....", ".... ##.. .##. ...."],
}

# What the player listens for: a piece by its name, where it stands, the well asked for with S,
# the rows a landing took out, and a refusal.
PIECE = re.compile(r"\b(J|square|T|bar|L|S|Z), columns? (\d+)(?: to \d+)?, (?:falls (\d+)|landed)")
PLACE = re.compile(r"\bcolumns? (\d+)(?: to \d+)?, (?:falls (\d+)|landed)")
WELL = re.compile(PIECE.pattern + r"\. heights((?: \d+){10})")
GONE = re.compile(r"\b(\d+) rows? gone")
REFUSED = re.compile(r"\brefused\b")
KEYS = "S says where it is and the stack."
LANDED = re.compile(r"\blanded\b")
FALLS = re.compile(r"\bfalls (\d+)")
END = "The game is over: the new piece does not fit."


def columns_of(name, rotation):
    """Each column the piece covers, from its left, as the rows it fills below the piece's lowest
    row and above it: (how far up its lowest cell is, how far up its highest reaches)."""
    rows = PIECES[name][rotation - 1].split()
    filled = [(j, i) for j, row in enumerate(rows) for i, c in enumerate(row) if c == "#"]
    bottom = max(j for j, _ in filled)
    return [(bottom - max(j for j, i in filled if i == c), bottom - min(j for j, i in filled if i == c) + 1)
            for c in sorted({i for _, i in filled})]


def choose(heights, name, rotations=(1, 2, 3, 4)):
    """Where the player drops a piece, from the heights it heard: the rotation and the column of
    its left side, leaving the fewest gaps beneath, then the flattest and lowest stack."""
    best = None
    for rotation in rotations:
        shape = columns_of(name, rotation)
        for left in range(10 - len(shape) + 1):
            base = max(heights[left + i] - up for i, (up, _) in enumerate(shape))
            after = list(heights)
            gaps = 0
            for i, (up, top) in enumerate(shape):
                gaps += base + up - heights[left + i]
                after[left + i] = base + top
            cost = (2 * gaps + sum(abs(a - b) for a, b in zip(after, after[1:])) + max(after),
                    rotation, left)
            best = min(best or cost, cost)
    return best[1], best[2] + 1


# Orca's default rate, about 180 words a minute: what it says takes that long to hear, and the
# next saying waits for it, unless a key cuts it (Orca 43 to 51 each interrupt at a key and log it).
RATE = 3.0
TIMED = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - (?:SPEECH OUTPUT: (['\"])(.*?)\4|.*Interrupting presentation)")


class Saying:
    def __init__(self, text, logged, start, offset, reply):
        self.text, self.logged, self.start, self.offset = text, logged, start, offset
        self.end = start + len(text.split()) / RATE
        self.whole = True
        # The first saying after a key is the key's reply; any other the game's own news.
        self.reply = reply
        # When the game's words reach the piece's name, if they name one: a role word a reader
        # may say before them ("notification") is not the game's.
        named = PIECE.search(text)
        self.names = bool(named)
        before = text[:named.start()].split() if named else []
        self.name_at = start + len([w for w in before if w != "notification"]) / RATE

    def __repr__(self):
        return "%r at %.1f s%s" % (self.text, self.start, "" if self.whole else ", cut at %.1f s" % self.end)


def heard(log):
    """Orca's sayings in its log as a player hears them at the default rate, each with the log's
    offset after it."""
    sayings, free, key, offset = [], 0.0, None, 0
    for line in log.splitlines(keepends=True):
        offset += len(line.encode())
        m = TIMED.match(line)
        if not m:
            continue
        t = int(m[1]) * 3600 + int(m[2]) * 60 + float(m[3])
        if m[4] is None:
            # A key: what is being said stops, what waits is never said.
            for said in sayings:
                if said.end > t:
                    said.end, said.whole = max(said.start, t), False
            free, key = t, t
        else:
            said = Saying(m[5], t, max(t, free), offset, key)
            last = sayings[-1] if sayings else None
            # A tick's landing may come between a key and its reply, naming the same new piece,
            # which the key's reply then names again; the piece before it had landed.
            if (key is None and last and last.reply is not None and t - last.reply < 0.3
                    and last.names and said.names and not LANDED.search(last.text)
                    and PIECE.search(last.text)[1] == PIECE.search(said.text)[1]):
                last.reply, said.reply = None, last.reply
            sayings.append(said)
            # A letter key is echoed by its name before the reply (Orca 43's "s").
            echo = key is not None and len(said.text.strip()) == 1
            free, key = said.end, key if echo else None
    return sayings


class Piece:
    """One piece as it was heard: when it came, when its name began to be said (a key may cut the
    saying after it, and then names it again), when a saying naming it was heard whole, and what
    was said of it."""

    def __init__(self, came):
        self.came, self.name, self.whole, self.said = came, None, None, []

    def hear(self, said):
        if said.names:
            if self.name is None and said.end > said.name_at:
                self.name = said.name_at
            if self.whole is None and said.whole:
                self.whole = said.end
        self.said.append(said)


class BrenvikTest(ScreenReaderTest):
    PROGRAM = "brenvik"

    def listen(self, *patterns, news=()):
        """The first saying after the last one listened to that matches one of the patterns (or
        holds one of the words), those numbered in news only in the game's own news, not a key's
        reply: which pattern, its match, and all that was said up to it."""
        def found():
            lines = [s for s in heard(SESSION.log_text()) if s.offset > self.since]
            for n, said in enumerate(lines):
                for k, pattern in enumerate(patterns):
                    if k in news and said.reply is not None:
                        continue
                    m = pattern.search(said.text) if isinstance(pattern, re.Pattern) else pattern in said.text
                    if m:
                        return k, m, [s.text for s in lines[:n + 1]], said.offset
            return None
        try:
            k, m, said, self.since = SESSION.wait(found, "Orca to say one of %r" % (patterns,),
                                                  quiet=QUIET)
        except AssertionError:
            raise AssertionError("Orca said none of %r; it said %r"
                                 % (patterns, [t for t, _ in SESSION.spoken(self.since)]))
        return k, m, said

    def drop(self, depth):
        """As many Downs as the piece has rows to fall, typed at once, then the next piece as the
        landing names it, or the end: no saying up to the lock is of a row the piece has left
        behind. A tick may land it, or lock it, before the last Down, and a Down after the lock
        then names the next piece (on Orca 43 over the landing's words, in the well's one
        notice): a piece named further from the floor than the last word of this one is the
        next."""
        self.display.key(*["Down"] * max(depth, 1))

        def landing():
            left = []
            for said in (s for s in heard(SESSION.log_text()) if s.offset > self.since):
                if END in said.text:
                    return 1, END, left, said.offset
                m = PIECE.search(said.text)
                if m and (said.reply is None or left and int(m[3] or 0) > left[-1]):
                    self.assertLessEqual(len(said.text.split()), 12, said.text)
                    return 0, m, left, said.offset
                if LANDED.search(said.text) or FALLS.search(said.text):
                    left.append(0 if LANDED.search(said.text) else int(FALLS.search(said.text)[1]))
            return None
        k, m, left, self.since = SESSION.wait(landing, "Orca to say the next piece or the end")
        self.assertEqual(left, sorted(left, reverse=True))
        return k, m

    def assert_each_piece_named_in_time(self):
        """Timed at the default rate, each piece's name is heard before it has fallen two rows a
        tick each, the first piece's counted from the end of the window's own words; and a key's
        reply names the piece until its name was heard whole."""
        sayings = heard(SESSION.log_text())
        opening = next(s for s in sayings if KEYS in s.text)
        pieces = []
        for said in sayings[sayings.index(opening) + 1:]:
            # The end, as the well comes anew, its name first.
            if END in said.text or said.text.strip(" .") == "well":
                break
            # No words of the game's: a letter key's echo, or the well's notice of a key at the
            # end, which Orca 43 reads once the renewed well has replaced it, empty.
            if not said.text.replace("notification", "").strip(" .") or len(said.text.strip()) == 1:
                continue
            if not pieces:  # the first piece, whatever names it
                pieces.append(Piece(opening.end))
            elif said.reply is None and said.names:  # a landing and the piece it names
                pieces.append(Piece(said.logged))
            piece = pieces[-1]
            if said.reply is not None and not said.names:
                self.assertTrue(piece.whole is not None and piece.whole <= said.reply,
                                "a key left the piece unnamed: %r after %r" % (said, piece.said))
            piece.hear(said)
        self.assertTrue(pieces, "no piece was named")
        # Each saying the game's words alone, no role word before them.
        self.assertEqual([s for p in pieces for s in p.said if s.text.startswith("notification")], [])
        for piece in pieces:
            self.assertIsNotNone(piece.name, "a piece was never named: %r" % piece.said)
            self.assertLess(piece.name - piece.came, 3,
                            "a piece was named after it fell two rows: %r" % piece.said)

    def test_played_by_ear_each_piece_steered_by_its_columns_rows_heard_going_and_the_end(self):
        self.hear("well", KEYS)
        # The first piece is named after the window's words, with no key.
        self.listen(PIECE, news=(0,))
        gone = 0
        for _ in range(40):
            # S: the piece, where it is, and the stack's heights, with nothing moved.
            self.key("s")
            _, piece, _ = self.listen(WELL)
            heights = [int(h) for h in piece[4].split()]
            name, left, depth = piece[1], int(piece[2]), int(piece[3] or 0)
            rotation, target = choose(heights, name)
            for _ in range(rotation - 1):
                self.key("Up")
                k, m, _ = self.listen(REFUSED, PIECE)
                if k == 0:  # no room to turn: the best place for the way it stands
                    rotation, target = choose(heights, name, [rotation])
                    break
                left, depth = int(m[2]), int(m[3] or 0)
            while left != target:
                self.key("Left" if target < left else "Right")
                k, m, _ = self.listen(REFUSED, PLACE)
                if k == 0:
                    break
                left, depth = int(m[1]), int(m[2] or 0)
            k, m = self.drop(depth)
            self.assertEqual(k, 0, "the game ended before a row went")
            gone += int(GONE.search(m.string)[1]) if GONE.search(m.string) else 0
            if gone:
                break
        self.assertGreater(gone, 0, "no row went in 40 pieces")
        # Then each piece straight down where it comes, until the next does not fit.
        piece = m
        for _ in range(40):
            k, m = self.drop(int(piece[3] or 0))
            if k == 1:
                break
            piece = m
        self.assertEqual(k, 1, "the game did not end in 40 pieces")
        self.assert_each_piece_named_in_time()
        self.display.close(self.window)
        self.assert_ends_cleanly()

    def test_the_keys_are_heard_as_the_window_opens_and_the_end_is_told(self):
        self.hear("well", "Left and Right move the piece, Up turns it, Down pushes it down, " + KEYS)
        # Each piece pushed to the stack at once, until the next does not fit: Downs just after
        # each lock, each naming the new piece.
        end = "The game is over: the new piece does not fit."
        deadline = time.monotonic() + WAIT
        while not any(end in t for t, _ in SESSION.spoken(self.since)):
            self.assertLess(time.monotonic(), deadline, "Orca did not say %r" % end)
            self.display.key(*["Down"] * 20)
            time.sleep(0.5)
        self.assert_each_piece_named_in_time()
        self.display.close(self.window)
        self.assert_ends_cleanly()


# The words of ours in the player's language, by the locale alone; the game's own words stay.
SLOVAK_PIECE = re.compile(r"\b(?:J|štvorec|T|tyč|L|S|Z), (?:stĺpec|stĺpce) \d+(?: až \d+)?, "
                          r"(?:klesne o \d+|dopadol)")


class SlovakVornelTest(ScreenReaderTest):
    PROGRAM = "vornel"
    LOCALE = "sk_SK.UTF-8"

    def test_a_cell_and_a_press_in_slovak(self):
        self.hear("Vornel")
        self.key("Tab", "Tab", "Tab", "Tab")
        self.hear("riadok 1, stĺpec 1, prázdne", "na ťahu je kruzok")
        self.key("Right")
        self.hear("riadok 1, stĺpec 2, prázdne")
        self.key("space")
        self.hear("riadok 1, stĺpec 2, kruzok", "na ťahu je krizik")
        self.key("Up")
        self.hear("riadok 1, stĺpec 2, kruzok", "okraj")
        self.display.close(self.window)
        self.assert_ends_cleanly()


class EnglishVornelTest(ScreenReaderTest):
    PROGRAM = "vornel"
    LOCALE = "en_GB.UTF-8"

    def test_a_cell_and_a_press_in_english(self):
        self.hear("Vornel")
        self.key("Tab", "Tab", "Tab", "Tab")
        self.hear("row 1, column 1, empty", "kruzok to move")
        self.key("space")
        self.hear("row 1, column 1, kruzok", "krizik to move")
        self.display.close(self.window)
        self.assert_ends_cleanly()


class SlovakBrenvikTest(ScreenReaderTest):
    PROGRAM = "brenvik"
    LOCALE = "sk_SK.UTF-8"

    def test_the_well_and_a_piece_in_slovak(self):
        self.hear("studňa", "S povie, kde je, a výšky kopy.")
        # The first arrow names the piece, a turn names it again or is refused.
        self.key("Left")
        self.hear(SLOVAK_PIECE)
        self.key("Up")
        self.hear(re.compile(SLOVAK_PIECE.pattern + "|nedá sa"))
        self.display.close(self.window)
        self.assert_ends_cleanly()


class EnglishBrenvikTest(ScreenReaderTest):
    PROGRAM = "brenvik"
    LOCALE = "en_GB.UTF-8"

    def test_the_well_and_a_piece_in_english(self):
        self.hear("well", "S says where it is and the stack.")
        self.key("Left")
        self.hear(PIECE)
        self.display.close(self.window)
        self.assert_ends_cleanly()


if __name__ == "__main__":
    main()
