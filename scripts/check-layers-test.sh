#!/usr/bin/env bash
# Proves the layer check: a clean copy of the tree passes; each way of reaching a layer above, planted in
# the copy as a file of its own, fails it with a line that names that file and what it reaches; so does a
# folder that its table does not name; a few harmless includes still pass. The check preprocesses only
# the planted files, all of a kind in one run.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$scratch.err"' EXIT
# The tree without the build trees, which the check skips anyway.
tar --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . | tar -xf - -C "$scratch"
# The clock is leaving forms/; a planted include still needs a forms header of that name to reach.
[ -e "$scratch/forms/orologio.h" ] || printf '#pragma once\n' >"$scratch/forms/orologio.h"

check() {
    bash "$scratch/scripts/check-layers.sh" "$@" 2>"$scratch.err"
}
if ! check; then
    echo "check-layers: the clean tree does not pass" >&2
    cat "$scratch.err" >&2
    exit 1
fi

planted=() expected=()
# plant FILE TEXT [WHAT]: writes TEXT as FILE of the copy (TEXT "-> TARGET" makes FILE a link to
# TARGET). With WHAT, the check must say WHAT on a line about FILE: "FILE: ..." or, for a file that is
# not C or C++, "FOLDER/: ..." of its top folder.
plant() {
    if [ -e "$scratch/$1" ] || [ -L "$scratch/$1" ]; then
        echo "check-layers: $1 is a file of the tree; plant another name" >&2
        exit 1
    fi
    mkdir -p "$(dirname "$scratch/$1")"
    if [[ $2 == "-> "* ]]; then
        ln -s "${2#-> }" "$scratch/$1"
    else
        printf '%s\n' "$2" >"$scratch/$1"
    fi
    planted+=("$1")
    expected+=("${3:-}")
}
# Removes the planted files.
uproot() {
    (cd "$scratch" && rm -f "${planted[@]}")
    planted=() expected=()
}
# said FILE WHAT: whether the check said WHAT on a line about FILE.
said() {
    awk -v file="$1:" -v folder="${1%%/*}/:" 'index($0, file) == 1 || index($0, folder) == 1' "$scratch.err" |
        grep -qF -- "$2"
}
failures=0

# Ways of spelling an include from core/ of a forms header; each reaches it.
spellings=(
    '#include /* orologio */ "../forms/orologio.h"'
    '/* prima */ #include "../forms/Unit3.h"'
    "$(printf '#inc\\\nlude "../forms/Unit3.h"')"
    "$(printf '#include "../for\\\nms/Unit3.h"')"
    '%:include "../forms/Unit3.h"'
    '%:  include <forms/Unit3.h>'
    '#include_next "forms/Unit3.h"'
    '#include_next <forms/Unit3.h>'
    "$(printf '#define MODULO "../forms/Unit3.h"\n#include MODULO')"
    "$(printf '#define MODULO <forms/Unit3.h>\n#include MODULO')"
    "$(printf '#define NOME(x) #x\n#define MODULO(x) NOME(../forms/x.h)\n#include MODULO(Unit3)')"
    '#include "forms/Unit3.h"'
    '#include <forms/Unit3.h>'
    '# include "forms/Unit3.h"'
    '#   include <forms/Unit3.h>'
    '    #include "forms/Unit3.h"'
    "$(printf '\t#\tinclude\t"forms/Unit3.h"')"
    '#include"forms/Unit3.h"'
    '#include "core/../forms/Unit3.h"'
    '#include <core/../forms/Unit3.h>'
    '#include "./../forms/Unit3.h"'
    '#include "core//./../forms/Unit3.h"'
    "#include \"$scratch/forms/Unit3.h\""
)
for i in "${!spellings[@]}"; do
    plant "core/grafia$i.h" "${spellings[$i]}" "reaches forms/"
done
for extension in cpp hpp hh hxx h++ ipp inl tpp cc cxx c h.in; do
    plant "core/estensione.$extension" '#include "forms/Unit3.h"' "reaches forms/Unit3.h"
done

# A header of core/ that is a link into forms/, and a file that includes it by its core/ name.
plant core/collegato.h '-> ../forms/Unit3.h' "reaches forms/Unit3.h"
plant core/usa_collegato.cpp '#include "core/collegato.h"' "reaches forms/Unit3.h"

# Qt from the layers that have none: directly, and through a header of another layer.
for layer in core settings orologio resources/strings tools/calc; do
    plant "$layer/qt.h" '#include <QString>' "(Qt)"
done
plant core/qt_modulo.h '#include <QtCore/QString>' "(Qt)"
plant settings/qt_tramite_core.h '#include "core/qt_modulo.h"' "(Qt)"

plant core/nuovo_in_forms.h '#include "forms/Nuovo.hpp"' "reaches forms/Nuovo.hpp"
plant forms/Nuovo.hpp '#pragma once'
plant core/settaggi.cpp '#include "settings/settaggi.h"' "reaches settings/settaggi.h"
plant core/orologio_piantato.h '#include "orologio/piantato.h"' "reaches orologio/piantato.h"
plant orologio/piantato.h '#pragma once'
plant orologio/piantato_forms.h '#include "forms/Unit3.h"' "reaches forms/Unit3.h"
plant settings/sistema.h '#include "platform/system/system.h"' "reaches platform/system/system.h"
plant platform/system/componenti.h '#include "platform/components/forms.h"' "reaches platform/components/forms.h"
plant platform/system/relativo.h '#include "../components/forms.h"' "reaches platform/components/forms.h"
plant platform/screen/forms.h '#include "forms/Unit1.h"' "reaches forms/Unit1.h"
plant platform/components/core.h '#include "core/conversioni.h"' "reaches core/conversioni.h"
plant forms/app.h '#include "app/avvio.h"' "reaches app/avvio.h"
plant tools/calc/settaggi.h '#include "settings/settaggi.h"' "reaches settings/settaggi.h"

# Folders outside the table.
plant extra/piantato.cpp '#include "core/conversioni.h"' "does not name"
plant altro/LEGGIMI.md 'A folder outside the table.' "does not name"
plant platform/nuovo/piantato.h '#include "platform/system/system.h"' "does not name"
# A folder is known by its whole name: one that only begins with a layer's name is not that layer, and
# a file of that layer may not reach it.
plant platform/systemx/piantato.h '#pragma once' "does not name"
plant platform/system/prefisso.h '#include "platform/systemx/piantato.h"' "reaches platform/systemx/piantato.h"
plant piantato.cpp '#include "core/conversioni.h"' "does not name"

check "${planted[@]}" || true
for i in "${!planted[@]}"; do
    file=${planted[$i]}
    if [ -n "${expected[$i]}" ] && ! said "$file" "${expected[$i]}"; then
        echo "check-layers: expected to fail on \"${expected[$i]}\": $file: $(readlink "$scratch/$file" || cat "$scratch/$file")" >&2
        failures=$((failures + 1))
    fi
done
[ $failures -eq 0 ] || sed 's/^/  | /' "$scratch.err" >&2
uproot

plant core/piantato.h '#include "catalogo.h"'
plant core/risalito.h '#include "../core/catalogo.h"'
plant core/sistema.h '#  include <vector>'
plant settings/piantato.h '# include <core/conversioni.h>'
plant forms/piantato.h '#include "platform/components/forms.h"'
plant forms/qt.h '#include <QString>'
plant tests/piantato.h '#include "app/avvio.h"'
plant orologio/piantato.h '#pragma once'
plant orologio/piantato_core.cpp '#include "core/conversioni.h"'
for layer in app forms tools/calc; do
    plant "$layer/orologio_piantato.h" '#include "orologio/piantato.h"'
done
if ! check "${planted[@]}"; then
    echo "check-layers: harmless includes do not pass:" >&2
    cat "$scratch.err" >&2
    failures=$((failures + 1))
fi
uproot

if [ $failures -ne 0 ]; then
    echo "check-layers: $failures planted cases went the wrong way" >&2
    exit 1
fi
echo "check-layers: the clean tree passes and every planted case goes its way"
