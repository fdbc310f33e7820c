#!/bin/sh
# The release tarball of TAG (any commit will do): upstream's sources without the packaging
# (.gitattributes says which), as <name>-<version>/, each file of the commit's time, owner and mode,
# in git's order, gzipped without a name or time of its own; so the same commit gives the same
# bytes on any machine, whatever its umask, time zone or locale.
# Usage: scripts/release_tarball.sh TAG [OUT]   (default OUT: ./vornel-ladrim-brenvik-VERSION.tar.gz,
# VERSION the tag without its leading v)
set -eu
tag=${1:?usage: $0 TAG [OUT]}
repository=$(cd "$(dirname "$0")/.." && pwd)
name=vornel-ladrim-brenvik
version=${tag#v}
out=${2:-$PWD/$name-$version.tar.gz}
commit=$(git -C "$repository" rev-parse --verify "$tag^{commit}")
# git archive takes its modes from the tree, not the umask; its times are the commit's, its owner
# root, and git's gzip writes no name or time, but is git's own: gzip -n is the same everywhere.
LC_ALL=C TZ=UTC git -C "$repository" -c tar.umask=0022 archive --format=tar --prefix="$name-$version/" "$commit" |
    gzip -9n >"$out.new"
mv "$out.new" "$out"
echo "$out"
