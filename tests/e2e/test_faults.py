"""Every program at the edges of its life: no display to open, a display server that goes away,
arguments that it does not take, and a session bus used where there is one."""

import contextlib
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from harness import BIN, BLACK, RED, Display, main, wait_exit
from test_wayland import Weston

PROGRAMS = ("vornel", "ladrim", "brenvik")
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def changed(env, changes):
    """env with the changes made, a value of None unsetting its name."""
    env = dict(env, **changes)
    return {k: v for k, v in env.items() if v is not None}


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
        # (what the environment says, None unsetting a name; why no display takes the program)
        self.cases = [
            ({}, "DISPLAY is unset"),
            ({"DISPLAY": ":%d" % number}, "no X server at :%d" % number),
            ({"XDG_SESSION_TYPE": "wayland"}, "no Wayland compositor at wayland-0, and DISPLAY is unset"),
            ({"XDG_SESSION_TYPE": "wayland", "XDG_RUNTIME_DIR": None},
             "XDG_RUNTIME_DIR is unset, so no Wayland display wayland-0, and DISPLAY is unset"),
            ({"DISPLAY": "unix:%d" % number}, "no X server at unix:%d" % number),
            ({"QT_QPA_PLATFORM": "xcb:nothing"}, "DISPLAY is unset"),
            ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-9"},
             "no Wayland compositor at wayland-9"),
            ({"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "wayland-9", "DISPLAY": ":%d" % number},
             "no X server at :%d" % number),
        ]

    def test_each_program_says_why_in_one_line_and_exits_with_1(self):
        for program in PROGRAMS:
            for env, reason in self.cases:
                with self.subTest(program=program, env=env):
                    r = subprocess.run([os.path.join(BIN, program)], env=changed(self.env, env),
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
                                   env=changed(self.env, env), capture_output=True, timeout=30)
                self.assertEqual((r.returncode, r.stderr.decode()),
                                 (1, "ladrim: cannot open a display (%s)\n" % reason))


def bare_play(folder):
    """play.sh and its helpers alone, with nothing to build: past the display check it can only
    say that the game is not built."""
    os.makedirs(os.path.join(folder, "scripts"), exist_ok=True)
    for name in ("play.sh", os.path.join("scripts", "common.sh")):
        shutil.copy(os.path.join(ROOT, name), os.path.join(folder, name))
    return os.path.join(folder, "play.sh")


NOT_BUILT = (1, "vornel is not built yet.\n")


class PlatformOrderTest(unittest.TestCase):
    """The display check tries the platforms that Qt tries, in Qt's order: wherever Qt alone
    (the probe) starts, the program starts too, and wherever it fails, the program says why."""

    def test_the_display_check_agrees_with_the_toolkit(self):
        waylands = [False] + ([True] if shutil.which("weston") else [])
        with Display() as display, contextlib.ExitStack() as stack:
            weston = stack.enter_context(Weston()) if True in waylands else None
            base = {k: v for k, v in os.environ.items() if k not in (
                "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
            base["XDG_RUNTIME_DIR"] = weston.runtime if weston else display.runtime
            # A display named with its screen, as a login session names it, is the same server;
            # a platform that needs no display takes the program wherever Qt takes it.
            cases = [{"QT_QPA_PLATFORM": "wayland;xcb", "DISPLAY": display.env["DISPLAY"]},
                     {"DISPLAY": display.env["DISPLAY"] + ".0"}, {"QT_QPA_PLATFORM": "offscreen"}]
            if weston:  # the compositor named by its socket's path
                cases.append({"WAYLAND_DISPLAY": os.path.join(weston.runtime, "wayland-e2e")})
            for session in (None, "x11", "wayland"):
                for x in (False, True):
                    for wayland in waylands:
                        env = {"XDG_SESSION_TYPE": session} if session else {}
                        if x:
                            env["DISPLAY"] = display.env["DISPLAY"]
                        if wayland:
                            env["WAYLAND_DISPLAY"] = "wayland-e2e"
                        cases.append(env)
            # Every case's program started first, then each seen a second and a half on: one
            # that Qt takes runs on, one that it refuses has ended.
            started = []
            for env in cases:
                # Built with the sanitizers in their tree, Qt alone would fail at its end for the
                # leaks of its Wayland plugin, not for the platform.
                probe = subprocess.run([os.environ["PLATFORM_PROBE"]],
                                       env=dict(base, ASAN_OPTIONS="detect_leaks=0", **env),
                                       capture_output=True, timeout=30)
                p = subprocess.Popen([os.path.join(BIN, "vornel")], env=dict(base, **env),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                stack.callback(p.wait)
                stack.callback(p.kill)
                started.append((env, probe, p))
            time.sleep(1.5)
            for env, probe, p in started:
                with self.subTest(env=env):
                    if probe.returncode == 0:
                        running = p.poll() is None
                    else:
                        try:
                            p.wait(timeout=10)
                        except subprocess.TimeoutExpired:
                            pass  # still running: killed below, and no refusal
                    p.kill()
                    p.wait()
                    said = p.stderr.read().decode()
                    p.stderr.close()
                    play = subprocess.run([self.play, "vornel"], env=dict(base, **env),
                                          capture_output=True, timeout=30)
                    play = (play.returncode, play.stderr.decode())
                    if probe.returncode == 0:
                        self.assertTrue(running, "Qt starts on %s, the program ended: %s"
                                        % (probe.stdout.decode().strip(), said))
                        self.assertEqual(play, NOT_BUILT, "play.sh refuses what the program takes")
                    else:
                        self.assertEqual(p.returncode, 1, "Qt fails, the program did not refuse")
                        self.assertRegex(said, r"^vornel: cannot open a display \(.*\)\n$")
                        self.assertEqual(play, (1, said), "play.sh and the program disagree")

    def test_play_takes_a_server_reachable_only_through_its_abstract_socket(self):
        # As in a chroot or container that shares the server's network but not its /tmp.
        read_fd, write_fd = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-noreset", "-nolisten", "tcp", "-nolisten", "unix"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        self.assertTrue(number, "Xvfb did not start")
        with socket.socket(socket.AF_UNIX) as s, self.assertRaises(OSError):
            s.connect("/tmp/.X11-unix/X" + number)  # absent, or a stale file that nobody serves
        env = {k: v for k, v in os.environ.items() if k not in (
            "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        env.update(DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime)
        probe = subprocess.run([os.environ["PLATFORM_PROBE"]], env=dict(env, ASAN_OPTIONS="detect_leaks=0"),
                               capture_output=True, timeout=30)
        self.assertEqual((probe.returncode, probe.stdout), (0, b"xcb\n"))
        r = subprocess.run([self.play, "vornel"], env=env, capture_output=True, timeout=30)
        self.assertEqual((r.returncode, r.stderr.decode()), NOT_BUILT)

    def setUp(self):
        self.runtime = tempfile.mkdtemp(prefix="xdg-")
        os.chmod(self.runtime, 0o700)
        self.addCleanup(shutil.rmtree, self.runtime, ignore_errors=True)
        self.play = bare_play(os.path.join(self.runtime, "play"))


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


# The toolkit's own debug settings, each writing hundreds of lines as a program starts.
TALKATIVE = ({"QT_DEBUG_PLUGINS": "1"}, {"QT_LOGGING_RULES": "qt.*.debug=true"})
# The program's look at its watch on the X server: the one poll that asks for a hang-up, whatever
# else it asks for.
WATCH_POLL = re.compile(r"\bpoll\(\[\{fd=\d+, events=(?:\w+\|)*POLLRDHUP(?:\|\w+)*\}\], 1, (\d+)\)")


class ToolkitMessagesTest(unittest.TestCase):
    """Every toolkit message passes the programs' handler, which ends the program where it tells
    of a lost display; a message that tells of none does not wait to find that out."""

    def start_talkative(self, display, program, setting, folder, strace=()):
        # A file, not a pipe: a pipe that nobody reads would stop a program that writes this much.
        err = open(os.path.join(folder, "stderr"), "w+b")
        self.addCleanup(err.close)
        p = subprocess.Popen(list(strace) + [os.path.join(BIN, program)],
                             env=dict(display.env, **setting), stdout=subprocess.PIPE,
                             stderr=err)
        p.stderr = open(os.devnull, "rb")  # for the harness's stop()
        display.programs.append(p)
        display.wait_window("Form1", process=p)
        return p, err

    def test_hundreds_of_lines_as_a_program_starts_make_no_wait_on_the_display(self):
        for program in PROGRAMS:
            for setting in TALKATIVE:
                with self.subTest(program=program, setting=setting), Display() as display, \
                        tempfile.TemporaryDirectory() as folder:
                    trace = os.path.join(folder, "trace")
                    p, err = self.start_talkative(
                        display, program, setting, folder,
                        ["strace", "-qq", "-f", "-e", "trace=poll", "-o", trace])
                    p.kill()
                    p.wait()
                    err.seek(0)
                    lines = err.read().count(b"\n")
                    self.assertGreater(lines, 200, "the setting wrote too little to tell")
                    with open(trace) as f:
                        looks = WATCH_POLL.findall(f.read())
                    # Messages once the watch is open look at it: a pattern that saw none proves nothing.
                    self.assertNotEqual(looks, [], "the watch's polls not found in the trace")
                    waits = [int(t) for t in looks if t != "0"]
                    self.assertEqual(waits, [], "%d lines written, the watch waited on" % lines)

    def test_a_lost_display_still_ends_a_talkative_program_with_the_line_and_1(self):
        for program in PROGRAMS:
            with self.subTest(program=program), Display() as display, \
                    tempfile.TemporaryDirectory() as folder:
                p, err = self.start_talkative(display, program, TALKATIVE[1], folder)
                display.server.kill()
                self.assertEqual(wait_exit(p), 1)
                err.seek(0)
                said = err.read().decode()
                self.assertTrue(said.endswith("\n%s: the display connection was lost\n" % program),
                                said[-500:])
                # The toolkit's own word of the break, a warning, is not shown: the program's is.
                self.assertNotIn("X11 connection broke", said)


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
                # An unpainted window shows black: the face is read once the window has painted.
                shot = display.wait_screen(lambda s: s.pixel(x + 2, y + 2) != BLACK)
                self.assertNotEqual(shot.pixel(x + 2, y + 2), RED, "no style sheet read")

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
