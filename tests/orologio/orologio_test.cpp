#include "orologio/orologio.h"

#include "tests/comune/fusi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace bevometro {
namespace {

using namespace std::chrono;

// Rome's rule written out for the C library, so that no zone database is needed. Set before the first
// reading: the zone is read once.
class ZonaDiRoma : public testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
};

const testing::Environment* const Zona = testing::AddGlobalTestEnvironment(new ZonaDiRoma);

// The system's zone reads what Rome's clock reads, quarter by quarter through both nights of a change.
TEST(FusoLocale, ReadsTheSystemsZoneAcrossBothChangesOfTheClock) {
    const FusoOrario roma = test::FusoRoma();
    for (const Momento inizio : {test::ARoma(2027, 3, 27, 22, 0), test::ARoma(2027, 10, 30, 22, 0)}) {
        for (Momento m = inizio; m <= inizio + hours(8); m += minutes(15)) {
            EXPECT_EQ(FusoLocale().Locale(m), roma.Locale(m)) << TestoIso(m, roma);
        }
    }
    const local_days primavera = local_days(year(2027) / March / 28);
    EXPECT_EQ(FusoLocale().Istanti(primavera + minutes(150)), std::vector<Momento>{}) << "no 02:30 in spring";
    const local_days autunno = local_days(year(2027) / October / 31);
    EXPECT_EQ(FusoLocale().Istanti(autunno + minutes(150)), roma.Istanti(autunno + minutes(150)))
        << "02:30 twice in autumn";
}

} // namespace
} // namespace bevometro
