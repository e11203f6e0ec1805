#pragma once

#include "core/orari.h"

#include <chrono>
#include <ctime>

namespace bevometro::test {

// Clocks that do not depend on the machine's time zone.

// Universal time, all year.
inline FusoOrario FusoUtc() {
    return FusoOrario([](std::time_t istante) {
        std::tm ora{};
        gmtime_r(&istante, &ora);
        return ora;
    });
}

// Europe/Rome by the European Union's rule: one hour ahead of universal time, two from 01:00 universal
// time on the last Sunday of March to 01:00 universal time on the last Sunday of October.
inline FusoOrario FusoRoma() {
    return FusoOrario([](std::time_t istante) {
        using namespace std::chrono;
        const sys_seconds momento{seconds(istante)};
        const year anno = year_month_day(floor<days>(momento)).year();
        const auto cambio = [&](month mese) {
            return sys_days(year_month_weekday_last(anno, mese, weekday_last(Sunday))) + hours(1);
        };
        const bool estate = momento >= cambio(March) && momento < cambio(October);
        const std::time_t locale = istante + (estate ? 2 : 1) * 3600;
        std::tm ora{};
        gmtime_r(&locale, &ora);
        ora.tm_isdst = estate ? 1 : 0;
        return ora;
    });
}

// The instant at which Rome's clock reads the given time, for times it reads once.
inline Momento ARoma(int anno, unsigned mese, unsigned giorno, int ore, int minuti) {
    using namespace std::chrono;
    const local_time<std::chrono::minutes> ora =
        local_days(year(anno) / month(mese) / day(giorno)) + hours(ore) + std::chrono::minutes(minuti);
    return FusoRoma().Istanti(ora).at(0);
}

} // namespace bevometro::test
