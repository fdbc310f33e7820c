#!/usr/bin/env bash
# The Debian packages as a distribution builds them: the source package made from the upstream
# tarball and debian/ (a backport of it on a release before unstable), built by dpkg-buildpackage,
# the widget tests with it, in a fresh root of the release this runs on that holds build-essential
# and what `apt-get build-dep` installs alone; lintian on the source and the binary packages (no
# error, warning or pedantic tag); the hardening of the packaged programs; that a first upload
# makes the three games' packages alone, none of which breaks or replaces another; then, in a fresh
# root, the three installed with apt, without recommendations, each game started there under Xvfb,
# each package removed and installed again alone, and the package's autopkgtest run in that root.
# Needs root; exits 77 (skipped) for anyone else.
# Usage: scripts/package_test.sh OUT   (OUT keeps the built packages and the logs)
set -euo pipefail
out=$(realpath "${1:?usage: $0 OUT}")
source=$(cd "$(dirname "$0")/.." && pwd)
programs=(vornel ladrim brenvik)
source "$source/scripts/roots.sh"
archives=$roots_cache/archives-$(release_of)  # apt's downloads, kept for the next run

if [ "$(id -u)" -ne 0 ]; then
    echo "The package test needs root (debootstrap, chroot, mount): skipped." >&2
    exit 77
fi

# The sources as they stand, without the build trees and the clone's own files; root's, as a
# builder's are, whoever owns the clone.
copy_sources() {
    mkdir -p "$1"
    tar -C "$source" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=__pycache__ -cf - . |
        tar -C "$1" --no-same-owner -xf -
}

release=$(release_of)
mkdir -p "$archives" "$out"
rm -rf "${out:?}"/*
# Another run's package test of this release would share apt's downloads; one of another release,
# as the release matrix runs beside this, shares nothing.
exec 9>"$archives.lock"
flock 9
base=$(base_root "$release")
builder=$(builder_root "$release")

work=$(mktemp -d /tmp/package-test.XXXXXX)
root=
xvfb=
declare -A pids=()
# Runs to its end whatever fails on the way: nothing may stay mounted or running.
cleanup() {
    set +e
    for pid in "${pids[@]}" $xvfb; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    # Whatever the autopkgtest left running inside holds the root's mounts.
    for proc in /proc/[0-9]*; do
        case $(readlink "$proc/root" 2>/dev/null) in "$work"/*) kill -9 "${proc#/proc/}" 2>/dev/null ;; esac
    done
    umount -R "$work" 2>/dev/null || umount -R -l "$work"
    rmdir "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# In memory: quick to fill, and gone at once when unmounted.
mount -t tmpfs -o size=8g,mode=0755 tmpfs "$work"
fresh_root() { # NAME FROM
    root=$work/$1
    cp -a "$2" "$root"
    mount -t proc proc "$root/proc"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

echo "== $(date +%T) dpkg-buildpackage in a fresh $release root with the build dependencies alone"
fresh_root build "$builder"
copy_sources "$work/sources"
mkdir -p "$root/build"
package=$(dpkg-parsechangelog -l "$work/sources/debian/changelog" -SSource)
version=$(dpkg-parsechangelog -l "$work/sources/debian/changelog" -SVersion)
timestamp=$(dpkg-parsechangelog -l "$work/sources/debian/changelog" -STimestamp)
upstream=${version%-*}
# The upstream tarball as scripts/release_tarball.sh makes it of a tag, of the sources as they stand:
# their modes git's, whatever umask the clone was checked out under.
tar -C "$work/sources" --exclude=./debian --exclude=./.ci --exclude=./.gitattributes --sort=name \
    --mtime=@"$timestamp" --owner=0 --group=0 --mode=go-w \
    --numeric-owner --transform "s|^\.|$package-$upstream|" -cf - . |
    gzip -9n >"$root/build/${package}_$upstream.orig.tar.gz"
tar -C "$root/build" -xzf "$root/build/${package}_$upstream.orig.tar.gz"
tree=/build/$package-$upstream
cp -r "$work/sources/debian" "$root$tree/"
"$source/scripts/backport.sh" "$root$tree" "$release"
cache=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || echo /root/.cache/ccache)}
mkdir -p "$cache" "$root/ccache"
mount --bind "$cache" "$root/ccache"
buildpackage() { # LOG ARGUMENTS...: dpkg-buildpackage in the tree, as a distribution's builder runs it
    local log=$1
    shift
    in_root "$root" env PATH=/usr/lib/ccache:/usr/sbin:/usr/bin:/sbin:/bin CCACHE_DIR=/ccache \
        DEB_BUILD_OPTIONS=parallel=4 sh -c "cd $tree && nice dpkg-buildpackage -us -uc $*" \
        >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
}
# A first backport's changes are all of the package's, as none of its versions reached its users.
since=
[ "$release" = sid ] || since=-v0
buildpackage "$out/build.log" $since
# The source package, the binaries, the debugging symbols' among them, and what describes them.
find "$root/build" -maxdepth 1 -type f -exec cp {} "$out/" \;
grep -E "^(100% tests passed|[0-9]+% tests passed)" "$out/build.log" ||
    { echo "dh_auto_test ran no widget tests" >&2; exit 1; }
debs=()
for program in "${programs[@]}"; do debs+=("$(ls "$out/${program}_"*.deb)"); done
# A first upload: no name before the games' own to take over, so no package for it and no field
# that names one.
made=$(for deb in "$out"/*.deb; do deb=${deb##*/}; echo "${deb%%_*}"; done | LC_ALL=C sort | tr '\n' ' ')
if [ "$made" != "brenvik brenvik-dbgsym ladrim ladrim-dbgsym vornel vornel-dbgsym " ]; then
    echo "FAILED: the packages made are $made, where a first upload makes the games' alone" >&2
    exit 1
fi
for deb in "$out"/*.deb; do
    relations=$(dpkg-deb -f "$deb" Breaks Replaces Conflicts Provides)
    [ -z "$relations" ] || { echo "FAILED: $(basename "$deb") has $relations" >&2; exit 1; }
done
echo "ok: the games' packages alone, none breaking or replacing another package"
# Each game's package holds its game's files, and no other game's: a software centre maps each
# metainfo to the package that holds it.
for i in "${!programs[@]}"; do
    program=${programs[$i]}
    id=org.vornelladrimbrenvik.$program
    files=$(dpkg-deb --fsys-tarfile "${debs[$i]}" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | LC_ALL=C sort)
    expected="/usr/games/$program
/usr/share/applications/$id.desktop
/usr/share/doc/$program/changelog.Debian.gz
/usr/share/doc/$program/copyright
/usr/share/icons/hicolor/256x256/apps/$id.png
/usr/share/icons/hicolor/48x48/apps/$id.png
/usr/share/icons/hicolor/scalable/apps/$id.svg
/usr/share/lintian/overrides/$program
/usr/share/man/man6/$program.6.gz
/usr/share/metainfo/$id.metainfo.xml"
    [ "$release" = sid ] || expected=$(grep -v /lintian/ <<<"$expected")
    if [ "$files" != "$expected" ]; then
        echo "FAILED: the package $program holds other files than its game's:" >&2
        diff <(echo "$expected") <(echo "$files") >&2 || true
        exit 1
    fi
done
echo "ok: each game's package holds its game's files alone"

# Unstable's lintian, its experimental tags too; a backport's, of the release it is for.
echo "== $(date +%T) lintian --pedantic on $(basename "$out"/*.changes)"
status=0
lintian --pedantic --display-info --display-experimental --fail-on error,warning,pedantic \
    "$out"/*.changes >"$out/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$out/lintian.log" || true
[ "$status" -eq 0 ] || { echo "lintian reports errors, warnings or pedantic tags" >&2; exit 1; }

echo "== $(date +%T) the hardening of the packaged programs"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$out/unpacked"; done
GAMES_BIN=$out/unpacked/usr/games python3 "$source/tests/hardening/test_hardening.py" >"$out/hardening.log" 2>&1 ||
    { cat "$out/hardening.log" >&2; exit 1; }
for program in "${programs[@]}"; do
    if readelf -W -d "$out/unpacked/usr/games/$program" | grep -E '\((RUNPATH|RPATH)\)' >&2; then
        echo "FAILED: the packaged $program has a RUNPATH" >&2
        exit 1
    fi
done

# Without the recommended packages, so that a missing dependency cannot hide behind one.
echo "== $(date +%T) apt-get install the games' packages in a fresh $release root"
fresh_root run "$base"
cp "${debs[@]}" "$root/tmp/"
apt_in_root() { # COMMAND...: apt in the root, its output shown where it fails
    in_root "$root" env DEBIAN_FRONTEND=noninteractive "$@" >"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; exit 1; }
}
names() { for deb in "$@"; do echo "./$(basename "$deb")"; done; }
apt_in_root apt-get -qq update
apt_in_root sh -c "cd /tmp && apt-get install -y -qq --no-install-recommends $(names "${debs[@]}" | tr '\n' ' ')"
in_root "$root" dpkg --audit >"$work/audit.log" 2>&1 && [ ! -s "$work/audit.log" ] ||
    { cat "$work/audit.log" >&2; echo "FAILED: dpkg --audit" >&2; exit 1; }

# Xvfb runs outside; the programs inside reach it through its abstract socket.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
mkdir -m 0700 "$root/tmp/xdg"

# start PROGRAM...: each started at once, each window waited for, since a busy machine starts a
# game late; then a few seconds in which every game must keep running.
shown() { DISPLAY=":$display" xdotool search --all --onlyvisible --pid "$1" --name '^Form1$' >/dev/null 2>&1; }
start() {
    local program pid failed=0
    for program in "$@"; do
        chroot "$root" env -i DISPLAY=":$display" XDG_RUNTIME_DIR=/tmp/xdg HOME=/root \
            "/usr/games/$program" >"$work/$program.log" 2>&1 &
        pids[$program]=$!
    done
    for program in "$@"; do
        pid=${pids[$program]}
        for _ in $(seq 600); do shown "$pid" || ! kill -0 "$pid" 2>/dev/null && break; sleep 0.1; done
    done
    for _ in $(seq 30); do
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || break 2; done
        sleep 0.1
    done
    for program in "$@"; do
        pid=${pids[$program]}
        if kill -0 "$pid" 2>/dev/null && shown "$pid"; then
            echo "ok: /usr/games/$program runs and shows its window"
            [ -s "$work/$program.log" ] && sed "s/^/    $program: /" "$work/$program.log"
        else
            echo "FAILED: /usr/games/$program did not keep running with its window shown" >&2
            cat "$work/$program.log" >&2
            failed=1
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null || true
    done
    pids=()
    [ "$failed" -eq 0 ] || exit 1
}
echo "== $(date +%T) start the games"
start "${programs[@]}"

# Each game alone: the others removed, it keeps all its files and runs; theirs are gone with them.
echo "== $(date +%T) each game's package alone"
for i in "${!programs[@]}"; do
    program=${programs[$i]}
    others=("${programs[@]:0:$i}" "${programs[@]:$((i + 1))}")
    apt_in_root dpkg -r "${others[@]}"
    for other in "${others[@]}"; do
        [ ! -e "$root/usr/games/$other" ] || { echo "FAILED: /usr/games/$other outlives its package" >&2; exit 1; }
    done
    in_root "$root" dpkg-query -L "$program" | while read -r file; do
        [ -e "$root$file" ] || { echo "FAILED: $program alone lacks $file" >&2; exit 1; }
    done
    start "$program"
    apt_in_root sh -c "cd /tmp && dpkg -i $(for other in "${others[@]}"; do names "$out/${other}_"*.deb; done | tr '\n' ' ')"
done

# hardening-check, devscripts' own, on each installed program: unpacked alone, as it needs only perl
# and binutils.
echo "== $(date +%T) hardening-check on the installed programs"
# Kept with apt's downloads, fetched again only when the release has a newer one.
apt_in_root sh -c 'cd /var/cache/apt/archives && v=$(apt-cache policy devscripts | sed -n "s/ *Candidate: //p") &&
    { ls devscripts_${v}_*.deb >/dev/null 2>&1 || apt-get download -qq devscripts; } && ln -sf "$PWD/$(ls devscripts_${v}_*.deb | head -n 1)" /tmp/devscripts.deb'
dpkg-deb --fsys-tarfile "$root/$(readlink "$root/tmp/devscripts.deb")" | tar -x -C "$work" ./usr/bin/hardening-check
# What the release's own programs lack, the games may lack too: the C runtime's objects carry no
# control-flow note on Debian, so no program is marked (dpkg neither), and branch protection is
# arm64's.
skipped=()
reference=$(perl "$work/usr/bin/hardening-check" "$root/usr/bin/dpkg" 2>&1 || true)
grep -q "Control flow integrity: no" <<<"$reference" && skipped+=(--nocfprotection)
grep -q "Branch Protection: no" <<<"$reference" && skipped+=(--nobranchprotection)
for program in "${programs[@]}"; do
    perl "$work/usr/bin/hardening-check" "${skipped[@]}" "$root/usr/games/$program" >"$work/hardening-check.log" 2>&1 ||
        { cat "$work/hardening-check.log" >&2; echo "FAILED: hardening-check $program" >&2; exit 1; }
    echo "ok: hardening-check /usr/games/$program"
done

# Its own null runner in the root serves as the testbed: it installs the test's dependencies there.
echo "== $(date +%T) autopkgtest in the $release root"
apt_in_root apt-get install -y -qq --no-install-recommends autopkgtest
copy_sources "$root/tmp/source"
status=0
in_root "$root" autopkgtest $(for deb in "${debs[@]}"; do echo "/tmp/$(basename "$deb")"; done) /tmp/source/ -- null \
    >"$out/autopkgtest.log" 2>&1 || status=$?
grep -E "^(start-each-game|installed-files|press-a-cell|ok:|FAILED)" "$out/autopkgtest.log" || true
[ "$status" -eq 0 ] || { tail -n 40 "$out/autopkgtest.log" >&2; exit 1; }
