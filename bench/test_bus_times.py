"""The screen reader bench's reading of the accessibility bus, on a profile written by hand: two
keys, each asked about by the bridge for its press and its release at once, the press's question
told to the reader, the reader asking the game while it decides and after."""

import unittest

from screen_reader import bus_times, unanswered_keys

GAME, REGISTRY, READER = ":1.2", ":1.1", ":1.0"


def call(at, serial, sender, destination, member):
    return "mc\t%.6f\t%d\t%s\t%s\t/path\tiface\t%s" % (at, serial, sender, destination, member)


def reply(at, serial, sender, destination, to):
    return "mr\t%.6f\t%d\t%s\t%s\t%d" % (at, serial, sender, destination, to)


def key(at, base, tell=True, later=()):
    """A key at `at` seconds; serials from base up, each sender its own range as on the bus."""
    lines = [call(at, base, GAME, REGISTRY, "NotifyListenersSync"),
             call(at + 0.0001, base + 1, GAME, REGISTRY, "NotifyListenersSync")]
    if tell:
        lines += [call(at + 0.0002, base, REGISTRY, READER, "NotifyEvent"),
                  call(at + 0.0005, base, READER, GAME, "GetState"),
                  reply(at + 0.0008, base + 2, GAME, READER, base),
                  reply(at + 0.0020, base + 1, READER, REGISTRY, base)]
    # The release is answered after the press: the paint waits for the press alone.
    lines += [reply(at + 0.0025, base + 3, REGISTRY, GAME, base),
              reply(at + 0.0030, base + 4, REGISTRY, GAME, base + 1)]
    for n, (start, took) in enumerate(later):
        lines += [call(at + start, base + 10 + n, READER, GAME, "GetName"),
                  reply(at + start + took, base + 20 + n, GAME, READER, base + 10 + n)]
    return lines


class BusTimes(unittest.TestCase):
    def test_two_keys_told_to_the_reader(self):
        profile = "\n".join(["#type\ttimestamp\tserial\tsender\tdestination\tpath\tinterface\tmember"]
                            + key(10.0, 100, later=[(0.010, 0.001), (0.020, 0.0005)])
                            + key(11.0, 200, later=[(0.010, 0.002)]))
        times = bus_times(profile)
        self.assertAlmostEqual(times["ask"], 2.5, places=3)
        self.assertAlmostEqual(times["tell"], 1.8, places=3)
        self.assertAlmostEqual(times["answering"], 0.3, places=3)
        self.assertEqual(times["told"], 1)
        # After each key: the question inside the telling, then those that follow it.
        self.assertEqual(times["questions"], 2.5)
        self.assertAlmostEqual(times["busy"], (20.5 + 12.0) / 2, places=3)
        self.assertAlmostEqual(times["game"], (0.3 + 1.0 + 0.5 + 0.3 + 2.0) / 2, places=3)

    def test_keys_no_reader_listens_for(self):
        profile = "\n".join(key(10.0, 100, tell=False, later=[(0.010, 0.001)])
                            + key(11.0, 200, tell=False, later=[(0.010, 0.001)]))
        times = bus_times(profile)
        self.assertAlmostEqual(times["ask"], 2.5, places=3)
        self.assertIsNone(times["tell"])
        self.assertEqual(times["told"], 0)
        self.assertEqual(times["questions"], 1)

    def test_a_window_the_bridge_never_asks_about(self):
        self.assertIsNone(bus_times(call(10.0, 1, READER, REGISTRY, "GetChildren")))


class UnansweredKeys(unittest.TestCase):
    def test_a_question_answered_late_or_never_counts_and_one_in_time_does_not(self):
        # (press answered after, release answered after; None: never) -> questions, unanswered
        cases = [((0.0025, 0.0030), (2, 0)), ((0.0995, 0.1005), (2, 1)), ((0.150, None), (2, 2))]
        for (press, release), expected in cases:
            with self.subTest(press=press, release=release):
                lines = [call(10.0, 100, GAME, REGISTRY, "NotifyListenersSync"),
                         call(10.0, 101, GAME, REGISTRY, "NotifyListenersSync"),
                         call(10.01, 5, READER, GAME, "GetName"),
                         reply(10.5, 6, GAME, READER, 5),
                         reply(10.0 + press, 300, REGISTRY, GAME, 100)]
                if release is not None:
                    lines.append(reply(10.0 + release, 301, REGISTRY, GAME, 101))
                self.assertEqual(unanswered_keys("\n".join(lines)), expected)


if __name__ == "__main__":
    unittest.main()
