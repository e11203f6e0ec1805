#include "settings/settaggi.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bevometro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNomeFile = "bevometro.ini";
constexpr std::string_view kSezione = "settaggi";
constexpr std::string_view kUomo = "uomo";
constexpr std::string_view kVuoto = "vuoto";
constexpr std::string_view kPeso = "peso";
constexpr std::string_view kSuffissoTemporaneo = ".tmp";
constexpr std::size_t kBlocco = 64 * 1024;
// Far beyond any settings file; a larger one is read as unreadable rather than exhaust memory.
constexpr std::size_t kDimensioneMassima = 64 * 1024 * 1024;
constexpr std::string_view kTroppoGrande = "larger than 64 MiB";
constexpr int kTentativiTemporaneo = 100;

std::string Motivo(int errore) {
    return std::generic_category().message(errore);
}

std::string Messaggio(const fs::path& file, const std::string& motivo) {
    return "cannot write the settings file \"" + file.string() + "\": " + motivo;
}

bool ComeBooleano(const std::optional<std::string>& valore) {
    return valore && valore->starts_with('1');
}

class Descrittore {
public:
    explicit Descrittore(int fd)
        : fd_(fd) {}
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
    ~Descrittore() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valido() const { return fd_ >= 0; }
    int Chiudi() {
        const int esito = ::close(fd_);
        fd_ = -1;
        return esito;
    }

private:
    int fd_;
};

struct Contenuto {
    std::string testo;
    std::optional<mode_t> modo; // empty when there is no file yet
};

// Reads the whole file; a missing file is an empty one. Returns the reason of a failure. The file is
// opened without blocking so that a FIFO in its place cannot hang the program.
std::optional<std::string> LeggiTutto(const fs::path& file, Contenuto& contenuto) {
    Descrittore fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valido()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return Motivo(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Motivo(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return Motivo(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return "not a regular file";
    }
    if (static_cast<std::size_t>(info.st_size) > kDimensioneMassima) {
        return std::string(kTroppoGrande);
    }
    std::string testo;
    testo.reserve(static_cast<std::size_t>(info.st_size));
    char blocco[kBlocco];
    for (;;) {
        const ssize_t letti = ::read(fd.get(), blocco, sizeof blocco);
        if (letti == 0) {
            break;
        }
        if (letti < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Motivo(errno);
        }
        testo.append(blocco, static_cast<std::size_t>(letti));
        if (testo.size() > kDimensioneMassima) {
            return std::string(kTroppoGrande);
        }
    }
    contenuto.testo = std::move(testo);
    contenuto.modo = info.st_mode & 07777;
    return std::nullopt;
}

fs::path Destinazione(const fs::path& file) {
    std::error_code errore;
    if (fs::is_symlink(file, errore)) {
        fs::path obiettivo = fs::weakly_canonical(file, errore);
        if (!errore) {
            return obiettivo;
        }
    }
    return file;
}

fs::path CartellaDi(const fs::path& file) {
    const fs::path cartella = file.parent_path();
    return cartella.empty() ? fs::path(".") : cartella;
}

std::string PrefissoTemporaneo(const fs::path& file) {
    return "." + file.filename().string() + ".";
}

// A temporary file is named ".<file>.<pid>.<n>.tmp"; this gives the pid of one of ours.
std::optional<pid_t> PidDelTemporaneo(std::string_view nome, std::string_view prefisso) {
    if (!nome.starts_with(prefisso) || !nome.ends_with(kSuffissoTemporaneo)) {
        return std::nullopt;
    }
    nome.remove_prefix(prefisso.size());
    nome.remove_suffix(kSuffissoTemporaneo.size());
    pid_t pid = 0;
    const auto [fine, errore] = std::from_chars(nome.data(), nome.data() + nome.size(), pid);
    if (errore != std::errc() || pid <= 0 || fine == nome.data() + nome.size() || *fine != '.') {
        return std::nullopt;
    }
    return pid;
}

// Removes the temporary files that writers killed halfway left behind. A file whose process still
// runs is left alone: it may be in the middle of its own write.
void RimuoviTemporaneiAbbandonati(const fs::path& file) {
    const std::string prefisso = PrefissoTemporaneo(file);
    std::error_code errore;
    for (fs::directory_iterator voce(CartellaDi(file), errore), fine; !errore && voce != fine;
         voce.increment(errore)) {
        const auto pid = PidDelTemporaneo(voce->path().filename().string(), prefisso);
        if (pid && *pid != ::getpid() && ::kill(*pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignorato;
            fs::remove(voce->path(), ignorato);
        }
    }
}

// A new file beside `file`, named so that no other writer can hold the same one.
int CreaTemporaneo(const fs::path& file, fs::path& percorso) {
    static std::atomic<unsigned> contatore{0};
    int fd = -1;
    for (int tentativo = 0; tentativo < kTentativiTemporaneo; ++tentativo) {
        percorso = CartellaDi(file) / (PrefissoTemporaneo(file) + std::to_string(::getpid()) + "." +
                                       std::to_string(contatore++) + std::string(kSuffissoTemporaneo));
        fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        throw ErroreSettaggi(Messaggio(file, "cannot create a new file beside it: " + Motivo(errno)));
    }
    return fd;
}

class Temporaneo {
public:
    explicit Temporaneo(const fs::path& file)
        : fd_(CreaTemporaneo(file, percorso_)) {}
    Temporaneo(const Temporaneo&) = delete;
    Temporaneo& operator=(const Temporaneo&) = delete;
    ~Temporaneo() {
        if (!rinominato_) {
            ::unlink(percorso_.c_str());
        }
    }

    // Returns 0 or the errno of the first failure.
    int Scrivi(std::string_view testo, std::optional<mode_t> modo) {
        if (modo && ::fchmod(fd_.get(), *modo) != 0) {
            return errno;
        }
        while (!testo.empty()) {
            const ssize_t scritti = ::write(fd_.get(), testo.data(), testo.size());
            if (scritti < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            testo.remove_prefix(static_cast<std::size_t>(scritti));
        }
        if (::fsync(fd_.get()) != 0) {
            return errno;
        }
        return fd_.Chiudi() == 0 ? 0 : errno;
    }

    int RinominaIn(const fs::path& file) {
        if (::rename(percorso_.c_str(), file.c_str()) != 0) {
            return errno;
        }
        rinominato_ = true;
        return 0;
    }

private:
    fs::path percorso_; // set by the creation of fd_, so declared before it
    Descrittore fd_;
    bool rinominato_ = false;
};

// Makes the rename itself durable; a failure here loses nothing that the caller could act on.
void SincronizzaCartella(const fs::path& file) {
    Descrittore cartella(::open(CartellaDi(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (cartella.valido()) {
        ::fsync(cartella.get());
    }
}

void SostituisciFile(const fs::path& file, std::string_view testo, std::optional<mode_t> modo) {
    RimuoviTemporaneiAbbandonati(file);
    Temporaneo temporaneo(file);
    if (const int errore = temporaneo.Scrivi(testo, modo)) {
        throw ErroreSettaggi(Messaggio(file, Motivo(errore)));
    }
    if (const int errore = temporaneo.RinominaIn(file)) {
        throw ErroreSettaggi(Messaggio(file, Motivo(errore)));
    }
    SincronizzaCartella(file);
}

} // namespace

fs::path PercorsoEseguibile() {
    std::error_code errore;
    fs::path eseguibile = fs::read_symlink("/proc/self/exe", errore);
    if (errore) {
        throw ErroreSettaggi("cannot find the program's own file: " + errore.message());
    }
    return eseguibile;
}

fs::path PercorsoSettaggi(const fs::path& eseguibile) {
    fs::path cartella = eseguibile.parent_path();
    if (cartella.empty()) {
        cartella = "/";
    }
    return cartella / kNomeFile;
}

Settaggi SettaggiDaIni(const IniFile& ini) {
    Settaggi settaggi;
    settaggi.uomo = ComeBooleano(ini.Valore(kSezione, kUomo));
    settaggi.vuoto = ComeBooleano(ini.Valore(kSezione, kVuoto));
    if (auto peso = ini.Valore(kSezione, kPeso)) {
        settaggi.peso = std::move(*peso);
    }
    return settaggi;
}

void ScriviSettaggiInIni(IniFile& ini, const Settaggi& settaggi) {
    ini.Imposta(kSezione, kUomo, settaggi.uomo ? "1" : "0");
    ini.Imposta(kSezione, kVuoto, settaggi.vuoto ? "1" : "0");
    if (settaggi.peso.empty()) {
        ini.Rimuovi(kSezione, kPeso);
    } else {
        ini.Imposta(kSezione, kPeso, settaggi.peso);
    }
}

Settaggi LeggiSettaggi(const fs::path& file) {
    Contenuto contenuto;
    if (LeggiTutto(file, contenuto)) {
        return {};
    }
    return SettaggiDaIni(IniFile(contenuto.testo));
}

void ScriviSettaggi(const fs::path& file, const Settaggi& settaggi) {
    if (settaggi.peso.find('\n') != std::string::npos) {
        throw ErroreSettaggi(Messaggio(file, "the weight text holds a line break"));
    }
    const fs::path destinazione = Destinazione(file);
    Contenuto attuale;
    if (const auto motivo = LeggiTutto(destinazione, attuale)) {
        throw ErroreSettaggi(Messaggio(destinazione, *motivo));
    }
    IniFile ini(attuale.testo);
    ScriviSettaggiInIni(ini, settaggi);
    SostituisciFile(destinazione, ini.Testo(), attuale.modo);
}

} // namespace bevometro
