#pragma once

#include "app/serata_conservata.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "lingue/scelta.h"
#include "orologio/orologio.h"
#include "platform/components/forms.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bevometro::test {

// A test whose program runs on in a child process (a death test, which starts this executable again)
// names its folder here, so that the child's program finds the same files.
inline constexpr const char* CartellaCondivisa = "BEVOMETRO_TEST_CARTELLA";

// The program started as the executable starts it, with its settings file in a fresh directory and, when
// a test sets one, its own clock; the forms are destroyed (and the settings written) when the fixture
// ends, unless a test ends it first.
class Programma : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings file content to find at start; call before Avvia.
    void ScriviFileSettaggi(const std::string& contenuto);
    // The start-up, then the main menu shown as the event loop shows it.
    void Avvia();
    // Destroys the forms as the end of the program does.
    void Termina();
    std::string LeggiFileSettaggi() const;
    // Returns once every change of the evening so far is on disk.
    void AttendiSerata();
    std::filesystem::path FileSettaggi() const;

    QTemporaryDir cartella_;
    // The device clock the next start reads; the system's when empty.
    Orologio orologio_;
    Serata serata_;
    std::unique_ptr<platform::TApplication> applicazione_;
    std::shared_ptr<SerataConservata> conservata_;
    // The language of the user who starts the program next, which reaches it as LANGUAGE.
    CodiceLingua lingua_ = CodiceLingua::Italiano;

private:
    std::optional<std::string> linguaDellAmbiente_;
};

// A fixture run once in each language the program speaks: the designed controls hold the texts of all.
template <class Fixture>
class InOgniLingua : public Fixture, public ::testing::WithParamInterface<CodiceLingua> {
protected:
    void SetUp() override {
        this->lingua_ = this->GetParam();
        Fixture::SetUp();
    }
    // The designed Italian texts are compared where they are shown.
    bool InItaliano() const { return this->GetParam() == CodiceLingua::Italiano; }
};

inline const auto OgniLingua = ::testing::Values(CodiceLingua::Italiano, CodiceLingua::Inglese);
std::string NomeDellaLingua(const ::testing::TestParamInfo<CodiceLingua>& lingua);

// 23:00 on 15 December 2026, a device clock for the tests of an evening.
inline const Momento Sera =
    std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 15) + std::chrono::hours(23);

// A number as the device writes it: Numero("0", "580") is "0,580" under a comma.
std::string Numero(const std::string& interi, const std::string& decimali);

void Clic(QWidget* widget);
// `mezzi` half units more of drink `bevanda`, chosen in the list and counted with the arrow.
void Conta(int bevanda, int mezzi);
// Drink `bevanda` counted as `quantita` units in `serata`, and the entry list showing it, as the arrows
// would leave them (the last drink stays where it was).
void ImpostaConteggio(Serata& serata, int bevanda, double quantita);
// Runs `azione`, which brings up a modal message box, answers it with OK and returns its text.
std::string RispondiAlMessaggio(const std::function<void()>& azione);
struct Messaggio {
    std::string titolo;
    std::string testo;
};
// As RispondiAlMessaggio, with the box's title; `intanto` runs while the box is open, before OK.
Messaggio RispondiAlMessaggio(const std::function<void()>& azione, const std::function<void()>& intanto);
// Opens the box of `apri` `volte` times, the window system answering each opening late, now and then,
// with one of the sizes the box takes on its way to the device's (half the host screen's width, or all
// of it), as a window manager may. What was wrong at each opening that went wrong: a box, or its OK,
// not within the device's display, or a box wider than `larghezza`. Empty when every opening fitted.
std::vector<std::string> AperturaDelMessaggio(const std::function<void()>& apri, int volte, int larghezza);
// The visible forms of the device, top first.
std::vector<platform::TForm*> FormeVisibili();
QImage Schermata(QWidget* widget);
// The lines of a message box's text.
std::vector<std::string> Righe(const std::string& testo);

} // namespace bevometro::test
