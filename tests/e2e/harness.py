"""Drives a real program in a real X server: Xvfb, xdotool for input, pixels read through the X
connection (python3-xlib)."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from Xlib import X, Xatom, display as xdisplay, error as xerror

BIN = os.environ.get("GAMES_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))
ARTIFACTS = os.environ.get("E2E_ARTIFACTS", os.path.join(tempfile.gettempdir(), "games-e2e"))

RED, BLUE, WHITE, BLACK = (255, 0, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)


class Picture:
    """A screenshot of the whole screen; pixel(x, y) gives (r, g, b)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.data = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def region(self, left, top, width, height):
        """The packed RGB bytes of a rectangle, row by row."""
        rows = (self.data[3 * ((top + y) * self.width + left):3 * ((top + y) * self.width + left + width)]
                for y in range(height))
        return b"".join(rows)

    def count(self, color, left, top, width, height):
        return self.count_where(lambda p: p == color, left, top, width, height)

    def count_where(self, test, left, top, width, height):
        return sum(bool(test(self.pixel(x, y)))
                   for y in range(top, top + height) for x in range(left, left + width))

    def save(self, path):
        header = b"P6 %d %d 255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + self.data, check=True)


def read_screen(conn):
    """The root window's pixels as packed RGB, in one GetImage request."""
    screen = conn.screen()
    width, height = screen.width_in_pixels, screen.height_in_pixels
    reply = screen.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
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
    return Picture(width, height, bytes(rgb))


def keep(shot, name):
    """Saves a named screenshot as a PNG under the artifacts folder."""
    if name:
        os.makedirs(ARTIFACTS, exist_ok=True)
        shot.save(os.path.join(ARTIFACTS, name + ".png"))
    return shot


class Display:
    """A private X server for one test: started on a free display number, stopped at the end."""

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="xdg-")
        os.chmod(self.runtime, 0o700)
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
             "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.runtime)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.conn = xdisplay.Display(self.env["DISPLAY"])
        self.root = self.conn.screen().root
        self.programs = []
        return self

    def __exit__(self, *exc):
        for p in self.programs:
            if p.poll() is None:
                p.kill()
                p.wait()
            p.stdout.close()
            p.stderr.close()
        self.conn.close()
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def run(self, *args, check=True):
        return subprocess.run(args, env=self.env, check=check, capture_output=True, timeout=30)

    def start(self, program, settle=0.3):
        """Starts a program from the build's bin folder; its process and, once shown, its window."""
        p = subprocess.Popen([os.path.join(BIN, program)], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.programs.append(p)
        return p, self.wait_window("Form1", process=p, settle=settle)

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

    def click(self, x, y, button=1, repeat=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y))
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

    def wait_screen(self, test, name=None, timeout=10):
        """The first screenshot for which test(shot) holds; saved when named."""
        def passing():
            shot = self.screenshot()
            return shot if test(shot) else None
        return keep(self.wait_until(passing, timeout, "the screen to change"), name)

    def wait_gone(self, title, timeout=10):
        self.wait_until(lambda: not self.windows(title), timeout, "the window %r to go" % title)

    def key(self, *names):
        self.run("xdotool", "key", "--delay", "40", *names)
        time.sleep(0.15)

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

    def screenshot(self, name=None):
        """The screen as the X server holds it, read at once; saved as PNG under the artifacts
        folder when named."""
        return keep(read_screen(self.conn), name)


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


def wait_exit(process, timeout=10):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError("program still running after %ss" % timeout)


def main():
    unittest.main(verbosity=2)
