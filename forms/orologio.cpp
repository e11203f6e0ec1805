#include "forms/orologio.h"

#include <ctime>

namespace bevometro {

Momento OrologioDiSistema() {
    const std::time_t adesso = std::time(nullptr);
    std::tm locale{};
    localtime_r(&adesso, &locale);
    return MomentoLocale(locale);
}

} // namespace bevometro
