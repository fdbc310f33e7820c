"""Each program under a headless Wayland compositor (Weston) paints its first picture; skipped,
with the reason, where Weston is not installed."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import BIN, SKIPPED, WHITE, Picture, keep, main, stop



def runs(shot, y):
    """The black runs along row y, as (start, length)."""
    row = shot.region(0, y, shot.width, 1)
    # One byte a pixel, zero where all three channels are.
    mask = (int.from_bytes(row[0::3], "big") | int.from_bytes(row[1::3], "big")
            | int.from_bytes(row[2::3], "big")).to_bytes(shot.width, "big")
    return [(m.start(), m.end() - m.start()) for m in re.finditer(b"\x00+", mask)]


def has_row(shot, pattern):
    """Whether some row holds black runs at these offsets and lengths, one after the other, on a
    white picture: a board as its program draws it, wherever the compositor put the window."""
    for y in range(0, shot.height):
        found = runs(shot, y)
        for i, (start, _) in enumerate(found):
            here = [(s - start, n) for s, n in found[i:i + len(pattern)]]
            if here == pattern and shot.pixel(start + pattern[0][1], y) == WHITE:
                return True
    return False


VORNEL = [(0, 1)] + [(30 * i, 1) for i in range(1, 9)]              # grid lines 30..270
LADRIM = [(0, 1)] + [(30 * i - 1, 2) for i in range(1, 10)] + [(299, 1)]
BRENVIK = [(15 * s + d, 1) for s in range(10) for d in (0, 13)]      # each cell's two sides


class Weston:
    """A headless compositor of our own, with the screenshot protocol on."""

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="xdg-")
        os.chmod(self.runtime, 0o700)
        # A Wayland session as a user has it, with no X server to fall back on.
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="wayland-e2e",
                        XDG_SESSION_TYPE="wayland")
        for name in ("DISPLAY", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)
        self.server = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             "--socket=wayland-e2e", "--width=1024", "--height=768", "--idle-time=0"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        socket = os.path.join(self.runtime, "wayland-e2e")
        deadline = time.monotonic() + 10
        while not os.path.exists(socket):
            if self.server.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("weston did not start: " + self.server.stderr.read().decode())
            time.sleep(0.05)
        self.programs = []
        return self

    def __exit__(self, *exc):
        stop(self.programs)
        self.server.terminate()
        self.server.wait()
        self.server.stderr.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def start(self, program):
        p = subprocess.Popen([os.path.join(BIN, program)], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.programs.append(p)
        return p

    def screenshot(self):
        """The compositor's whole output, as weston-screenshooter writes it."""
        folder = tempfile.mkdtemp(dir=self.runtime)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, check=True,
                       capture_output=True, timeout=30)
        png = glob.glob(os.path.join(folder, "*.png"))[0]
        ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True,
                             capture_output=True).stdout
        shutil.rmtree(folder)
        header, width, height, _, data = ppm.split(maxsplit=4)
        return Picture(int(width), int(height), data)


class WaylandTest(unittest.TestCase):

    def paints(self, program, pattern, timeout=15):
        with Weston() as weston:
            process = weston.start(program)
            deadline = time.monotonic() + timeout
            while True:
                shot = weston.screenshot()
                if has_row(shot, pattern):
                    keep(shot, "wayland-" + program)
                    break
                if process.poll() is not None:
                    self.fail("%s ended with %d: %s" % (program, process.returncode,
                                                        process.stderr.read().decode()))
                if time.monotonic() > deadline:
                    keep(shot, "wayland-" + program + "-missing")
                    self.fail("no picture of %s within %ss" % (program, timeout))
                time.sleep(0.2)
            self.assertIsNone(process.poll(), "the program runs on")

    def test_vornel_paints_its_grid(self):
        self.paints("vornel", VORNEL)

    def test_ladrim_paints_its_board(self):
        self.paints("ladrim", LADRIM)

    def test_brenvik_paints_its_well(self):
        self.paints("brenvik", BRENVIK)


if __name__ == "__main__":
    missing = [tool for tool in ("weston", "weston-screenshooter") if not shutil.which(tool)]
    if missing:
        print("SKIPPED: %s not installed (Debian package weston); no Wayland test ran"
              % " and ".join(missing))
        sys.exit(SKIPPED)
    main()
