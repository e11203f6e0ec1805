#include "lingue/scelta.h"

#include "lingue/catalogo_en.h"

#include <array>
#include <string_view>

namespace bevometro {

namespace {

constexpr std::array<const char*, 4> VariabiliLingua = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The language part of a locale name or of LANGUAGE's first entry: "it" of "it_IT.UTF-8@euro".
std::string_view LinguaNominata(std::string_view valore) {
    while (valore.starts_with(':')) {
        valore.remove_prefix(1);
    }
    return valore.substr(0, valore.find_first_of(":_.@"));
}

bool Italiana(std::string_view lingua) {
    return lingua == "it" || lingua == "italian";
}

// The C locale in any of its spellings names no language.
bool NessunaLingua(std::string_view lingua) {
    return lingua.empty() || lingua == "C" || lingua == "POSIX";
}

} // namespace

CodiceLingua ScegliLingua(const Ambiente& ambiente) {
    for (const char* variabile : VariabiliLingua) {
        const char* valore = ambiente(variabile);
        if (valore == nullptr || *valore == '\0') {
            continue;
        }
        const std::string_view lingua = LinguaNominata(valore);
        return Italiana(lingua) || NessunaLingua(lingua) ? CodiceLingua::Italiano : CodiceLingua::Inglese;
    }
    return CodiceLingua::Italiano;
}

Lingua LinguaDi(CodiceLingua codice) {
    if (codice == CodiceLingua::Italiano) {
        return {};
    }
    return Lingua("en", TraduzioniMo(CatalogoInglese()));
}

} // namespace bevometro
