#include "settings/settaggi.h"

#include "tests/settings/cartella.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bevometro {
namespace {

using test::Cartella;
using test::Contenuto;
using test::Scrivi;

constexpr int Uccisioni = 100;
// A kill lands inside a write only a few times in a hundred, fewer on a loaded machine: the test goes on
// killing until one has, so that it never passes without having tried the case it is about.
constexpr int MassimoUccisioni = 3000;
constexpr long ScrittureTraUccisioni = 25;
constexpr int RigheAltraSezione = 400;

// A count that the writer process shares with the test.
class ContatoreCondiviso {
public:
    ContatoreCondiviso()
        : memoria_(::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0)) {
        if (memoria_ == MAP_FAILED) {
            throw std::runtime_error("mmap failed");
        }
        valore_ = new (memoria_) std::atomic<long>(0);
    }
    ~ContatoreCondiviso() { ::munmap(memoria_, sizeof(std::atomic<long>)); }
    std::atomic<long>& operator*() { return *valore_; }

private:
    void* memoria_;
    std::atomic<long>* valore_;
};

[[noreturn]] void ScriviPerSempre(const std::filesystem::path& file, const Settaggi& a, const Settaggi& b,
                                  std::atomic<long>& scritture) {
    for (long i = 0;; ++i) {
        try {
            ScriviSettaggi(file, i % 2 == 0 ? a : b);
        } catch (...) {
            ::_exit(1);
        }
        ++scritture;
    }
}

std::vector<std::string> Temporanei(const Cartella& cartella) {
    std::vector<std::string> nomi = cartella.Nomi();
    std::erase(nomi, "bevometro.ini");
    return nomi;
}

// Kills a process that keeps rewriting the file, at random moments, and looks at what is left each time:
// always one of the two complete files, and at most the one temporary file of the killed write, which
// the next writer removes.
TEST(SettaggiDopoUnCrash, SempreUnFileInteroMaiUnMisto) {
    Cartella cartella(test::CartellaInMemoria());
    const auto file = cartella / "bevometro.ini";
    std::string altro = "[storico]\r\n";
    for (int i = 0; i < RigheAltraSezione; ++i) {
        altro += "voce" + std::to_string(i) + "=" + std::string(40, static_cast<char>('a' + i % 26)) + "\r\n";
    }
    Scrivi(file, altro);
    const Settaggi a{true, true, "75"};
    const Settaggi b{false, false, "64"};
    ScriviSettaggi(file, b);
    const std::string testoB = Contenuto(file);
    const auto inizio = std::chrono::steady_clock::now();
    ScriviSettaggi(file, a);
    const auto durataScrittura = std::chrono::steady_clock::now() - inizio;
    const std::string testoA = Contenuto(file);
    ASSERT_NE(testoA, testoB);

    std::random_device seme;
    const unsigned valoreSeme = seme();
    std::mt19937 caso(valoreSeme);
    std::uniform_int_distribution<long> ritardo(
        0, 2 * std::chrono::duration_cast<std::chrono::microseconds>(durataScrittura).count());
    SCOPED_TRACE("seed " + std::to_string(valoreSeme));

    ContatoreCondiviso scritture;
    int uccisioniDuranteLaScrittura = 0;
    for (int uccisione = 0;
         uccisione < Uccisioni || (uccisioniDuranteLaScrittura == 0 && uccisione < MassimoUccisioni);
         ++uccisione) {
        const long partenza = *scritture;
        const pid_t scrittore = ::fork();
        ASSERT_GE(scrittore, 0);
        if (scrittore == 0) {
            ScriviPerSempre(file, a, b, *scritture);
        }
        int stato = 0;
        while (*scritture < partenza + ScrittureTraUccisioni && ::waitpid(scrittore, &stato, WNOHANG) == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(ritardo(caso)));
        ::kill(scrittore, SIGKILL);
        ASSERT_EQ(::waitpid(scrittore, &stato, 0), scrittore);
        ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) << "the writer failed on its own";

        const std::string ora = Contenuto(file);
        ASSERT_TRUE(ora == testoA || ora == testoB)
            << "after kill " << uccisione << " the file holds " << ora.size() << " bytes";
        const auto temporanei = Temporanei(cartella);
        ASSERT_LE(temporanei.size(), 1u);
        if (!temporanei.empty()) {
            EXPECT_TRUE(temporanei.front().starts_with(".bevometro.ini.")) << temporanei.front();
            ++uccisioniDuranteLaScrittura;
        }
    }
    EXPECT_GT(uccisioniDuranteLaScrittura, 0) << "no kill fell inside a write";
    RecordProperty("writes", std::to_string(*scritture));
    RecordProperty("kills_inside_a_write", uccisioniDuranteLaScrittura);

    ScriviSettaggi(file, a);
    EXPECT_EQ(Contenuto(file), testoA);
    EXPECT_TRUE(Temporanei(cartella).empty());
}

} // namespace
} // namespace bevometro
