#include "core/orari.h"

#include <algorithm>
#include <charconv>

namespace bevometro {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::local_days;
using std::chrono::minutes;

std::string DueCifre(long valore) {
    return (valore < 10 ? "0" : "") + std::to_string(valore);
}

std::string GiornoMese(local_days giorno) {
    const std::chrono::year_month_day data(giorno);
    return DueCifre(long(unsigned(data.day()))) + "/" + DueCifre(long(unsigned(data.month())));
}

// Days from the day of `prima` to the day of `dopo`.
long GiorniTra(Momento prima, Momento dopo) {
    return long((floor<days>(dopo) - floor<days>(prima)).count());
}

std::optional<int> Cifre(std::string_view testo) {
    int valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (testo.empty() || errore != std::errc{} || fine != testo.data() + testo.size()) {
        return std::nullopt;
    }
    return valore;
}

} // namespace

Momento MomentoLocale(const std::tm& ora) {
    const std::chrono::year_month_day data(std::chrono::year(ora.tm_year + 1900),
                                           std::chrono::month(unsigned(ora.tm_mon + 1)),
                                           std::chrono::day(unsigned(ora.tm_mday)));
    return local_days(data) + std::chrono::hours(ora.tm_hour) + minutes(ora.tm_min);
}

std::string TestoOra(Momento momento) {
    const minutes delGiorno = momento - floor<days>(momento);
    return DueCifre(long(delGiorno.count() / 60)) + ":" + DueCifre(long(delGiorno.count() % 60));
}

std::string TestoOrario(Momento ultimo, std::int64_t minuti, Momento adesso) {
    const Momento quando = ultimo + minutes(minuti);
    if (minuti == 0 || quando <= adesso) {
        return "subito";
    }
    const long giorni = GiorniTra(adesso, quando);
    const std::string ora = "alle " + TestoOra(quando);
    if (giorni == 0) {
        return ora;
    }
    if (giorni == 1) {
        return "domani " + ora;
    }
    return "il " + GiornoMese(floor<days>(quando)) + " " + ora;
}

std::string GiornoPassato(Momento momento, Momento adesso) {
    const long giorni = GiorniTra(momento, adesso);
    if (giorni <= 0) {
        return "";
    }
    if (giorni == 1) {
        return "ieri ";
    }
    return "il " + GiornoMese(floor<days>(momento)) + " ";
}

std::string TestoIso(Momento momento) {
    const std::chrono::year_month_day data(floor<days>(momento));
    return std::to_string(int(data.year())) + "-" + DueCifre(long(unsigned(data.month()))) + "-" +
           DueCifre(long(unsigned(data.day()))) + "T" + TestoOra(momento);
}

std::optional<minutes> LeggiOra(std::string_view testo) {
    const std::size_t dueePunti = testo.find(':');
    if (dueePunti == std::string_view::npos || dueePunti == 0 || dueePunti > 2 ||
        testo.size() - dueePunti != 3) {
        return std::nullopt;
    }
    const std::optional<int> ore = Cifre(testo.substr(0, dueePunti));
    const std::optional<int> minuti = Cifre(testo.substr(dueePunti + 1));
    if (!ore || !minuti || *ore < 0 || *ore > 23 || *minuti < 0 || *minuti > 59) {
        return std::nullopt;
    }
    return std::chrono::hours(*ore) + minutes(*minuti);
}

Momento OraPassata(minutes ora, Momento adesso) {
    const Momento oggi = floor<days>(adesso) + ora;
    return oggi > adesso ? oggi - days(1) : oggi;
}

Momento SpostaUltimo(Momento ultimo, int passi, Momento adesso) {
    return std::clamp(ultimo + passi * PassoUltimoBicchiere, adesso - MassimoIndietro, adesso);
}

std::vector<std::int64_t> OreIntere(Momento inizio, std::int64_t fine, int passoOre) {
    std::vector<std::int64_t> minuti;
    const Momento fino = inizio + minutes(fine);
    for (Momento ora = std::chrono::ceil<std::chrono::hours>(inizio); ora <= fino;
         ora += std::chrono::hours(1)) {
        const auto delGiorno = std::chrono::floor<std::chrono::hours>(ora - floor<days>(ora)).count();
        if (delGiorno % passoOre == 0) {
            minuti.push_back((ora - inizio).count());
        }
    }
    return minuti;
}

} // namespace bevometro
