"""The games installed into a temporary prefix: launchers, icons, metainfo and manual pages that
desktop tools accept and that agree with one another and with the installed programs."""

import configparser
import os
import re
import shutil
import stat
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

from Xlib import X, display as xdisplay

from harness import Display

BUILD = os.environ["GAMES_BUILD"]
PROGRAMS = os.environ["GAMES_PROGRAMS"].split(",")
ID_PREFIX = os.environ["GAMES_APP_ID_PREFIX"]
BINDIR = os.environ["GAMES_INSTALL_BINDIR"]
LANGUAGES = os.environ["GAMES_LANGUAGES"].split(",")
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


# appstreamcli starts each issue's line with its severity: error, warning, info or pedantic.
APPSTREAM_ISSUE = re.compile(r"[EWIP]: ")


def app_id(program):
    return ID_PREFIX + "." + program


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="games-install-")
        # A group-writable umask, as many users have: the install rules set the modes themselves.
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix],
                       check=True, capture_output=True, preexec_fn=lambda: os.umask(0o002))
        with open(os.path.join(BUILD, "install_manifest.txt")) as f:
            cls.installed = f.read().split()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def entry(self, program):
        parser = configparser.RawConfigParser(delimiters=("=",))
        parser.optionxform = str
        parser.read(self.path("share", "applications", app_id(program) + ".desktop"))
        return parser["Desktop Entry"]

    def test_everything_lands_inside_the_prefix(self):
        outside = [p for p in self.installed if not p.startswith(self.prefix + os.sep)]
        self.assertEqual(outside, [])
        for program in PROGRAMS:
            self.assertTrue(os.access(self.path(BINDIR, program), os.X_OK), program)
        # The copyright and the changelog are a package's, which its packaging installs.
        self.assertFalse(os.path.exists(self.path("share", "doc")))

    def test_installed_programs_have_no_runpath(self):
        for program in PROGRAMS:
            dynamic = subprocess.run(["readelf", "-W", "-d", self.path(BINDIR, program)],
                                     check=True, capture_output=True, text=True).stdout
            self.assertNotRegex(dynamic, r"\((RUNPATH|RPATH)\)", program)

    def test_modes_do_not_follow_the_installers_umask(self):
        modes = {}
        for folder, dirs, files in os.walk(self.prefix):
            for name in dirs + files:
                path = os.path.join(folder, name)
                modes[os.path.relpath(path, self.prefix)] = stat.S_IMODE(os.lstat(path).st_mode)
        programs = {os.path.join(BINDIR, p) for p in PROGRAMS}
        wrong = {path: oct(mode) for path, mode in modes.items()
                 if mode != (0o755 if path in programs or os.path.isdir(self.path(path)) else 0o644)}
        self.assertEqual(wrong, {})
        self.assertIn(os.path.join("share", "applications"), modes)

    def test_desktop_tools_accept_every_file(self):
        entries = sorted(os.listdir(self.path("share", "applications")))
        self.assertEqual(entries, sorted(app_id(p) + ".desktop" for p in PROGRAMS))
        for name in entries:
            r = subprocess.run(["desktop-file-validate", self.path("share", "applications", name)],
                               capture_output=True, text=True)
            self.assertEqual((r.returncode, r.stdout), (0, ""), name)
        for program in PROGRAMS:
            metainfo = self.path("share", "metainfo", app_id(program) + ".metainfo.xml")
            r = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo],
                               capture_output=True, text=True)
            issues = [line for line in r.stdout.splitlines()
                      if APPSTREAM_ISSUE.match(line)]
            self.assertEqual((r.returncode, issues, r.stderr), (0, [], ""), r.stdout)

    def test_each_entry_names_the_installed_program_and_icon_by_one_id(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                entry = self.entry(program)
                self.assertEqual(entry["Exec"], self.path(BINDIR, program))
                self.assertEqual(entry["Icon"], app_id(program))
                self.assertEqual(entry["Name"], program.capitalize())
                icons = self.path("share", "icons", "hicolor")
                self.assertTrue(os.path.isfile(
                    os.path.join(icons, "scalable", "apps", app_id(program) + ".svg")))
                for size in (48, 256):
                    png = os.path.join(icons, "%dx%d" % (size, size), "apps", app_id(program) + ".png")
                    self.assertEqual(png_size(png), (size, size))
                metainfo = self.path("share", "metainfo", app_id(program) + ".metainfo.xml")
                with open(metainfo) as f:
                    text = f.read()
                self.assertIn("<id>%s</id>" % app_id(program), text)
                self.assertIn('<launchable type="desktop-id">%s.desktop</launchable>'
                              % app_id(program), text)

    def test_launchers_and_metainfo_speak_each_language(self):
        for program in PROGRAMS:
            entry = self.entry(program)
            root = ET.parse(self.path("share", "metainfo", app_id(program) + ".metainfo.xml")).getroot()
            english = [p for p in root.find("description") if p.get(XML_LANG) is None]
            for language in LANGUAGES:
                with self.subTest(program=program, language=language):
                    for key in ("Comment", "GenericName", "Keywords"):
                        self.assertTrue(entry.get("%s[%s]" % (key, language)), key)
                    self.assertTrue([s for s in root.findall("summary") if s.get(XML_LANG) == language])
                    # Every paragraph has its translation.
                    translated = [p for p in root.find("description") if p.get(XML_LANG) == language]
                    self.assertEqual(len(translated), len(english))
                    self.assertIn(language, [lang.text for lang in root.find("languages")])

    # The programs look for their translations among their own resources, ":/i18n/games_sk.qm":
    # rcc names each resource in UTF-16.
    def test_installed_programs_hold_each_translation(self):
        for program in PROGRAMS:
            with open(self.path(BINDIR, program), "rb") as f:
                binary = f.read()
            for language in LANGUAGES:
                with self.subTest(program=program, language=language):
                    self.assertIn(("games_%s.qm" % language).encode("utf-16-be"), binary)

    def test_manual_pages_render_without_warnings(self):
        for program in PROGRAMS:
            # Plain: compressing is a distribution's part.
            page = self.path("share", "man", "man6", program + ".6")
            with open(page) as f:
                self.assertTrue(f.readline().startswith(".TH %s 6 " % program.upper()))
            r = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                               capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
            self.assertEqual((r.returncode, r.stderr), (0, ""), program)

    def test_installed_window_has_the_icon_and_the_class_its_entry_names(self):
        for program in PROGRAMS:
            with self.subTest(program=program), Display() as screen:
                p = subprocess.Popen([self.path(BINDIR, program)], env=screen.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                screen.programs.append(p)
                window = screen.wait_window("Form1", process=p)
                x = xdisplay.Display(screen.env["DISPLAY"])
                try:
                    w = x.create_resource_object("window", window)
                    self.assertEqual(w.get_wm_class()[1], self.entry(program)["StartupWMClass"])
                    icon = w.get_full_property(x.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
                    self.assertIsNotNone(icon, "no _NET_WM_ICON")
                    self.assertEqual(self.icon_sizes(icon.value), [(48, 48), (256, 256)])
                finally:
                    x.close()

    @staticmethod
    def icon_sizes(cardinals):
        """_NET_WM_ICON holds width, height and the pixels of each image, one after another."""
        sizes, i = [], 0
        while i < len(cardinals):
            width, height = cardinals[i], cardinals[i + 1]
            sizes.append((width, height))
            i += 2 + width * height
        return sorted(sizes)


if __name__ == "__main__":
    unittest.main(verbosity=2)
