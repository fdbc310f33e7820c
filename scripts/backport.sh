#!/bin/sh
# Makes the Debian sources in DIR a backport to RELEASE, as a backporter would: a ~bpo version,
# the debhelper compat level that the release has, the two fields that the release's dpkg does not
# take by default (Priority, Rules-Requires-Root), and the watch file in the format that its uscan
# reads. The source itself is unstable's: for sid this changes nothing.
# Usage: scripts/backport.sh DIR RELEASE
set -eu
dir=${1:?usage: $0 DIR RELEASE}
release=${2:?usage: $0 DIR RELEASE}
case $release in
    sid) exit 0 ;;
    bookworm) number=12 ;;
    trixie) number=13 ;;
    *) echo "no backport to $release" >&2; exit 1 ;;
esac
top=$(head -n 1 "$dir/debian/changelog")
package=${top%% *}
version=$(echo "$top" | sed 's/^[^(]*(\([^)]*\)).*/\1/')
# Its entry a second after unstable's: as new as a changelog needs, and the same in every build.
trailer=$(grep -m 1 '^ -- ' "$dir/debian/changelog")
date=$(LC_ALL=C TZ=UTC date -R -d "@$(($(LC_ALL=C date -d "${trailer#*>  }" +%s) + 1))")
trailer="${trailer%%>  *}>  $date"
{
    printf '%s (%s~bpo%s+1) %s-backports; urgency=medium\n\n' "$package" "$version" "$number" "$release"
    printf '  * Rebuild for %s-backports.\n\n%s\n\n' "$release" "$trailer"
    cat "$dir/debian/changelog"
} >"$dir/debian/changelog.new"
mv "$dir/debian/changelog.new" "$dir/debian/changelog"
sed -i -e 's/debhelper-compat (= 14)/debhelper-compat (= 13)/' \
    -e '0,/^Section: .*/s//&\nPriority: optional/' \
    -e '0,/^Standards-Version: .*/s//&\nRules-Requires-Root: no/' "$dir/debian/control"
source_url=$(sed -n 's/^Source: *//p' "$dir/debian/watch")
pattern=$(sed -n 's/^Matching-Pattern: *//p' "$dir/debian/watch")
printf 'version=4\n%s %s\n' "$source_url" "$pattern" >"$dir/debian/watch"
# A backport is no initial upload, whose missing ITP the packages' overrides excuse.
rm -f "$dir"/debian/*.lintian-overrides
