/*
 * Reads the system clock, cut down to the minute, and builds the local time zone on the C
 * library's conversion.
 */
#include "orologio/orologio.h"

#include <ctime>

namespace bevometro {

namespace {

std::tm LetturaDiSistema(std::time_t istante) {
    std::tm locale{};
    localtime_r(&istante, &locale);
    return locale;
}

} // namespace

Momento OrologioDiSistema() {
    return std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now());
}

const FusoOrario& FusoLocale() {
    // Built at the first call and shared by later ones.
    static const FusoOrario fuso(LetturaDiSistema);
    return fuso;
}

} // namespace bevometro
