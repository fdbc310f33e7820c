#!/usr/bin/env bash
# Builds the sources and runs the release tree's tests inside a fresh root of each other Debian
# release that players run, with that release's compilers and Qt: `./test.sh --release-tree` there.
# Needs root; exits 77 (skipped) for anyone else.
# Usage: scripts/release_matrix.sh [--roots] [RELEASE...]   (default: those of bookworm trixie sid
# that this machine does not run). With --roots, only makes the releases' roots, side by side.
set -euo pipefail
source "$(dirname "$0")/roots.sh"
source=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
    echo "The release matrix needs root (debootstrap, chroot, mount): skipped." >&2
    exit 77
fi

roots_only=
if [ "${1:-}" = --roots ]; then
    roots_only=1
    shift
fi
releases=("$@")
if [ ${#releases[@]} -eq 0 ]; then
    here=$(release_of)
    for r in bookworm trixie sid; do
        [ "$r" = "$here" ] || releases+=("$r")
    done
fi

# dev_root RELEASE: the release's base root with the build and test packages, made once per machine
# and made again whenever the lists of packages change.
# Each step's status is passed on by hand: a setup runs where errexit does not hold.
dev_setup() {
    local status=0
    mkdir -p "$1/src" && cp "$source/scripts/common.sh" "$1/src/" &&
        in_root "$1" bash -c 'source /src/common.sh && ensure_packages $BUILD_PACKAGES $TEST_PACKAGES' ||
        status=$?
    rm -rf "$1/src"
    return "$status"
}
dev_root() {
    derived_root "$1" dev "$(sed -n '/^[A-Z_]*PACKAGES="/,/^"/p' "$source/scripts/common.sh" | md5sum | cut -c1-12)" \
        dev_setup
}

if [ -n "$roots_only" ]; then
    # Each release's package test builds in a root of its own too; this machine's as well.
    declare -A made=()
    for release in "${releases[@]}"; do
        { dev_root "$release" >/dev/null && builder_root "$release" >/dev/null; } &
        made[$release]=$!
    done
    builder_root "$(release_of)" >/dev/null &
    made[here]=$!
    status=0
    for job in "${made[@]}"; do wait "$job" || status=1; done
    exit $status
fi

# release_tree RELEASE: the release tree's tests in a fresh copy of the release's root; run as a job
# of its own, so that its variables and traps are its own.
release_tree() {
    release=$1 started=$SECONDS work=
    trap 'exit 1' INT TERM
    # Runs to its end whatever fails on the way: nothing may stay mounted or running.
    trap 'status=$?; [ -z "$work" ] || unmount_root "$work"
        echo "== $release: $((SECONDS - started)) s, $([ $status -eq 0 ] && echo passed || echo FAILED)"' EXIT
    echo "== $(date +%T) $release: the release tree in a fresh root"
    dev=$(dev_root "$release")
    work=$(mktemp -d "/tmp/release-$release.XXXXXX")
    root=$work/root
    # In memory: quick to fill, and gone at once when unmounted.
    mount -t tmpfs -o size=10g,mode=0755 tmpfs "$work"
    cp -a "$dev" "$root"
    mount -t proc proc "$root/proc"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    # The package test inside finds the release's base root here, and keeps its downloads.
    mkdir -p "$root$roots_cache"
    mount --bind "$roots_cache" "$root$roots_cache"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # The sources as they stand, without this machine's build trees; root's, as the root has none of
    # this machine's users.
    mkdir "$root/src"
    tar -C "$source" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . |
        tar -C "$root/src" --no-same-owner -xf -
    # The compiler cache of each release outlives its root, as the roots do. In the background, so
    # that a signal reaches the trap at once.
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 CI="${CI:-}" \
        GAMES_ROOTS_CACHE="$roots_cache" GAMES_JOBS="$share" CCACHE_DIR="$roots_cache/ccache-$release" \
        bash -c 'cd /src && ./test.sh --release-tree' &
    wait $!
}

unmount_root() {
    local work=$1 pid
    set +e
    # Whatever the tests left running inside holds the root's mounts.
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$work/root" ] && kill -9 "$pid" 2>/dev/null
    done
    sleep 0.2
    umount -R "$work" 2>/dev/null || umount -R -l "$work"
    rmdir "$work"
}

# Side by side where the cores and the memory allow: each root fills a tmpfs of a few GiB, most of
# it the release's packages and the build tree.
side_by_side=1
available=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
if [ "$(nproc)" -lt 4 ] || [ "$available" -lt $((6 * ${#releases[@]})) ]; then
    side_by_side=
fi
share=$(nproc)
if [ -n "$side_by_side" ]; then
    share=$(($(nproc) / ${#releases[@]}))
    [ "$share" -ge 2 ] || share=2
fi

declare -A runs=()
failed=()
trap 'kill "${runs[@]}" 2>/dev/null; wait; exit 1' INT TERM
finish() { wait "${runs[$1]}" || failed+=("$1"); }
for release in "${releases[@]}"; do
    release_tree "$release" > >(sed -u "s/^/[$release] /") 2>&1 &
    runs[$release]=$!
    [ -n "$side_by_side" ] || finish "$release"
done
if [ -n "$side_by_side" ]; then
    for release in "${releases[@]}"; do finish "$release"; done
fi
wait
if [ ${#failed[@]} -gt 0 ]; then
    echo "The release tree failed on: ${failed[*]}" >&2
    exit 1
fi
