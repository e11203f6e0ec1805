// Start-up of bevometro, in Italian and in English, against a bare Qt program, offscreen and on a private
// X server, the second start against a program that returns at once, and the resident memory after many
// button presses and calculations. Each measured run is a fresh child process: this program started again
// with one of the modes below.
#include "app/avvio.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "platform/screen/device_screen.h"
#include "server_x.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Orologio = std::chrono::steady_clock;

constexpr const char* Modo = "--figlio=";
// A mode ending so is the same child for a user whose language is English.
constexpr std::string_view InInglese = "_en";
constexpr int LarghezzaNuda = 240;
constexpr int AltezzaNuda = 320;

long PiccoRssKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long pagine = 0;
    long residenti = 0;
    statm >> pagine >> residenti;
    return residenti * (sysconf(_SC_PAGESIZE) / 1024);
}

// Reports "<peak RSS>" on standard output after the first frame of `finestra` is painted, and ends.
void DopoIlPrimoFotogramma(QWidget* finestra) {
    class Osservatore : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* evento) override {
            if (evento->type() == QEvent::Paint && !visto_) {
                visto_ = true;
                QTimer::singleShot(0, [] {
                    std::printf("%ld\n", PiccoRssKb());
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
            return false;
        }

    private:
        bool visto_ = false;
    };
    finestra->installEventFilter(new Osservatore);
}

int FiglioBevometro() {
    bevometro::Serata serata;
    if (!bevometro::PreparaBevometro(serata)) {
        return 1;
    }
    DopoIlPrimoFotogramma(platform::DeviceScreen::Instance());
    platform::Application->Run();
    return 1;
}

// The bare window, and with `conTesto` the same window showing one line of text: the floor of any Qt
// program that draws text, which reads the system's font configuration and loads a face. On an X server
// the benchmark sees the first frame itself, so the window is not `osservata` from inside.
int FiglioQtNudo(int argc, char** argv, bool conTesto, bool osservata) {
    QApplication applicazione(argc, argv);
    QWidget finestra;
    finestra.resize(LarghezzaNuda, AltezzaNuda);
    if (conTesto) {
        new QLabel(QStringLiteral("Bevometro 2.0"), &finestra);
    }
    if (osservata) {
        DopoIlPrimoFotogramma(&finestra);
    }
    finestra.show();
    return QApplication::exec();
}

// Reports the resident memory after 10 and after 10,000 presses and calculations.
int FiglioMemoria() {
    bevometro::Serata serata;
    if (!bevometro::PreparaBevometro(serata)) {
        return 1;
    }
    platform::Application->MainForm()->Show();
    long dopo10 = 0;
    int fatte = 0;
    for (const int fino : {10, 10000}) {
        for (; fatte < fino; ++fatte) {
            QTest::mousePress(bevometro::Form1->Image2, Qt::RightButton, {}, QPoint(3, 3));
            QTest::mouseRelease(bevometro::Form1->Image2, Qt::RightButton, {}, QPoint(3, 3));
            bevometro::Inserimento->Image1Click(nullptr);
            QApplication::processEvents();
        }
        if (fino == 10) {
            dopo10 = RssKb();
        }
    }
    std::printf("%ld %ld\n", dopo10, RssKb());
    std::fflush(stdout);
    std::_Exit(0);
}

int Figlio(std::string modo, int argc, char** argv) {
    if (modo.ends_with(InInglese)) {
        setenv("LANGUAGE", "en", 1);
        modo.resize(modo.size() - InInglese.size());
    }
    if (modo == "bevometro") {
        return FiglioBevometro();
    }
    if (modo == "qt") {
        return FiglioQtNudo(argc, argv, false, true);
    }
    if (modo == "qt_testo" || modo == "x_qt_testo") {
        return FiglioQtNudo(argc, argv, true, modo == "qt_testo");
    }
    if (modo == "memoria") {
        return FiglioMemoria();
    }
    if (modo == "completo" || modo == "x_bevometro") {
        return bevometro::AvviaBevometro();
    }
    if (modo == "vuoto") {
        return 0;
    }
    return 2;
}

std::string programma;

struct Esecuzione {
    double secondi = 0;
    std::string uscita;
};

// Starts this program in `modo` and waits for its first line of output (or its end).
Esecuzione Esegui(const std::string& modo, pid_t* lasciaVivo = nullptr) {
    int tubo[2];
    if (pipe(tubo) != 0) {
        std::abort();
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&azioni, tubo[0]);
    const std::string argomento = Modo + modo;
    char* argv[] = {programma.data(), const_cast<char*>(argomento.c_str()), nullptr};
    const auto inizio = Orologio::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, programma.c_str(), &azioni, nullptr, argv, environ) != 0) {
        std::abort();
    }
    posix_spawn_file_actions_destroy(&azioni);
    close(tubo[1]);
    Esecuzione esecuzione;
    char c;
    while (!lasciaVivo && read(tubo[0], &c, 1) == 1 && c != '\n') {
        esecuzione.uscita += c;
    }
    if (!lasciaVivo) {
        int stato = 0;
        waitpid(pid, &stato, 0);
    }
    esecuzione.secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
    close(tubo[0]);
    if (lasciaVivo) {
        *lasciaVivo = pid;
    }
    return esecuzione;
}

// Starts this program in `modo` on the X server, times it to its first painted frame as the server sees
// it, then ends it and takes its peak resident memory from the kernel. A run that paints nothing within
// the limit counts as the limit.
Esecuzione EseguiSuX(const std::string& modo, ServerX& server) {
    constexpr auto Limite = std::chrono::seconds(10);
    server.Azzera();
    const std::string argomento = Modo + modo;
    char* argv[] = {programma.data(), const_cast<char*>(argomento.c_str()), nullptr};
    const auto inizio = Orologio::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, programma.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::abort();
    }
    if (!server.AttendiPrimoFotogramma(Limite)) {
        std::fprintf(stderr, "%s: no frame painted on the X server\n", modo.c_str());
    }
    Esecuzione esecuzione;
    esecuzione.secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
    kill(pid, SIGKILL);
    rusage uso{};
    int stato = 0;
    wait4(pid, &stato, 0, &uso);
    esecuzione.uscita = std::to_string(uso.ru_maxrss);
    return esecuzione;
}

std::map<std::string, std::vector<double>> tempi;
std::map<std::string, std::vector<double>> picchi;

double Mediana(std::vector<double> valori) {
    if (valori.empty()) {
        return 0;
    }
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

// The program in each language and its floors take turns, so that a change in the machine's load between runs
// weighs on all three alike. The iteration time is Bevometro's; the floors are in the counters.
void PrimiFotogrammiCon(benchmark::State& state, const std::vector<std::string>& modi,
                        const std::function<Esecuzione(const std::string&)>& esegui) {
    for (const std::string& modo : modi) {
        esegui(modo);
    }
    for (auto _ : state) {
        for (const std::string& modo : modi) {
            const Esecuzione e = esegui(modo);
            tempi[modo].push_back(e.secondi);
            picchi[modo].push_back(std::atof(e.uscita.c_str()));
        }
        state.SetIterationTime(tempi[modi.front()].back());
    }
    for (const std::string& modo : modi) {
        state.counters[modo + "_ms"] = 1000 * Mediana(tempi[modo]);
        state.counters[modo + "_peak_rss_kb"] = Mediana(picchi[modo]);
    }
}

void PrimiFotogrammi(benchmark::State& state) {
    PrimiFotogrammiCon(state, {"bevometro", "bevometro_en", "qt", "qt_testo"},
                       [](const std::string& modo) { return Esegui(modo); });
}

std::unique_ptr<ServerX> serverX;

// The same on the private X server, with Qt's X11 platform. The bare window is no floor there: it is
// one colour, so to the server it never shows a painted frame.
void PrimiFotogrammiSuX(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", serverX->Display().c_str(), 1);
    PrimiFotogrammiCon(state, {"x_bevometro", "x_bevometro_en", "x_qt_testo"},
                       [](const std::string& modo) { return EseguiSuX(modo, *serverX); });
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void Termina(benchmark::State& state, const std::string& modo) {
    for (auto _ : state) {
        const Esecuzione e = Esegui(modo);
        state.SetIterationTime(e.secondi);
        tempi[modo].push_back(e.secondi);
    }
}

// The second start needs a first one running for the whole benchmark.
pid_t primoAvvio = 0;

void SecondoAvvio(benchmark::State& state) {
    if (!primoAvvio) {
        Esegui("completo", &primoAvvio);
        // The first instance is found once its forms exist.
        usleep(500000);
    }
    Termina(state, "completo");
}

void FermaPrimoAvvio() {
    if (primoAvvio) {
        kill(primoAvvio, SIGTERM);
        waitpid(primoAvvio, nullptr, 0);
        primoAvvio = 0;
    }
}

void Memoria(benchmark::State& state) {
    FermaPrimoAvvio();
    for (auto _ : state) {
        const Esecuzione e = Esegui("memoria");
        long dopo10 = 0;
        long dopo10000 = 0;
        std::sscanf(e.uscita.c_str(), "%ld %ld", &dopo10, &dopo10000);
        state.counters["rss_after_10_kb"] = double(dopo10);
        state.counters["rss_after_10000_kb"] = double(dopo10000);
        state.counters["growth_kb"] = double(dopo10000 - dopo10);
    }
}

void Rapporto(const char* cosa, double misurato, double pavimento) {
    std::printf("%-40s %10.3f / %10.3f = %.2fx\n", cosa, misurato, pavimento,
                pavimento > 0 ? misurato / pavimento : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strncmp(argv[1], Modo, std::strlen(Modo)) == 0) {
        return Figlio(argv[1] + std::strlen(Modo), argc, argv);
    }
    programma = "/proc/self/exe";
    char percorso[4096] = {};
    if (const ssize_t n = readlink("/proc/self/exe", percorso, sizeof percorso - 1); n > 0) {
        programma.assign(percorso, std::size_t(n));
    }
    // Offscreen, away from any running Bevometro and its settings.
    QTemporaryDir privata;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", privata.path().toLocal8Bit().constData(), 1);
    // Italian, whatever the machine's language, but where a mode asks for English.
    setenv("LANGUAGE", "it", 1);
    QTemporaryDir copia;
    const std::string copiaProgramma = copia.filePath(QStringLiteral("bench_app")).toStdString();
    std::filesystem::copy_file(programma, copiaProgramma);
    programma = copiaProgramma;

    benchmark::RegisterBenchmark("startup/bevometro_bare_qt_one_label", PrimiFotogrammi)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    serverX = ServerX::Avvia();
    if (serverX) {
        benchmark::RegisterBenchmark("startup_xvfb/bevometro_bare_qt_one_label", PrimiFotogrammiSuX)
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "Xvfb could not be started: no figures on an X server\n");
    }
    benchmark::RegisterBenchmark("second_start/bevometro", SecondoAvvio)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("second_start/qt_widgets_return_at_once", Termina, std::string("vuoto"))
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("memory/10000_presses_and_calculations", Memoria)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FermaPrimoAvvio();

    serverX.reset();

    std::printf("\nratios of medians (target against the bare window with one label: <= 1.10x)\n");
    for (const auto& [dove, prefisso] : {std::pair{"offscreen", ""}, std::pair{"Xvfb", "x_"}}) {
        for (const auto& [lingua, suffisso] : {std::pair{"Italian", ""}, std::pair{"English", "_en"}}) {
            const std::string misurato = std::string(prefisso) + "bevometro" + suffisso;
            for (const auto& [pavimento, nome] : {std::pair{"qt", "the bare window"},
                                                  std::pair{"qt_testo", "the bare window with one label"}}) {
                const std::string base = std::string(prefisso) + pavimento;
                if (tempi[misurato].empty() || tempi[base].empty()) {
                    continue;
                }
                std::printf("%s, %s, against %s\n", dove, lingua, nome);
                Rapporto("start-up to first frame, ms", 1000 * Mediana(tempi[misurato]),
                         1000 * Mediana(tempi[base]));
                Rapporto("peak resident memory, KiB", Mediana(picchi[misurato]), Mediana(picchi[base]));
            }
        }
    }
    if (!tempi["completo"].empty() && !tempi["vuoto"].empty()) {
        Rapporto("second start, ms", 1000 * Mediana(tempi["completo"]), 1000 * Mediana(tempi["vuoto"]));
    }
    return 0;
}
