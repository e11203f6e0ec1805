#include "forms/orologio.h"

#include <ctime>

namespace bevometro {

namespace {

std::function<Momento()> orologioImpostato;

Momento OrologioDiSistema() {
    return std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now());
}

std::tm LetturaDiSistema(std::time_t istante) {
    std::tm locale{};
    localtime_r(&istante, &locale);
    return locale;
}

} // namespace

Momento Adesso() {
    return orologioImpostato ? orologioImpostato() : OrologioDiSistema();
}

const FusoOrario& FusoLocale() {
    static const FusoOrario fuso(LetturaDiSistema);
    return fuso;
}

void ImpostaOrologio(std::function<Momento()> orologio) {
    orologioImpostato = std::move(orologio);
}

} // namespace bevometro
