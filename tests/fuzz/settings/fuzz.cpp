/*
 * Feeds arbitrary bytes to the INI reader and checks that reading and writing settings loses
 * nothing. Each input is parsed once and must come back with only its line ends normalised.
 * Rewriting the stored values on a copy must then change nothing. Last, three sets of settings go
 * through ScriviEVerifica, which writes them into a copy, reads the text again and compares both
 * the settings and the foreign entries. A check that does not hold aborts the process, which the
 * fuzzer records as a crash.
 */
#include "settings/ini.h"
#include "settings/settaggi.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using bevometro::IniFile;
using bevometro::Settaggi;

constexpr std::string_view Bom = "\xEF\xBB\xBF";

void Verifica(bool condizione, const char* cosa) {
    if (!condizione) {
        std::fprintf(stderr, "settings fuzz: %s\n", cosa);
        std::abort();
    }
}

// The file as the writer puts it back untouched: same lines, each ending with CR LF.
std::string Normalizzato(std::string_view testo) {
    std::string uscita;
    // The mark is taken off before the lines are split, so an input holding nothing else gives the
    // mark alone, with no line end after it.
    if (testo.starts_with(Bom)) {
        uscita.append(Bom);
        testo.remove_prefix(Bom.size());
    }
    while (!testo.empty()) {
        const auto fine = testo.find('\n');
        std::string_view riga = testo.substr(0, fine);
        // The last line may have no LF. Then fine is npos and the rest is dropped whole, because
        // npos + 1 would wrap to 0 and the loop would never end. "a\nb" gives "a\r\nb\r\n", and
        // "a\n" gives "a\r\n" without an extra empty line.
        testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
        if (riga.ends_with('\r')) {
            riga.remove_suffix(1);
        }
        uscita.append(riga);
        uscita.append("\r\n");
    }
    return uscita;
}

// Folds only ASCII letters, and only in nome, so atteso must be given in lower case.
bool Minuscolo(std::string_view nome, std::string_view atteso) {
    if (nome.size() != atteso.size()) {
        return false;
    }
    for (std::size_t i = 0; i < nome.size(); ++i) {
        const char c = nome[i] >= 'A' && nome[i] <= 'Z' ? static_cast<char>(nome[i] - 'A' + 'a') : nome[i];
        if (c != atteso[i]) {
            return false;
        }
    }
    return true;
}

bool NostraVoce(const IniFile::Voce& voce) {
    return Minuscolo(voce.sezione, "settaggi") &&
           (Minuscolo(voce.chiave, "uomo") || Minuscolo(voce.chiave, "vuoto") ||
            Minuscolo(voce.chiave, "peso") || Minuscolo(voce.chiave, "limitezero"));
}

std::vector<IniFile::Voce> AltreVoci(const IniFile& ini) {
    std::vector<IniFile::Voce> voci = ini.Voci();
    std::erase_if(voci, NostraVoce);
    return voci;
}

// Writes `settaggi` into the document and checks what a later read finds.
std::string ScriviEVerifica(const IniFile& prima, const Settaggi& settaggi) {
    IniFile ini = prima;
    bevometro::ScriviSettaggiInIni(ini, settaggi);
    const std::string testo = ini.Testo();
    const IniFile riletto(testo);

    Settaggi attesi = settaggi;
    // An empty weight is expected to read back as the default one.
    if (attesi.pesoTesto.empty()) {
        attesi.pesoTesto = Settaggi{}.pesoTesto;
    }
    // Settings without a limit leave the document's own in force, so the expected value comes from
    // the document before the write.
    if (!attesi.limite) {
        attesi.limite = bevometro::SettaggiDaIni(prima).limite;
    }
    Verifica(bevometro::SettaggiDaIni(riletto) == attesi, "the values read back differ from those written");
    Verifica(AltreVoci(riletto) == AltreVoci(prima), "another section or key changed");

    IniFile ancora(testo);
    bevometro::ScriviSettaggiInIni(ancora, settaggi);
    Verifica(ancora.Testo() == testo, "writing the same values twice changed the file");
    return testo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);
    const IniFile ini(testo);
    Verifica(ini.Testo() == Normalizzato(testo), "an untouched file does not come back line for line");

    IniFile stessiValori = ini;
    for (const char* chiave : {"uomo", "vuoto", "peso", "limitezero"}) {
        if (const auto valore = ini.Valore("settaggi", chiave)) {
            stessiValori.Imposta("settaggi", chiave, *valore);
        }
    }
    Verifica(stessiValori.Testo() == ini.Testo(), "rewriting the stored values changed the file");

    const Settaggi letti = bevometro::SettaggiDaIni(ini);
    ScriviEVerifica(ini, letti);
    const bevometro::Limite altroLimite =
        letti.limite == bevometro::Limite::Zero ? bevometro::Limite::Ordinario : bevometro::Limite::Zero;
    // Flips both flags and swaps the limit, and the weight goes from empty to "64" or from any
    // text to empty.
    ScriviEVerifica(ini, {!letti.uomo, !letti.pieno, letti.pesoTesto.empty() ? "64" : "", altroLimite});
    ScriviEVerifica(ini, {letti.uomo, letti.pieno, letti.pesoTesto, std::nullopt});
    return 0;
}
