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

void ImpostaOrologio(std::function<Momento()> orologio) {
    orologioImpostato = std::move(orologio);
}

} // namespace bevometro
