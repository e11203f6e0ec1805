#include "settings/serata.h"

#include "settings/file.h"
#include "settings/ini.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

namespace bevometro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Sezione = "serata";
constexpr std::string_view PrefissoBevanda = "bevanda";
constexpr std::string_view ChiaveUltimo = "ultimo";
constexpr std::string_view ChiaveLimiteZero = "limitezero";
// Far beyond any evening, as the calc tool takes it; larger counts only make meaningless levels.
constexpr double QuantitaMassima = 1000;
constexpr std::chrono::hours MassimoIndietroSerata{48};

// Thrown inside the reading only: the reason why the evening is ignored.
struct Scarto {
    std::string motivo;
};

std::string Minuscole(std::string_view testo) {
    std::string minuscole(testo);
    for (char& c : minuscole) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return minuscole;
}

std::string ChiaveBevanda(int indice) {
    return std::string(PrefissoBevanda) + std::to_string(indice + 1);
}

// The index of a drink's key ("bevanda1" to "bevanda15"), none for any other key.
std::optional<int> IndiceDi(std::string_view chiave) {
    for (int i = 0; i < NumeroBevande; ++i) {
        if (chiave == ChiaveBevanda(i)) {
            return i;
        }
    }
    return std::nullopt;
}

// "2" or "2.5" as written: digits, then at most ".0" or ".5".
double Quantita(std::string_view chiave, std::string_view testo) {
    const std::string motivo =
        "the count of " + std::string(chiave) + " is not a multiple of 0.5 from 0 to 1000";
    std::int64_t interi = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), interi);
    if (errore != std::errc() || testo.empty() || testo.front() == '-' || interi > QuantitaMassima) {
        throw Scarto{motivo};
    }
    const std::string_view resto(fine, std::size_t(testo.data() + testo.size() - fine));
    double quantita = double(interi);
    if (resto == ".5") {
        quantita += 0.5;
    } else if (!resto.empty() && resto != ".0") {
        throw Scarto{motivo};
    }
    if (quantita > QuantitaMassima) {
        throw Scarto{motivo};
    }
    return quantita;
}

std::chrono::sys_seconds Ultimo(std::string_view testo, std::chrono::sys_seconds adesso) {
    std::int64_t secondi = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), secondi);
    if (errore != std::errc() || fine != testo.data() + testo.size()) {
        throw Scarto{"the last drink is not a number of seconds"};
    }
    const std::chrono::sys_seconds ultimo{std::chrono::seconds(secondi)};
    if (ultimo > adesso) {
        throw Scarto{"the last drink lies in the future"};
    }
    if (ultimo < adesso - MassimoIndietroSerata) {
        throw Scarto{"the last drink lies more than 48 hours back"};
    }
    return ultimo;
}

Limite LimiteDi(std::string_view testo) {
    if (testo == "0" || testo == "1") {
        return testo == "1" ? Limite::Zero : Limite::Ordinario;
    }
    throw Scarto{"the limit is neither 0 nor 1"};
}

void LeggiVoce(const IniFile::Voce& voce, SerataSalvata& serata, std::chrono::sys_seconds adesso) {
    const std::string chiave = Minuscole(voce.chiave);
    if (Minuscole(voce.sezione) != Sezione) {
        throw Scarto{"the key \"" + voce.chiave + "\" lies outside the section [serata]"};
    }
    if (const std::optional<int> indice = IndiceDi(chiave)) {
        serata.quantita[std::size_t(*indice)] = Quantita(chiave, Rifila(voce.valore));
    } else if (chiave == ChiaveUltimo) {
        serata.ultimoBicchiere = Ultimo(Rifila(voce.valore), adesso);
    } else if (chiave == ChiaveLimiteZero) {
        serata.limite = LimiteDi(Rifila(voce.valore));
    } else {
        throw Scarto{"unknown key \"" + voce.chiave + "\""};
    }
}

SerataSalvata Serata(std::string_view testo, std::chrono::sys_seconds adesso) {
    SerataSalvata serata;
    std::set<std::string> viste;
    for (const IniFile::Voce& voce : IniFile(testo).Voci()) {
        if (!viste.insert(Minuscole(voce.chiave)).second) {
            throw Scarto{"the key \"" + voce.chiave + "\" comes more than once"};
        }
        LeggiVoce(voce, serata, adesso);
    }
    const bool bevuto = std::ranges::any_of(serata.quantita, [](double quantita) { return quantita > 0; });
    if (bevuto && !serata.ultimoBicchiere) {
        throw Scarto{"counts without a last drink"};
    }
    return serata;
}

std::string TestoQuantita(double quantita) {
    const auto meta = std::int64_t(quantita * 2);
    return std::to_string(meta / 2) + (meta % 2 != 0 ? ".5" : "");
}

} // namespace

LetturaSerata SerataDaTesto(std::string_view testo, std::chrono::sys_seconds adesso) {
    try {
        return {Serata(testo, adesso), {}};
    } catch (const Scarto& scarto) {
        return {std::nullopt, scarto.motivo};
    }
}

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
    std::error_code errore;
    if (!fs::exists(fs::symlink_status(file, errore))) {
        return {};
    }
    const std::optional<std::string> testo = LeggiFile(file);
    if (!testo) {
        return {std::nullopt, "cannot read it"};
    }
    return SerataDaTesto(*testo, adesso);
}

void ScriviSerata(const fs::path& file, const SerataSalvata& serata) {
    const std::string testo = TestoSerata(serata);
    RiscriviFile(file, [&](const std::string&) { return testo; });
}

void RimuoviSerata(const fs::path& file) {
    RimuoviFile(file);
}

} // namespace bevometro
