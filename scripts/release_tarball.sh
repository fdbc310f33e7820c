#!/bin/sh
# The release tarball of a commit: upstream's sources without the packaging (.gitattributes says
# which), as <name>-<version>/, each file of the commit's time, owner and mode, in git's order,
# gzipped without a name or time of its own; so the same commit gives the same bytes on any
# machine, whatever its umask, time zone or locale.
# Usage: scripts/release_tarball.sh [COMMIT [OUT]]   (COMMIT a release's tag vVERSION, or any commit,
# HEAD by default, whose version is the one its CMakeLists.txt gives; OUT by default
# ./vornel-ladrim-brenvik-VERSION.tar.gz)
set -eu
rev=${1:-HEAD}
repository=$(cd "$(dirname "$0")/.." && pwd)
name=vornel-ladrim-brenvik
commit=$(git -C "$repository" rev-parse --verify --quiet "$rev^{commit}") ||
    { echo "$0: no commit $rev here (a fresh clone has no tags: HEAD is its commit)" >&2; exit 1; }
case $rev in
    v[0-9]*) version=${rev#v} ;;
    *) version=$(git -C "$repository" show "$commit:CMakeLists.txt" | sed -n 's/^project([^ ]* VERSION \([^ )]*\).*/\1/p') ;;
esac
[ -n "$version" ] || { echo "$0: no version in $rev's CMakeLists.txt" >&2; exit 1; }
out=${2:-$PWD/$name-$version.tar.gz}
# git archive takes its modes from the tree, not the umask; its times are the commit's, its owner
# root, and git's gzip writes no name or time, but is git's own: gzip -n is the same everywhere.
LC_ALL=C TZ=UTC git -C "$repository" -c tar.umask=0022 archive --format=tar --prefix="$name-$version/" "$commit" |
    gzip -9n >"$out.new"
mv "$out.new" "$out"
echo "$out"
