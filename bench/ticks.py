"""Whether Brenvik's clock keeps its second while a screen reader listens and the game tells it
each piece, move and landing: the moments of the well's paints on each tick, with Orca running
and without, the two programs started together (one in the screen reader test's session, one in a
plain X server). Half a second after each tick a key moves the piece, so that a key's news and a
tick's come one after the other; the key's own paint is left out. Writes this release's table into
bench/README.md.

    bench/ticks.py [--build DIR] [--ticks N] [--quick] [--print]
"""

import argparse
import datetime
import os
import statistics
import sys
import threading
import time

from Xlib import X
from Xlib.ext import xtest
from Xlib.XK import string_to_keysym

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Display  # noqa: E402
from run import write_readme  # noqa: E402
from screen_reader import Watched, log, quiet_log, release, version  # noqa: E402
from test_screen_reader import Session  # noqa: E402

# A key this long after a tick's paint, its paint over within a tenth of a second.
KEY_AFTER = 0.5
KEY_PAINT = 0.1
# Rectangles of one paint come together.
SAME_PAINT = 0.05
# The clock stops at the end of a game.
END = 3


def tick_times(w, ticks, keys):
    """The moments of the well's paints that a tick made, until there are ticks + 1 of them or the
    game has ended (no tick for END seconds)."""
    times, last_key, key_due, left = [], None, None, True
    w.drain(0)  # the paints while Orca read the window, which came before this clock
    while len(times) <= ticks and not (times and time.perf_counter() - times[-1] > END):
        t = w.next_paint(0.02)
        now = time.perf_counter()
        if t is not None:
            if last_key is not None and t - last_key < KEY_PAINT:
                continue
            if times and t - times[-1] < SAME_PAINT:
                continue
            times.append(t)
            key_due = t + KEY_AFTER
        if keys and key_due is not None and now >= key_due:
            code = w.conn.keysym_to_keycode(string_to_keysym("Left" if left else "Right"))
            left = not left
            last_key = time.perf_counter()
            xtest.fake_input(w.conn, X.KeyPress, code)
            xtest.fake_input(w.conn, X.KeyRelease, code)
            w.conn.flush()
            key_due = None
    return times


def measure(build, ticks):
    argv = [os.path.join(build, "bin", "brenvik")]
    session = Session("ticks")
    try:
        with Display() as plain:
            start = session.mark()
            read = Watched(session.display, session.env, argv, focus=False)
            bare = Watched(plain, plain.env, argv, focus=True)
            session.wait(lambda: session.spoken(start), "Orca to read the window")
            quiet_log(session)
            log("%d ticks with Orca and without" % ticks)
            results = {}
            runs = [threading.Thread(target=lambda k=k, w=w: results.__setitem__(k, tick_times(w, ticks, True)))
                    for k, w in (("reader", read), ("plain", bare))]
            for r in runs:
                r.start()
            for r in runs:
                r.join()
            told = sum("locked" in t or "columns" in t for t, _ in session.spoken(start))
            read.close()
            bare.close()
            plain.programs.clear()
    finally:
        session.close()
    intervals = {k: [(b - a) * 1000 for a, b in zip(v, v[1:])] for k, v in results.items()}
    if min(map(len, intervals.values())) < ticks:
        log("a game ended after %s ticks" % " and ".join(str(len(v)) for v in intervals.values()))
    return intervals, told


def table(intervals, told, ticks, took):
    codename, pretty = release()
    orca = version(["orca", "--version"], r"(\d+\.\d+(?:\.\d+)?)")
    qt = version(["dpkg-query", "-W", "-f", "${Version}\n", "libqt6core6*"], r"(\d+\.\d+\.\d+)")
    lines = ["Run %s on %s (Orca %s, Qt %s), %d cores, load average %.1f at the start; %d ticks a "
             "program (or up to the end of its game), a key %.1f s after each tick's paint; Orca spoke %d of the game's news; took "
             "%.0f s." % (datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
                          pretty, orca, qt, os.cpu_count(), os.getloadavg()[0], ticks, KEY_AFTER, told,
                          took), "",
             "| what | measured | floor beside it | ratio | goal |", "|---|---|---|---|---|"]

    def spread(v):
        return "%.1f ms (%.1f to %.1f, %d ticks)" % (statistics.median(v), min(v), max(v), len(v))

    with_, without = intervals["reader"], intervals["plain"]
    lines.append("| Brenvik: from one tick's paint to the next, the piece moved and told between them, "
                 "with Orca %s | %s | %s: no screen reader | %.3f | 1000 ms, at most 1.01 |"
                 % (orca, spread(with_), spread(without), statistics.median(with_) / statistics.median(without)))
    lines += ["", "Median, least and most over the ticks, from the second to the end of the run."]
    return codename, "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--ticks", type=int, default=60, help="ticks measured a program")
    parser.add_argument("--quick", action="store_true", help="a few ticks, printed, not written")
    parser.add_argument("--print", action="store_true", help="print the table instead of writing it")
    args = parser.parse_args()
    ticks = 10 if args.quick else args.ticks
    started = time.monotonic()
    intervals, told = measure(os.path.abspath(args.build), ticks)
    codename, text = table(intervals, told, ticks, time.monotonic() - started)
    if not (args.print or args.quick):
        write_readme(text, "<!-- tick table: %s -->\n" % codename, "<!-- end of tick table: %s -->\n" % codename)
    print(text)


if __name__ == "__main__":
    main()
