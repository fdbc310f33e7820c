#!/usr/bin/env python3
"""The guides' commands as a newcomer types them: every command of a fenced sh block in README.md
and docs/*.md names a program that is there and options that it takes; the fast loop's blocks and
the release tarball's run as written, in a plain shell (no display, nothing of ctest's), in a fresh
copy of the sources, up to the first line that needs root or takes minutes; and the line the set-up
prints to a plain user who lacks a package is the one the README shows.

Usage: test_guides.py SOURCES OUT"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCES = Path(sys.argv[1]).resolve()
OUT = Path(sys.argv[2]).resolve()

# The blocks that run, by how they begin; the rest are checked only.
RUN_BLOCKS = ("cmake -S . -B build-dev ", "ctest --test-dir build-dev -R ", "scripts/release_tarball.sh ")
# A line from which a block is checked only: it needs root or a package, or takes minutes.
STOP_PROGRAMS = {"sudo", "su", "apt-get", "dpkg-buildpackage", "./test.sh", "./play.sh", "nice"}
# The build trees: what lands there is there once built, which the blocks that run show.
BUILT = ("build/", "build-")

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def blocks(path):
    """Each fenced sh block: (first line number, its commands, continuations joined)."""
    lines = path.read_text().splitlines()
    i = 0
    while i < len(lines):
        if lines[i].strip() != "```sh":
            i += 1
            continue
        start, commands, pending = i + 2, [], ""
        i += 1
        while i < len(lines) and lines[i].strip() != "```":
            line = pending + lines[i]
            if line.endswith("\\"):
                pending = line[:-1]
            else:
                pending = ""
                if line.strip():
                    commands.append(line)
            i += 1
        yield start, commands
        i += 1


def simple_commands(command):
    """The simple commands of a line, its comment left out, each as words."""
    words = shlex.split(command, comments=True)
    current = []
    for word in words:
        if word in ("&&", "||", ";", "|"):
            yield current
            current = []
        else:
            current.append(word)
    yield current


def program_of(words):
    """The simple command past the assignments before its program."""
    words = list(words)
    while words and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*=.*", words[0]):
        words.pop(0)
    return words


def help_text(program):
    """What the program says of its options; cmake's modes say theirs apart."""
    text = ""
    for mode in (["--help"], ["--build"], ["--install"]) if program == "cmake" else (["--help"],):
        result = subprocess.run([program] + mode, capture_output=True, text=True, cwd="/")
        text += result.stdout + result.stderr
    return text


helps = {}


def check(where, words, cwd):
    """The program is there, and each option is one that it takes."""
    words = program_of(words)
    if not words:
        return
    program = words[0]
    if program == "cd":
        return
    if program == "su" and words[1:2] == ["-c"] and len(words) > 2:
        for inner in simple_commands(words[2]):
            check(where, inner, cwd)
    if "/" in program:
        if program.startswith(BUILT) or cwd.startswith(BUILT):
            return
        target = SOURCES / program
        if not target.is_file() or not os.access(target, os.X_OK):
            fail(where, f"{program} is no program of the sources")
            return
        text = target.read_text()
        for option in (w for w in words[1:] if w.startswith("--")):
            if option.split("=")[0] not in text:
                fail(where, f"{program} takes no option {option}")
        return
    if shutil.which(program) is None:
        fail(where, f"no program {program} here")
        return
    if program in ("cmake", "ctest"):
        known = helps.setdefault(program, help_text(program))
        for option in (w for w in words[1:] if w.startswith("-")):
            name = option.split("=")[0]
            if name.startswith("-D"):
                name = "-D"
            name = re.sub(r"^(-[a-z])[0-9]+$", r"\1", name)  # -j2
            if not re.search(r"(^|[\s,\[])" + re.escape(name) + r"($|[\s,=<\[])", known, re.M):
                fail(where, f"{program} takes no option {option}")


def plain_environment(home):
    """A shell a newcomer opens: no display, nothing ctest sets; a compiler cache for the build."""
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": str(home), "LANG": "C.UTF-8",
           "GIT_CONFIG_NOSYSTEM": "1", "CMAKE_BUILD_PARALLEL_LEVEL": "4"}
    if shutil.which("ccache"):
        env["CMAKE_CXX_COMPILER_LAUNCHER"] = "ccache"
        env["CCACHE_DIR"] = os.environ.get("CCACHE_DIR", str(Path.home() / ".cache" / "ccache"))
        env["CCACHE_NOHASHDIR"] = "1"
    return env


def fresh_clone():
    """The sources as they stand, committed and cloned with no tag, as a fresh clone of them is."""
    shutil.rmtree(OUT, ignore_errors=True)
    (OUT / "home").mkdir(parents=True)
    repository, clone = OUT / "repository", OUT / "work" / "clone"
    repository.mkdir()
    subprocess.run(f"tar -C {shlex.quote(str(SOURCES))} --exclude=./.git --exclude=./build "
                   f"--exclude='./build-*' --exclude=__pycache__ -cf - . | "
                   # Run as root on a user's clone, tar would keep the user as owner: git refuses that.
                   f"tar -C {repository} --no-same-owner -xf -",
                   shell=True, check=True)
    env = plain_environment(OUT / "home")
    git = ["git", "-c", "user.name=test", "-c", "user.email=test@example.org"]
    subprocess.run(git + ["init", "-q"], cwd=repository, env=env, check=True)
    subprocess.run(git + ["add", "-A"], cwd=repository, env=env, check=True)
    subprocess.run(git + ["commit", "-q", "-m", "sources"], cwd=repository, env=env, check=True)
    subprocess.run(git + ["clone", "-q", str(repository), str(clone)], env=env, check=True)
    return clone


def run(where, commands, clone):
    """The block's lines in one shell, each as written, up to the first that must not run here."""
    env = plain_environment(OUT / "home")
    env["CCACHE_BASEDIR"] = str(clone)
    script = []
    for command in commands:
        if any(program_of(w)[:1] and program_of(w)[0] in STOP_PROGRAMS for w in simple_commands(command)):
            break
        words = program_of(next(simple_commands(command)))
        label = words[words.index("-L") + 1] if "-L" in words[:-1] else None
        if words[:1] == ["ctest"] and "-R" not in words and label != "widget":
            # Tests of minutes: only that the options hold and name tests.
            command = command.split("#")[0] + " -N | grep -q 'Total Tests: [1-9]'"
        script.append(f"echo '$ '{shlex.quote(command)}\n{command} || exit 1")
    if not script:
        return
    result = subprocess.run(["bash", "-c", "\n".join(script)], cwd=clone, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        tail = "\n    ".join(result.stdout.splitlines()[-15:])
        fail(where, f"the block fails as written:\n    {tail}")


def check_setup_line():
    """What the set-up prints to a plain user who lacks a package, on a system without sudo, is
    the line that the README shows, for the missing packages alone."""
    where = "scripts/common.sh ensure_packages"
    readme = re.sub(r"\s+", " ", (SOURCES / "README.md").read_text())
    shown = [s for s in re.findall(r"`([^`]*)`", readme) if s.startswith("su -c ") and "apt-get" in s]
    if len(shown) != 1:
        fail("README.md", "shows no one su -c line that installs the missing packages")
        return
    missing = "no-such-package-here another-one"
    expected = "  " + shown[0].replace("...", missing)
    # The tools ensure_packages calls, and no sudo among them; where a plain user reaches them,
    # which a home folder of mode 0700 would not let it.
    tools = Path(tempfile.mkdtemp(prefix="guides-tools-"))
    tools.chmod(0o755)
    for tool in ("bash", "dirname", "nproc", "dpkg-query", "grep", "id", "basename"):
        (tools / tool).symlink_to(shutil.which(tool))
    script = (SOURCES / "scripts" / "common.sh").read_text()
    script += "\nensure_packages bash " + missing
    command = [str(tools / "bash"), "-c", script, "test.sh"]
    if os.getuid() == 0:
        command = [shutil.which("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"] + command
    result = subprocess.run(command, capture_output=True, text=True, cwd="/", env={"PATH": str(tools)})
    shutil.rmtree(tools)
    said = result.stderr.splitlines()
    if result.returncode != 1 or said[-1:] != [expected]:
        fail(where, f"status {result.returncode} and {said!r}, where 1 and the line {expected!r} were due")


def main():
    check_setup_line()
    guides = [SOURCES / "README.md"] + sorted((SOURCES / "docs").glob("*.md"))
    clone = None
    for guide in guides:
        for start, commands in blocks(guide):
            where = f"{guide.relative_to(SOURCES)}:{start}"
            cwd = ""
            for command in commands:
                for words in simple_commands(command):
                    check(where, words, cwd)
                    if words[:1] == ["cd"] and len(words) > 1:
                        cwd = words[1]
            if commands and commands[0].startswith(RUN_BLOCKS):
                clone = clone or fresh_clone()
                run(where, commands, clone)
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    if not failures:
        print("every command of the guides is there, and those that run here ran")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
