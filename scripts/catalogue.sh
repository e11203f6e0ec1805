#!/usr/bin/env bash
# The catalogues of the program's languages, po/LANG.po, whose original texts are the designed Italian
# ones that the sources mark (Traduci, DaTradurre, Tradotto, Translate).
#
#   scripts/catalogue.sh check       fails when a catalogue lacks a translation of a marked text, holds
#                                    a text no source marks any more, or holds a translation in doubt
#   scripts/catalogue.sh update      brings every catalogue up to the sources, for a translator to fill in
#   scripts/catalogue.sh new LANG    starts the catalogue of a new language
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every text that the sources mark, as a template.
template() {
    find core lingue orologio settings platform forms app tools/calc resources \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort >"$work/sources"
    xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Traduci --keyword=DaTradurre \
        --keyword=Tradotto --keyword=Translate --add-location=file --sort-output \
        --force-po --package-name=bevometro --files-from="$work/sources" --output="$1"
}

# The messages of a catalogue, the header aside.
messages() {
    grep -c '^\(#~ \)\?msgid ' "$1" | awk '{ print ($1 > 0 ? $1 - 1 : 0) }'
}

check() {
    template "$work/bevometro.pot"
    failed=0
    for po in po/*.po; do
        msgfmt --check --output-file=/dev/null "$po"
        msgmerge --quiet --force-po --no-fuzzy-matching --output-file="$work/merged.po" "$po" \
            "$work/bevometro.pot"
        msgattrib --force-po --untranslated --no-obsolete --output-file="$work/untranslated.po" "$work/merged.po"
        msgattrib --force-po --only-obsolete --output-file="$work/obsolete.po" "$work/merged.po"
        msgattrib --force-po --only-fuzzy --no-obsolete --output-file="$work/fuzzy.po" "$po"
        for kind in untranslated obsolete fuzzy; do
            count=$(messages "$work/$kind.po")
            if [ "$count" -gt 0 ]; then
                echo "$po: $count $kind:"
                grep '^\(#~ \)\?msgid ' "$work/$kind.po" | tail -n +2
                failed=1
            fi
        done
    done
    exit $failed
}

case "${1:-}" in
check) check ;;
update)
    template "$work/bevometro.pot"
    for po in po/*.po; do
        msgmerge --quiet --force-po --update --backup=none --add-location=file --sort-output "$po" "$work/bevometro.pot"
        msgattrib --force-po --no-obsolete --output-file="$po" "$po"
    done
    ;;
new)
    [ -n "${2:-}" ] || { echo "usage: $0 new LANG" >&2; exit 2; }
    template "$work/bevometro.pot"
    msginit --no-translator --locale="$2" --input="$work/bevometro.pot" --output-file="po/$2.po"
    ;;
*)
    echo "usage: $0 check | update | new LANG" >&2
    exit 2
    ;;
esac
