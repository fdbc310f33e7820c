"""Drives a real program in a real X server: Xvfb, xdotool for input, ImageMagick for pixels."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

BIN = os.environ.get("GAMES_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))
ARTIFACTS = os.environ.get("E2E_ARTIFACTS", os.path.join(tempfile.gettempdir(), "games-e2e"))

RED, BLUE, WHITE, BLACK = (255, 0, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)


class Picture:
    """A screenshot of the whole screen; pixel(x, y) gives (r, g, b)."""

    def __init__(self, ppm):
        parts = ppm.split(maxsplit=4)
        assert parts[0] == b"P6", "not a binary PPM"
        self.width, self.height, maxval = int(parts[1]), int(parts[2]), int(parts[3])
        assert maxval == 255
        self.data = parts[4]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def count(self, color, left, top, width, height):
        return self.count_where(lambda p: p == color, left, top, width, height)

    def count_where(self, test, left, top, width, height):
        return sum(bool(test(self.pixel(x, y)))
                   for y in range(top, top + height) for x in range(left, left + width))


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
        self.programs = []
        return self

    def __exit__(self, *exc):
        for p in self.programs:
            if p.poll() is None:
                p.kill()
                p.wait()
            p.stdout.close()
            p.stderr.close()
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def run(self, *args, check=True):
        return subprocess.run(args, env=self.env, check=check, capture_output=True, timeout=30)

    def start(self, program):
        """Starts a program from the build's bin folder; its process and, once shown, its window."""
        p = subprocess.Popen([os.path.join(BIN, program)], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.programs.append(p)
        return p, self.wait_window("Form1", process=p)

    def windows(self, title):
        r = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title, check=False)
        return [int(w) for w in r.stdout.split()]

    def wait_window(self, title, timeout=10, process=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows(title)
            if found:
                time.sleep(0.3)  # let it paint
                return found[0]
            if process is not None and process.poll() is not None:
                raise AssertionError("program ended with %d before its window showed: %s"
                                     % (process.returncode, process.stderr.read().decode()))
            time.sleep(0.05)
        raise AssertionError("no window titled %r within %ss" % (title, timeout))

    def geometry(self, window):
        """(left, top, width, height) of a window on the screen."""
        r = self.run("xdotool", "getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=") for line in r.stdout.decode().split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, x, y, button=1, repeat=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y))
        self.run("xdotool", "click", "--repeat", str(repeat), "--delay", "60", str(button))
        time.sleep(0.15)

    def key(self, *names):
        self.run("xdotool", "key", "--delay", "40", *names)
        time.sleep(0.15)

    def title_of(self, window):
        return self.run("xdotool", "getwindowname", str(window)).stdout.decode().strip()

    def screenshot(self, name=None):
        """The screen as the X server holds it; saved as PNG under the artifacts folder when named."""
        ppm = self.run("import", "-window", "root", "-depth", "8", "ppm:-").stdout
        if name:
            os.makedirs(ARTIFACTS, exist_ok=True)
            subprocess.run(["convert", "ppm:-", os.path.join(ARTIFACTS, name + ".png")],
                           input=ppm, check=True)
        return Picture(ppm)


class GameTest(unittest.TestCase):
    """Each test starts PROGRAM in an X server of its own; (self.left, self.top) is where its
    window's client area lies on the screen."""

    PROGRAM = None

    def setUp(self):
        self.display = Display().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.started = time.monotonic()
        self.process, self.window = self.display.start(self.PROGRAM)
        self.left, self.top, _, _ = self.display.geometry(self.window)


def wait_exit(process, timeout=10):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError("program still running after %ss" % timeout)


def main():
    unittest.main(verbosity=2)
