/*
 * Checks the version record given by LeggiRecordVersione, first against the macro
 * BEVOMETRO_PROJECT_VERSION, then against literal numbers that have to be raised with each
 * release.
 */
#include "resources/version.h"

#include <gtest/gtest.h>

namespace {

TEST(Versione, TheEmbeddedRecordFollowsTheProjectVersion) {
    const bevometro::RecordVersione r = bevometro::LeggiRecordVersione();
    const QString progetto = BEVOMETRO_PROJECT_VERSION;
    EXPECT_EQ(r.versioneFile, progetto);
    EXPECT_EQ(r.versioneProdotto, progetto.section('.', 0, 1));
    EXPECT_EQ(r.nomeProdotto, "Bevometro");
    EXPECT_FALSE(r.azienda.trimmed().isEmpty());
    EXPECT_FALSE(r.descrizione.trimmed().isEmpty());
}

TEST(Versione, IsTheOneOfThisRelease) {
    const bevometro::RecordVersione r = bevometro::LeggiRecordVersione();
    EXPECT_EQ(r.versioneFile, "1.6.0.0");
    EXPECT_EQ(r.versioneProdotto, "1.6");
}

} // namespace
