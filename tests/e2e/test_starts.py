"""Every program started as a hostile desktop would start it: closed or unread standard streams,
environment values the toolkit cannot honour, screens it cannot draw on or too small for the
window, no fonts, tight resource limits, and a display server that dies during the start. Each
start ends with its own exit status and at most one line on stderr."""

import contextlib
import os
import random
import resource
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import BIN, CONFINE, TRACED, Display, main, unused_display_numbers, wait_exit

PROGRAMS = ("vornel", "ladrim", "brenvik")
# Where each form places its window, and the least size that cuts off none of its pictures.
PLACES = {"vornel": (192, 107, 536, 348), "ladrim": (192, 107, 536, 348), "brenvik": (6, 201, 172, 316)}
# On a 320 x 240 screen: at its top-left where the window is wider than the screen, else only
# moved up.
SMALL_SCREEN_PLACES = {"vornel": (0, 0), "ladrim": (0, 0), "brenvik": (6, 0)}
# Under AddressSanitizer a process reserves terabytes of address space and more stack.
SANITIZED = os.environ.get("E2E_SANITIZE") == "1"

NO_FONTS = '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n'
UNSET = None
LOST = "{p}: the display connection was lost"


def scale_line(name, value):
    return "{p}: cannot use %s=%s (a scale from 0.25 to 16 is needed)" % (name, value)


def limit_line(option, value, least, what):
    return "{p}: cannot start with ulimit %s %d (%d %s are needed)" % (option, value, least, what)


NO_FONT = "{p}: no font is installed, so no text can show"


def dpi_line(value):
    return "{p}: cannot use QT_FONT_DPI=%s (a resolution from 24 to 1536 dpi is needed)" % value


NO_VISUAL = "{p}: cannot open a display ({d} offers no TrueColor or DirectColor visual of depth 16 or more)"


# (case, screen, environment (None unsets), setup, what happens, exit status, the one stderr line
# or "" for none, or None where stderr is not readable). The line's {p} is the program, {d} the
# display. What happens: "ends" by itself; "shows" its window where the form places it, or "at"
# a place, and ends as it is closed; "shows, server killed" ends as the X server goes. A shown
# program's standard streams are what the test gave it, and /dev/null where the setup closed one.
CASES = [
    ("stderr closed, XDG_RUNTIME_DIR unset", "1024x768x24", {"XDG_RUNTIME_DIR": UNSET},
     "close stderr", "shows", 0, None),
    ("stderr closed, then the server killed", "1024x768x24", {}, "close stderr",
     "shows, server killed", 1, None),
    ("no display, stderr a pipe nobody reads", "1024x768x24", {"DISPLAY": UNSET}, "unread stderr",
     "ends", 1, None),
    ("stdin and stdout closed", "1024x768x24", {}, "close stdin stdout", "shows", 0, ""),
    ("QT_SCALE_FACTOR=0", "1024x768x24", {"QT_SCALE_FACTOR": "0"}, None, "ends", 1,
     scale_line("QT_SCALE_FACTOR", "0")),
    ("QT_SCALE_FACTOR=nan", "1024x768x24", {"QT_SCALE_FACTOR": "nan"}, None, "ends", 1,
     scale_line("QT_SCALE_FACTOR", "nan")),
    ("QT_SCALE_FACTOR=inf", "1024x768x24", {"QT_SCALE_FACTOR": "inf"}, None, "ends", 1,
     scale_line("QT_SCALE_FACTOR", "inf")),
    ("QT_SCALE_FACTOR=1e9", "1024x768x24", {"QT_SCALE_FACTOR": "1e9"}, None, "ends", 1,
     scale_line("QT_SCALE_FACTOR", "1e9")),
    ("QT_SCALE_FACTOR=1e-9", "1024x768x24", {"QT_SCALE_FACTOR": "1e-9"}, None, "ends", 1,
     scale_line("QT_SCALE_FACTOR", "1e-9")),
    ("QT_SCALE_FACTOR=-1", "1024x768x24", {"QT_SCALE_FACTOR": "-1"}, None, "ends", 1,
     scale_line("QT_SCALE_FACTOR", "-1")),
    ("QT_SCREEN_SCALE_FACTORS=1e9", "1024x768x24", {"QT_SCREEN_SCALE_FACTORS": "1e9"}, None,
     "ends", 1, scale_line("QT_SCREEN_SCALE_FACTORS", "1e9")),
    ("QT_SCREEN_SCALE_FACTORS=1;screen=0", "1024x768x24", {"QT_SCREEN_SCALE_FACTORS": "1;screen=0"},
     None, "ends", 1, scale_line("QT_SCREEN_SCALE_FACTORS", "1;screen=0")),
    ("QT_FONT_DPI=100000", "1024x768x24", {"QT_FONT_DPI": "100000"}, None, "ends", 1,
     dpi_line("100000")),
    ("no usable font", "1024x768x24", {"FONTCONFIG_FILE": "{nofonts}"}, None, "shows", 0, NO_FONT),
    ("a screen number the server lacks", "1024x768x24", {"DISPLAY": "{d}.1"}, None, "ends", 1,
     "{p}: cannot open a display ({d}.1 has no screen 1)"),
    ("QT_QPA_PLATFORM=;", "1024x768x24", {"QT_QPA_PLATFORM": ";"}, None, "ends", 1,
     '{p}: cannot open a display (QT_QPA_PLATFORM names an unknown platform "")'),
    ("QT_QPA_PLATFORM=bogus;xcb", "1024x768x24", {"QT_QPA_PLATFORM": "bogus;xcb"}, None, "ends", 1,
     '{p}: cannot open a display (QT_QPA_PLATFORM names an unknown platform "bogus")'),
    ("an 8-bit screen", "1024x768x8", {}, None, "ends", 1, NO_VISUAL),
    ("XDG_RUNTIME_DIR unset", "1024x768x24", {"XDG_RUNTIME_DIR": UNSET}, None, "shows", 0, ""),
    ("a 320 x 240 screen", "320x240x24", {}, None, "shows at the top", 0, ""),
    ("ulimit -n 8", "1024x768x24", {}, ("-n", 8), "ends", 1,
     limit_line("-n", 8, 16, "descriptors")),
    ("ulimit -s 64", "1024x768x24", {}, ("-s", 64), "ends", 1,
     limit_line("-s", 64, 256, "KiB of stack")),
    ("ulimit -v 97656", "1024x768x24", {}, ("-v", 97656), "ends", 1,
     limit_line("-v", 97656, 262144, "KiB of address space")),
    # Clean already, and kept so.
    ("a 16-bit screen", "1024x768x16", {}, None, "shows", 0, ""),
    ("a 30-bit screen", "1024x768x30", {}, None, "shows", 0, ""),
    ("locale C, HOME unset", "1024x768x24", {"LANG": "C", "LC_ALL": "C", "HOME": UNSET}, None,
     "shows", 0, ""),
    ("a missing locale", "1024x768x24", {"LANG": "xx_YY.UTF-8", "LC_ALL": UNSET}, None, "shows", 0, ""),
]


# The start-up guard is the same code in each program, so each of these rows runs once, in the
# program it names: each limit at its bound and one past it, the screens by depth with no other
# visual to fall back on ("alone": the server offers visuals of that depth only), and each
# standard stream closed, with a line to write (no fonts) that must reach stderr or nothing.
# (case, program, then as in CASES.) "shows at scale S": at the form's place and size scaled by S,
# or, where that is larger than the screen, at its top-left; "S or T": by either.
EDGES = [
    ("QT_SCALE_FACTOR=0.25", "vornel", "1024x768x24", {"QT_SCALE_FACTOR": "0.25"}, None,
     "shows at scale 0.25", 0, ""),
    ("QT_SCALE_FACTOR=0.2499", "ladrim", "1024x768x24", {"QT_SCALE_FACTOR": "0.2499"}, None,
     "ends", 1, scale_line("QT_SCALE_FACTOR", "0.2499")),
    ("QT_SCALE_FACTOR=16", "brenvik", "1024x768x24", {"QT_SCALE_FACTOR": "16"}, None,
     "shows at scale 16", 0, ""),
    ("QT_SCALE_FACTOR=16.0001", "vornel", "1024x768x24", {"QT_SCALE_FACTOR": "16.0001"}, None,
     "ends", 1, scale_line("QT_SCALE_FACTOR", "16.0001")),
    # Qt 6.8 and later round a factor from the environment to a whole one, as a screen's own: 1.
    ("QT_SCREEN_SCALE_FACTORS=0.25", "ladrim", "1024x768x24", {"QT_SCREEN_SCALE_FACTORS": "0.25"},
     None, "shows at scale 0.25 or 1", 0, ""),
    ("QT_SCREEN_SCALE_FACTORS=1;0.2499", "brenvik", "1024x768x24",
     {"QT_SCREEN_SCALE_FACTORS": "1;0.2499"}, None, "ends", 1,
     scale_line("QT_SCREEN_SCALE_FACTORS", "1;0.2499")),
    ("QT_SCREEN_SCALE_FACTORS=screen=16", "brenvik", "1024x768x24",
     {"QT_SCREEN_SCALE_FACTORS": "screen=16"}, None, "shows at scale 16", 0, ""),
    ("QT_SCREEN_SCALE_FACTORS=0.25;screen=16.0001", "vornel", "1024x768x24",
     {"QT_SCREEN_SCALE_FACTORS": "0.25;screen=16.0001"}, None, "ends", 1,
     scale_line("QT_SCREEN_SCALE_FACTORS", "0.25;screen=16.0001")),
    # The toolkit rounds 24 / 96 up to a whole factor, 1.
    ("QT_FONT_DPI=24", "ladrim", "1024x768x24", {"QT_FONT_DPI": "24"}, None, "shows", 0, ""),
    ("QT_FONT_DPI=23", "brenvik", "1024x768x24", {"QT_FONT_DPI": "23"}, None, "ends", 1,
     dpi_line("23")),
    ("QT_FONT_DPI=1536", "brenvik", "1024x768x24", {"QT_FONT_DPI": "1536"}, None,
     "shows at scale 16", 0, ""),
    ("QT_FONT_DPI=1537", "vornel", "1024x768x24", {"QT_FONT_DPI": "1537"}, None, "ends", 1,
     dpi_line("1537")),
    ("QT_FONT_DPI=0, unset to the toolkit", "vornel", "1024x768x24", {"QT_FONT_DPI": "0"}, None,
     "shows", 0, ""),
    ("ulimit -n 16", "ladrim", "1024x768x24", {}, ("-n", 16), "shows", 0, ""),
    ("ulimit -n 15", "brenvik", "1024x768x24", {}, ("-n", 15), "ends", 1,
     limit_line("-n", 15, 16, "descriptors")),
    # What binds is the soft limit, whatever the hard one allows.
    ("ulimit -Sn 15", "vornel", "1024x768x24", {}, ("-n", 15, "soft"), "ends", 1,
     limit_line("-n", 15, 16, "descriptors")),
    ("ulimit -s 256", "vornel", "1024x768x24", {}, ("-s", 256), "shows", 0, ""),
    ("ulimit -s 255", "ladrim", "1024x768x24", {}, ("-s", 255), "ends", 1,
     limit_line("-s", 255, 256, "KiB of stack")),
    ("ulimit -v 262144", "brenvik", "1024x768x24", {}, ("-v", 262144), "shows", 0, ""),
    ("ulimit -v 262143", "vornel", "1024x768x24", {}, ("-v", 262143), "ends", 1,
     limit_line("-v", 262143, 262144, "KiB of address space")),
    ("an 8-bit screen alone", "ladrim", "1024x768x8 alone", {}, None, "ends", 1, NO_VISUAL),
    ("a 15-bit screen alone", "brenvik", "1024x768x15 alone", {}, None, "ends", 1, NO_VISUAL),
    ("a 16-bit screen alone", "vornel", "1024x768x16 alone", {}, None, "shows", 0, ""),
    ("a 24-bit screen alone", "ladrim", "1024x768x24 alone", {}, None, "shows", 0, ""),
    ("a 30-bit screen alone", "brenvik", "1024x768x30 alone", {}, None, "shows", 0, ""),
    ("XDG_RUNTIME_DIR empty", "ladrim", "1024x768x24", {"XDG_RUNTIME_DIR": ""}, None, "shows", 0,
     ""),
    # Compiled by the test: Debian ships no locale but C and C.UTF-8.
    ("a Latin-1 locale", "brenvik", "1024x768x24",
     {"LOCPATH": "{locales}", "LANG": "en_US.ISO-8859-1", "LC_ALL": UNSET}, None, "shows", 0, ""),
    ("stdin closed, no font", "vornel", "1024x768x24", {"FONTCONFIG_FILE": "{nofonts}"},
     "close stdin", "shows", 0, NO_FONT),
    ("stdout closed, no font", "ladrim", "1024x768x24", {"FONTCONFIG_FILE": "{nofonts}"},
     "close stdout", "shows", 0, NO_FONT),
    ("stderr closed, no font", "brenvik", "1024x768x24", {"FONTCONFIG_FILE": "{nofonts}"},
     "close stderr", "shows", 0, None),
    ("all three closed, no font", "vornel", "1024x768x24", {"FONTCONFIG_FILE": "{nofonts}"},
     "close stdin stdout stderr", "shows", 0, None),
    ("stdout closed, refused", "brenvik", "1024x768x24", {"QT_FONT_DPI": "23"}, "close stdout",
     "ends", 1, dpi_line("23")),
]

STREAMS = {"stdin": 0, "stdout": 1, "stderr": 2}


def closed_streams(setup):
    """The descriptors a row's setup closes."""
    if isinstance(setup, str) and setup.startswith("close "):
        return {STREAMS[name] for name in setup.split()[1:]}
    return set()


LIMITS = {"-n": resource.RLIMIT_NOFILE, "-s": resource.RLIMIT_STACK, "-v": resource.RLIMIT_AS}


def child_setup(setup):
    """What the child does to its streams and limits before it runs the program."""
    def run():
        for fd in closed_streams(setup):
            os.close(fd)
        if isinstance(setup, tuple):
            option, value, *soft = setup
            limit = value * 1024 if option != "-n" else value
            hard = resource.getrlimit(LIMITS[option])[1] if soft else limit
            resource.setrlimit(LIMITS[option], (limit, hard))
    return run


@contextlib.contextmanager
def first_free_display(numbers):
    """A server on the first of the numbers that it can take: another test's server, started
    between the look and the start, may take one first."""
    for number in numbers:
        display = Display("640x480x24", number=number)
        try:
            display.__enter__()
        except RuntimeError:
            display.server.wait()
            shutil.rmtree(display.runtime, ignore_errors=True)
            continue
        try:
            yield display
        finally:
            display.__exit__(None, None, None)
        return
    raise AssertionError("no display number left to start a server on")


def runs_here(case):
    # The sanitizer's runtime needs more stack and address space than these before the program runs.
    return not (SANITIZED and isinstance(case[3], tuple) and case[3][0] in ("-s", "-v"))


class HostileStartTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="starts-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.nofonts = os.path.join(self.folder, "fonts.conf")
        with open(self.nofonts, "w") as f:
            f.write(NO_FONTS)

    def environment(self, display, changes):
        env = dict(display.env, TMPDIR=self.tmp)
        for name, value in changes.items():
            if value is UNSET:
                env.pop(name, None)
            else:
                if "{locales}" in value:
                    value = value.format(locales=self.latin1_locale())
                env[name] = value.format(d=display.env["DISPLAY"], nofonts=self.nofonts)
        return env

    def latin1_locale(self):
        """A folder of locales that holds en_US.ISO-8859-1, made once."""
        folder = os.path.join(self.folder, "locales")
        if not os.path.isdir(folder):
            os.mkdir(folder)
            subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1",
                            os.path.join(folder, "en_US.ISO-8859-1")], check=True,
                           capture_output=True)
        return folder

    def start(self, display, program, env, setup):
        command = [os.path.join(BIN, program)]
        if CONFINE:
            command = ["strace", "-qq", "-f", "-ff", "--seccomp-bpf", "-e", "trace=" + TRACED,
                       "-o", os.path.join(display.traces, program)] + command
        stderr = subprocess.PIPE
        if setup == "unread stderr":
            reader, stderr = os.pipe()
            os.close(reader)
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr,
                                   preexec_fn=child_setup(setup))
        if setup == "unread stderr":
            os.close(stderr)
            process.stderr = open(os.devnull, "rb")
        process.stdout = open(os.devnull, "rb")  # for the harness's stop()
        display.programs.append(process)
        return process

    def run_case(self, program, case):
        name, screen, changes, setup, happens, status, line = case
        screen, _, alone = screen.partition(" ")
        # The toolkit's fallback for a runtime folder lies in the temporary folder: one a start.
        self.tmp = tempfile.mkdtemp(dir=self.folder)
        # Composite adds a 32-bit visual to every screen: off, the screen's depth is all there is.
        options = ("-extension", "Composite") if alone else ()
        with Display(screen, options=options) as display:
            if alone:
                depths = {d.depth for d in display.conn.screen().allowed_depths if d.visuals}
                self.assertEqual(depths, {int(screen.split("x")[2])}, "other visuals offered")
            env = self.environment(display, changes)
            process = self.start(display, program, env, setup)
            if happens.startswith("shows"):
                window = display.wait_window("Form1", process=process)
                self.assert_placed(display, window, program, screen, happens)
                # The toolkit saw the program's name: the launcher finds its window by its class.
                wm_class = display.conn.create_resource_object("window", window).get_wm_class()
                self.assertEqual(wm_class, (program, program))
                self.assert_streams_kept(process, closed_streams(setup))
                if happens == "shows, server killed":
                    display.server.kill()
                else:
                    display.close(window)
            self.assertEqual(wait_exit(process, timeout=15), status)
            err = process.stderr.read().decode()
            if line is not None:
                expected = line.format(p=program, d=display.env["DISPLAY"])
                self.assertEqual(err, expected + "\n" if expected else "")
            self.assertEqual(os.listdir(self.tmp), [], "a folder made")
            if CONFINE and happens.startswith("shows") and happens != "shows, server killed":
                self.assertEqual(display.confinement_faults(), [])

    def assert_placed(self, display, window, program, screen, happens):
        if happens.startswith("shows at scale") and " or " in happens:
            first, _, second = happens.rpartition(" or ")
            try:
                self.assert_placed(display, window, program, screen, first)
            except AssertionError:
                self.assert_placed(display, window, program, screen, "shows at scale " + second)
            return
        x, y, width, height = display.geometry(window)
        left, top, least_width, least_height = PLACES[program]
        scale = float(happens.split()[-1]) if happens.startswith("shows at scale") else 1
        if happens == "shows at the top":
            left, top = SMALL_SCREEN_PLACES[program]
        # Larger than the screen along a side, the window starts at that side's beginning.
        screen_width, screen_height = (int(v) for v in screen.split("x")[:2])
        expected = [0 if least * scale > extent else at * scale for at, least, extent in
                    ((left, least_width, screen_width), (top, least_height, screen_height))]
        self.assertAlmostEqual(x, expected[0], delta=0.5)  # a fractional place rounds
        self.assertAlmostEqual(y, expected[1], delta=0.5)
        self.assertGreaterEqual(width, least_width * scale)
        self.assertGreaterEqual(height, least_height * scale)

    def assert_streams_kept(self, process, closed):
        """Each standard stream of the running program is what the test gave it, and /dev/null
        where it was closed: no connection or file of the program's took its number."""
        pid = process.pid
        if CONFINE:  # the program is strace's one child
            pid = int(open("/proc/%d/task/%d/children" % (pid, pid)).read().split()[0])
        given = {0: "/dev/null", 1: "/dev/null", 2: "pipe:"}
        for fd in range(3):
            target = os.readlink("/proc/%d/fd/%d" % (pid, fd))
            expected = "/dev/null" if fd in closed else given[fd]
            self.assertTrue(target.startswith(expected), "descriptor %d is %s" % (fd, target))

    def test_each_hostile_start_ends_as_its_row_says(self):
        for case in CASES:
            if not runs_here(case):
                continue
            for program in PROGRAMS:
                with self.subTest(case=case[0], program=program):
                    self.run_case(program, case)

    def test_each_limit_is_taken_at_its_bound_and_refused_past_it(self):
        for name, program, *case in EDGES:
            if runs_here([name] + case):
                with self.subTest(case=name, program=program):
                    self.run_case(program, [name] + case)

    def test_a_server_killed_during_the_start_ends_it_with_one_line_and_1(self):
        # 50 starts a program, the server killed 0-50 ms after each: gone before the program
        # looked, the display was never there; gone later, it was lost.
        rng = random.Random(17)
        numbers = unused_display_numbers(600, 899)
        for program in PROGRAMS:
            seen = {}
            for _ in range(50):
                with first_free_display(numbers) as display:
                    process = subprocess.Popen([os.path.join(BIN, program)], env=display.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                    process.stdout = open(os.devnull, "rb")
                    display.programs.append(process)
                    time.sleep(rng.uniform(0, 0.05))
                    display.server.kill()
                    status = wait_exit(process)
                    err = process.stderr.read().decode()
                    never = "%s: cannot open a display (no X server at %s)\n" % (
                        program, display.env["DISPLAY"])
                    with self.subTest(program=program):
                        self.assertEqual(status, 1, err)
                        self.assertIn(err, (LOST.format(p=program) + "\n", never), err)
                    kind = "lost" if "lost" in err else "never"
                    seen[kind] = seen.get(kind, 0) + 1
            print("%s: %s" % (program, seen))


if __name__ == "__main__":
    main()
