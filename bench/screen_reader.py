"""What a key costs in wall time with a screen reader running and without: from an XTest key press to
the window's first DAMAGE report after it, for an arrow moving the cell cursor on Vornel's board and
for Left and Right in Brenvik, and the same on plain Qt beside them (Vornel's board as a table,
Brenvik's bare twin, and the twin without the accessibility bridge) and on a window of plain Xlib.
Each program runs twice at once, in a plain X server and in a session with Orca (the e2e screen
reader test's own: a window manager, the session and accessibility buses, the speech server with
its dummy output), and the keys go to the two in turns, each a while after the last one's paint.
Then what a key waits for: the accessibility bus watched while keys go to the program with Orca,
and the keys again once Orca has ended. Writes the table of this release into bench/README.md.

    bench/screen_reader.py [--build DIR] [--keys N] [--quick] [--print]
    bench/screen_reader.py --board [--build DIR] [--keys N]   # Vornel against the plain Qt board
"""

import argparse
import collections
import datetime
import json
import os
import re
import select
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage, xtest
from Xlib.XK import string_to_keysym

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from harness import Display  # noqa: E402
from run import write_readme  # noqa: E402
from test_screen_reader import Session  # noqa: E402

# A person stepping over the board: the reader has read the last key's cell before the next key.
PACE = 0.3
# Quicker typing: Orca 43 is still reading the last cell of Vornel's board when the next key comes.
QUICK_PACE = 0.1


class Watched:
    """A program in an X server, its window's paints watched through DAMAGE."""

    def __init__(self, display, env, argv, focus):
        self.conn = xdisplay.Display(env["DISPLAY"])
        self.conn.damage_query_version()
        self.said = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=self.said)
        deadline = time.monotonic() + 30
        # A window manager frames the window: looked for below the root's children too.
        while not (found := display.run("xdotool", "search", "--onlyvisible", "--name", "^Form1$",
                                        check=False).stdout.split()):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.said.seek(0)
                raise RuntimeError("%s showed no window: %s" % (argv[0], self.said.read().decode()))
            time.sleep(0.05)
        self.window = self.conn.create_resource_object("window", int(found[0]))
        self.window.damage_create(damage.DamageReportRawRectangles)
        if focus:  # where no window manager gives it the keyboard
            self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.conn.sync()
        time.sleep(0.5)
        self.drain(0.2)

    def drain(self, quiet):
        """Waits until the window has not painted for `quiet` seconds."""
        while self.next_paint(quiet) is not None:
            pass

    def next_paint(self, timeout):
        """The moment of the window's next paint, None if none within timeout."""
        deadline = time.perf_counter() + timeout
        while True:
            while self.conn.pending_events():
                if self.conn.next_event().type == self.conn.extension_event.DamageNotify:
                    return time.perf_counter()
            left = deadline - time.perf_counter()
            if left <= 0:
                return None
            select.select([self.conn], [], [], left)

    def key(self, name):
        """Presses and releases a key; the milliseconds from the press to the first paint."""
        code = self.conn.keysym_to_keycode(string_to_keysym(name))
        self.drain(0)
        start = time.perf_counter()
        xtest.fake_input(self.conn, X.KeyPress, code)
        xtest.fake_input(self.conn, X.KeyRelease, code)
        self.conn.flush()
        painted = self.next_paint(2)
        if painted is None:
            raise RuntimeError("%s painted nothing after %s" % (self.process.args[0], name))
        self.drain(0.005)
        return (painted - start) * 1000

    def close(self):
        self.process.kill()
        self.process.wait()
        self.conn.close()
        self.said.seek(0)
        return self.said.read().decode(errors="replace")


def log(text):
    print("%s %s" % (time.strftime("%H:%M:%S"), text), file=sys.stderr, flush=True)


def quiet_log(session, seconds=1.0, timeout=30):
    """Waits until Orca has logged nothing for a while: done with what it was reading."""
    last, size, deadline = time.monotonic(), session.mark(), time.monotonic() + timeout
    while time.monotonic() - last < seconds and time.monotonic() < deadline:
        time.sleep(0.05)
        if session.mark() != size:
            last, size = time.monotonic(), session.mark()


class Pair:
    """One program in the session with Orca and the same in a plain X server, started together."""

    def __init__(self, session, plain, argv, tabs, reader=True, env=None):
        start = session.mark()
        self.read = Watched(session.display, dict(session.env, **(env or {})), argv, focus=False)
        self.plain = Watched(plain, plain.env, argv, focus=True)
        # Orca reads the window as it opens, and the board's cell once Tab reaches it; each release
        # in words of its own.
        if reader:
            session.wait(lambda: session.spoken(start), "Orca to read the window")
        if tabs:  # in Vornel from Button1 through the box and the radio buttons to the board
            quiet_log(session)
            start = session.mark()
            for w in (self.read, self.plain):
                for _ in range(tabs):
                    w.key("Tab")
                    time.sleep(PACE)
            if reader:
                session.wait(lambda: session.spoken(start), "Orca to read the board's cell")
        quiet_log(session)
        for w in (self.read, self.plain):  # the keymap and the first paints' caches, unmeasured
            for name in ("Right", "Left") * 2:
                w.key(name)
                time.sleep(PACE)

    def in_turns(self, keys, pace, only_read=False):
        """Medians of keys sent in turns, Right then Left, to both (or to the one with Orca), the
        next `pace` seconds after the last one's paint."""
        read, plain = [], []
        for n in range(keys):
            name = ("Right", "Left")[n % 2]
            read.append(self.read.key(name))
            if not only_read:
                plain.append(self.plain.key(name))
            time.sleep(pace)
        return statistics.median(read), (statistics.median(plain) if plain else None)

    def close(self):
        return self.read.close(), self.plain.close()


def accessibility_bus(session):
    out = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=session.env,
                         capture_output=True, text=True, check=True, timeout=30).stdout
    return out.strip()


def bus_times(profile):
    """From dbus-monitor's profile of keys sent a while apart, medians in ms: the bridge's question
    to the registry about a key (NotifyListenersSync) until its answer, the registry's to the
    reader (NotifyEvent) until the reader's, the game's answers to the reader's questions
    meanwhile; and after each key, the reader's questions to the game until it is done, their
    count, the time from the key to the last answer and the game's share of it."""
    calls, trips = {}, []
    for f in (line.split("\t") for line in profile.splitlines() if not line.startswith("#")):
        if f[0] == "mc" and len(f) >= 8:
            calls[(f[3], f[2])] = f
        elif f[0] in ("mr", "err") and len(f) >= 6 and (f[4], f[5]) in calls:
            c = calls.pop((f[4], f[5]))
            trips.append((c[7], c[3], c[4], float(c[1]), float(f[1])))
    trips.sort(key=lambda t: t[3])
    asks = [t for t in trips if t[0] == "NotifyListenersSync"]
    if not asks:
        return None
    game = asks[0][1]
    # A key's press and release are asked about at once, the release answered after the press:
    # the press alone is what the paint waits for.
    asks = [t for n, t in enumerate(asks) if n == 0 or t[3] - asks[n - 1][3] > 0.05]
    within = lambda start, end, among: [t for t in among if start <= t[3] and t[4] <= end]
    tells = [t for a in asks for t in [t for t in within(a[3], a[4], trips) if t[0] == "NotifyEvent"][:1]]
    # The reader: whoever asks the game most.
    reader = collections.Counter(t[1] for t in trips if t[2] == game).most_common(1)[0][0]
    questions = [t for t in trips if t[1] == reader and t[2] == game]
    ms = lambda values: statistics.median(values) * 1000 if values else None
    spent = lambda among: sum(t[4] - t[3] for t in among)
    keys = [t[3] for t in asks] + [float("inf")]
    after = [within(start, end, questions) for start, end in zip(keys, keys[1:])]
    return {"ask": ms([t[4] - t[3] for t in asks]), "tell": ms([t[4] - t[3] for t in tells]),
            "answering": ms([spent(within(t[3], t[4], questions)) for t in tells]),
            "told": statistics.median(len(within(t[3], t[4], questions)) for t in tells) if tells else 0,
            "questions": statistics.median(len(q) for q in after),
            "busy": ms([q[-1][4] - start for q, start in zip(after, keys) if q]) or 0,
            "game": ms([spent(q) for q in after])}


class Monitor:
    """dbus-monitor's profile of the accessibility bus, read as it comes: a pipe left unread
    fills, and then what the bus queued behind it is lost when the monitor ends."""

    def __init__(self, session):
        self.process = subprocess.Popen(
            ["dbus-monitor", "--address", accessibility_bus(session), "--profile"],
            env=session.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = []
        self.reader = threading.Thread(target=lambda: self.lines.extend(self.process.stdout))
        self.reader.start()
        time.sleep(1)

    def end(self):
        """The profile; given a moment for the last answers."""
        time.sleep(0.5)
        # SIGINT may be ignored, as in a job of a script.
        self.process.terminate()
        self.process.wait(timeout=30)
        self.reader.join(timeout=30)
        self.process.stdout.close()
        return "".join(self.lines)


def unanswered_keys(profile, limit=0.1):
    """From dbus-monitor's profile: the bridge's questions to the registry about a key
    (NotifyListenersSync), and of them those that had no answer within the bridge's limit, each
    of which the bridge reports as keyEventError ... NoReply."""
    calls, asked, late = {}, 0, 0
    for f in (line.split("\t") for line in profile.splitlines() if not line.startswith("#")):
        if f[0] == "mc" and len(f) >= 8 and f[7] == "NotifyListenersSync":
            calls[(f[3], f[2])] = float(f[1])
            asked += 1
        elif f[0] in ("mr", "err") and len(f) >= 6 and (f[4], f[5]) in calls:
            late += float(f[1]) - calls.pop((f[4], f[5])) > limit
    return asked, late + len(calls)


def board_run(build, name, pace, keys):
    """Keys to Vornel's board or to the plain Qt board with Orca at one pace, the accessibility bus
    watched throughout: each key's time, and the bridge's questions and those left unanswered."""
    plain = Display().__enter__()
    session = Session("bench")
    try:
        command, _ = PROGRAMS[name]
        pair = Pair(session, plain, [os.path.join(build, command[0])] + command[1:],
                    tabs=4 if name == "vornel" else 0)
        monitor = Monitor(session)
        log("%s: %.1f s" % (name, pace))
        try:
            times = []
            for n in range(keys):
                times.append(pair.read.key(("Right", "Left")[n % 2]))
                time.sleep(pace)
        finally:
            profile = monitor.end()
            pair.close()
        return times, unanswered_keys(profile)
    finally:
        session.close()
        plain.__exit__(None, None, None)


# The game's and the board's runs take turns, a few keys each, so that the machine's slower and
# quicker spells fall on both.
BOARD_ROUNDS = 3


def board_runs(build, keys):
    results = {name: {} for name in ("vornel", "board")}
    for pace in (PACE, QUICK_PACE):
        for n in range(BOARD_ROUNDS):
            for name in (("vornel", "board") if n % 2 == 0 else ("board", "vornel")):
                times, (asked, late) = board_run(build, name, pace, keys // BOARD_ROUNDS)
                got = results[name].setdefault(str(pace), {"times": [], "asked": 0, "late": 0})
                got["times"] += times
                got["asked"] += asked
                got["late"] += late
    return results


def board_table(results, keys, took):
    orca = version(["orca", "--version"], r"(\d+\.\d+(?:\.\d+)?)")
    qt = version(["dpkg-query", "-W", "-f", "${Version}\n", "libqt6core6*"], r"(\d+\.\d+\.\d+)")
    lines = ["Run %s on %s (Orca %s, Qt %s), %d cores, load average %.1f at the start; %d keys a "
             "row; took %.0f s." % (
                 datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
                 release()[1], orca, qt, os.cpu_count(), results["load"], keys, took), "",
             "| what | measured | floor beside it | ratio | goal |", "|---|---|---|---|---|"]
    for pace in (PACE, QUICK_PACE):
        game, board = (statistics.median(results[name][str(pace)]["times"])
                       for name in ("vornel", "board"))
        lines.append("| Vornel: an arrow on the board, key press to paint, with Orca %s, each key %.1f s "
                     "after the last one's paint | %.2f ms | %.2f ms: the plain Qt board (`bare board`) "
                     "under the same Orca | %.2f | at most 1.2 |" % (orca, pace, game, board, game / board))
    for pace in (PACE, QUICK_PACE):
        game, board = results["vornel"][str(pace)], results["board"][str(pace)]
        lines.append("| Vornel: the bridge's questions about a key left without an answer for 100 ms "
                     "(`keyEventError ... NoReply`), keys %.1f s apart | %d of %d | the plain Qt board: "
                     "%d of %d | | fewer than before |"
                     % (pace, game["late"], game["asked"], board["late"], board["asked"]))
    lines += ["", "Medians over the keys; each program in a session of its own, %d runs each taking "
              "turns with the other's; the unanswered questions counted on the accessibility bus, "
              "where the program's message handler cannot hide them." % BOARD_ROUNDS]
    return "\n".join(lines) + "\n"


def traced(session, pair, keys):
    """Keys to the game with Orca alone while dbus-monitor watches the accessibility bus."""
    monitor = Monitor(session)
    read, _ = pair.in_turns(keys, PACE, only_read=True)
    return read, bus_times(monitor.end())


# Each program measured: its command in the build, and what its key is in the table. Vornel's
# board is reached by Tab from the first focus, and beside it the same board as a plain Qt table;
# beside Brenvik its bare twin; last a window with no toolkit at all.
PROGRAMS = {
    "vornel": (["bin/vornel"], "Vornel: an arrow on the board"),
    "board": (["bench/bare", "board"], "a plain Qt table of 10 x 10 cells (`bare board`): an arrow"),
    "brenvik": (["bin/brenvik"], "Brenvik: Left or Right"),
    "bare": (["bench/bare", "brenvik"], "the bare twin (plain Qt) as Brenvik: Left or Right"),
    "unbridged": (["bench/bare", "brenvik"],
                  "the bare twin without the accessibility bridge (no session bus): Left or Right"),
    "xlib": ([sys.executable, os.path.join(HERE, "xlib_window.py")],
             "a window of plain Xlib (`xlib_window.py`), no toolkit: Left or Right"),
}
# Orca has nothing to read in a window without the accessibility bridge.
UNREAD = ("unbridged", "xlib")
# The toolkit finds the accessibility bus through the session bus.
ENV = {"unbridged": {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent"}}
GAMES = ("vornel", "brenvik")


def measure(build, keys, trace_keys):
    plain = Display().__enter__()
    results = {}
    phases = {"paced": lambda session, pair: pair.in_turns(keys, PACE),
              "quick": lambda session, pair: pair.in_turns(keys, QUICK_PACE),
              "traced": lambda session, pair: traced(session, pair, trace_keys)}

    def run(name, phase, reader=True):
        # A new program for each run of keys: Brenvik's well does not fill up meanwhile. And a new
        # session: Orca 48 and later may take a new program's objects for those of one that has
        # ended, and keep silent on its window.
        session = Session("bench")
        try:
            if not reader:
                # The reader gone, the bridge still asks the registry about each key, which then
                # asks none.
                session.end(session.orca)
            command, _ = PROGRAMS[name]
            argv = [os.path.join(build, command[0])] + command[1:]
            pair = Pair(session, plain, argv, tabs=4 if name == "vornel" else 0,
                        reader=reader and name not in UNREAD, env=ENV.get(name))
            log("%s: %s" % (name, phase))
            try:
                return phases[phase](session, pair)
            finally:
                said = pair.close()[0].splitlines()
                if reader and said:
                    results.setdefault("stderr", []).append((name, phase, len(said), said[0]))
        finally:
            session.close()

    try:
        for name in PROGRAMS:
            results[name] = {phase: run(name, phase) for phase in phases}
        for name in GAMES:
            results[name]["no_reader"] = run(name, "paced", reader=False)
    finally:
        plain.__exit__(None, None, None)
    return results


def version(command, pattern):
    try:
        out = subprocess.run(command, capture_output=True, text=True, timeout=30).stdout
    except OSError:
        return "?"
    found = re.search(pattern, out)
    return found[1] if found else "?"


def release():
    fields = {}
    with open("/etc/os-release") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            fields[key] = value.strip('"')
    return fields.get("VERSION_CODENAME") or "unknown", fields.get("PRETTY_NAME", "Linux")


def table(results, keys, trace_keys, took):
    codename, pretty = release()
    orca = version(["orca", "--version"], r"(\d+\.\d+(?:\.\d+)?)")
    qt = version(["dpkg-query", "-W", "-f", "${Version}\n", "libqt6core6*"], r"(\d+\.\d+\.\d+)")
    atspi = version(["dpkg-query", "-W", "-f", "${Version}\n", "at-spi2-core"], r"(\d+\.\d+\.\d+)")
    lines = ["Run %s on %s (Orca %s, Qt %s, at-spi2-core %s), %d cores, load average %.1f at the start; "
             "%d keys a row, each %.1f s after the last one's paint unless said, %d more watched on "
             "the bus; took %.0f s." % (
                 datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), pretty,
                 orca, qt, atspi, os.cpu_count(), results["load"], keys, PACE, trace_keys, took), "",
             "| what | measured | floor beside it | ratio | goal |", "|---|---|---|---|---|"]
    row = "| %s | %.2f ms | %.2f ms%s | %.2f | %s |"
    for name, (_, what) in PROGRAMS.items():
        with_, without = results[name]["paced"]
        lines.append(row % ("%s, key press to paint, with Orca %s" % (what, orca), with_, without,
                            ": no screen reader", with_ / without, "at most 1.5" if name in GAMES else ""))
    for name, (_, what) in PROGRAMS.items():
        with_, without = results[name]["quick"]
        lines.append(row % ("%s, the same, each key %.1f s after the last one's paint" % (what, QUICK_PACE),
                            with_, without, "", with_ / without, "at most 1.5" if name in GAMES else ""))
    for name, (_, what) in PROGRAMS.items():
        read, bus = results[name]["traced"]
        if bus is None:
            lines.append("| %s, the accessibility bus watched | no key asked about | | | |" % what)
            continue
        lines.append("| %s: the bridge's question to the registry about a key, until its answer "
                     "| %.2f ms | key press to paint meanwhile: %.2f ms | | |" % (what, bus["ask"], read))
        if bus["tell"] is None:
            lines.append("| the same: the registry's question to Orca | none, no reader listens for keys | | | |")
        else:
            lines.append("| the same: the registry's question to Orca, until Orca's answer | %.2f ms | "
                         "of it the program answering Orca's %d questions: %.2f ms | | |"
                         % (bus["tell"], bus["told"], bus["answering"]))
        lines.append("| the same: from the key until Orca has no more questions for the program | %.1f ms | "
                     "%d questions, the program answering for %.1f ms of it | | |"
                     % (bus["busy"], bus["questions"], bus["game"]))
    for name in GAMES:
        with_, without = results[name]["no_reader"]
        lines.append(row % ("%s, Orca ended, the accessibility bus still on" % PROGRAMS[name][1], with_,
                            without, "", with_ / without, ""))
    lines += ["", "Medians over the keys; the keys go in turns to the same program in the session "
              "and in a plain X server, so that a busier spell of the machine costs both the same."]
    return codename, "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--keys", type=int, default=300, help="keys measured a game")
    parser.add_argument("--quick", action="store_true", help="a few keys, printed, not written")
    parser.add_argument("--print", action="store_true", help="print the table instead of writing it")
    parser.add_argument("--board", action="store_true",
                        help="only Vornel against the plain Qt board under the same Orca")
    args = parser.parse_args()
    keys, trace_keys = (20, 10) if args.quick else (args.keys, 100)
    started = time.monotonic()
    load = os.getloadavg()[0]
    if args.board:
        results = dict(board_runs(os.path.abspath(args.build), keys), load=load)
        text = board_table(results, keys, time.monotonic() - started)
        if not (args.print or args.quick):
            write_readme(text, "<!-- board table: %s -->\n" % release()[0],
                         "<!-- end of board table: %s -->\n" % release()[0])
        print(text)
        return
    results = measure(os.path.abspath(args.build), keys, trace_keys)
    results["load"] = load
    with open(os.path.join(args.build, "bench", "screen_reader.json"), "w") as f:
        json.dump(results, f, indent=1)
    codename, text = table(results, keys, trace_keys, time.monotonic() - started)
    if not (args.print or args.quick):
        write_readme(text, "<!-- screen reader table: %s -->\n" % codename,
                     "<!-- end of screen reader table: %s -->\n" % codename)
    print(text)
    for name, phase, count, first in results.get("stderr", []):
        print("%s (%s keys) said %d lines on stderr with Orca, the first: %s" % (name, phase, count, first))

if __name__ == "__main__":
    main()
