"""The release programs as built: position-independent, bound at load, read-only after
relocation, a stack that does not execute, the stack protector and fortified calls."""

import os
import re
import subprocess
import unittest

BIN = os.environ["GAMES_BIN"]
PROGRAMS = ("vornel", "ladrim", "brenvik")


def readelf(*args):
    return subprocess.run(["readelf", "-W", *args], check=True, capture_output=True, text=True).stdout


class HardeningTest(unittest.TestCase):
    def test_each_program_is_hardened(self):
        for program in PROGRAMS:
            path = os.path.join(BIN, program)
            with self.subTest(program=program):
                self.assertTrue(re.search(r"Type:\s+DYN", readelf("-h", path)), "not position-independent")
                dynamic = readelf("-d", path)
                self.assertTrue(re.search(r"\(FLAGS_1\)\s+Flags:.*\bPIE\b", dynamic), "no PIE flag")
                self.assertTrue(re.search(r"\(FLAGS\)\s+.*\bBIND_NOW\b", dynamic), "no BIND_NOW")
                segments = readelf("-l", path)
                self.assertIn("GNU_RELRO", segments)
                stack = re.search(r"GNU_STACK(?:\s+\S+){5}\s+(\w+)", segments)
                self.assertIsNotNone(stack, "a GNU_STACK header")
                self.assertNotIn("E", stack[1], "the stack executes")
                imports = {m[1] for m in re.finditer(r"\s(\w+)@", readelf("--dyn-syms", path))}
                self.assertIn("__stack_chk_fail", imports)
                self.assertTrue({s for s in imports if s.endswith("_chk") and s != "__stack_chk_fail"},
                                "no fortified call")


if __name__ == "__main__":
    unittest.main(verbosity=2)
