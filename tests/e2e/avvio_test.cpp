#include "app/avvio.h"
#include "platform/components/forms.h"
#include "platform/instance/window_registry.h"
#include "platform/screen/device_screen.h"
#include "platform/system/system.h"
#include "tests/comune/pipe_chiusa.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::DeviceScreen;

constexpr const char16_t* Titolo = u"Bevometro 2.0";
// A hang guard, not a speed measure.
constexpr int AttesaMassimaMs = 10000;

// A private copy of the executable (the program's own unless another is named): its settings file is
// written beside it.
class Copia {
public:
    explicit Copia(const char* originale = BEVOMETRO_ESEGUIBILE) {
        eseguibile_ = cartella_.filePath(QStringLiteral("bevometro"));
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(originale), eseguibile_));
    }
    QString Eseguibile() const { return eseguibile_; }
    std::string Settaggi() const { return cartella_.filePath(QStringLiteral("bevometro.ini")).toStdString(); }
    std::string Serata() const { return cartella_.filePath(QStringLiteral("serata.ini")).toStdString(); }

private:
    QTemporaryDir cartella_;
    QString eseguibile_;
};

std::string Leggi(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream testo;
    testo << in.rdbuf();
    return testo.str();
}

using Variabili = std::vector<std::pair<QString, QString>>;

// Starts at the same moment take turns; one that waited over a second for its turn has said so.
std::string SenzaAttesa(std::string errori) {
    const std::string_view attesa = "Bevometro: waiting for another copy that is starting\n";
    if (errori.starts_with(attesa)) {
        errori.erase(0, attesa.size());
    }
    return errori;
}

pid_t ProcessoDi(platform::HWND finestra) {
    return static_cast<pid_t>(reinterpret_cast<std::uintptr_t>(finestra) >> 32);
}

// Each test has its own directory for the window search, so that it sees only its own programs.
class Avvio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
    }

    std::unique_ptr<QProcess> Avvia(const Copia& copia, bool attendi = true, const Variabili& altre = {}) {
        auto processo = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        for (const auto& [nome, valore] : altre) {
            ambiente.insert(nome, valore);
        }
        processo->setProcessEnvironment(ambiente);
        processo->start(copia.Eseguibile(), {});
        if (attendi) {
            EXPECT_TRUE(processo->waitForStarted(AttesaMassimaMs));
        }
        return processo;
    }

    // Waits until the program's main window can be found.
    static platform::HWND Finestra(const QProcess& processo) {
        platform::HWND trovata = nullptr;
        [[maybe_unused]] const bool trovato = QTest::qWaitFor(
            [&] {
                trovata = platform::FindWindowW(nullptr, Titolo);
                return trovata && ProcessoDi(trovata) == processo.processId();
            },
            AttesaMassimaMs);
        return trovata;
    }

    // Ends the program as the session does; it closes as through its close button.
    static void Chiudi(QProcess& processo) {
        ::kill(static_cast<pid_t>(processo.processId()), SIGTERM);
        EXPECT_TRUE(processo.waitForFinished(AttesaMassimaMs));
    }

    // The program started with `argomenti` and no display at all but what `display` names, to its end.
    std::unique_ptr<QProcess> SenzaDisplay(const Copia& copia, const QStringList& argomenti,
                                           const Variabili& display = {}) {
        auto processo = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* variabile : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            ambiente.remove(QString::fromLatin1(variabile));
        }
        for (const auto& [nome, valore] : display) {
            ambiente.insert(nome, valore);
        }
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        processo->setProcessEnvironment(ambiente);
        processo->start(copia.Eseguibile(), argomenti);
        EXPECT_TRUE(processo->waitForStarted(AttesaMassimaMs));
        EXPECT_TRUE(Finito(*processo)) << "still running: " << argomenti.join(' ').toStdString();
        return processo;
    }

    static bool Finito(QProcess& processo) {
        return QTest::qWaitFor([&] { return processo.state() == QProcess::NotRunning; }, AttesaMassimaMs);
    }

    QTemporaryDir runtime_;
};

TEST_F(Avvio, SecondStartLeavesTheFirstRunningAndEndsWithCodeZero) {
    const Copia prima;
    const Copia seconda;
    auto primo = Avvia(prima);
    const platform::HWND finestra = Finestra(*primo);
    ASSERT_NE(finestra, nullptr);

    auto secondo = Avvia(seconda);
    ASSERT_TRUE(Finito(*secondo));
    EXPECT_EQ(secondo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(secondo->exitCode(), 0);
    EXPECT_EQ(secondo->readAllStandardError().toStdString(), "");
    // No entry form was created, so none was destroyed to write its settings.
    EXPECT_FALSE(std::filesystem::exists(seconda.Settaggi()));

    EXPECT_EQ(primo->state(), QProcess::Running);
    EXPECT_EQ(platform::FindWindowW(nullptr, Titolo), finestra);
    Chiudi(*primo);
    EXPECT_EQ(primo->exitCode(), 0);
}

TEST_F(Avvio, SecondStartRestoresAndRaisesTheWindowTitledBevometro) {
    // This test plays the running program: a minimised device with its titled form under another one.
    platform::TApplication applicazione;
    platform::TForm titolata;
    titolata.SetCaption("Bevometro 2.0");
    platform::TForm sopra;
    sopra.SetCaption("Inserimento");
    titolata.Show();
    sopra.Show();
    DeviceScreen* schermo = DeviceScreen::Instance();
    schermo->Minimize();
    QApplication::processEvents();
    ASSERT_TRUE(schermo->isMinimized());
    ASSERT_EQ(schermo->TopWindow(), &sopra);

    const Copia seconda;
    auto secondo = Avvia(seconda);
    ASSERT_TRUE(Finito(*secondo));
    EXPECT_EQ(secondo->exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return schermo->ActiveWindow() == &titolata; }, AttesaMassimaMs));

    EXPECT_FALSE(schermo->isMinimized());
    EXPECT_EQ(schermo->TopWindow(), &titolata);
    EXPECT_EQ(schermo->ActiveWindow(), &titolata);
    EXPECT_FALSE(std::filesystem::exists(seconda.Settaggi()));
}

// A running copy that cannot answer (stopped, here) is not "no copy": the second start says so and
// ends with 1, opening no window of its own.
TEST_F(Avvio, ASecondStartThatGetsNoAnswerEndsWithCodeOneAndSaysWhy) {
    const Copia prima;
    auto primo = Avvia(prima);
    ASSERT_NE(Finestra(*primo), nullptr);
    const auto pid = static_cast<pid_t>(primo->processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);

    const Copia seconda;
    auto secondo = Avvia(seconda);
    const bool finito = Finito(*secondo);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(finito) << "the second start opened a window of its own";
    EXPECT_EQ(secondo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(secondo->exitCode(), 1);
    EXPECT_EQ(secondo->readAllStandardError().toStdString(), "Bevometro: the running copy does not answer\n");
    EXPECT_FALSE(std::filesystem::exists(seconda.Settaggi()));
    Chiudi(*primo);
    EXPECT_EQ(primo->exitCode(), 0);
}

// The found window, as the system sees it: what the second start asks of it, in order.
class FinestraTrovata : public platform::SystemWindow {
public:
    FinestraTrovata()
        : handle_(platform::RegisterWindow(this)) {}
    ~FinestraTrovata() override { platform::UnregisterWindow(handle_); }
    std::u16string windowTitle() const override { return bevometro::TitoloFinestra; }
    int ZRank() const override { return 0; }
    void RestoreWindow() override { richieste.push_back("restore"); }
    void ForegroundWindow() override { richieste.push_back("foreground"); }

    std::vector<std::string> richieste;

private:
    platform::HWND handle_;
};

// Bringing a window to the front does not restore it on every system: the start restores it first.
TEST_F(Avvio, ASecondStartRestoresTheFoundWindowThenBringsItToTheFront) {
    platform::TApplication applicazione;
    FinestraTrovata trovata;
    bevometro::Serata serata;
    const bevometro::Preparazione preparazione = bevometro::PreparaBevometro(serata);
    EXPECT_FALSE(preparazione);
    EXPECT_EQ(preparazione.esito, 0);
    EXPECT_EQ(trovata.richieste, (std::vector<std::string>{"restore", "foreground"}));
    EXPECT_EQ(applicazione.MainForm(), nullptr) << "no form created";
}

TEST_F(Avvio, SettingsWrittenAtTheEndOfOneRunAreReadAtTheNext) {
    const Copia copia;
    auto primo = Avvia(copia);
    ASSERT_NE(Finestra(*primo), nullptr);
    Chiudi(*primo);
    EXPECT_EQ(primo->exitCode(), 0);
    EXPECT_EQ(Leggi(copia.Settaggi()), "[settaggi]\r\nuomo=0\r\nvuoto=0\r\npeso=75\r\n");

    // What the next run reads, it writes back at its end; without reading it would write the defaults.
    const std::string cambiato = "[altro]\r\nx=1\r\n\r\n[settaggi]\r\nuomo=1\r\nvuoto=1\r\npeso=82\r\n";
    std::ofstream(copia.Settaggi(), std::ios::binary) << cambiato;
    auto secondo = Avvia(copia);
    ASSERT_NE(Finestra(*secondo), nullptr);
    Chiudi(*secondo);
    EXPECT_EQ(secondo->exitCode(), 0);
    EXPECT_EQ(Leggi(copia.Settaggi()), cambiato);
}

TEST_F(Avvio, ASettingsFileThatCannotBeReplacedIsReportedAtTheEndWithStatusOneAndLeftAlone) {
    const Copia copia;
    std::filesystem::create_directory(copia.Settaggi());
    std::ofstream(std::filesystem::path(copia.Settaggi()) / "dentro") << "resta";
    auto processo = Avvia(copia);
    ASSERT_NE(Finestra(*processo), nullptr);
    Chiudi(*processo);

    EXPECT_EQ(processo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo->exitCode(), 1) << "the settings were not saved";
    const std::string errori = processo->readAllStandardError().toStdString();
    EXPECT_NE(errori.find("cannot write the settings file \"" + copia.Settaggi() + "\""), std::string::npos)
        << errori;
    EXPECT_TRUE(std::filesystem::is_directory(copia.Settaggi()));
    EXPECT_EQ(Leggi((std::filesystem::path(copia.Settaggi()) / "dentro").string()), "resta");
}

// The evening as the program writes it: two beers, the last `minuti` minutes ago.
std::string SerataDi(std::int64_t minuti) {
    const auto ultimo = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) -
                        std::chrono::minutes(minuti);
    return "[serata]\r\nbevanda3=2\r\nultimo=" + std::to_string(ultimo.time_since_epoch().count()) + "\r\n";
}

// A program killed outright leaves its evening for the next start, which goes on with it while the level
// is above zero (two beers of the default subject reach zero 330 minutes after the last) and removes it
// afterwards.
TEST_F(Avvio, AnEveningSurvivesAKillAndGoesWhenItsLevelIsGone) {
    const Copia copia;
    const std::string inCorso = SerataDi(30);
    std::ofstream(copia.Serata(), std::ios::binary) << inCorso;
    auto primo = Avvia(copia);
    ASSERT_NE(Finestra(*primo), nullptr);
    ::kill(static_cast<pid_t>(primo->processId()), SIGKILL);
    ASSERT_TRUE(Finito(*primo));
    EXPECT_EQ(Leggi(copia.Serata()), inCorso) << "kept while its level is above zero";
    EXPECT_FALSE(std::filesystem::exists(copia.Settaggi())) << "the settings file is not touched";

    std::ofstream(copia.Serata(), std::ios::binary) << SerataDi(331);
    auto secondo = Avvia(copia);
    ASSERT_NE(Finestra(*secondo), nullptr);
    EXPECT_FALSE(std::filesystem::exists(copia.Serata())) << "its level is gone";
    Chiudi(*secondo);
    EXPECT_EQ(secondo->exitCode(), 0);
    EXPECT_EQ(secondo->readAllStandardError().toStdString(), "");
}

TEST_F(Avvio, AForeignEveningIsIgnoredWithOneLine) {
    const Copia copia;
    std::ofstream(copia.Serata(), std::ios::binary) << "[serata]\r\nbevanda3=-1\r\n";
    auto processo = Avvia(copia);
    ASSERT_NE(Finestra(*processo), nullptr);
    Chiudi(*processo);
    EXPECT_EQ(processo->readAllStandardError().toStdString(),
              "Bevometro: the evening in \"" + copia.Serata() +
                  "\" is ignored: the count of bevanda3 is not a multiple of 0.5 from 0 to 1000\n");
    EXPECT_EQ(Leggi(copia.Serata()), "[serata]\r\nbevanda3=-1\r\n");
}

// A busy copy is not "no copy": starts that find its queue full try again instead of opening windows.
TEST_F(Avvio, ABurstOfStartsOpensNoSecondWindow) {
    constexpr int Partenze = 50;
    const Copia prima;
    auto primo = Avvia(prima);
    ASSERT_NE(Finestra(*primo), nullptr);

    const Copia altre;
    std::vector<std::unique_ptr<QProcess>> partenze;
    for (int i = 0; i < Partenze; ++i) {
        partenze.push_back(Avvia(altre));
    }
    for (auto& partenza : partenze) {
        ASSERT_TRUE(Finito(*partenza)) << "a start became a second running copy";
        EXPECT_EQ(partenza->exitStatus(), QProcess::NormalExit);
        const std::string errori = SenzaAttesa(partenza->readAllStandardError().toStdString());
        if (partenza->exitCode() != 0) {
            EXPECT_EQ(partenza->exitCode(), 1);
            EXPECT_EQ(errori, "Bevometro: the running copy does not answer\n");
        } else {
            EXPECT_EQ(errori, "") << "an exit with 0 found the first copy";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(altre.Settaggi())) << "no start created its forms";
    EXPECT_EQ(primo->state(), QProcess::Running);
    Chiudi(*primo);
    EXPECT_EQ(primo->exitCode(), 0);
}

// --help and --version answer without a window, with or without a display; anything else is refused.
TEST_F(Avvio, HelpAndVersionAnswerWithoutAWindow) {
    const Copia copia;
    const Variabili offscreen{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    for (const Variabili& display : {Variabili{}, offscreen}) {
        SCOPED_TRACE(display.empty() ? "no display" : "offscreen");
        auto aiuto = SenzaDisplay(copia, {QStringLiteral("--help")}, display);
        EXPECT_EQ(aiuto->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(aiuto->exitCode(), 0);
        const std::string uso = aiuto->readAllStandardOutput().toStdString();
        EXPECT_TRUE(uso.starts_with("Usage: bevometro [--help | --version]\n")) << uso;
        EXPECT_NE(uso.find("bevometro(1)"), std::string::npos) << uso;
        EXPECT_EQ(aiuto->readAllStandardError().toStdString(), "");

        auto versione = SenzaDisplay(copia, {QStringLiteral("--version")}, display);
        EXPECT_EQ(versione->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(versione->exitCode(), 0);
        EXPECT_EQ(versione->readAllStandardOutput().toStdString(), "bevometro " BEVOMETRO_VERSION "\n");
        EXPECT_EQ(versione->readAllStandardError().toStdString(), "");
    }
    auto sconosciuta = SenzaDisplay(copia, {QStringLiteral("--finestra")});
    EXPECT_EQ(sconosciuta->exitCode(), 2);
    EXPECT_EQ(sconosciuta->readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(sconosciuta->readAllStandardError().toStdString(),
              "bevometro: unknown option \"--finestra\" (try --help)\n");
    EXPECT_FALSE(std::filesystem::exists(copia.Settaggi()));
}

// An answer that cannot be written is a failure that says why, never a success or a death by SIGPIPE.
TEST_F(Avvio, AnAnswerIntoAFullDeviceEndsWithStatusOneAndTheReason) {
    if (!std::ifstream("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    const std::string err = testing::TempDir() + "/bevometro-piena.err";
    for (const char* argomento : {"--help", "--version"}) {
        SCOPED_TRACE(argomento);
        const int stato = std::system(
            ("'" BEVOMETRO_ESEGUIBILE "' " + std::string(argomento) + " >/dev/full 2>'" + err + "'").c_str());
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 1) << stato;
        EXPECT_EQ(Leggi(err), "bevometro: cannot write the output: No space left on device\n");
    }
}

TEST_F(Avvio, AnAnswerIntoAClosedPipeEndsWithStatusOneAndTheReason) {
    const std::string err = testing::TempDir() + "/bevometro-pipe.err";
    for (const char* argomento : {"--help", "--version"}) {
        SCOPED_TRACE(argomento);
        const int stato = bevometro::test::SuUnaPipeChiusa(BEVOMETRO_ESEGUIBILE, {argomento}, err);
        ASSERT_FALSE(WIFSIGNALED(stato)) << "killed by signal " << WTERMSIG(stato);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 1) << stato;
        EXPECT_EQ(Leggi(err), "bevometro: cannot write the output: Broken pipe\n");
    }
}

TEST_F(Avvio, WithoutADisplayOneLineSaysSoAndTheStatusIsOne) {
    const Copia copia;
    auto processo = SenzaDisplay(copia, {});
    EXPECT_EQ(processo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo->exitCode(), 1);
    EXPECT_EQ(processo->readAllStandardError().toStdString(),
              "Bevometro: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    EXPECT_EQ(processo->readAllStandardOutput().toStdString(), "");
    EXPECT_FALSE(std::filesystem::exists(copia.Settaggi()));
}

// A display number that no server here answers on.
QString DisplaySenzaServer() {
    for (int numero = 99;; ++numero) {
        const std::string n = std::to_string(numero);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
            return QStringLiteral(":%1").arg(numero);
        }
    }
}

// A display named but not there, or a platform that cannot start (one that is not installed, a
// framebuffer that is not there), ends the start with one line naming it, not with Qt's abort; a running
// copy is still found first, needing no display.
TEST_F(Avvio, ADisplayThatCannotBeOpenedIsNamedInOneLineAndTheStatusIsOne) {
    const QString spento = DisplaySenzaServer();
    const QString display = QStringLiteral("DISPLAY");
    const QString wayland = QStringLiteral("WAYLAND_DISPLAY");
    const struct {
        Variabili ambiente;
        std::string detto;
    } casi[] = {
        {{{display, spento}}, "DISPLAY=\"" + spento.toStdString() + "\""},
        {{{display, QStringLiteral("bogus")}}, "DISPLAY=\"bogus\""},
        {{{wayland, QStringLiteral("bogus")}}, "WAYLAND_DISPLAY=\"bogus\""},
        {{{wayland, QStringLiteral("bogus")}, {display, QStringLiteral("bo\ngus")}},
         "WAYLAND_DISPLAY=\"bogus\", DISPLAY=\"bo\\ngus\""},
        {{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}, {display, spento}},
         "DISPLAY=\"" + spento.toStdString() + "\", QT_QPA_PLATFORM=\"xcb\""},
        {{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nessuna")}}, "QT_QPA_PLATFORM=\"nessuna\""},
        {{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("linuxfb:fb=/nonexistent")}},
         "QT_QPA_PLATFORM=\"linuxfb:fb=/nonexistent\""},
    };
    const Copia copia;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.detto);
        auto processo = SenzaDisplay(copia, {}, caso.ambiente);
        EXPECT_EQ(processo->exitStatus(), QProcess::NormalExit) << "Qt's abort";
        EXPECT_EQ(processo->exitCode(), 1);
        EXPECT_EQ(processo->readAllStandardError().toStdString(),
                  "Bevometro: cannot open the display (" + caso.detto + ")\n");
        EXPECT_FALSE(std::filesystem::exists(copia.Settaggi()));
    }

    const Copia prima;
    auto primo = Avvia(prima);
    ASSERT_NE(Finestra(*primo), nullptr);
    auto secondo = SenzaDisplay(copia, {}, casi[0].ambiente);
    EXPECT_EQ(secondo->exitCode(), 0) << "the running copy was not found first";
    EXPECT_EQ(secondo->readAllStandardError().toStdString(), "");
    Chiudi(*primo);
}

// A copy that took the start lock and stalled before it answers (the test holds the lock in its
// place): the start opens no window of its own, says why and ends with 1; waiting more than a second,
// it has said once that it waits.
TEST_F(Avvio, AStartThatCannotTakeTheStartLockOpensNoWindowAndEndsWithCodeOne) {
    platform::StartupLock stallo(std::chrono::milliseconds(0));
    ASSERT_EQ(stallo.Result(), platform::StartupLock::Outcome::Held);
    const std::string nonRisponde = "Bevometro: another copy is starting and does not answer\n";
    const struct {
        const char* attesaMs;
        std::string detto;
    } casi[] = {
        {"300", nonRisponde},
        {"1500", "Bevometro: waiting for another copy that is starting\n" + nonRisponde},
    };
    const Copia copia;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.attesaMs);
        auto processo = Avvia(
            copia, true, {{QStringLiteral("BEVOMETRO_START_WAIT_MS"), QString::fromLatin1(caso.attesaMs)}});
        ASSERT_TRUE(Finito(*processo)) << "the start opened a window of its own";
        EXPECT_EQ(processo->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(processo->exitCode(), 1);
        EXPECT_EQ(processo->readAllStandardError().toStdString(), caso.detto);
        EXPECT_FALSE(std::filesystem::exists(copia.Settaggi()));
    }
}

// A start lock that fails for another reason than another start holding it (here the lock call is
// refused) leaves no safe start: one line names the folder, quoted as one line, and why; no window
// opens and the status is 1.
TEST_F(Avvio, AStartLockThatFailsStopsTheStartWithOneLine) {
    const std::filesystem::path runtime = std::filesystem::path(runtime_.path().toStdString()) / "due\nrighe";
    ASSERT_TRUE(std::filesystem::create_directory(runtime));
    const Copia copia(BEVOMETRO_BLOCCO_RIFIUTATO);
    auto processo =
        Avvia(copia, true, {{QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string())}});
    ASSERT_TRUE(Finito(*processo)) << "the start went on regardless";
    EXPECT_EQ(processo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo->exitCode(), 1);
    EXPECT_EQ(processo->readAllStandardError().toStdString(),
              "Bevometro: cannot take the start lock in \"" + runtime_.path().toStdString() +
                  "/due\\nrighe/bevometro\": No locks available\n");
    EXPECT_FALSE(std::filesystem::exists(copia.Settaggi()));
}

// A double-click that starts the program several times at once, none running yet: one window.
TEST_F(Avvio, StartsAtTheSameMomentOpenOneWindow) {
    constexpr int Partenze = 6;
    const Copia copia;
    std::vector<std::unique_ptr<QProcess>> partenze;
    for (int i = 0; i < Partenze; ++i) {
        partenze.push_back(Avvia(copia, false));
    }
    for (auto& partenza : partenze) {
        ASSERT_TRUE(partenza->waitForStarted(AttesaMassimaMs));
    }
    const auto inCorso = [&] {
        std::vector<QProcess*> vivi;
        for (auto& partenza : partenze) {
            if (partenza->state() != QProcess::NotRunning) {
                vivi.push_back(partenza.get());
            }
        }
        return vivi;
    };
    [[maybe_unused]] const bool unaSola =
        QTest::qWaitFor([&] { return inCorso().size() <= 1; }, AttesaMassimaMs);
    const std::vector<QProcess*> vivi = inCorso();
    ASSERT_EQ(vivi.size(), 1u) << "copies running side by side";
    for (auto& partenza : partenze) {
        if (partenza.get() != vivi.front()) {
            EXPECT_EQ(partenza->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(partenza->exitCode(), 0);
            EXPECT_EQ(SenzaAttesa(partenza->readAllStandardError().toStdString()), "");
        }
    }
    EXPECT_NE(Finestra(*vivi.front()), nullptr);
    Chiudi(*vivi.front());
    EXPECT_EQ(vivi.front()->exitCode(), 0);
}

} // namespace
