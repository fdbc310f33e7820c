"""A program in a private X server, driven by XTest and watched through DAMAGE: what its start-up
and each of its events cost it, in CPU time of its own threads and in peak memory."""

import glob
import os
import shutil
import subprocess
import tempfile
import time

from Xlib import X, display
from Xlib.ext import damage, xtest
from Xlib.XK import string_to_keysym


def cpu_ns(pid):
    """CPU time of every thread of a process so far, in nanoseconds."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return total


def rss_kib(pid):
    """The memory a process holds now (VmRSS), in KiB."""
    with open("/proc/%d/status" % pid) as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


class Server:
    """Xvfb on a free display number, with a private runtime folder for the programs."""

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="xdg-")
        os.chmod(self.runtime, 0o700)
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
             "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            self.name = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=self.runtime)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.x = display.Display(self.name)
        if not self.x.has_extension("DAMAGE") or not self.x.has_extension("XTEST"):
            raise RuntimeError("Xvfb lacks DAMAGE or XTEST")
        self.x.damage_query_version()
        self.root = self.x.screen().root
        # XTest types on a keyboard device of its own: the first key from it makes every client
        # reload its keymap, which a person at one keyboard never meets. Switch to it up front.
        shift = self.x.keysym_to_keycode(string_to_keysym("Shift_L"))
        xtest.fake_input(self.x, X.KeyPress, shift)
        xtest.fake_input(self.x, X.KeyRelease, shift)
        xtest.fake_input(self.x, X.MotionNotify, x=1, y=1)
        self.x.sync()
        return self

    def __exit__(self, *exc):
        self.x.close()
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def start(self, argv, env=None):
        """Starts a program and returns it once its first window has painted. With env (more
        settings) its stderr goes to /dev/null: a pipe that nobody reads would stop a program
        that writes much."""
        return Program(self, argv, env)


class Program:
    def __init__(self, server, argv, env=None):
        self.server = server
        x = server.x
        server.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        x.sync()
        started = time.monotonic()
        self.process = subprocess.Popen(argv, env=dict(server.env, **(env or {})),
                                        stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL if env else subprocess.PIPE)
        self.pid = self.process.pid
        self.window = None
        self.damages = {}
        while self.window is None:
            if self.process.poll() is not None:
                raise RuntimeError("%s ended before it painted: %s" % (
                    argv[0], self.process.stderr.read().decode() if self.process.stderr else ""))
            if not x.pending_events():
                time.sleep(0.0005)
                continue
            event = x.next_event()
            if event.type == X.CreateNotify and event.parent == server.root:
                self.damages[event.window.id] = event.window.damage_create(
                    damage.DamageReportRawRectangles)
                x.sync()
            elif event.type == x.extension_event.DamageNotify and event.drawable.id in self.damages:
                self.window = x.create_resource_object("window", event.drawable.id)
        self.first_paint_s = time.monotonic() - started
        self.first_paint_cpu_ns = cpu_ns(self.pid)
        server.root.change_attributes(event_mask=0)
        geometry = server.root.translate_coords(self.window, 0, 0)
        self.origin = (geometry.x, geometry.y)
        # No window manager gives it the keyboard.
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        x.sync()

    def stop(self):
        """Ends the program; its peak memory in KiB."""
        self.process.kill()
        _, _, usage = os.wait4(self.pid, 0)
        self.process.returncode = -9
        if self.process.stderr:
            self.process.stderr.close()
        return usage.ru_maxrss

    def drain(self, quiet=0.05):
        """Waits until the program has painted nothing for a while; the rectangles it painted."""
        rects = []
        x = self.server.x
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            while x.pending_events():
                event = x.next_event()
                if event.type == x.extension_event.DamageNotify:
                    rects.append((event.area.x, event.area.y, event.area.width, event.area.height))
                    last = time.monotonic()
            time.sleep(0.001)
        return rects

    def settle(self, quiet=0.3):
        """Waits until the program has used no CPU for a while."""
        before = cpu_ns(self.pid)
        while True:
            time.sleep(quiet)
            now = cpu_ns(self.pid)
            if now - before < 200_000:
                self.drain(0.01)
                return
            before = now

    def wait_paint(self, timeout=5, quiet=0.003):
        """Waits for the program to paint and then to paint nothing more for a moment; the
        rectangles it painted, none if it painted nothing within the timeout."""
        x = self.server.x
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not x.pending_events():
                time.sleep(0.0002)
                continue
            event = x.next_event()
            if event.type == x.extension_event.DamageNotify:
                first = (event.area.x, event.area.y, event.area.width, event.area.height)
                return [first] + self.drain(quiet)
        return []

    def press(self, at):
        """A left-button press and release at a point of the window's client area."""
        x = self.server.x
        xtest.fake_input(x, X.MotionNotify, x=self.origin[0] + at[0], y=self.origin[1] + at[1])
        xtest.fake_input(x, X.ButtonPress, 1)
        xtest.fake_input(x, X.ButtonRelease, 1)
        x.flush()

    def key(self, name):
        x = self.server.x
        code = x.keysym_to_keycode(string_to_keysym(name))
        xtest.fake_input(x, X.KeyPress, code)
        xtest.fake_input(x, X.KeyRelease, code)
        x.flush()

    def pixels(self, left, top, width, height):
        """(r, g, b) rows of part of the client area."""
        image = self.window.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return [[tuple(data[4 * (y * width + i) + c] for c in (2, 1, 0)) for i in range(width)]
                for y in range(height)]
