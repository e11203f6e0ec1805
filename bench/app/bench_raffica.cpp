// A burst of 300 taps on the entry form's upper arrow, with the evening kept on disk after each and
// without: keeping it must not slow the taps down. Also the time from the last tap until the evening is
// on disk.
#include "app/avvio.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "platform/components/forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bevometro;

constexpr int Tocchi = 300;

// Seconds taken by each burst, keyed by whether the evening was kept; Raffica appends to it and
// main reads it once the runs are over.
std::map<bool, std::vector<double>> secondiPerRaffica;

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: of 20 bursts, index 10, the eleventh smallest. An empty list gives 0.
double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori.empty() ? 0 : valori[valori.size() / 2];
}

// Members are destroyed in reverse order, so `preparazione` goes first, while the application, the
// evening and the folder still exist. Keep the folder first and `preparazione` last.
struct Programma {
    QTemporaryDir cartella;
    Serata serata;
    std::unique_ptr<platform::TApplication> applicazione = std::make_unique<platform::TApplication>();
    Preparazione preparazione;

    explicit Programma(bool conserva) {
        preparazione = PreparaBevometro(
            serata,
            {std::filesystem::path(cartella.filePath(QStringLiteral("bevometro.ini")).toStdString()), {}});
        if (!preparazione) {
            std::fprintf(stderr, "the program did not start\n");
            std::exit(1);
        }
        // Both variants start through the same PreparaBevometro call and differ only here, so the
        // two medians can be compared.
        if (!conserva) {
            serata.Osserva(nullptr);
        }
        platform::Application->MainForm()->Show();
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QApplication::processEvents();
        Inserimento->CheckListBox1->SetItemIndex(2);
    }
};

void Raffica(benchmark::State& state, bool conserva) {
    Programma programma(conserva);
    QWidget* freccia = Inserimento->UpDown1->Button(platform::btNext);
    double ultimaScrittura = 0;
    for (auto _ : state) {
        const auto inizio = std::chrono::steady_clock::now();
        for (int i = 0; i < Tocchi; ++i) {
            // Events are processed after every tap, so the work a tap queues counts within the
            // burst instead of piling up after it.
            QTest::mouseClick(freccia, Qt::LeftButton);
            QApplication::processEvents();
        }
        const auto fine = std::chrono::steady_clock::now();
        // The wait starts after `fine` is taken, so the time to reach the disk goes into its own
        // counter and not into the burst.
        if (programma.preparazione.conservata) {
            programma.preparazione.conservata->Attendi();
        }
        const auto suDisco = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fine - inizio).count());
        secondiPerRaffica[conserva].push_back(std::chrono::duration<double>(fine - inizio).count());
        ultimaScrittura = std::max(ultimaScrittura, std::chrono::duration<double>(suDisco - fine).count());
        state.PauseTiming();
        QTest::mouseClick(Inserimento->Button1, Qt::LeftButton);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["last_tap_to_disk_ms_max"] = 1000 * ultimaScrittura;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir privata;
    // Qt picks its platform when the application object is built, so this must be set before any
    // Programma exists.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", privata.path().toLocal8Bit().constData(), 1);
    benchmark::RegisterBenchmark("burst_300_taps/evening_not_kept", Raffica, false)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("burst_300_taps/evening_kept", Raffica, true)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A variant left out by a benchmark filter has no entry: the lookup adds an empty one, its
    // median is 0, and the ratio prints as 0.00x rather than dividing by zero. With medians of
    // 0.33 s kept and 0.30 s not kept the line reads 330.0 ms, 300.0 ms and 1.10x.
    const double senza = Mediana(secondiPerRaffica[false]);
    const double con = Mediana(secondiPerRaffica[true]);
    std::printf("\nburst of %d taps, median: %.1f ms kept / %.1f ms not kept = %.2fx (target <= 1.20x)\n",
                Tocchi, 1000 * con, 1000 * senza, senza > 0 ? con / senza : 0.0);
    return 0;
}
