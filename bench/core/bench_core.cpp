/*
 * Times three pieces of the core without any form: the estimate from a list of entries, the
 * writing and reading back of a quantity, and the building of the result texts.
 */
#include "core/catalogo.h"
#include "core/stima.h"
#include "core/testi.h"

#include <benchmark/benchmark.h>

namespace bevometro {
namespace {

const FormatSettings Punto{"."};

void BM_CalcolaTasso(benchmark::State& state) {
    auto voci = VociIniziali();
    // Every other entry gets a quantity, growing with its index: 0.5 at 0, 1.5 at 2, 2.5 at 4.
    // This is done before the timed loop.
    for (std::size_t i = 0; i < voci.size(); i += 2) {
        voci[i] = ComponiVoce(voci[i], static_cast<double>(i) * 0.5 + 0.5, Punto);
    }
    std::string bevuto;
    for (auto _ : state) {
        bevuto.clear();
        benchmark::DoNotOptimize(CalcolaTasso({false, true, 62}, voci, Punto, bevuto));
        benchmark::DoNotOptimize(bevuto.data());
    }
}
BENCHMARK(BM_CalcolaTasso);

void BM_ComponiLeggiQuantita(benchmark::State& state) {
    const std::string iniziale(Catalogo[6].voceIniziale);
    double quantita = 0;
    for (auto _ : state) {
        const std::string voce = ComponiVoce(iniziale, quantita, Punto);
        // Each pass writes the quantity the previous one read plus a half, so the input keeps
        // changing; past 100 it starts again from 0.
        quantita = LeggiQuantita(voce, Punto) + 0.5;
        benchmark::DoNotOptimize(quantita);
        if (quantita > 100) {
            quantita = 0;
        }
    }
}
BENCHMARK(BM_ComponiLeggiQuantita);

void BM_TestiRisultato(benchmark::State& state) {
    const std::string bevuto = "n. 1.5 Vino 12%vol\r\nn. 1 Superalcolici medi 45%vol\r\n";
    for (auto _ : state) {
        std::string testo = TestoEffetti(0.97, bevuto, CaricaTestoIncorporato, Punto.lingua) + "\r\n" +
                            TestoSanzioni(0.97, Punto.lingua);
        benchmark::DoNotOptimize(testo.data());
    }
}
BENCHMARK(BM_TestiRisultato);

} // namespace
} // namespace bevometro

BENCHMARK_MAIN();
