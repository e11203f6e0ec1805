#include "settings/serata.h"
#include "settings/settaggi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
constexpr std::int64_t KiB = 1024;
// The files' bounds, and the file that once hung the start.
constexpr std::int64_t LimiteSerata = 64 * KiB;
constexpr std::int64_t LimiteSettaggi = 1024 * KiB;
constexpr std::int64_t Enorme = 63 * 1024 * KiB;

// A file of `byte` bytes of `riga` lines after `inizio`: the most lines of that kind a file of that size
// can hold.
fs::path FileDiRighe(std::int64_t byte, const std::string& inizio, const std::string& riga) {
    const fs::path cartella = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path file = cartella / ("bevometro-bench-" + std::to_string(::getpid()) + ".ini");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << inizio;
    std::string blocco;
    while (blocco.size() + riga.size() <= std::size_t(KiB)) {
        blocco += riga;
    }
    blocco.resize(std::size_t(KiB), '\n');
    for (std::int64_t scritti = std::int64_t(inizio.size()); scritti < byte; scritti += KiB) {
        out.write(blocco.data(), std::streamsize(std::min<std::int64_t>(KiB, byte - scritti)));
    }
    return file;
}

struct UsoDelFiglio {
    double picco;      // resident memory, in bytes
    double secondiCpu; // user and system
};

double Secondi(const timeval& tempo) {
    return double(tempo.tv_sec) + double(tempo.tv_usec) / 1e6;
}

// What a child process that runs `lavoro` and ends used. Its CPU time, unlike the time it takes, does not
// depend on how busy the machine is.
template <class Lavoro> UsoDelFiglio UsoDi(Lavoro lavoro) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        lavoro();
        std::_Exit(0);
    }
    int stato = 0;
    rusage uso{};
    ::wait4(figlio, &stato, 0, &uso);
    return {static_cast<double>(uso.ru_maxrss) * 1024.0, Secondi(uso.ru_utime) + Secondi(uso.ru_stime)};
}

// Reads the file once per run in a child; reports the peak, that peak above an idle child's as a
// multiple of the file's size, and the child's CPU time above an idle child's. The time per run is the
// child's whole life, fork included.
template <class Leggi> void MisuraLettura(benchmark::State& state, const fs::path& file, Leggi leggi) {
    const double dimensione = static_cast<double>(fs::file_size(file));
    const UsoDelFiglio base = UsoDi([] {});
    UsoDelFiglio uso{};
    for (auto _ : state) {
        uso = UsoDi([&] { benchmark::DoNotOptimize(leggi(file)); });
    }
    fs::remove(file);
    state.counters["picco_MiB"] = uso.picco / MiB;
    state.counters["oltre_la_base_per_byte"] = (uso.picco - base.picco) / dimensione;
    state.counters["cpu_ms"] = (uso.secondiCpu - base.secondiCpu) * 1000;
}

// The settings file of empty lines, at its bound (read) and far over it (refused unread).
void BM_LeggiSettaggiDiRigheVuote(benchmark::State& state) {
    MisuraLettura(state, FileDiRighe(state.range(0), "[settaggi]\nuomo=1\n", "\n"),
                  [](const fs::path& file) { return LeggiSettaggi(file); });
}
BENCHMARK(BM_LeggiSettaggiDiRigheVuote)
    ->Arg(LimiteSettaggi)
    ->Arg(Enorme)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The evening's file of `a=1` lines, the shape that once took 27 s and 1.7 GB, at its bound and far
// over it; and of empty lines at its bound, the most lines it reads.
void BM_LeggiSerataDiRighe(benchmark::State& state) {
    const std::string riga = state.range(1) != 0 ? "a=1\n" : "\n";
    const auto adesso = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    MisuraLettura(state, FileDiRighe(state.range(0), "", riga),
                  [&](const fs::path& file) { return LeggiSerata(file, adesso); });
}
BENCHMARK(BM_LeggiSerataDiRighe)
    ->ArgNames({"byte", "a_uguale_1"})
    ->Args({LimiteSerata, 0})
    ->Args({LimiteSerata, 1})
    ->Args({Enorme, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bevometro

BENCHMARK_MAIN();
