"""Every translation complete: lupdate over the sources and xgettext over the launchers and the
metainfo leave nothing unfinished, nothing stale, and no translation that drops or adds a number."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

SOURCE = os.environ["GAMES_SOURCE"]
LUPDATE = os.environ["GAMES_LUPDATE"]
SOURCES_LIST = os.environ["GAMES_TRANSLATED_SOURCES"]
TRANSLATIONS = os.path.join(SOURCE, "translations")
MARKER = re.compile(r"%(?:\d+|n)")


def markers(text):
    return sorted(MARKER.findall(text or ""))


class QtTranslationsTest(unittest.TestCase):
    """The words the programs give assistive tools, in each games_<language>.ts."""

    def updated(self, ts):
        """The file as lupdate leaves it after reading the sources as they stand now."""
        folder = tempfile.mkdtemp(prefix="lupdate-")
        self.addCleanup(shutil.rmtree, folder)
        copy = os.path.join(folder, os.path.basename(ts))
        shutil.copy(ts, copy)
        subprocess.run([LUPDATE, "@" + SOURCES_LIST, "-locations", "none", "-ts", copy],
                       check=True, capture_output=True)
        return ET.parse(copy).getroot()

    def test_each_language_translates_every_word_of_the_sources(self):
        files = sorted(glob.glob(os.path.join(TRANSLATIONS, "games_*.ts")))
        self.assertTrue(files, "no translation in " + TRANSLATIONS)
        for ts in files:
            with self.subTest(ts=os.path.basename(ts)):
                unfinished, stale, numbers = [], [], []
                for context in self.updated(ts).iter("context"):
                    name = context.findtext("name")
                    for message in context.iter("message"):
                        source = message.findtext("source")
                        where = "%s: %r" % (name, source)
                        translation = message.find("translation")
                        kind = translation.get("type")
                        if kind == "unfinished":
                            unfinished.append(where)
                            continue
                        if kind in ("vanished", "obsolete"):
                            stale.append(where)
                            continue
                        forms = translation.findall("numerusform")
                        for text in [f.text for f in forms] if forms else [translation.text]:
                            # A plural form may say its number in words ("one row"), never
                            # another number.
                            wanted = markers(source)
                            if forms and markers(text) != wanted:
                                wanted = [m for m in wanted if m != "%n"]
                            if markers(text) != wanted:
                                numbers.append("%s -> %r" % (where, text))
                self.assertEqual(unfinished, [], "untranslated: translate them in the .ts file")
                self.assertEqual(stale, [], "gone from the sources: run the update_translations target")
                self.assertEqual(numbers, [], "a translation with other numbers than its source")


class DesktopTranslationsTest(unittest.TestCase):
    """The launchers' and the metainfo's words, in each translations/desktop/<language>.po."""

    def test_each_language_translates_every_message_of_the_desktop_files(self):
        folder = tempfile.mkdtemp(prefix="xgettext-")
        self.addCleanup(shutil.rmtree, folder)
        pot = os.path.join(folder, "desktop.pot")
        subprocess.run([os.path.join(SOURCE, "scripts", "desktop_pot.sh"), pot], check=True,
                       capture_output=True)
        with open(os.path.join(TRANSLATIONS, "desktop", "LINGUAS")) as f:
            languages = [line.strip() for line in f if line.strip() and not line.startswith("#")]
        self.assertTrue(languages)
        for language in languages:
            with self.subTest(language=language):
                merged = os.path.join(folder, language + ".po")
                subprocess.run(["msgmerge", "-q", "--no-fuzzy-matching", "-o", merged,
                                os.path.join(TRANSLATIONS, "desktop", language + ".po"), pot],
                               check=True, capture_output=True)
                for what, option in (("untranslated", "--untranslated"),
                                     ("fuzzy", "--only-fuzzy"),
                                     ("gone from the sources", "--only-obsolete")):
                    r = subprocess.run(["msgattrib", option, "--no-wrap", merged], check=True,
                                       capture_output=True, text=True)
                    found = re.findall(r'^(?:#~ )?msgid "(.+)"$', r.stdout, re.M)
                    self.assertEqual(found, [], what)
                r = subprocess.run(["msgfmt", "-c", "-o", os.devnull, merged],
                                   capture_output=True, text=True)
                self.assertEqual((r.returncode, r.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main()
