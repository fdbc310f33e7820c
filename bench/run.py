"""Runs every benchmark and writes their table into bench/README.md: what a press, a click and a
key cost each game beside a bare Qt program with the same window, the first of them beside the
later ones, the canvas's whole-well redraw beside one painter, and start-up beside the bare window.

    bench/run.py [--build DIR] [--quick]
    bench/run.py --messages [--runs N]   # start-up while the toolkit writes many messages
"""

import argparse
import datetime
import json
import os
import platform
import re
import statistics
import subprocess
import time

import xdriver

HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(HERE, "README.md")


def ladrim_order():
    """All 100 cells, "X" and "O" taking turns, with no five of either anywhere."""
    xs = [(i, j) for j in range(10) for i in range(10) if (i + 2 * j) % 4 < 2]
    os_ = [(i, j) for j in range(10) for i in range(10) if (i + 2 * j) % 4 >= 2]
    return [c for pair in zip(xs, os_) for c in pair]


def ladrim_cell(i, j):
    """The middle of Ladrim's cell (i, j) in the client area, below the menu bar."""
    return (48 + 30 * i + 15, 40 + 29 + 30 * j + 15)


class Game:
    """How to give one game (or the bare program dressed as it) its events."""

    def __init__(self, name, bare):
        self.name = name
        self.bare = bare
        self.clicks = 0

    def event(self, p):
        if self.name == "brenvik":
            p.key("Left" if self.clicks % 2 else "Right")
        elif self.name == "vornel":
            # Two cells in turn: no five, and never a double click.
            p.press((16 + 45 + 60 * (self.clicks % 2), 16 + 45))
        else:
            p.press(ladrim_cell(*ladrim_order()[self.clicks % 100]))
        self.clicks += 1

    def idle_event(self, p):
        """An event for the long run: in Ladrim a click on a taken cell, which draws nothing."""
        if self.name == "ladrim" and not self.bare:
            p.press(ladrim_cell(1, 1))
        else:
            self.event(p)

    @staticmethod
    def restart(p):
        """Ladrim's menu "hra", "start": an empty board."""
        p.press((14, 14))
        time.sleep(0.2)
        p.key("Down")
        p.key("Return")
        p.wait_paint(quiet=0.1)
        p.settle(0.05)


def measure(p, game, count):
    """CPU of each of count events, each sent once the last has painted, in microseconds."""
    costs = []
    for _ in range(count):
        if game.name == "ladrim" and not game.bare and game.clicks % 100 == 0 and game.clicks:
            game.restart(p)
        before = xdriver.cpu_ns(p.pid)
        game.event(p)
        if not p.wait_paint():
            raise RuntimeError("%s painted nothing after an event" % game.name)
        costs.append((xdriver.cpu_ns(p.pid) - before) / 1000)
    return costs


def program(build, name, bare):
    """The game, or the bare program with its window and icon."""
    if not bare:
        return [os.path.join(build, "bin", name)]
    return [os.path.join(build, "bench", "bare"), name] + [
        os.path.join(build, name, "desktop", "%d.png" % size) for size in (48, 256)]


class Running:
    """One program, game or bare, in an X server of its own."""

    def __init__(self, build, name, bare):
        self.game = Game(name, bare)
        self.server = xdriver.Server().__enter__()
        self.p = self.server.start(program(build, name, bare))
        self.p.settle()

    def measure(self, count):
        return measure(self.p, self.game, count)

    def close(self):
        self.p.stop()
        self.server.__exit__(None, None, None)


def in_turns(a, b, count):
    """count events each to two programs, one to each in turn, so that both meet the machine as
    it is at that moment: a busier or slower spell costs both the same."""
    costs_a, costs_b = [], []
    for _ in range(count):
        costs_a += a.measure(1)
        costs_b += b.measure(1)
    return statistics.median(costs_a), statistics.median(costs_b)


def first_events(build, name, starts):
    """The median first event after start-up of the game and of its bare twin, over new starts."""
    firsts = {False: [], True: []}
    for _ in range(starts):
        for bare in (False, True):
            running = Running(build, name, bare)
            try:
                firsts[bare] += running.measure(1)
            finally:
                running.close()
    return statistics.median(firsts[False]), statistics.median(firsts[True])


def events(build, name, blocks, long_run, pauses, starts):
    """A game beside its bare twin: the first event, later ones in turns, later ones after a
    pause; then the game's long run, its last thousand in turns with a new process's."""
    g, b = {}, {}
    g["first"], b["first"] = first_events(build, name, starts)
    game, bare = Running(build, name, False), Running(build, name, True)
    try:
        game.measure(1)
        bare.measure(1)
        game.p.settle(0.1)
        bare.p.settle(0.1)
        g["later"], b["later"] = in_turns(game, bare, blocks)
        # Any event after a pause finds cold caches; the first is measured against those.
        paused = []
        for _ in range(pauses):
            game.p.settle()
            paused += game.measure(1)
        g["paused"] = statistics.median(paused)
    finally:
        bare.close()
    try:
        p = game.p
        if name == "ladrim":
            game.game.restart(p)
            game.game.clicks = 100  # a full board for the taken-cell clicks
            for cell in ladrim_order():
                p.press(ladrim_cell(*cell))
            p.settle(0.05)
        rss_before = xdriver.rss_kib(p.pid)
        for n in range(long_run):
            game.game.idle_event(p)
            if n % 200 == 199:
                p.settle(0.02)
        p.settle(0.05)
        g["growth"] = xdriver.rss_kib(p.pid) - rss_before
        if name == "ladrim":
            game.game.clicks = 0
            game.game.restart(p)
        fresh = Running(build, name, False)
        try:
            g["aged"], fresh_later = in_turns(game, fresh, min(1000, max(blocks, 20)))
        finally:
            fresh.close()
    finally:
        game.close()
    return {"game": g, "bare": b, "fresh": {"later": fresh_later}}


def startup(build, name, runs):
    """Paired starts of the game and the bare window: first paint (wall and CPU) and peak memory."""
    pairs = []
    with xdriver.Server() as server:
        for n in range(runs):
            figures = {}
            order = [False, True] if n % 2 else [True, False]
            for bare in order:
                p = server.start(program(build, name, bare))
                rss = p.stop()
                figures[bare] = (p.first_paint_s, p.first_paint_cpu_ns, rss)
            pairs.append(figures)
    ratio = lambda k: statistics.median(f[False][k] / f[True][k] for f in pairs)
    med = lambda bare, k: statistics.median(f[bare][k] for f in pairs)
    return {"paint_ms": med(False, 0) * 1000, "bare_paint_ms": med(True, 0) * 1000,
            "paint_ratio": ratio(0), "cpu_ms": med(False, 1) / 1e6,
            "bare_cpu_ms": med(True, 1) / 1e6, "cpu_ratio": ratio(1),
            "rss_mib": med(False, 2) / 1024, "bare_rss_mib": med(True, 2) / 1024,
            "rss_ratio": ratio(2)}


# Settings that make the toolkit write hundreds of lines as it starts, each passed through the
# games' message handler; first none, for the ratio without them.
MESSAGE_SETTINGS = [{}, {"QT_DEBUG_PLUGINS": "1"}, {"QT_LOGGING_RULES": "qt.*.debug=true"},
                    {"QT_LOGGING_RULES": "qt.qpa.*=true"}]


def startup_with_messages(build, runs):
    """Paired starts of each game and its bare twin with the same setting: wall time to the first
    paint, the median of the pairs' ratios. Brenvik's twin shows no text and never sets up the
    fonts its game measures to lay itself out; a third program started in the same turns, the
    twin laid out by its font, is the floor for what the setting adds."""
    rows = []
    for setting in MESSAGE_SETTINGS:
        for name in ("vornel", "ladrim", "brenvik"):
            floors = {"bare window": program(build, name, True)}
            if name == "brenvik":
                floors["bare window laid out by its font"] = (
                    [floors["bare window"][0], "brenvik-by-font"] + floors["bare window"][2:])
            programs = dict(game=program(build, name, False), **floors)
            pairs = []
            with xdriver.Server() as server:
                for n in range(runs):
                    figures = {}
                    order = list(programs)
                    for key in order[n % len(order):] + order[:n % len(order)]:
                        p = server.start(programs[key], env=setting)
                        p.stop()
                        figures[key] = p.first_paint_s
                    pairs.append(figures)
            for floor in floors:
                rows.append({"setting": setting, "name": name, "floor": floor,
                             "game_ms": statistics.median(f["game"] for f in pairs) * 1000,
                             "bare_ms": statistics.median(f[floor] for f in pairs) * 1000,
                             "ratio": statistics.median(f["game"] / f[floor] for f in pairs)})
    return rows


def messages_table(rows, runs, load, took):
    lines = ["Run %s on %s (%d cores), load average %.1f at the start; %d paired starts a row; took %.0f s."
             % (datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
                platform.node() or "this machine", os.cpu_count(), load, runs, took), "",
             "| what | measured | floor beside it | ratio | goal |", "|---|---|---|---|---|"]
    goal_floors = {r["name"]: r["floor"] for r in rows}  # each game's last floor is the fair one
    for r in rows:
        setting = " ".join("`%s=%s`" % item for item in r["setting"].items()) or "no setting"
        goal = r["setting"] and goal_floors[r["name"]] == r["floor"]
        lines.append("| %s start-up to first paint, wall, with %s | %.0f ms | %.0f ms: %s, the same setting | %.2f | %s |"
                     % (r["name"].capitalize(), setting, r["game_ms"], r["bare_ms"], r["floor"],
                        r["ratio"], "at most 1.2" if goal else ""))
    lines += ["", "Medians; the ratio is the median of each pair's, the game and its twins started in turns."]
    return "\n".join(lines) + "\n"


def canvas(build, quick):
    exe = os.path.join(build, "bench", "canvas_bench")
    if not os.path.exists(exe):
        return None
    out = subprocess.run([exe, "--benchmark_format=json", "--benchmark_repetitions=%d" % (3 if quick else 15),
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, check=True, text=True).stdout
    medians = {b["run_name"]: b["cpu_time"] * {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
               for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}
    return medians


def table(results, args, took):
    lines = ["Run %s on %s (%d cores, %s), load average %.1f at the start; %s; took %.0f s."
             % (datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
                platform.node() or "this machine", os.cpu_count(), platform.processor() or platform.machine(),
                results["load"], "a quick run" if args.quick else "%d events, %d before the last thousand, %d paired starts" % (args.events, args.long_run, args.runs), took), ""]
    lines += ["| what | measured | floor beside it | ratio | goal |", "|---|---|---|---|---|"]
    c = results.get("canvas")
    if c:
        lines.append("| `DrawField`, a whole well (204 rectangles), CPU | %.1f us | %.1f us: one `QPainter` drawing them (`drawRect`, pen and brush) | %.2f | at most 1.3 |"
                     % (c["WellRedraw"], c["WellStroked"], c["WellRedraw"] / c["WellStroked"]))
        lines.append("| the same | %.1f us | %.1f us: one `QPainter` filling them, one colour each (`fillRect`) | %.2f | |"
                     % (c["WellRedraw"], c["WellFloor"], c["WellRedraw"] / c["WellFloor"]))
    what = {"vornel": "Vornel press (mark, indicator, repaint)", "ladrim": "Ladrim click on an empty cell",
            "brenvik": "Brenvik key (whole well redrawn)"}
    for name, e in results["events"].items():
        game, bare = e["game"], e["bare"]
        lines.append("| %s, CPU per event | %.0f us | %.0f us: bare program | %.2f | at most 1.5 |"
                     % (what[name], game["later"], bare["later"], game["later"] / bare["later"]))
    for name, e in results["events"].items():
        game, bare = e["game"], e["bare"]
        lines.append("| %s: first event after start (median of starts) | %.0f us | %.0f us: a later one after the same pause (%.0f us without; bare: first %.0f us) | %.2f | at most 2 |"
                     % (name.capitalize(), game["first"], game["paused"], game["later"], bare["first"],
                        game["first"] / game["paused"]))
    for name, e in results["events"].items():
        game, fresh = e["game"], e["fresh"]
        lines.append("| %s: a thousand events after %d others | %.0f us | %.0f us: the first %d | %.2f | 1.00 |"
                     % (name.capitalize(), results["long_run"], game["aged"], game["later"], results["blocks"],
                        game["aged"] / game["later"]))
        lines.append("| the same, in turns with a new process's | %.0f us | %.0f us | %.2f | 1.00 |"
                     % (game["aged"], fresh["later"], game["aged"] / fresh["later"]))
        lines.append("| the same: memory grown over the %d | %+d KiB | | | |"
                     % (results["long_run"], game["growth"]))
    for name, s in results["startup"].items():
        lines.append("| %s start-up to first paint, wall | %.0f ms | %.0f ms: bare window | %.2f | at most 1.00 |"
                     % (name.capitalize(), s["paint_ms"], s["bare_paint_ms"], s["paint_ratio"]))
        lines.append("| %s start-up to first paint, CPU | %.0f ms | %.0f ms | %.2f | |"
                     % (name.capitalize(), s["cpu_ms"], s["bare_cpu_ms"], s["cpu_ratio"]))
        lines.append("| %s peak memory | %.1f MiB | %.1f MiB | %.2f | at most 1.05 |"
                     % (name.capitalize(), s["rss_mib"], s["bare_rss_mib"], s["rss_ratio"]))
    lines += ["", "Medians: events over %d each (after a first one), sent in turns with the bare program's; start-up ratios over %d paired runs."
              % (results["blocks"], results["runs"])]
    return "\n".join(lines) + "\n"


def write_readme(text, begin="<!-- table -->\n", end="<!-- end of table -->\n"):
    """Puts text between the two marks in bench/README.md, or at its end with them."""
    with open(README) as f:
        readme = f.read()
    if begin in readme and end in readme:
        readme = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda _: begin + text + end, readme,
                        flags=re.S)
    else:
        readme += "\n" + begin + text + end
    with open(README, "w") as f:
        f.write(readme)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--quick", action="store_true", help="a few events and starts, for a smoke run")
    parser.add_argument("--print", action="store_true", help="print the table instead of writing it")
    parser.add_argument("--events", type=int, default=2000, help="events measured a program")
    parser.add_argument("--long-run", type=int, default=100000, help="events before the last thousand")
    parser.add_argument("--runs", type=int, default=150, help="paired start-ups a game")
    parser.add_argument("--pauses", type=int, default=30, help="events after a pause, a program")
    parser.add_argument("--messages", action="store_true",
                        help="only the starts with the toolkit's messages (runs: 20 unless given)")
    args = parser.parse_args()
    started = time.monotonic()
    if args.messages:
        runs = 3 if args.quick else (args.runs if "--runs" in " ".join(os.sys.argv) else 20)
        load = os.getloadavg()[0]
        text = messages_table(startup_with_messages(args.build, runs), runs, load,
                              time.monotonic() - started)
        if not (args.print or args.quick):
            write_readme(text, "<!-- messages table -->\n", "<!-- end of messages table -->\n")
        print(text)
        return
    blocks, long_run, runs, pauses, starts = ((20, 200, 3, 3, 2) if args.quick else
                                              (args.events, args.long_run, args.runs, args.pauses, 15))
    results = {"load": os.getloadavg()[0], "blocks": blocks, "long_run": long_run, "runs": runs,
               "canvas": canvas(args.build, args.quick), "events": {}, "startup": {}}
    for name in ("vornel", "ladrim", "brenvik"):
        results["events"][name] = events(args.build, name, blocks, long_run, pauses, starts)
        results["startup"][name] = startup(args.build, name, runs)
    with open(os.path.join(args.build, "bench", "results.json"), "w") as f:
        json.dump(results, f, indent=1)
    text = table(results, args, time.monotonic() - started)
    if args.print or args.quick:
        print(text)
    else:
        write_readme(text)
        print(text)


if __name__ == "__main__":
    main()
