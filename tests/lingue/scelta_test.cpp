/*
 * Checks which language is chosen from the environment and which Lingua each choice yields. The
 * variables come from a map through a lookup function, so the settings of the machine running the
 * test have no influence on the choice.
 */
#include "lingue/scelta.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace bevometro {
namespace {

// The cases fix the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, where an empty variable is passed
// over. In a LANGUAGE list the first name decides, so "it:en" gives Italian. Territory, encoding
// and modifier do not count. Italian, C, POSIX and an environment naming nothing give Italian, and
// the other languages tried give English.
TEST(ScegliLingua, FollowsTheFirstVariableThatNamesALanguage) {
    struct Caso {
        std::map<std::string, std::string> ambiente;
        CodiceLingua attesa;
    };
    const Caso casi[] = {
        {{}, CodiceLingua::Italiano},
        {{{"LANG", "it_IT.UTF-8"}}, CodiceLingua::Italiano},
        {{{"LANG", "en_US.UTF-8"}}, CodiceLingua::Inglese},
        {{{"LANG", "de_DE.UTF-8"}}, CodiceLingua::Inglese},
        // A locale this system never generated still names its language.
        {{{"LANG", "eo_XX.UTF-8"}}, CodiceLingua::Inglese},
        {{{"LANG", "it_CH"}}, CodiceLingua::Italiano},
        {{{"LANG", "it_IT@euro"}}, CodiceLingua::Italiano},
        {{{"LANG", "it"}}, CodiceLingua::Italiano},
        {{{"LANG", "C"}}, CodiceLingua::Italiano},
        {{{"LANG", "C.UTF-8"}}, CodiceLingua::Italiano},
        {{{"LANG", "C.utf8"}}, CodiceLingua::Italiano},
        {{{"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}}, CodiceLingua::Italiano},
        {{{"LANG", ""}}, CodiceLingua::Italiano},
        {{{"LC_ALL", "it_IT.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, CodiceLingua::Italiano},
        {{{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, CodiceLingua::Inglese},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, CodiceLingua::Inglese},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}}, CodiceLingua::Inglese},
        // LANGUAGE counts first, even where the locale is C.
        {{{"LANGUAGE", "en"}, {"LC_ALL", "C"}}, CodiceLingua::Inglese},
        {{{"LANGUAGE", "en_GB:it"}, {"LANG", "it_IT.UTF-8"}}, CodiceLingua::Inglese},
        {{{"LANGUAGE", "it:en"}, {"LANG", "en_US.UTF-8"}}, CodiceLingua::Italiano},
        {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, CodiceLingua::Inglese},
    };
    for (const Caso& caso : casi) {
        // Answers as getenv does, with null for an unset variable and an empty string for one set
        // to nothing. The pointer refers to the text held in the case, which outlives the call.
        const Ambiente ambiente = [&](const char* nome) -> const char* {
            const auto trovato = caso.ambiente.find(nome);
            return trovato == caso.ambiente.end() ? nullptr : trovato->second.c_str();
        };
        std::string descritto;
        // Lists the variables in the map's alphabetical order, not in the order in which they
        // count.
        for (const auto& [nome, valore] : caso.ambiente) {
            descritto += nome + "=" + valore + " ";
        }
        EXPECT_EQ(ScegliLingua(ambiente), caso.attesa) << descritto;
    }
}

TEST(LinguaDi, EnglishComesWithItsCompiledCatalogueAndItalianWithNone) {
    const Lingua italiano = LinguaDi(CodiceLingua::Italiano);
    EXPECT_TRUE(italiano.Italiano());
    const Lingua inglese = LinguaDi(CodiceLingua::Inglese);
    EXPECT_EQ(inglese.Codice(), "en");
    EXPECT_FALSE(inglese.Italiano());
}

} // namespace
} // namespace bevometro
