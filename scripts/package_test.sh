#!/usr/bin/env bash
# Builds the Debian package in BUILD, checks it with lintian, installs it with apt into a throwaway
# root of the Debian release it was built on and starts each game there under Xvfb: each must show
# its window and still be running a few seconds later. Needs root; exits 77 (skipped) for anyone else.
# Usage: scripts/package_test.sh BUILD
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD}")
programs=(vornel ladrim brenvik)
source "$(dirname "$0")/roots.sh"
archives=$roots_cache/archives  # the packages apt downloads, kept for the next run

if [ "$(id -u)" -ne 0 ]; then
    echo "The package test needs root (debootstrap, chroot, mount): skipped." >&2
    exit 77
fi

echo "== $(date +%T) package"
cmake --build "$build" --target package >/dev/null
deb=$(ls -t "$build"/*.deb | head -n 1)
echo "== lintian $(basename "$deb")"
status=0
lintian --fail-on error,warning --display-info "$deb" >"$build/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$build/lintian.log" || true
[ "$status" -eq 0 ] || { echo "lintian reports errors or warnings" >&2; exit 1; }

release=$(release_of)
base=$(base_root "$release")
mkdir -p "$archives"
exec 9>"$roots_cache/lock"
flock 9

work=$(mktemp -d /tmp/package-test.XXXXXX)
root=$work/root
xvfb=
declare -A pids=()
# Runs to its end whatever fails on the way: nothing may stay mounted or running.
cleanup() {
    set +e
    for pid in "${pids[@]}" $xvfb; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    for m in "$root/var/cache/apt/archives" "$root/proc" "$work"; do
        if mountpoint -q "$m"; then umount "$m" || umount -l "$m"; fi
    done
    rmdir "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

echo "== $(date +%T) copy the root"
# In memory: quick to fill, and gone at once when unmounted.
mount -t tmpfs -o size=4g,mode=0755 tmpfs "$work"
cp -a "$base" "$root"
mount -t proc proc "$root/proc"
mount --bind "$archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

# Without the recommended packages, so that a missing dependency cannot hide behind one.
echo "== $(date +%T) apt-get install ./$(basename "$deb") in a fresh $release root"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root apt-get -qq update
echo "== $(date +%T) updated"
in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./$(basename "$deb")" \
    >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; exit 1; }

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
shown() { DISPLAY=":$display" xdotool search --onlyvisible --pid "$1" --name '^Form1$' >/dev/null 2>&1; }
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
        DISPLAY=":$display" xdotool search --onlyvisible --pid "$pid" --name '^Form1$' >/dev/null; then
        echo "ok: /usr/games/$program runs and shows its window"
        [ -s "$work/$program.log" ] && sed "s/^/    $program: /" "$work/$program.log"
    else
        echo "FAILED: /usr/games/$program did not keep running with its window shown" >&2
        cat "$work/$program.log" >&2
        failed=1
    fi
done
exit $failed
