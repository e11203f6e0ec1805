#include "app/avvio.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace bevometro {
namespace {

// A hang guard for the child process, not a speed measure.
constexpr unsigned AttesaMassimaSecondi = 20;
constexpr int Segnali = 20000;

// Signals that arrive while nothing drains the wake-up pipe (a slow start, a long shutdown) must
// neither block the handler nor disturb the code they interrupt.
void RiceveMoltiSegnaliSenzaCicloEventi() {
    ::alarm(AttesaMassimaSecondi);
    ChiudiSuSegnale();
    for (int i = 0; i < Segnali; ++i) {
        errno = EILSEQ;
        std::raise(SIGHUP);
        if (errno != EILSEQ) {
            std::_Exit(3);
        }
    }
    std::_Exit(0);
}

TEST(Segnali, UnaRafficaDiSegnaliNonBloccaIlProgramma) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RiceveMoltiSegnaliSenzaCicloEventi(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace bevometro
