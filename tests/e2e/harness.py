"""Drives a real program in a real X server: Xvfb, xdotool for input, pixels read through the X
connection (python3-xlib)."""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, XK, Xatom, display as xdisplay, error as xerror, protocol

BIN = os.environ.get("GAMES_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))
ARTIFACTS = os.environ.get("E2E_ARTIFACTS", os.path.join(tempfile.gettempdir(), "games-e2e"))

RED, BLUE, WHITE, BLACK = (255, 0, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)

# Set, every program runs under strace, and an ordinary end also checks what it did.
CONFINE = os.environ.get("E2E_CONFINE") == "1"
TRACED = ("open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,"
          "link,linkat,symlink,symlinkat,truncate,socket,socketpair,connect,bind,listen,"
          "execve,execveat,fork,vfork,clone,clone3")


class Picture:
    """A screenshot of the screen or a part of it; pixel(x, y) gives (r, g, b) at a screen point."""

    def __init__(self, width, height, rgb, left=0, top=0):
        self.width, self.height, self.data = width, height, rgb
        self.left, self.top = left, top

    def pixel(self, x, y):
        i = 3 * ((y - self.top) * self.width + x - self.left)
        return tuple(self.data[i:i + 3])

    def region(self, left, top, width, height):
        """The packed RGB bytes of a rectangle, row by row."""
        def row(y):
            start = 3 * ((y - self.top) * self.width + left - self.left)
            return self.data[start:start + 3 * width]
        return b"".join(row(y) for y in range(top, top + height))

    def count(self, color, left, top, width, height):
        return self.count_where(lambda p: p == color, left, top, width, height)

    def count_where(self, test, left, top, width, height):
        return sum(bool(test(self.pixel(x, y)))
                   for y in range(top, top + height) for x in range(left, left + width))

    def save(self, path):
        header = b"P6 %d %d 255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + self.data, check=True)


def read_screen(conn, area=None):
    """The root window's pixels, or those of an area (left, top, width, height), as packed RGB,
    in one GetImage request."""
    screen = conn.screen()
    left, top, width, height = area or (0, 0, screen.width_in_pixels, screen.height_in_pixels)
    reply = screen.root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
    formats = {f.depth: f.bits_per_pixel for f in conn.display.info.pixmap_formats}
    visual = next(v for d in screen.allowed_depths if d.depth == reply.depth for v in d.visuals
                  if v.visual_id == reply.visual)
    if formats[reply.depth] != 32 or (visual.red_mask, visual.green_mask, visual.blue_mask) != (
            0xFF0000, 0xFF00, 0xFF):
        raise RuntimeError("expected a 24-bit TrueColor screen in 32-bit pixels")
    data = reply.data
    if conn.display.info.image_byte_order == X.LSBFirst:  # B, G, R, pad
        r, g, b = data[2::4], data[1::4], data[0::4]
    else:  # pad, R, G, B
        r, g, b = data[1::4], data[2::4], data[3::4]
    rgb = bytearray(3 * width * height)
    rgb[0::3], rgb[1::3], rgb[2::3] = r, g, b
    return Picture(width, height, bytes(rgb), left, top)


def keep(shot, name):
    """Saves a named screenshot as a PNG under the artifacts folder."""
    if name:
        os.makedirs(ARTIFACTS, exist_ok=True)
        shot.save(os.path.join(ARTIFACTS, name + ".png"))
    return shot


def stop(programs):
    """Kills what still runs of the programs a test started and closes their pipes."""
    for p in programs:
        if p.poll() is None:
            p.kill()
            p.wait()
        p.stdout.close()
        p.stderr.close()


def unused_display_numbers(first, last):
    """Display numbers in first..last that no server holds now, for a test whose programs may
    still be starting when their server is gone: the next server that Xvfb -displayfd starts for
    another test takes the lowest free number, never one of these, so nothing else can answer."""
    for number in range(first, last + 1):
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        with socket.socket(socket.AF_UNIX) as s:
            try:
                s.connect("\0/tmp/.X11-unix/X%d" % number)
                continue
            except OSError:
                pass
        yield number


class Display:
    """A private X server for one test: started on a free display number, stopped at the end."""

    def __init__(self, screen="1024x768x24", number=None, options=()):
        self.screen = screen
        self.number = number
        self.options = list(options)  # the server's own, such as an extension turned off

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="xdg-")
        os.chmod(self.runtime, 0o700)
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb"] + ([":%d" % self.number] if self.number is not None else []) +
            ["-displayfd", str(write_fd), "-screen", "0", self.screen, "-noreset", "-nolisten", "tcp"] +
            self.options,
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        self.traces = tempfile.mkdtemp(prefix="trace-")
        self.conn = xdisplay.Display(self.env["DISPLAY"])
        self.root = self.conn.screen().root
        self.programs = []
        return self

    def __exit__(self, *exc):
        stop(self.programs)
        try:
            self.conn.close()
        except (OSError, xerror.ConnectionClosedError):  # the server was stopped by the test
            pass
        self.server.terminate()
        try:
            self.server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            # A signal that lands just before the server waits for its clients is seen only at
            # their next request, and a server left without clients waits forever.
            self.server.kill()
            self.server.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)
        shutil.rmtree(self.traces, ignore_errors=True)

    def run(self, *args, check=True):
        return subprocess.run(args, env=self.env, check=check, capture_output=True, timeout=30)

    def start(self, program, *args, settle=0.3, env=None):
        """Starts a program from the build's bin folder; its process and, once shown, its window."""
        command = [os.path.join(BIN, program), *args]
        if CONFINE:
            command = ["strace", "-qq", "-f", "-ff", "--seccomp-bpf", "-e", "trace=" + TRACED,
                       "-o", os.path.join(self.traces, program)] + command
        p = subprocess.Popen(command, env=dict(self.env, **(env or {})),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.programs.append(p)
        return p, self.wait_window("Form1", process=p, settle=settle)

    def confinement_faults(self):
        """What the traced programs did beyond reading files and talking to this X server: a file
        written, created, renamed or removed, a socket but the display's, a process started."""
        number = self.env["DISPLAY"][1:]
        display = {"@/tmp/.X11-unix/X" + number, "/tmp/.X11-unix/X" + number}
        faults, programs = [], 0
        for name in sorted(os.listdir(self.traces)):
            with open(os.path.join(self.traces, name)) as f:
                for line in f:
                    call = re.match(r"(\w+)\((.*)\)\s+= (\S+)", line)
                    if not call or call[3].startswith("-1"):
                        continue  # a signal, or a call that failed
                    fault = confinement_fault(call[1], call[2], display)
                    programs += call[1] in ("execve", "execveat")
                    if fault:
                        faults.append(fault + ": " + line.strip())
        if programs != len(self.programs):
            faults.append("%d programs run, %d started by the test" % (programs, len(self.programs)))
        return faults

    def windows(self, title):
        """The shown top-level windows with this title, oldest first."""
        found = []
        for w in self.root.query_tree().children:
            try:
                if w.get_attributes().map_state == X.IsViewable and self.title_of(w.id) == title:
                    found.append(w.id)
            except xerror.XError:  # the window went away while we looked at it
                continue
        return found

    def wait_window(self, title, timeout=10, process=None, settle=0.3):
        """The first shown window with this title, given `settle` seconds to paint."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows(title)
            if found:
                time.sleep(settle)
                return found[0]
            if process is not None and process.poll() is not None:
                raise AssertionError("program ended with %d before its window showed: %s"
                                     % (process.returncode, process.stderr.read().decode()))
            time.sleep(0.05)
        raise AssertionError("no window titled %r within %ss" % (title, timeout))

    def geometry(self, window):
        """(left, top, width, height) of a window on the screen."""
        w = self.conn.create_resource_object("window", window)
        g = w.get_geometry()
        at = w.translate_coords(self.root, 0, 0)
        return -at.x, -at.y, g.width, g.height

    def move_pointer(self, x, y):
        # xdotool's --sync waits for the pointer to move, which it never does when it is there
        # already: it waits its 15 s out.
        at = self.root.query_pointer()
        if (at.root_x, at.root_y) != (x, y):
            self.run("xdotool", "mousemove", "--sync", str(x), str(y))

    def click(self, x, y, button=1, repeat=1):
        self.move_pointer(x, y)
        self.run("xdotool", "click", "--repeat", str(repeat), "--delay", "60", str(button))
        time.sleep(0.15)

    def wait_until(self, test, timeout=10, what="the program to answer"):
        """Polls test until it gives a true value and returns that: a program answers input in
        its own time, later on a busy machine."""
        deadline = time.monotonic() + timeout
        while True:
            value = test()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("waited %ss for %s" % (timeout, what))
            time.sleep(0.03)

    def wait_screen(self, test, name=None, timeout=10, area=None):
        """The first screenshot (of an area) for which test(shot) holds; saved when named."""
        def passing():
            shot = self.screenshot(area=area)
            return shot if test(shot) else None
        return keep(self.wait_until(passing, timeout, "the screen to change"), name)

    def wait_gone(self, title, timeout=10):
        self.wait_until(lambda: not self.windows(title), timeout, "the window %r to go" % title)

    def focus(self, window):
        """Gives a window the keyboard focus, as a window manager does when one opens."""
        self.run("xdotool", "windowfocus", "--sync", str(window))
        time.sleep(0.15)

    def key(self, *names):
        self.run("xdotool", "key", "--delay", "40", *(self.plain_key(n) for n in names))
        time.sleep(0.15)

    def plain_key(self, name):
        """A function or keypad key by the number of the key that carries it: newer keymaps put
        another symbol on a higher level of the same key, and xdotool then presses Alt with it."""
        if not re.fullmatch(r"F[0-9]+|KP_\w+", name):
            return name
        return str(self.conn.keysym_to_keycode(XK.string_to_keysym(name)))

    def close(self, window):
        """Asks a window to close, as a window manager's close button does."""
        protocols = self.conn.intern_atom("WM_PROTOCOLS")
        delete = self.conn.intern_atom("WM_DELETE_WINDOW")
        w = self.conn.create_resource_object("window", window)
        w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols,
                                                  data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        self.conn.flush()

    def selection(self, name="CLIPBOARD", timeout=5):
        """The text that the owner of an X selection gives for it, or None where none does; asked
        on a connection of its own, so that its answer mixes with no other test's events."""
        conn = xdisplay.Display(self.env["DISPLAY"])
        try:
            window = conn.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            target = conn.intern_atom("E2E_SELECTION")
            window.convert_selection(conn.intern_atom(name), conn.intern_atom("UTF8_STRING"),
                                     target, X.CurrentTime)
            conn.flush()
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                while conn.pending_events():
                    event = conn.next_event()
                    if event.type == X.SelectionNotify:
                        if event.property == X.NONE:
                            return None
                        value = window.get_full_property(target, X.AnyPropertyType).value
                        return value.decode() if isinstance(value, bytes) else value
                time.sleep(0.02)
            return None
        finally:
            conn.close()

    def title_of(self, window):
        w = self.conn.create_resource_object("window", window)
        utf8 = self.conn.intern_atom("UTF8_STRING")
        name = w.get_full_property(self.conn.intern_atom("_NET_WM_NAME"), utf8)
        if name is None:
            name = w.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        if name is None:
            return ""
        value = name.value
        return value.decode() if isinstance(value, bytes) else value

    def screenshot(self, name=None, area=None):
        """The screen, or an area (left, top, width, height) of it, as the X server holds it,
        read at once; saved as PNG under the artifacts folder when named."""
        return keep(read_screen(self.conn, area), name)


class GameTest(unittest.TestCase):
    """Each test starts PROGRAM in an X server of its own; (self.left, self.top) is where its
    window's client area lies on the screen."""

    PROGRAM = None

    def setUp(self):
        self.display = Display().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.launch()

    def launch(self, settle=0.3):
        """Starts PROGRAM, ending the one that runs; self.started is the moment before it began."""
        if getattr(self, "process", None) is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.started = time.monotonic()
        self.process, self.window = self.display.start(self.PROGRAM, settle=settle)
        self.left, self.top, _, _ = self.display.geometry(self.window)

    def assert_ends_cleanly(self):
        """The program ended with exit status 0 and said nothing on stderr; confined, it kept in
        its bounds."""
        self.assertEqual(wait_exit(self.process), 0)
        self.assertEqual(self.process.stderr.read().decode(), "")
        if CONFINE:
            self.assertEqual(self.display.confinement_faults(), [])


def confinement_fault(name, args, display):
    """Why a successful call leaves the bounds, or None."""
    if name in ("open", "openat", "openat2"):
        path = re.search(r'"((?:[^"\\]|\\.)*)"', args)[1]
        writes = re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", args)
        return "written" if writes and path != "/dev/null" else None
    if name == "socket":
        return None if args.startswith("AF_UNIX") else "a socket"
    if name == "connect":
        path = re.search(r'sun_path=([^,}]*)', args)
        return None if path and path[1].replace('"', "") in display else "a connection"
    if name in ("clone", "clone3"):
        return None if "CLONE_THREAD" in args else "a process"
    if name in ("execve", "execveat"):
        return None
    return {"socketpair": "a socket", "bind": "a socket", "listen": "a socket",
            "fork": "a process", "vfork": "a process"}.get(name, "a file changed")


def wait_exit(process, timeout=10):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError("program still running after %ss" % timeout)


SKIPPED = 77  # CTest reports this code as skipped where a test allows it, and as failed elsewhere


def main():
    """Runs the tests named on the command line, or all. A run that ran no test, or skipped one,
    does not pass: a name or pattern that matches nothing, or a check left unmade, is no success."""
    result = unittest.main(verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun == 0:
        print("FAILED: no test ran; a named test or pattern matched nothing", file=sys.stderr)
        sys.exit(1)
    if result.skipped:
        print("SKIPPED, not passed: %d check(s) not made" % len(result.skipped), file=sys.stderr)
        sys.exit(SKIPPED)
    sys.exit(0)
