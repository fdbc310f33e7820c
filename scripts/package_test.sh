#!/usr/bin/env bash
# The Debian package as a distribution builds it: dpkg-buildpackage in a fresh root of the release
# this runs on that holds build-essential and what `apt-get build-dep` installs alone; lintian on
# the source and the binary packages (no error, warning or pedantic tag); the hardening of the
# packaged programs; then the package installed with apt, without its recommendations, into a
# fresh root, each game started there under Xvfb, and the package's autopkgtest run in that root.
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

# The sources as they stand, without the build trees and the clone's own files.
copy_sources() {
    mkdir -p "$1"
    tar -C "$source" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=__pycache__ -cf - . |
        tar -C "$1" -xf -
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
copy_sources "$root/build/vornel-ladrim-brenvik"
cache=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || echo /root/.cache/ccache)}
mkdir -p "$cache" "$root/ccache"
mount --bind "$cache" "$root/ccache"
in_root "$root" env PATH=/usr/lib/ccache:/usr/sbin:/usr/bin:/sbin:/bin CCACHE_DIR=/ccache \
    DEB_BUILD_OPTIONS=parallel=4 sh -c 'cd /build/vornel-ladrim-brenvik && nice dpkg-buildpackage -us -uc' \
    >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log" >&2; exit 1; }
# The source package, the binaries, the debugging symbols' among them, and what describes them.
find "$root/build" -maxdepth 1 -type f -exec cp {} "$out/" \;
deb=$(ls "$out"/vornel-ladrim-brenvik_*.deb)

echo "== $(date +%T) lintian --pedantic on $(basename "$out"/*.changes)"
# Unstable's lintian calls these two fields redundant, since its dpkg takes their values by default;
# Debian 12's warns where Priority is missing and needs fakeroot where Rules-Requires-Root is. The
# one source keeps both, and lintian cannot be told so in an override that the older releases read.
suppressed=()
for tag in redundant-priority-optional-field redundant-rules-requires-root-no-field; do
    lintian-explain-tags "$tag" >/dev/null 2>&1 && suppressed+=("$tag")
done
status=0
lintian --pedantic --display-info --fail-on error,warning,pedantic ${suppressed:+--suppress-tags "$(IFS=,; echo "${suppressed[*]}")"} \
    "$out"/*.changes >"$out/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$out/lintian.log" || true
[ "$status" -eq 0 ] || { echo "lintian reports errors, warnings or pedantic tags" >&2; exit 1; }

echo "== $(date +%T) the hardening of the packaged programs"
dpkg-deb -x "$deb" "$out/unpacked"
GAMES_BIN=$out/unpacked/usr/games python3 "$source/tests/hardening/test_hardening.py" >"$out/hardening.log" 2>&1 ||
    { cat "$out/hardening.log" >&2; exit 1; }

# Without the recommended packages, so that a missing dependency cannot hide behind one.
echo "== $(date +%T) apt-get install ./$(basename "$deb") in a fresh $release root"
fresh_root run "$base"
cp "$deb" "$root/tmp/"
apt_in_root() { # COMMAND...: apt in the root, its output shown where it fails
    in_root "$root" env DEBIAN_FRONTEND=noninteractive "$@" >"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; exit 1; }
}
apt_in_root apt-get -qq update
apt_in_root sh -c "cd /tmp && apt-get install -y -qq --no-install-recommends ./$(basename "$deb")"

# Xvfb runs outside; the programs inside reach it through its abstract socket.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
mkdir -m 0700 "$root/tmp/xdg"

echo "== $(date +%T) start the games"
for program in "${programs[@]}"; do
    chroot "$root" env -i DISPLAY=":$display" XDG_RUNTIME_DIR=/tmp/xdg HOME=/root \
        "/usr/games/$program" >"$work/$program.log" 2>&1 &
    pids[$program]=$!
done
# Each window waited for, since a busy machine starts a game late; then a few seconds in which
# every game must keep running.
shown() { DISPLAY=":$display" xdotool search --all --onlyvisible --pid "$1" --name '^Form1$' >/dev/null 2>&1; }
for program in "${programs[@]}"; do
    pid=${pids[$program]}
    for _ in $(seq 600); do shown "$pid" || ! kill -0 "$pid" 2>/dev/null && break; sleep 0.1; done
done
for _ in $(seq 30); do
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || break 2; done
    sleep 0.1
done
failed=0
for program in "${programs[@]}"; do
    pid=${pids[$program]}
    if kill -0 "$pid" 2>/dev/null &&
        DISPLAY=":$display" xdotool search --all --onlyvisible --pid "$pid" --name '^Form1$' >/dev/null; then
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

# Its own null runner in the root serves as the testbed: it installs the test's dependencies there.
echo "== $(date +%T) autopkgtest in the $release root"
apt_in_root apt-get install -y -qq --no-install-recommends autopkgtest
copy_sources "$root/tmp/source"
status=0
in_root "$root" autopkgtest "/tmp/$(basename "$deb")" /tmp/source/ -- null >"$out/autopkgtest.log" 2>&1 ||
    status=$?
grep -E "^(start-each-game|ok:|FAILED)" "$out/autopkgtest.log" || true
[ "$status" -eq 0 ] || { tail -n 40 "$out/autopkgtest.log" >&2; exit 1; }
