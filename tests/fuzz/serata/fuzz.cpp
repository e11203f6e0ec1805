#include "settings/serata.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace std::chrono;
using bevometro::LetturaSerata;
using bevometro::SerataDaTesto;
using bevometro::TestoSerata;

// The moment the evenings are read at: 15 December 2026, 23:00 UTC.
const sys_seconds Adesso = sys_days(year(2026) / December / 15) + hours(23);

void Verifica(bool condizione, const char* cosa) {
    if (!condizione) {
        std::fprintf(stderr, "evening fuzz: %s\n", cosa);
        std::abort();
    }
}

} // namespace

// Whatever a file holds, a start either refuses it with a reason or takes an evening it can keep: one
// whose counts are whole halves within range and whose last drink lies in the 48 hours before now, and
// which reads back the same once written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);
    const LetturaSerata lettura = SerataDaTesto(testo, Adesso);
    if (!lettura.scartata.empty()) {
        Verifica(!lettura.serata, "an evening refused and taken at once");
        return 0;
    }
    if (!lettura.serata) {
        return 0;
    }
    for (const double quantita : lettura.serata->quantita) {
        Verifica(quantita >= 0 && quantita <= 1000 &&
                     quantita * 2 == static_cast<double>(static_cast<int>(quantita * 2)),
                 "a count that is not a half within range");
    }
    if (lettura.serata->ultimoBicchiere) {
        Verifica(*lettura.serata->ultimoBicchiere <= Adesso &&
                     *lettura.serata->ultimoBicchiere >= Adesso - hours(48),
                 "a last drink outside the 48 hours before now");
    }
    const LetturaSerata riletta = SerataDaTesto(TestoSerata(*lettura.serata), Adesso);
    Verifica(riletta.scartata.empty() && riletta.serata == lettura.serata,
             "a kept evening that reads back otherwise");
    return 0;
}
