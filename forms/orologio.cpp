#include "forms/orologio.h"

#include <QDateTime>

namespace bevometro {

namespace {

std::function<Momento()> orologioImpostato;

Momento OrologioDiSistema() {
    using namespace std::chrono;
    const QDateTime adesso = QDateTime::currentDateTime();
    const QDate data = adesso.date();
    const QTime ora = adesso.time();
    return local_days(year(data.year()) / month(unsigned(data.month())) / day(unsigned(data.day()))) +
           hours(ora.hour()) + minutes(ora.minute());
}

} // namespace

Momento Adesso() {
    return orologioImpostato ? orologioImpostato() : OrologioDiSistema();
}

void ImpostaOrologio(std::function<Momento()> orologio) {
    orologioImpostato = std::move(orologio);
}

} // namespace bevometro
