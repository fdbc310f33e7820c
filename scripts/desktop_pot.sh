#!/bin/sh
# Writes the messages of the launchers and the metainfo, as gettext reads them, to the .pot file
# named: a desktop entry's GenericName, Comment and Keywords (never its Name), and what
# translations/its/metainfo.its marks. Paths from the top of the sources, so that a message names
# its place alike in any clone; no header, so that the .po files keep theirs.
set -eu
pot=$1
cd "$(dirname "$0")/.."
xgettext --omit-header -k --keyword=GenericName --keyword=Comment --keyword=Keywords \
    --from-code=UTF-8 -o "$pot" */desktop/*.desktop.in
GETTEXTDATADIRS=translations xgettext --omit-header -j --its=translations/its/metainfo.its \
    --from-code=UTF-8 -o "$pot" */desktop/*.metainfo.xml.in
