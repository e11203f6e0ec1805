/*
 * Converts between instants and the readings of a local clock, and turns both into text and back.
 * Differences and limits are worked out on instants, where each minute really passes, while days,
 * hours and quarters are found on the clock reading that FusoOrario gives. The way back from a
 * reading is harder, since a change of the clock can skip or repeat it: Candidati proposes
 * instants and Istanti keeps those that read back correctly. The present moment is always a
 * parameter, so results depend only on the arguments and the zone's function.
 */
#include "core/orari.h"

#include <algorithm>

namespace bevometro {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::local_days;
using std::chrono::minutes;

constexpr int MinutiOra = 60;

constexpr std::string_view Alle = DaTradurre("alle %1");
constexpr std::string_view DomaniAlle = DaTradurre("domani alle %1");
constexpr std::string_view IlGiornoAlle = DaTradurre("il %1 alle %2");
constexpr std::string_view Ieri = DaTradurre("ieri ");
constexpr std::string_view IlGiorno = DaTradurre("il %1 ");

std::string DueCifre(long valore) {
    return (valore < 10 ? "0" : "") + std::to_string(valore);
}

std::string GiornoMese(local_days giorno) {
    const std::chrono::year_month_day data(giorno);
    return DueCifre(long(unsigned(data.day()))) + "/" + DueCifre(long(unsigned(data.month())));
}

std::string TestoOraLocale(OraLocale ora) {
    // floor goes down to the day's midnight even for dates before 1970, where a plain division
    // would round towards zero and give a negative time of day.
    const minutes delGiorno = ora - floor<days>(ora);
    return DueCifre(long(delGiorno.count() / MinutiOra)) + ":" +
           DueCifre(long(delGiorno.count() % MinutiOra));
}

// Days of the clock from the day of `prima` to the day of `dopo`.
long GiorniTra(Momento prima, Momento dopo, const FusoOrario& fuso) {
    // Each moment is cut to its own local midnight before subtracting, so 23:50 to 00:10 counts as
    // 1 day although only 20 minutes pass.
    return long((floor<days>(fuso.Locale(dopo)) - floor<days>(fuso.Locale(prima))).count());
}

// Exactly `cifre` decimal digits.
std::optional<int> Cifre(std::string_view testo, std::size_t cifre) {
    // Only the ten ASCII digits pass, so "+5" is refused. Callers ask for at most four digits,
    // which an int holds without overflow.
    if (testo.size() != cifre ||
        !std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int valore = 0;
    for (const char c : testo) {
        valore = valore * 10 + (c - '0');
    }
    return valore;
}

// `minuti` rounded to a multiple of `passo`, down or up.
minutes ArrotondaGiu(minutes minuti, minutes passo) {
    // The remainder is brought into 0 to `passo` - 1 before it is subtracted, because % keeps the
    // sign of a negative count: -7 with a step of 15 has remainder 8 and goes down to -15.
    return floor<minutes>(minuti) - (minuti % passo + passo) % passo;
}

} // namespace

FusoOrario::FusoOrario(Conversione conversione)
    : conversione_(std::move(conversione)) {}

OraLocale FusoOrario::Locale(Momento momento) const {
    // Through seconds, not the system clock's nanoseconds: a moment far from now must not overflow.
    return MomentoLocale(conversione_(std::chrono::sys_seconds(momento).time_since_epoch().count()));
}

// Positive where the clock is ahead of UTC: a clock reading 13:00 at 12:00 UTC gives 60 minutes.
minutes FusoOrario::Scarto(Momento momento) const {
    return Locale(momento).time_since_epoch() - momento.time_since_epoch();
}

std::vector<Momento> FusoOrario::Candidati(OraLocale ora) const {
    // A change of the clock is a day's worth away from any other: the offsets a day before and a day
    // after are the only two that can apply.
    const Momento comeUtc{ora.time_since_epoch()};
    // The reading is taken as if it were UTC, then each offset is subtracted. For 02:30 with
    // offsets of 60 minutes before a change and 120 after, the candidates are 01:30 and 00:30 UTC.
    // The later offset comes first here, so sorting is needed for the order promised and for
    // unique, which leaves one instant when the offsets are equal.
    std::vector<Momento> candidati{comeUtc - Scarto(comeUtc + days(1)), comeUtc - Scarto(comeUtc - days(1))};
    std::sort(candidati.begin(), candidati.end());
    candidati.erase(std::unique(candidati.begin(), candidati.end()), candidati.end());
    return candidati;
}

std::vector<Momento> FusoOrario::Istanti(OraLocale ora) const {
    std::vector<Momento> istanti = Candidati(ora);
    // Reading each candidate back drops those whose offset was not in force at that instant; for a
    // skipped reading neither survives.
    std::erase_if(istanti, [&](Momento m) { return Locale(m) != ora; });
    return istanti;
}

OraLocale MomentoLocale(const std::tm& ora) {
    // std::tm counts years from 1900 and months from 0. Its seconds are ignored, which cuts the
    // reading to the minute.
    const std::chrono::year_month_day data(std::chrono::year(ora.tm_year + 1900),
                                           std::chrono::month(unsigned(ora.tm_mon + 1)),
                                           std::chrono::day(unsigned(ora.tm_mday)));
    return local_days(data) + std::chrono::hours(ora.tm_hour) + minutes(ora.tm_min);
}

std::string TestoOra(Momento momento, const FusoOrario& fuso) {
    return TestoOraLocale(fuso.Locale(momento));
}

std::string TestoOrario(Momento ultimo, std::int64_t minuti, Momento adesso, const FusoOrario& fuso,
                        const Lingua& lingua) {
    const Momento quando = ultimo + minutes(minuti);
    // A wait of 0 is answered before looking at the clock, so it gives "subito" even if `ultimo`
    // lies after `adesso`.
    if (minuti == 0 || quando <= adesso) {
        return std::string(lingua.Traduci(Subito));
    }
    const long giorni = GiorniTra(adesso, quando, fuso);
    const std::string ora = TestoOra(quando, fuso);
    if (giorni == 0) {
        return Componi(lingua.Traduci(Alle), {ora});
    }
    if (giorni == 1) {
        return Componi(lingua.Traduci(DomaniAlle), {ora});
    }
    return Componi(lingua.Traduci(IlGiornoAlle), {GiornoMese(floor<days>(fuso.Locale(quando))), ora});
}

std::string GiornoPassato(Momento momento, Momento adesso, const FusoOrario& fuso, const Lingua& lingua) {
    const long giorni = GiorniTra(momento, adesso, fuso);
    // A moment on a later day than `adesso` also gets no day. The other two texts end in a space,
    // so the time can be appended directly.
    if (giorni <= 0) {
        return "";
    }
    if (giorni == 1) {
        return std::string(lingua.Traduci(Ieri));
    }
    return Componi(lingua.Traduci(IlGiorno), {GiornoMese(floor<days>(fuso.Locale(momento)))});
}

std::string QuandoPassato(Momento momento, Momento adesso, const FusoOrario& fuso, const Lingua& lingua) {
    return GiornoPassato(momento, adesso, fuso, lingua) +
           Componi(lingua.Traduci(Alle), {TestoOra(momento, fuso)});
}

std::string TestoIso(Momento momento, const FusoOrario& fuso) {
    const OraLocale ora = fuso.Locale(momento);
    const std::chrono::year_month_day data(floor<days>(ora));
    return std::to_string(int(data.year())) + "-" + DueCifre(long(unsigned(data.month()))) + "-" +
           DueCifre(long(unsigned(data.day()))) + "T" + TestoOraLocale(ora);
}

std::optional<minutes> LeggiOra(std::string_view testo) {
    if (testo.size() != 5 || testo[2] != ':') {
        return std::nullopt;
    }
    const std::optional<int> ore = Cifre(testo.substr(0, 2), 2);
    const std::optional<int> minuti = Cifre(testo.substr(3), 2);
    if (!ore || !minuti || *ore > 23 || *minuti > 59) {
        return std::nullopt;
    }
    return std::chrono::hours(*ore) + minutes(*minuti);
}

std::optional<OraLocale> LeggiDataOra(std::string_view testo) {
    constexpr std::size_t LunghezzaData = 10;
    // The length is tested first, so the fixed positions can be indexed; the separators leave
    // LeggiOra the last five characters.
    if (testo.size() != LunghezzaData + 6 || testo[4] != '-' || testo[7] != '-' ||
        testo[LunghezzaData] != 'T') {
        return std::nullopt;
    }
    const std::optional<int> anno = Cifre(testo.substr(0, 4), 4);
    const std::optional<int> mese = Cifre(testo.substr(5, 2), 2);
    const std::optional<int> giorno = Cifre(testo.substr(8, 2), 2);
    const std::optional<minutes> ora = LeggiOra(testo.substr(LunghezzaData + 1));
    if (!anno || !mese || !giorno || !ora) {
        return std::nullopt;
    }
    const std::chrono::year_month_day data{std::chrono::year(*anno), std::chrono::month(unsigned(*mese)),
                                           std::chrono::day(unsigned(*giorno))};
    // The digits alone would let 31 April through, and the conversion to local_days would silently
    // turn it into 1 May.
    if (!data.ok()) {
        return std::nullopt;
    }
    return local_days(data) + *ora;
}

std::optional<Momento> OraPassata(minutes ora, Momento adesso, const FusoOrario& fuso) {
    const OraLocale locale = fuso.Locale(adesso);
    // Today's reading may still lie ahead, or yesterday's too when the clock was set back since: then
    // the day before.
    for (local_days giorno = floor<days>(locale);; giorno -= days(1)) {
        // At 10:00 a reading of 20:30 gives an instant still ahead for today, so the loop goes on
        // to yesterday's.
        const std::vector<Momento> istanti = fuso.Istanti(giorno + ora);
        // A skipped reading ends the search only if the clock has already gone past it; one still
        // ahead today just moves on to the day before.
        if (istanti.empty() && giorno + ora < locale) {
            return std::nullopt;
        }
        // Walking backwards tries the second occurrence of a repeated reading first, so the latest
        // one that has come wins.
        for (auto istante = istanti.rbegin(); istante != istanti.rend(); ++istante) {
            if (*istante <= adesso) {
                return *istante;
            }
        }
    }
}

Momento SpostaUltimo(Momento ultimo, int passi, Momento adesso, const FusoOrario& fuso) {
    // The quarters of the local clock; the offset of `ultimo` holds over the move, so each step is 15
    // minutes that really pass, across a change of the clock too.
    const minutes scarto = fuso.Locale(ultimo).time_since_epoch() - ultimo.time_since_epoch();
    const minutes locale = ultimo.time_since_epoch() + scarto;
    minutes mosso = locale;
    if (passi < 0) {
        // Taking a minute off first makes a time already on a quarter move a full step: 23:30 goes
        // to 23:15, as does 23:29. That rounding is the first step, hence `passi` + 1.
        mosso = ArrotondaGiu(locale - minutes(1), PassoUltimoBicchiere) + (passi + 1) * PassoUltimoBicchiere;
    } else if (passi > 0) {
        // Rounding down then adding whole steps takes 23:29 to 23:30 and 23:30 to 23:45.
        mosso = ArrotondaGiu(locale, PassoUltimoBicchiere) + passi * PassoUltimoBicchiere;
    }
    // The bounds apply to the instant, not the reading, so a move stopped by them may end off the
    // quarter.
    return std::clamp(Momento(mosso - scarto), adesso - MassimoIndietro, adesso);
}

std::vector<std::int64_t> OreIntere(Momento inizio, std::int64_t fine, int passoOre, const FusoOrario& fuso) {
    // Every offset in use is a whole number of quarters: the whole hours of the clock lie on them.
    std::vector<std::int64_t> minuti;
    // The end is included. The scan starts at the first quarter not before `inizio`; the outer %
    // keeps a start already on a quarter from being pushed 15 minutes on.
    const Momento fino = inizio + minutes(fine);
    for (Momento quarto =
             std::chrono::ceil<minutes>(inizio) +
             (PassoUltimoBicchiere - inizio.time_since_epoch() % PassoUltimoBicchiere) % PassoUltimoBicchiere;
         quarto <= fino; quarto += PassoUltimoBicchiere) {
        const OraLocale ora = fuso.Locale(quarto);
        const minutes delGiorno = ora - floor<days>(ora);
        // `passoOre` is a divisor and must not be 0. With 3, a start at 20:07 and `fine` 120, only
        // 21:00 qualifies and 53 is stored.
        if (delGiorno.count() % MinutiOra == 0 && (delGiorno.count() / MinutiOra) % passoOre == 0) {
            minuti.push_back((quarto - inizio).count());
        }
    }
    return minuti;
}

} // namespace bevometro
