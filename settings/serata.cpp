/*
 * Turns an evening into INI text and back, and reads, writes or removes its file. Reading is all
 * or nothing: every key goes through LeggiVoce into one SerataSalvata, and the first fault
 * discards the whole evening with a reason. A check across the keys follows once all are in. The
 * current time comes from the caller, so the same text and time give the same result.
 */
#include "settings/serata.h"

#include "core/citazione.h"
#include "settings/file.h"
#include "settings/ini.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

namespace bevometro {
namespace {

namespace fs = std::filesystem;

// The section and key names must stay in lower case: what is read is lowered by Minuscole before
// it is compared with them.
constexpr std::string_view Sezione = "serata";
constexpr std::string_view PrefissoBevanda = "bevanda";
constexpr std::string_view ChiaveUltimo = "ultimo";
constexpr std::string_view ChiaveLimiteZero = "limitezero";
constexpr std::chrono::hours MassimoIndietroSerata{48};
// The program writes about 300 bytes; anything much larger is not its evening, and is refused before it
// is read, so that a huge file in its place costs the start nothing.
constexpr std::size_t DimensioneMassima = 64 * 1024;

// Reading, writing and removing all take their rules from here, so the three agree on the size
// bound and on links.
FileNostro FileSerataNostro(const fs::path& file) {
    return {file, "the evening's file", DimensioneMassima, Collegamenti::Rifiuta};
}

LetturaSerata Scartata(std::string motivo) {
    return {std::nullopt, std::move(motivo)};
}

// Only ASCII letters change, whatever the locale; other bytes pass through as they are.
std::string Minuscole(std::string_view testo) {
    std::string minuscole(testo);
    for (char& c : minuscole) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return minuscole;
}

// Indices count from 0 and keys from 1: index 0 is "bevanda1".
std::string ChiaveBevanda(int indice) {
    return std::string(PrefissoBevanda) + std::to_string(indice + 1);
}

// The index of a drink's key ("bevanda1" to "bevanda15"), none for any other key.
std::optional<int> IndiceDi(std::string_view chiave) {
    // Comparing with the names that TestoSerata writes admits no other spelling: "bevanda01" and
    // "bevanda0" match nothing.
    for (int i = 0; i < NumeroBevande; ++i) {
        if (chiave == ChiaveBevanda(i)) {
            return i;
        }
    }
    return std::nullopt;
}

// "2" or "2.5" as written: digits, then at most ".0" or ".5"; none for anything else.
std::optional<double> Quantita(std::string_view testo) {
    // For "2.5" from_chars stops at the point, leaving 2 in `interi` and ".5" in `resto`. The
    // minus sign needs its own test: "-0.5" would parse as 0 and end up as 0.5.
    std::int64_t interi = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), interi);
    if (errore != std::errc() || testo.empty() || testo.front() == '-' || interi > QuantitaMassima) {
        return std::nullopt;
    }
    const std::string_view resto(fine, std::size_t(testo.data() + testo.size() - fine));
    double quantita = double(interi);
    if (resto == ".5") {
        quantita += 0.5;
    } else if (!resto.empty() && resto != ".0") {
        return std::nullopt;
    }
    // Tested again after the half is added: a whole part equal to QuantitaMassima passes the first
    // test, but with ".5" it lies beyond it.
    if (!QuantitaAmmessa(quantita)) {
        return std::nullopt;
    }
    return quantita;
}

// Seconds since the Unix epoch. The number must fill the text, so "12x" gives none, as does one
// too large for 64 bits. A negative number is accepted here and left to the age test in LeggiVoce.
std::optional<std::chrono::sys_seconds> Secondi(std::string_view testo) {
    std::int64_t secondi = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), secondi);
    if (errore != std::errc() || fine != testo.data() + testo.size()) {
        return std::nullopt;
    }
    return std::chrono::sys_seconds{std::chrono::seconds(secondi)};
}

std::optional<Limite> LimiteDi(std::string_view testo) {
    if (testo == "0" || testo == "1") {
        return testo == "1" ? Limite::Zero : Limite::Ordinario;
    }
    return std::nullopt;
}

// Takes one key into `serata`; returns why the evening is not taken, empty when it still is.
std::string LeggiVoce(const IniFile::Voce& voce, SerataSalvata& serata, std::chrono::sys_seconds adesso) {
    const std::string chiave = Minuscole(voce.chiave);
    // A key above the first header has an empty section name and is refused here too.
    if (Minuscole(voce.sezione) != Sezione) {
        return "the key " + Citato(voce.chiave) + " lies outside the section [serata]";
    }
    // IniFile hands values over untrimmed; without this "bevanda1= 2" would be refused, as
    // from_chars skips no blanks.
    const std::string_view valore = Rifila(voce.valore);
    if (const std::optional<int> indice = IndiceDi(chiave)) {
        const std::optional<double> quantita = Quantita(valore);
        if (!quantita) {
            return "the count of " + chiave + " is not a multiple of 0.5 from 0 to 1000";
        }
        serata.quantita[std::size_t(*indice)] = *quantita;
    } else if (chiave == ChiaveUltimo) {
        const std::optional<std::chrono::sys_seconds> ultimo = Secondi(valore);
        if (!ultimo) {
            return "the last drink is not a number of seconds";
        }
        // A last drink exactly 48 hours back is still taken.
        if (*ultimo < adesso - MassimoIndietroSerata) {
            return "the last drink lies more than 48 hours back";
        }
        // A clock set back since the last drink puts it ahead of now: the counts are kept, from now.
        serata.ultimoBicchiere = std::min(*ultimo, adesso);
    } else if (chiave == ChiaveLimiteZero) {
        // Stored before it is checked: on a refusal `serata` is left half filled, and the caller
        // must drop it, as SerataDaTesto does.
        serata.limite = LimiteDi(valore);
        if (!serata.limite) {
            return "the limit is neither 0 nor 1";
        }
    } else {
        return "unknown key " + Citato(voce.chiave);
    }
    return {};
}

// Works in halves: 2.5 becomes 5, giving "2" and an odd rest, so ".5"; 3 becomes 6 and gives "3".
// It expects a multiple of 0.5 that is not negative; a finer fraction would be cut off.
std::string TestoQuantita(double quantita) {
    const auto meta = std::int64_t(quantita * 2);
    return std::to_string(meta / 2) + (meta % 2 != 0 ? ".5" : "");
}

} // namespace

LetturaSerata SerataDaTesto(std::string_view testo, std::chrono::sys_seconds adesso) {
    // The entries are copies, so they outlive the temporary IniFile that dies with this statement.
    const std::vector<IniFile::Voce> voci = IniFile(testo).Voci();
    // The program never writes a file without keys: only comments, a section alone or nothing at all
    // is someone else's file.
    if (voci.empty()) {
        return Scartata("it holds no key of an evening");
    }
    SerataSalvata serata;
    // Voci lists repeated keys, and this set catches them, in lower case so that "Ultimo" and
    // "ultimo" count as the same.
    std::set<std::string> viste;
    for (const IniFile::Voce& voce : voci) {
        if (!viste.insert(Minuscole(voce.chiave)).second) {
            return Scartata("the key " + Citato(voce.chiave) + " comes more than once");
        }
        if (std::string motivo = LeggiVoce(voce, serata, adesso); !motivo.empty()) {
            return Scartata(std::move(motivo));
        }
    }
    // Checked after the loop because keys may come in any order, with counts ahead of the last
    // drink. A last drink without counts is accepted.
    const bool bevuto = std::ranges::any_of(serata.quantita, [](double quantita) { return quantita > 0; });
    if (bevuto && !serata.ultimoBicchiere) {
        return Scartata("counts without a last drink");
    }
    return {serata, {}};
}

// The first Imposta creates the section and the later ones add below it, so the keys keep the
// order of these calls. Drinks at zero are written too, so even an empty evening has keys, without
// which SerataDaTesto would refuse it. Unset values are left out.
std::string TestoSerata(const SerataSalvata& serata) {
    IniFile ini;
    for (int i = 0; i < NumeroBevande; ++i) {
        ini.Imposta(Sezione, ChiaveBevanda(i), TestoQuantita(serata.quantita[std::size_t(i)]));
    }
    if (serata.ultimoBicchiere) {
        ini.Imposta(Sezione, ChiaveUltimo,
                    std::to_string(serata.ultimoBicchiere->time_since_epoch().count()));
    }
    if (serata.limite) {
        ini.Imposta(Sezione, ChiaveLimiteZero, *serata.limite == Limite::Zero ? "1" : "0");
    }
    return ini.Testo();
}

LetturaSerata LeggiSerata(const fs::path& file, std::chrono::sys_seconds adesso) {
    const FileNostro nostro = FileSerataNostro(file);
    const LetturaFile lettura = LeggiFile(nostro);
    // Must come before the general error test: a missing file is the normal case of no evening
    // saved, and returns no reason, where other failures return one.
    if (lettura.errore == std::errc::no_such_file_or_directory) {
        return {};
    }
    if (lettura.errore) {
        return Scartata(Motivo(nostro, lettura.errore));
    }
    return SerataDaTesto(lettura.testo, adesso);
}

void ScriviSerata(const fs::path& file, const SerataSalvata& serata) {
    ScriviFile(FileSerataNostro(file), TestoSerata(serata));
}

void RimuoviSerata(const fs::path& file) {
    RimuoviFile(FileSerataNostro(file));
}

} // namespace bevometro
