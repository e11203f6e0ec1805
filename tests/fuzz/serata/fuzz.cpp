#include "settings/serata.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using bevometro::LeggiSerata;
using bevometro::LetturaSerata;
using bevometro::SerataDaTesto;
using bevometro::TestoSerata;

// The moment the evenings are read at: 15 December 2026, 23:00 UTC.
const sys_seconds Adesso = sys_days(year(2026) / December / 15) + hours(23);
constexpr std::size_t DimensioneMassima = 64 * 1024;
// A padded file is this many bytes around the bound, on either side.
constexpr std::size_t Attorno = 32;
// The padding's ';' and line break.
constexpr std::size_t Commento = 2;

void Verifica(bool condizione, const char* cosa) {
    if (!condizione) {
        std::fprintf(stderr, "evening fuzz: %s\n", cosa);
        std::abort();
    }
}

// What stands where the evening's file is looked for.
enum class Forma : std::uint8_t { File, Collegamento, Fifo, Cartella, Quante };

std::string Contenuto(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Scrivi(const fs::path& file, std::string_view testo) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(testo.data(), std::streamsize(testo.size()));
}

// A private folder in memory, made once and removed when the fuzzer ends.
class CartellaPrivata {
public:
    CartellaPrivata() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string modello = (base / "bevometro-fuzz-serata-XXXXXX").string();
        Verifica(::mkdtemp(modello.data()) != nullptr, "no folder to work in");
        percorso_ = modello;
    }
    CartellaPrivata(const CartellaPrivata&) = delete;
    CartellaPrivata& operator=(const CartellaPrivata&) = delete;
    ~CartellaPrivata() {
        std::error_code ignorato;
        fs::remove_all(percorso_, ignorato);
    }
    const fs::path& Percorso() const { return percorso_; }

private:
    fs::path percorso_;
};

const fs::path& Cartella() {
    static const CartellaPrivata cartella;
    return cartella.Percorso();
}

// Whatever a text holds, a start either refuses it with a reason or takes an evening it can keep: one
// whose counts are whole halves within range and whose last drink lies in the 48 hours before now, and
// which reads back the same once written. A text without a key is never an evening.
void VerificaTesto(std::string_view testo, const LetturaSerata& lettura) {
    if (!lettura.scartata.empty()) {
        Verifica(!lettura.serata, "an evening refused and taken at once");
        return;
    }
    Verifica(lettura.serata.has_value(), "neither an evening nor a reason");
    Verifica(testo.find('=') != std::string_view::npos, "a text without a key taken as an evening");
    for (const double quantita : lettura.serata->quantita) {
        Verifica(quantita >= 0 && quantita <= 1000 &&
                     quantita * 2 == static_cast<double>(static_cast<int>(quantita * 2)),
                 "a count that is not a half within range");
    }
    if (lettura.serata->ultimoBicchiere) {
        Verifica(*lettura.serata->ultimoBicchiere <= Adesso &&
                     *lettura.serata->ultimoBicchiere >= Adesso - hours(48),
                 "a last drink outside the 48 hours before now");
    }
    const LetturaSerata riletta = SerataDaTesto(TestoSerata(*lettura.serata), Adesso);
    Verifica(riletta.scartata.empty() && riletta.serata == lettura.serata,
             "a kept evening that reads back otherwise");
}

// The same text as a file of the given shape and size: a file over the bound or of another kind is
// refused with its reason and left as it was; a save replaces the name and leaves what a link names.
void VerificaFile(Forma forma, const std::string& testo) {
    const fs::path file = Cartella() / "serata.ini";
    const fs::path altro = Cartella() / "note.txt";
    std::error_code ignorato;
    fs::remove_all(file, ignorato);
    Scrivi(altro, testo);
    switch (forma) {
    case Forma::File:
        Scrivi(file, testo);
        break;
    case Forma::Collegamento:
        fs::create_symlink(altro.filename(), file);
        break;
    case Forma::Fifo:
        Verifica(::mkfifo(file.c_str(), 0600) == 0, "no FIFO");
        break;
    default:
        fs::create_directory(file);
    }
    const LetturaSerata lettura = LeggiSerata(file, Adesso);
    switch (forma) {
    case Forma::File:
        if (testo.size() > DimensioneMassima) {
            Verifica(lettura.scartata == "larger than 64 KiB" && !lettura.serata,
                     "a file over the bound read");
        } else {
            const LetturaSerata delTesto = SerataDaTesto(testo, Adesso);
            Verifica(lettura.scartata == delTesto.scartata && lettura.serata == delTesto.serata,
                     "the file reads otherwise than its text");
        }
        Verifica(Contenuto(file) == testo, "a read changed the file");
        break;
    case Forma::Collegamento:
        Verifica(lettura.scartata == "a symbolic link, which is not followed" && !lettura.serata,
                 "a link taken for an evening");
        bevometro::ScriviSerata(file, bevometro::SerataSalvata{});
        Verifica(!fs::is_symlink(file) && Contenuto(file) == TestoSerata({}),
                 "a save did not replace the link");
        break;
    case Forma::Fifo:
        Verifica(lettura.scartata == "not a regular file" && !lettura.serata, "a FIFO taken for an evening");
        break;
    default:
        Verifica(lettura.scartata == "Is a directory" && !lettura.serata, "a folder taken for an evening");
    }
    Verifica(Contenuto(altro) == testo, "another file changed");
}

} // namespace

// The first byte chooses the shape of the file and whether a comment line before the text brings it to a
// size about the bound, and to which; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    if (dimensione == 0) {
        return 0;
    }
    const std::string_view testo(reinterpret_cast<const char*>(dati) + 1, dimensione - 1);
    VerificaTesto(testo, SerataDaTesto(testo, Adesso));

    const auto forma = static_cast<Forma>(dati[0] % static_cast<std::uint8_t>(Forma::Quante));
    const std::size_t quanti = dati[0] / static_cast<std::uint8_t>(Forma::Quante);
    std::string file;
    // Sizes from just under the bound to just over it.
    const std::size_t attorno = DimensioneMassima + quanti - Attorno - Commento;
    if (quanti > 0 && attorno > testo.size()) {
        file = ";" + std::string(attorno - testo.size(), 'x') + "\n";
    }
    file.append(testo);
    VerificaFile(forma, file);
    return 0;
}
