#!/usr/bin/env bash
# The packages built twice, from copies of the sources in two folders made at two times, under
# another umask, time zone and locale, the second without its tests (nocheck), are the same to the
# bit; where they differ, diffoscope says how. On a release before unstable, both are its backport.
# The resources of two plain builds without SOURCE_DATE_EPOCH are the same too, since rcc embeds
# their times.
# Usage: tests/package/reproducible_test.sh OUT   (OUT keeps both builds and their logs)
set -euo pipefail
out=$(realpath "${1:?usage: $0 OUT}")
source=$(cd "$(dirname "$0")/../.." && pwd)
package=vornel-ladrim-brenvik

release=$(. /etc/os-release && case $PRETTY_NAME in */sid*) echo sid ;; *) echo "$VERSION_CODENAME" ;; esac)
# Each build compiled in its own folder: a cache hit from the other's would hide a path that leaks
# into the objects.
unset CCACHE_BASEDIR CCACHE_NOHASHDIR SOURCE_DATE_EPOCH
[ -d /usr/lib/ccache ] && PATH=/usr/lib/ccache:$PATH

rm -rf "$out"
mkdir -p "$out"
a=$out/a/$package
b=$out/b/a/longer/folder/$package

# copy UMASK FOLDER: the sources as they stand, without the build trees and the clone's own files,
# their times those of the copy, as a clone's are those of its checkout, and their owner the
# builder, whoever owns the clone.
copy() {
    (
        umask "$1"
        mkdir -p "$2"
        tar -C "$source" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=__pycache__ \
            --no-same-permissions -cf - . |
            tar -C "$2" --no-same-owner --no-same-permissions --touch -xf -
        "$source/scripts/backport.sh" "$2" "$release"
    )
}

# build FOLDER UMASK TZ LOCALE [nocheck]
build() {
    (
        cd "$1"
        umask "$2"
        TZ=$3 LANG=$4 LC_ALL=$4 DEB_BUILD_OPTIONS="parallel=4 ${5:-}" nice dpkg-buildpackage -us -uc -b \
            ${5:+-P$5} >"$1.log" 2>&1 || { tail -n 40 "$1.log" >&2; exit 1; }
    )
}

copy 022 "$a"
sleep 1
copy 002 "$b"
(cd "$a" && dpkg-checkbuilddeps) || exit 1
echo "== $(date +%T) two builds of the package"
build "$a" 022 UTC C.UTF-8
build "$b" 002 XYZ-13 C nocheck

failed=0
for deb in "$(dirname "$a")"/*.deb; do
    name=$(basename "$deb")
    if cmp "$deb" "$(dirname "$b")/$name"; then
        echo "ok: $name is the same in both builds"
    else
        echo "FAILED: $name differs between the builds:" >&2
        diffoscope --text - "$deb" "$(dirname "$b")/$name" | head -n 200 >&2 || true
        failed=1
    fi
done
[ -n "$(ls "$(dirname "$a")"/*.deb 2>/dev/null)" ] || { echo "no package built" >&2; exit 1; }

# Plain trees of both copies, no SOURCE_DATE_EPOCH set: the times rcc embeds must not come from
# the copies' files. Only the resources are made, each by its own command and those of its
# generated inputs, so that nothing else of the trees is built.
echo "== $(date +%T) the resources of two plain builds"
for tree in "$a" "$b"; do
    cmake -S "$tree" -B "$tree-build" -G Ninja >/dev/null
    targets=$(ninja -C "$tree-build" -t targets all)
    # The icons and the translations first: the resources hold them. Qt 6.4 writes the resources'
    # sources to .rcc/, later Qt to .qt/rcc/.
    mapfile -t made < <(sed -n 's|^\([^/][^:]*/desktop/[0-9]*\.png\):.*|\1|p' <<<"$targets"
        sed -n 's|^\([^/][^:]*\.qm\):.*|\1|p' <<<"$targets"
        sed -n 's|^\([^/][^:]*/\.\(qt/\)\{0,1\}rcc/qrc_[^:]*\.cpp\):.*|\1|p' <<<"$targets")
    for target in "${made[@]}"; do
        (cd "$tree-build" && sh -c "$(ninja -t commands -s "$target")") >/dev/null
    done
done
resources=0
for resource in "${made[@]}"; do
    case $resource in *.cpp) ;; *) continue ;; esac
    resources=$((resources + 1))
    # Beside the data, rcc writes each file's path as a comment.
    if cmp <(grep -v '^ *//' "$a-build/$resource") <(grep -v '^ *//' "$b-build/$resource"); then
        echo "ok: $resource is the same in both trees"
    else
        diff <(grep -v '^ *//' "$a-build/$resource") <(grep -v '^ *//' "$b-build/$resource") | head -n 20 >&2
        failed=1
    fi
done
[ "$resources" -gt 0 ] || { echo "no resources in the plain trees" >&2; exit 1; }
exit $failed
