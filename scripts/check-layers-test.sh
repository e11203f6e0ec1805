#!/usr/bin/env bash
# Proves the layer check: a clean copy of the tree passes; each way of spelling an include that runs up
# a layer, planted alone in the copy, fails it; so does a folder that its table does not name. A few
# harmless spellings must still pass.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The tree without the build trees, which the check skips anyway.
tar --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . | tar -xf - -C "$scratch"

failures=0
check() {
    bash "$scratch/scripts/check-layers.sh" 2>"$scratch.err"
}

# plant EXPECTED FILE TEXT: writes TEXT as a new FILE of the copy, runs the check, removes the file.
plant() {
    local expected=$1 file=$2 text=$3 status=0
    mkdir -p "$(dirname "$scratch/$file")"
    printf '%s\n' "$text" >"$scratch/$file"
    check || status=$?
    rm -f "$scratch/$file"
    if { [ "$expected" = fail ] && [ $status -eq 0 ]; } || { [ "$expected" = pass ] && [ $status -ne 0 ]; }; then
        echo "check-layers: expected to $expected: $file: $text" >&2
        cat "$scratch.err" >&2
        failures=$((failures + 1))
    fi
}

if ! check; then
    echo "check-layers: the clean tree does not pass" >&2
    cat "$scratch.err" >&2
    exit 1
fi

plant fail core/piantato.h '#include "forms/Unit3.h"'
plant fail core/piantato.h '#include <forms/Unit3.h>'
plant fail core/piantato.h '# include "forms/Unit3.h"'
plant fail core/piantato.h '#   include <forms/Unit3.h>'
plant fail core/piantato.h '    #include "forms/Unit3.h"'
plant fail core/piantato.h "$(printf '\t#\tinclude\t"forms/Unit3.h"')"
plant fail core/piantato.h '#include"forms/Unit3.h"'
plant fail core/piantato.h '#include "core/../forms/Unit3.h"'
plant fail core/piantato.h '#include <core/../forms/Unit3.h>'
plant fail core/piantato.h '#include "../forms/Unit3.h"'
plant fail core/piantato.h '#include "./../forms/Unit3.h"'
plant fail core/piantato.h '#include "core//./../forms/Unit3.h"'
plant fail core/piantato.h "#include \"$scratch/forms/Unit3.h\""
plant fail core/piantato.h '#include "forms/Nuovo.hpp"'
plant fail core/piantato.cpp '#include "settings/settaggi.h"'
for extension in hpp hh hxx h++ ipp inl tpp cc cxx c h.in; do
    plant fail "core/piantato.$extension" '#include "forms/Unit3.h"'
done
plant fail settings/piantato.h '#include "platform/system/system.h"'
plant fail platform/system/piantato.h '#include "platform/components/forms.h"'
plant fail platform/system/piantato.h '#include "../components/forms.h"'
plant fail platform/screen/piantato.h '#include "forms/Unit1.h"'
plant fail platform/components/piantato.h '#include "core/conversioni.h"'
plant fail forms/piantato.h '#include "app/avvio.h"'
plant fail tools/calc/piantato.h '#include "settings/settaggi.h"'
plant fail extra/piantato.cpp '#include "core/conversioni.h"'
plant fail extra/LEGGIMI.md 'A folder outside the table.'
plant fail platform/nuovo/piantato.h '#include "platform/system/system.h"'
plant fail piantato.cpp '#include "core/conversioni.h"'

plant pass core/piantato.h '#include "catalogo.h"'
plant pass core/piantato.h '#include "../core/catalogo.h"'
plant pass core/piantato.h '#  include <vector>'
plant pass settings/piantato.h '# include <core/conversioni.h>'
plant pass forms/piantato.h '#include "platform/components/forms.h"'
plant pass tests/piantato.h '#include "app/avvio.h"'

if [ $failures -ne 0 ]; then
    echo "check-layers: $failures planted cases went the wrong way" >&2
    exit 1
fi
echo "check-layers: the clean tree passes and every planted case goes its way"
