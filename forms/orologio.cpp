/*
 * Reads the local time and converts between local moments and absolute instants with the C
 * library's time zone rules. A clock set through ImpostaOrologio changes only what Adesso returns,
 * not the two conversions.
 */
#include "forms/orologio.h"

#include <ctime>

namespace bevometro {

namespace {

std::function<Momento()> orologioImpostato;

Momento OrologioDiSistema() {
    const std::time_t adesso = std::time(nullptr);
    std::tm locale{};
    localtime_r(&adesso, &locale);
    return MomentoLocale(locale);
}

} // namespace

Momento Adesso() {
    return orologioImpostato ? orologioImpostato() : OrologioDiSistema();
}

std::chrono::sys_seconds Istante(Momento momento) {
    const auto giorno = std::chrono::floor<std::chrono::days>(momento);
    const std::chrono::year_month_day data(giorno);
    const std::chrono::hh_mm_ss ora(momento - giorno);
    std::tm locale{};
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    locale.tm_year = int(data.year()) - 1900;
    locale.tm_mon = int(unsigned(data.month())) - 1;
    locale.tm_mday = int(unsigned(data.day()));
    locale.tm_hour = int(ora.hours().count());
    locale.tm_min = int(ora.minutes().count());
    // A negative value lets mktime work out whether summer time applies on that date; a fixed 0 or
    // 1 would be wrong for part of the year.
    locale.tm_isdst = -1;
    return std::chrono::sys_seconds(std::chrono::seconds(std::mktime(&locale)));
}

Momento MomentoDi(std::chrono::sys_seconds istante) {
    const std::time_t secondi = std::chrono::system_clock::to_time_t(istante);
    std::tm locale{};
    localtime_r(&secondi, &locale);
    return MomentoLocale(locale);
}

void ImpostaOrologio(std::function<Momento()> orologio) {
    orologioImpostato = std::move(orologio);
}

} // namespace bevometro
