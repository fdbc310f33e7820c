"""Every program started as a hostile desktop would start it: closed or unread standard streams,
environment values the toolkit cannot honour, screens it cannot draw on or too small for the
window, no fonts, tight resource limits, and a display server that dies during the start. Each
start ends with its own exit status and at most one line on stderr."""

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


# (case, screen, environment (None unsets), setup, what happens, exit status, the one stderr line
# or "" for none, or None where stderr is not readable). The line's {p} is the program, {d} the
# display. What happens: "ends" by itself; "shows" its window where the form places it, or "at"
# a place, and ends as it is closed; "shows, server killed" ends as the X server goes.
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
     "{p}: cannot use QT_FONT_DPI=100000 (a resolution from 24 to 1536 dpi is needed)"),
    ("no usable font", "1024x768x24", {"FONTCONFIG_FILE": "{nofonts}"}, None, "shows", 0,
     "{p}: no font is installed, so no text can show"),
    ("a screen number the server lacks", "1024x768x24", {"DISPLAY": "{d}.1"}, None, "ends", 1,
     "{p}: cannot open a display ({d}.1 has no screen 1)"),
    ("QT_QPA_PLATFORM=;", "1024x768x24", {"QT_QPA_PLATFORM": ";"}, None, "ends", 1,
     '{p}: cannot open a display (QT_QPA_PLATFORM names an unknown platform "")'),
    ("QT_QPA_PLATFORM=bogus;xcb", "1024x768x24", {"QT_QPA_PLATFORM": "bogus;xcb"}, None, "ends", 1,
     '{p}: cannot open a display (QT_QPA_PLATFORM names an unknown platform "bogus")'),
    ("an 8-bit screen", "1024x768x8", {}, None, "ends", 1,
     "{p}: cannot open a display ({d} offers no TrueColor or DirectColor visual of depth 16 or more)"),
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

LIMITS = {"-n": resource.RLIMIT_NOFILE, "-s": resource.RLIMIT_STACK, "-v": resource.RLIMIT_AS}


def child_setup(setup):
    """What the child does to its streams and limits before it runs the program."""
    def run():
        if setup == "close stderr":
            os.close(2)
        elif setup == "close stdin stdout":
            os.close(0)
            os.close(1)
        elif isinstance(setup, tuple):
            option, value = setup
            limit = value * 1024 if option != "-n" else value
            resource.setrlimit(LIMITS[option], (limit, limit))
    return run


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
                env[name] = value.format(d=display.env["DISPLAY"], nofonts=self.nofonts)
        return env

    def start(self, display, program, env, setup):
        command = [os.path.join(BIN, program)]
        if CONFINE:
            command = ["strace", "-qq", "-f", "-ff", "--seccomp-bpf", "-e", "trace=" + TRACED,
                       "-o", os.path.join(display.traces, program)] + command
        stderr = subprocess.PIPE
        if setup == "unread stderr":
            reader, stderr = os.pipe()
            os.close(reader)
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=stderr,
                                   preexec_fn=child_setup(setup))
        if setup == "unread stderr":
            os.close(stderr)
            process.stderr = open(os.devnull, "rb")
        process.stdout = open(os.devnull, "rb")  # for the harness's stop()
        display.programs.append(process)
        return process

    def run_case(self, program, case):
        name, screen, changes, setup, happens, status, line = case
        # The toolkit's fallback for a runtime folder lies in the temporary folder: one a start.
        self.tmp = tempfile.mkdtemp(dir=self.folder)
        with Display(screen) as display:
            env = self.environment(display, changes)
            process = self.start(display, program, env, setup)
            if happens.startswith("shows"):
                window = display.wait_window("Form1", process=process)
                x, y, width, height = display.geometry(window)
                left, top, least_width, least_height = PLACES[program]
                if happens == "shows at the top":
                    left, top = SMALL_SCREEN_PLACES[program]
                self.assertEqual((x, y), (left, top))
                self.assertGreaterEqual(width, least_width)
                self.assertGreaterEqual(height, least_height)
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

    def test_each_hostile_start_ends_as_its_row_says(self):
        for case in CASES:
            if SANITIZED and isinstance(case[3], tuple) and case[3][0] in ("-s", "-v"):
                continue  # the sanitizer's runtime needs more than these before the program runs
            for program in PROGRAMS:
                with self.subTest(case=case[0], program=program):
                    self.run_case(program, case)

    def test_a_server_killed_during_the_start_ends_it_with_one_line_and_1(self):
        # 50 starts a program, the server killed 0-50 ms after each: gone before the program
        # looked, the display was never there; gone later, it was lost.
        rng = random.Random(17)
        numbers = unused_display_numbers(600, 899)
        for program in PROGRAMS:
            seen = {}
            for _ in range(50):
                with Display("640x480x24", number=next(numbers)) as display:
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
