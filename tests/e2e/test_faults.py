"""Every program at the edges of its life: no display to open, a display server that goes away,
arguments that it does not take, and a session bus used where there is one."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import BIN, RED, Display, main, wait_exit

PROGRAMS = ("vornel", "ladrim", "brenvik")
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def free_display_number():
    taken = {int(n[1:]) for n in os.listdir("/tmp/.X11-unix") if n[1:].isdigit()} \
        if os.path.isdir("/tmp/.X11-unix") else set()
    return next(n for n in range(900, 1000) if n not in taken)


class NoDisplayTest(unittest.TestCase):
    def setUp(self):
        self.runtime = tempfile.mkdtemp(prefix="xdg-")
        os.chmod(self.runtime, 0o700)
        self.addCleanup(shutil.rmtree, self.runtime, ignore_errors=True)
        self.env = {k: v for k, v in os.environ.items() if k not in (
            "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        number = free_display_number()
        # (what the environment says, why no display takes the program)
        self.cases = [
            ({}, "DISPLAY is unset"),
            ({"DISPLAY": ":%d" % number}, "no X server at :%d" % number),
            ({"XDG_SESSION_TYPE": "wayland"}, "no Wayland compositor at wayland-0, and DISPLAY is unset"),
            ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-9"},
             "no Wayland compositor at wayland-9"),
            ({"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "wayland-9", "DISPLAY": ":%d" % number},
             "no X server at :%d" % number),
        ]

    def test_each_program_says_why_in_one_line_and_exits_with_1(self):
        for program in PROGRAMS:
            for env, reason in self.cases:
                with self.subTest(program=program, env=env):
                    r = subprocess.run([os.path.join(BIN, program)], env=dict(self.env, **env),
                                       capture_output=True, timeout=30)
                    self.assertEqual((r.returncode, r.stderr.decode(), r.stdout),
                                     (1, "%s: cannot open a display (%s)\n" % (program, reason), b""))

    def test_play_says_so_before_it_builds(self):
        # play.sh and its helpers alone, with nothing to build: only the display check can answer.
        os.makedirs(os.path.join(self.runtime, "scripts"))
        for name in ("play.sh", os.path.join("scripts", "common.sh")):
            shutil.copy(os.path.join(ROOT, name), os.path.join(self.runtime, name))
        for env, reason in self.cases:
            with self.subTest(env=env):
                r = subprocess.run([os.path.join(self.runtime, "play.sh"), "ladrim"],
                                   env=dict(self.env, **env), capture_output=True, timeout=30)
                self.assertEqual((r.returncode, r.stderr.decode()),
                                 (1, "ladrim: cannot open a display (%s)\n" % reason))


class LostDisplayTest(unittest.TestCase):
    def test_each_program_ends_with_one_line_and_1_when_the_server_goes(self):
        for program in PROGRAMS:
            with self.subTest(program=program), Display() as display:
                process, _ = display.start(program)
                display.server.kill()
                gone = time.monotonic()
                self.assertEqual(wait_exit(process), 1)
                took = time.monotonic() - gone
                self.assertEqual(process.stderr.read().decode(),
                                 "%s: the display connection was lost\n" % program)
                print("%s ended %.0f ms after the server" % (program, 1000 * took))


class ArgumentsTest(unittest.TestCase):
    def test_the_toolkit_sees_no_argument(self):
        style = tempfile.NamedTemporaryFile("w", suffix=".qss", delete=False)
        self.addCleanup(os.unlink, style.name)
        style.write("* { background: red; color: red }\n")
        style.close()
        # (program, its place and least size, arguments the toolkit would take)
        cases = [
            ("vornel", (192, 107, 536, 348), ["-qwindowtitle", "Foo", "-qwindowgeometry", "300x200+10+10"]),
            ("brenvik", (6, 201, 172, 316), ["-stylesheet", style.name]),
            ("ladrim", (192, 107, 536, 348), ["-platform", "offscreen", "-reverse"]),
        ]
        for program, (left, top, width, height), args in cases:
            with self.subTest(program=program, args=args), Display() as display:
                _, window = display.start(program, *args)
                self.assertEqual(display.title_of(window), "Form1")
                x, y, w, h = display.geometry(window)
                self.assertEqual((x, y), (left, top))
                self.assertGreaterEqual(w, width)
                self.assertGreaterEqual(h, height)
                self.assertNotEqual(display.screenshot().pixel(x + 2, y + 2), RED, "no style sheet read")

    def test_the_toolkit_still_reads_its_environment(self):
        # A screen that holds the doubled window where the form places it.
        with Display("2048x1536x24") as display:
            _, window = display.start("brenvik")
            plain = display.geometry(window)
        with Display("2048x1536x24") as display:
            _, window = display.start("brenvik", env={"QT_SCALE_FACTOR": "2"})
            self.assertEqual(display.geometry(window), tuple(2 * v for v in plain))


class SessionBusTest(unittest.TestCase):
    """Where a session bus runs, the toolkit's accessibility reaches it; with none, the programs
    start none (the confined end-to-end runs show that no process starts)."""

    def connected_pids(self, display, address):
        def call(method, *args):
            r = display.run("dbus-send", "--bus=" + address, "--print-reply=literal",
                            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus." + method, *args, check=False)
            return r.stdout.decode().split()
        names = [n for n in call("ListNames") if n.startswith(":")]
        # A name may go between the two calls (an earlier dbus-send's own).
        return {int(p[-1]) for p in (call("GetConnectionUnixProcessID", "string:" + n) for n in names) if p}

    def test_each_program_joins_a_bus_named_by_address_or_found_in_the_runtime_folder(self):
        for program in PROGRAMS:
            for named in (True, False):
                with self.subTest(program=program, named=named), Display() as display:
                    socket = os.path.join(display.runtime, "bus")
                    address = "unix:path=" + socket
                    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--address=" + address],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    self.addCleanup(bus.wait)
                    self.addCleanup(bus.terminate)
                    display.wait_until(lambda: os.path.exists(socket), what="the bus to start")
                    env = {"DBUS_SESSION_BUS_ADDRESS": address} if named else {}
                    process, _ = display.start(program, env=env)
                    display.wait_until(lambda: process.pid in self.connected_pids(display, address),
                                       what="the program on the bus")


if __name__ == "__main__":
    main()
