#include "settings/settaggi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bevometro {
namespace {

namespace fs = std::filesystem;

constexpr double MiB = 1024.0 * 1024.0;

// A settings file of `mib` MiB of empty lines: the most lines a file of that size can hold.
fs::path FileDiRigheVuote(int mib) {
    const fs::path cartella = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path file = cartella / ("bevometro-bench-" + std::to_string(::getpid()) + ".ini");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[settaggi]\nuomo=1\n";
    const std::string righe(1024 * 1024, '\n');
    for (int i = 0; i < mib; ++i) {
        out.write(righe.data(), static_cast<std::streamsize>(righe.size()));
    }
    return file;
}

// Peak resident memory, in bytes, of a child process that runs `lavoro` and ends.
template <class Lavoro> double PiccoDelFiglio(Lavoro lavoro) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        lavoro();
        std::_Exit(0);
    }
    int stato = 0;
    rusage uso{};
    ::wait4(figlio, &stato, 0, &uso);
    return static_cast<double>(uso.ru_maxrss) * 1024.0;
}

// Reports the peak of reading the file, and that peak above an idle child's, as a multiple of the size.
void BM_LeggiSettaggiDiRigheVuote(benchmark::State& state) {
    const int mib = static_cast<int>(state.range(0));
    const fs::path file = FileDiRigheVuote(mib);
    const double dimensione = static_cast<double>(fs::file_size(file));
    const double base = PiccoDelFiglio([] {});
    double picco = 0;
    for (auto _ : state) {
        picco = PiccoDelFiglio([&] { benchmark::DoNotOptimize(LeggiSettaggi(file)); });
    }
    fs::remove(file);
    state.counters["picco_MiB"] = picco / MiB;
    state.counters["oltre_la_base_per_byte_letto"] = (picco - base) / dimensione;
}
BENCHMARK(BM_LeggiSettaggiDiRigheVuote)->Arg(32)->Arg(63)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bevometro

BENCHMARK_MAIN();
