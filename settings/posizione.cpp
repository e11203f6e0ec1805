/*
 * Works out where the settings and the evening are kept, and makes the folder for them on request.
 * One test, whether the executable lies in an installed layout, chooses between the user's base
 * folders and the place beside the executable. The environment is read once into a value and
 * passed down, so the choice depends on the arguments and the disk alone. Working out a path
 * creates nothing; making the folder is a separate step.
 */
#include "settings/posizione.h"

#include "settings/file.h"
#include "settings/settaggi.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bevometro {
namespace {

namespace fs = std::filesystem;

constexpr const char* CartellaProgramma = "bevometro";
constexpr const char* CartellaEseguibili = "bin";
constexpr const char* CartellaDatiInstallati = "../share/bevometro";
constexpr const char* CartellaConfigurazione = ".config";
constexpr const char* CartellaStato = ".local/state";
constexpr const char* NomeSerata = "serata.ini";
constexpr mode_t ModoCartellaPrivata = 0700;

// An unset variable must become nullopt, since a string cannot be built from a null pointer. One
// set to nothing stays an empty string, which PercorsoUtile turns down as well.
std::optional<std::string> Variabile(const char* nome) {
    const char* valore = std::getenv(nome);
    return valore ? std::optional<std::string>(valore) : std::nullopt;
}

// The XDG base-directory rules ignore a value that is empty or relative.
bool PercorsoUtile(const std::optional<std::string>& valore) {
    return valore && !valore->empty() && fs::path(*valore).is_absolute();
}

// One of the user's base folders: the variable's value, or else `sottoHome` under the home folder.
fs::path CartellaUtente(const std::optional<std::string>& valore, const std::optional<std::string>& home,
                        const char* sottoHome, const char* nome, const char* variabile) {
    // The variable's value is taken whole, without `sottoHome`. With XDG_CONFIG_HOME "conf" and
    // HOME "/home/u", the first is relative and skipped, and the result is "/home/u/.config".
    if (PercorsoUtile(valore)) {
        return *valore;
    }
    if (PercorsoUtile(home)) {
        return fs::path(*home) / sottoHome;
    }
    throw ErroreSettaggi(std::string("cannot find the user's ") + nome + " folder: neither " + variabile +
                         " nor HOME is an absolute path");
}

fs::path CartellaConfigurazioneUtente(const AmbienteUtente& ambiente) {
    return CartellaUtente(ambiente.xdgConfigHome, ambiente.home, CartellaConfigurazione, "configuration",
                          "XDG_CONFIG_HOME");
}

fs::path CartellaStatoUtente(const AmbienteUtente& ambiente) {
    return CartellaUtente(ambiente.xdgStateHome, ambiente.home, CartellaStato, "state", "XDG_STATE_HOME");
}

ErroreSettaggi CartellaNonCreata(const fs::path& cartella, std::error_code motivo) {
    return ErroreSettaggi("cannot create the settings folder \"" + cartella.string() +
                          "\": " + motivo.message());
}

} // namespace

AmbienteUtente AmbienteCorrente() {
    // The order is that of the struct's fields. All three have the same type, so a swap would
    // compile unnoticed.
    return {Variabile("XDG_CONFIG_HOME"), Variabile("HOME"), Variabile("XDG_STATE_HOME")};
}

// For "/usr/bin/bevometro" it looks for "/usr/bin/../share/bevometro". The error code keeps
// is_directory from throwing: a folder that is missing or cannot be examined means a copy not
// installed.
bool CopiaInstallata(const fs::path& eseguibile) {
    const fs::path cartella = eseguibile.parent_path();
    std::error_code errore;
    return cartella.filename() == CartellaEseguibili &&
           fs::is_directory(cartella / CartellaDatiInstallati, errore);
}

fs::path FileSettaggi(const fs::path& eseguibile, const AmbienteUtente& ambiente) {
    if (!CopiaInstallata(eseguibile)) {
        return FileSettaggiPortatile(eseguibile);
    }
    // Only the file name is taken from the portable path, so both kinds of copy call the file the
    // same.
    return CartellaConfigurazioneUtente(ambiente) / CartellaProgramma /
           FileSettaggiPortatile(eseguibile).filename();
}

fs::path FileSerata(const fs::path& eseguibile, const AmbienteUtente& ambiente) {
    if (!CopiaInstallata(eseguibile)) {
        return SerataAccanto(FileSettaggiPortatile(eseguibile));
    }
    return CartellaStatoUtente(ambiente) / CartellaProgramma / NomeSerata;
}

// With a path given, neither the executable's path nor the environment is consulted, so their
// errors cannot arise.
fs::path FileSettaggiInUso(const std::optional<fs::path>& dato) {
    return dato ? *dato : FileSettaggi(PercorsoEseguibile(), AmbienteCorrente());
}

fs::path FileSerataInUso(const std::optional<fs::path>& dato) {
    return dato ? SerataAccanto(*dato) : FileSerata(PercorsoEseguibile(), AmbienteCorrente());
}

// A bare file name has an empty parent, which gives "serata.ini" in the current folder.
fs::path SerataAccanto(const fs::path& fileSettaggi) {
    return fileSettaggi.parent_path() / NomeSerata;
}

void PreparaCartellaSettaggi(const fs::path& file) {
    const fs::path cartella = file.parent_path();
    // The system would refuse the file only after every folder it could make; refused at once, none is
    // made.
    if (file.native().size() >= PATH_MAX) {
        throw CartellaNonCreata(cartella, std::make_error_code(std::errc::filename_too_long));
    }
    // The error is not looked at: if the check fails, the steps below try to make the folder and
    // report their own reason. An empty folder means the current one, with nothing to make.
    std::error_code errore;
    if (cartella.empty() || fs::is_directory(cartella, errore)) {
        return;
    }
    // One folder at a time from the top, each made and opened from the one above it, so that a deep
    // path costs time and memory in proportion to its length.
    int sopra = ::open(cartella.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (sopra < 0) {
        throw CartellaNonCreata(cartella, ErroreDiSistema());
    }
    for (const fs::path& parte : cartella.relative_path()) {
        // A path that ends in a separator yields an empty last part, which mkdirat would refuse.
        if (parte.empty()) {
            continue;
        }
        // EEXIST covers a folder already there or made meanwhile by another process. It may also
        // be a plain file, which O_DIRECTORY refuses on opening. An existing folder keeps its
        // mode.
        const bool presente = ::mkdirat(sopra, parte.c_str(), ModoCartellaPrivata) == 0 || errno == EEXIST;
        const int sotto = presente ? ::openat(sopra, parte.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        // Taken before close, which can change errno. When mkdirat failed, openat was not called
        // and the reason is still mkdirat's; after a success the value is not used.
        const std::error_code motivo = ErroreDiSistema();
        ::close(sopra);
        if (sotto < 0) {
            throw CartellaNonCreata(cartella, motivo);
        }
        sopra = sotto;
    }
    ::close(sopra);
}

} // namespace bevometro
