/*
 * Checks which settings file belongs to a copy of the program and how its folder is made. A copy
 * counts as installed when its executable lies in a folder named bin with a share/bevometro folder
 * next to that one; otherwise the settings stay beside the executable. The tests build such trees
 * in temporary folders and pass the user's environment as a value, so the real one plays no part.
 * FileSettaggi only works out the path; PreparaCartellaSettaggi must run before the first
 * ScriviSettaggi if the folder is missing.
 */
#include "settings/posizione.h"
#include "settings/settaggi.h"

#include "tests/settings/cartella.h"

#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>

namespace bevometro {
namespace {

namespace fs = std::filesystem;
using test::Cartella;
using test::Contenuto;
using test::Scrivi;

// A prefix laid out as the install rules lay it out, or as a portable folder holds the program.
struct Prefisso {
    // Owns the tree on disk, which goes away with the Prefisso.
    Cartella radice;
    explicit Prefisso(bool installato) {
        fs::create_directories(radice / "bin");
        if (installato) {
            fs::create_directories(radice / "share/bevometro");
        }
    }
    // Only a path: no executable is created there, so the answer has to come from the folders
    // around it.
    fs::path Eseguibile() const { return radice / "bin/bevometro"; }
};

// The mask drops the file type and keeps the permission bits. If stat fails, the test is marked as
// failed and the zeroed struct gives 0.
mode_t Modo(const fs::path& percorso) {
    struct stat info {};
    EXPECT_EQ(::stat(percorso.c_str(), &info), 0) << percorso;
    return info.st_mode & 07777;
}

struct CasoInstallato {
    const char* nome;
    // The XDG configuration folder comes first, then the home folder.
    AmbienteUtente ambiente;
    fs::path atteso;
};

class SettaggiDiUnaCopiaInstallata : public testing::TestWithParam<CasoInstallato> {};

TEST_P(SettaggiDiUnaCopiaInstallata, NellaCartellaDiConfigurazioneDellUtente) {
    const Prefisso prefisso(true);
    EXPECT_TRUE(CopiaInstallata(prefisso.Eseguibile()));
    EXPECT_EQ(FileSettaggi(prefisso.Eseguibile(), GetParam().ambiente), GetParam().atteso);
}

// An absolute XDG folder wins, even without a home. An empty or relative one counts as unset, and
// the path falls back to .config in the home folder.
INSTANTIATE_TEST_SUITE_P(
    Ambienti, SettaggiDiUnaCopiaInstallata,
    testing::Values(
        CasoInstallato{"Xdg", {"/xdg/conf", "/home/anna"}, "/xdg/conf/bevometro/bevometro.ini"},
        CasoInstallato{"XdgSenzaHome", {"/xdg/conf", std::nullopt}, "/xdg/conf/bevometro/bevometro.ini"},
        CasoInstallato{
            "SoloHome", {std::nullopt, "/home/anna"}, "/home/anna/.config/bevometro/bevometro.ini"},
        CasoInstallato{"XdgVuota", {"", "/home/anna"}, "/home/anna/.config/bevometro/bevometro.ini"},
        CasoInstallato{"XdgRelativa", {"conf", "/home/anna"}, "/home/anna/.config/bevometro/bevometro.ini"}),
    [](const testing::TestParamInfo<CasoInstallato>& info) { return info.param.nome; });

// With no usable folder the call must throw: a path beside the executable would point into the
// installation.
TEST(SettaggiDiUnaCopiaInstallata, SenzaCartellaDellUtenteNonScriveAccantoAllEseguibile) {
    const Prefisso prefisso(true);
    for (const AmbienteUtente& ambiente :
         {AmbienteUtente{}, AmbienteUtente{"relativa", "anche/relativa"}, AmbienteUtente{"", ""}}) {
        EXPECT_THROW(FileSettaggi(prefisso.Eseguibile(), ambiente), ErroreSettaggi);
    }
}

// The environment is complete here and still has no say, since the copy is portable.
TEST(SettaggiDiUnaCopiaPortatile, AccantoAllEseguibile) {
    const AmbienteUtente ambiente{"/xdg/conf", "/home/anna"};
    const Prefisso senzaShare(false);
    EXPECT_FALSE(CopiaInstallata(senzaShare.Eseguibile()));
    EXPECT_EQ(FileSettaggi(senzaShare.Eseguibile(), ambiente), senzaShare.radice / "bin/bevometro.ini");

    // A share/bevometro folder beside a folder not named bin is not an installation either.
    Cartella albero;
    fs::create_directories(albero / "app");
    fs::create_directories(albero / "share/bevometro");
    EXPECT_FALSE(CopiaInstallata(albero / "app/bevometro"));
    EXPECT_EQ(FileSettaggi(albero / "app/bevometro", ambiente), albero / "app/bevometro.ini");

    // share/bevometro must be a folder.
    const Prefisso conFile(false);
    fs::create_directories(conFile.radice / "share");
    Scrivi(conFile.radice / "share/bevometro", "");
    EXPECT_FALSE(CopiaInstallata(conFile.Eseguibile()));
}

TEST(CartellaSettaggi, CreataPrivataAllaPrimaScrittura) {
    Cartella casa;
    // The temporary Prefisso is deleted at the end of this statement. That does no harm, because
    // the path it helped to choose lies under casa.
    const fs::path file = FileSettaggi(Prefisso(true).Eseguibile(), {std::nullopt, casa.Percorso()});
    EXPECT_FALSE(fs::exists(casa / ".config"));

    PreparaCartellaSettaggi(file);
    ScriviSettaggi(file, Settaggi{true, true, "80"});

    // Both missing levels are private, not just the innermost one.
    EXPECT_EQ(Modo(casa / ".config"), 0700u);
    EXPECT_EQ(Modo(casa / ".config/bevometro"), 0700u);
    EXPECT_EQ(LeggiSettaggi(file).settaggi, (Settaggi{true, true, "80"}));
    // The second field is true and vuoto is 0: the key holds its opposite.
    EXPECT_EQ(Contenuto(file), "[settaggi]\r\nuomo=1\r\nvuoto=0\r\npeso=80\r\n");
}

TEST(CartellaSettaggi, UnaCartellaEsistenteRestaComE) {
    Cartella casa;
    fs::create_directories(casa / "conf");
    fs::permissions(casa / "conf", fs::perms(0755));
    PreparaCartellaSettaggi(casa / "conf/bevometro.ini");
    EXPECT_EQ(Modo(casa / "conf"), 0755u);
    EXPECT_FALSE(fs::exists(casa / "conf/bevometro.ini"));
}

TEST(CartellaSettaggi, UnFileAlPostoDellaCartellaESegnalato) {
    Cartella casa;
    Scrivi(casa / ".config", "non una cartella");
    try {
        PreparaCartellaSettaggi(casa / ".config/bevometro/bevometro.ini");
        FAIL() << "no error";
    } catch (const ErroreSettaggi& e) {
        EXPECT_NE(std::string(e.what()).find((casa / ".config/bevometro").string()), std::string::npos)
            << e.what();
    }
}

// "d/" this many times below `cartella`.
fs::path Profonda(const fs::path& cartella, int livelli) {
    std::string percorso = cartella.string();
    for (int livello = 0; livello < livelli; ++livello) {
        percorso += "/d";
    }
    return percorso;
}

// A configuration folder thousands of levels deep: made one level at a time while the path fits the
// system, refused at once, with nothing made, when the file's path would not.
TEST(CartellaSettaggi, UnPercorsoProfondoFattoSeEntraNelLimiteDelSistema) {
    Cartella casa;
    // Each level adds two characters, and the 40 leave room for "/bevometro/bevometro.ini", which
    // takes 24, and for the longer name of the temporary file written beside it. With a PATH_MAX
    // of 4096 and a base of 30 characters this gives 2013 levels and a path of 30 + 4026 + 24 =
    // 4080.
    const int livelli = (PATH_MAX - static_cast<int>(casa.Percorso().string().size()) - 40) / 2;
    const fs::path file = Profonda(casa.Percorso(), livelli) / "bevometro/bevometro.ini";
    ASSERT_LT(file.string().size(), std::size_t{PATH_MAX});
    PreparaCartellaSettaggi(file);
    ScriviSettaggi(file, Settaggi{true, true, "80"});
    EXPECT_EQ(LeggiSettaggi(file).settaggi, (Settaggi{true, true, "80"}));
    EXPECT_EQ(Modo(casa / "d"), 0700u);
    EXPECT_EQ(Modo(file.parent_path()), 0700u);

    // The levels alone take PATH_MAX characters, so the path is too long whatever the base.
    const fs::path troppo = Profonda(casa / "e", PATH_MAX / 2) / "bevometro/bevometro.ini";
    try {
        PreparaCartellaSettaggi(troppo);
        FAIL() << "no error";
    } catch (const ErroreSettaggi& e) {
        EXPECT_EQ(std::string(e.what()), "cannot create the settings folder \"" +
                                             troppo.parent_path().string() + "\": File name too long");
    }
    EXPECT_FALSE(fs::exists(casa / "e")) << "folders made before the refusal";
}

} // namespace
} // namespace bevometro
