#include "settings/file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bevometro {
namespace {

namespace fs = std::filesystem;

constexpr const char* NomeProgramma = "Bevometro";
constexpr std::string_view SuffissoTemporaneo = ".tmp";
constexpr std::size_t Blocco = 64 * 1024;
// Far beyond any settings file; a larger one is read as unreadable rather than exhaust memory.
constexpr std::size_t DimensioneMassima = 64 * 1024 * 1024;
constexpr std::string_view TroppoGrande = "larger than 64 MiB";
constexpr int TentativiTemporaneo = 100;
// As the kernel allows in one path lookup.
constexpr int CollegamentiMassimi = 40;

std::string Messaggio(const fs::path& file, const std::string& motivo, std::string_view verbo = "write") {
    return "cannot " + std::string(verbo) + " the settings file \"" + file.string() + "\": " + motivo;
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
    int Numero() const { return fd_; }
    bool Valido() const { return fd_ >= 0; }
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
    if (!fd.Valido()) {
        const std::error_code errore = ErroreDiSistema();
        if (errore == std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        return errore.message();
    }
    struct stat info {};
    if (::fstat(fd.Numero(), &info) != 0) {
        return ErroreDiSistema().message();
    }
    if (S_ISDIR(info.st_mode)) {
        return ErroreDiSistema(EISDIR).message();
    }
    if (!S_ISREG(info.st_mode)) {
        return "not a regular file";
    }
    if (static_cast<std::size_t>(info.st_size) > DimensioneMassima) {
        return std::string(TroppoGrande);
    }
    std::string testo;
    testo.reserve(static_cast<std::size_t>(info.st_size));
    char blocco[Blocco];
    for (;;) {
        const ssize_t letti = ::read(fd.Numero(), blocco, sizeof blocco);
        if (letti == 0) {
            break;
        }
        if (letti < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErroreDiSistema().message();
        }
        testo.append(blocco, static_cast<std::size_t>(letti));
        if (testo.size() > DimensioneMassima) {
            return std::string(TroppoGrande);
        }
    }
    contenuto.testo = std::move(testo);
    contenuto.modo = info.st_mode & 07777;
    return std::nullopt;
}

fs::path CartellaDi(const fs::path& file) {
    const fs::path cartella = file.parent_path();
    return cartella.empty() ? fs::path(".") : cartella;
}

// A link that another user planted in a folder others may write (a shared, sticky one) would turn the
// write onto whatever file it names, the victim's own among them, and the read onto settings of that
// user's choosing. As the kernel's protected links do, a link is followed only when it belongs to this
// user or to the owner of its folder.
bool CollegamentoFidato(const fs::path& collegamento, const struct stat& link) {
    if (link.st_uid == ::geteuid()) {
        return true;
    }
    struct stat cartella {};
    return ::stat(CartellaDi(collegamento).c_str(), &cartella) == 0 && cartella.st_uid == link.st_uid;
}

// Where a chain of symbolic links from a file ends, whether that file exists or not, or why the chain
// cannot be followed. A relative target counts from the link's own folder.
struct Catena {
    fs::path fine;
    std::optional<std::string> rifiuto;
    bool altrui = false; // the chain holds another user's link
};

Catena SeguiCollegamenti(const fs::path& file) {
    fs::path percorso = file;
    for (int passo = 0; passo < CollegamentiMassimi; ++passo) {
        std::error_code errore;
        if (!fs::is_symlink(fs::symlink_status(percorso, errore))) {
            return {percorso, std::nullopt, false};
        }
        struct stat link {};
        if (::lstat(percorso.c_str(), &link) != 0) {
            return {{}, ErroreDiSistema().message(), false};
        }
        if (!CollegamentoFidato(percorso, link)) {
            return {{},
                    "\"" + percorso.string() + "\" is a link owned by another user (uid " +
                        std::to_string(link.st_uid) + "), not followed",
                    true};
        }
        const fs::path obiettivo = fs::read_symlink(percorso, errore);
        if (errore) {
            return {{}, errore.message(), false};
        }
        percorso = obiettivo.is_absolute() ? obiettivo : percorso.parent_path() / obiettivo;
    }
    return {{}, ErroreDiSistema(ELOOP).message(), false};
}

// The file that writing creates or replaces, never the link that names it.
fs::path Destinazione(const fs::path& file) {
    Catena catena = SeguiCollegamenti(file);
    if (catena.rifiuto) {
        throw ErroreSettaggi(Messaggio(file, *catena.rifiuto));
    }
    return std::move(catena.fine);
}

std::string PrefissoTemporaneo(const fs::path& file) {
    return "." + file.filename().string() + ".";
}

// A temporary file is named ".<file>.<pid>.<n>.tmp"; this gives the pid of one of ours.
std::optional<pid_t> PidDelTemporaneo(std::string_view nome, std::string_view prefisso) {
    if (!nome.starts_with(prefisso) || !nome.ends_with(SuffissoTemporaneo)) {
        return std::nullopt;
    }
    nome.remove_prefix(prefisso.size());
    nome.remove_suffix(SuffissoTemporaneo.size());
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

// A new file beside `file`, named so that no other writer can hold the same one. When the folder does
// not let us create a file in it, which may still leave its files writable, `fd` is -1 and `rifiuto`
// says why; any other failure throws.
struct Creazione {
    int fd = -1;
    fs::path percorso;
    std::string rifiuto;
};

// The folder's refusals; what the file itself allows is another matter.
bool CartellaRifiuta(std::error_code errore) {
    return errore == std::errc::permission_denied || errore == std::errc::operation_not_permitted ||
           errore == std::errc::read_only_file_system;
}

Creazione CreaTemporaneo(const fs::path& file) {
    static std::atomic<unsigned> contatore{0};
    Creazione creazione;
    std::error_code errore;
    for (int tentativo = 0; tentativo < TentativiTemporaneo; ++tentativo) {
        creazione.percorso =
            CartellaDi(file) / (PrefissoTemporaneo(file) + std::to_string(::getpid()) + "." +
                                std::to_string(contatore++) + std::string(SuffissoTemporaneo));
        creazione.fd = ::open(creazione.percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (creazione.fd >= 0) {
            return creazione;
        }
        errore = ErroreDiSistema();
        if (errore != std::errc::file_exists) {
            break;
        }
    }
    const std::string motivo = Messaggio(file, "cannot create a new file beside it: " + errore.message());
    if (!CartellaRifiuta(errore)) {
        throw ErroreSettaggi(motivo);
    }
    creazione.rifiuto = motivo;
    return creazione;
}

// Writes the whole text; returns the first failure, if any.
std::error_code ScriviTutto(const Descrittore& fd, std::string_view testo) {
    while (!testo.empty()) {
        const ssize_t scritti = ::write(fd.Numero(), testo.data(), testo.size());
        if (scritti < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErroreDiSistema();
        }
        testo.remove_prefix(static_cast<std::size_t>(scritti));
    }
    return {};
}

std::error_code SincronizzaEChiudi(Descrittore& fd) {
    if (::fsync(fd.Numero()) != 0) {
        return ErroreDiSistema();
    }
    return fd.Chiudi() == 0 ? std::error_code() : ErroreDiSistema();
}

// Writes the whole text, syncs and closes; returns the first failure, if any.
std::error_code ScriviESincronizza(Descrittore& fd, std::string_view testo) {
    if (const std::error_code errore = ScriviTutto(fd, testo)) {
        return errore;
    }
    return SincronizzaEChiudi(fd);
}

class Temporaneo {
public:
    // Takes the file that CreaTemporaneo made.
    explicit Temporaneo(Creazione creato)
        : percorso_(std::move(creato.percorso))
        , fd_(creato.fd) {}
    Temporaneo(const Temporaneo&) = delete;
    Temporaneo& operator=(const Temporaneo&) = delete;
    ~Temporaneo() {
        if (!rinominato_) {
            ::unlink(percorso_.c_str());
        }
    }

    // Returns the first failure, if any.
    std::error_code Scrivi(std::string_view testo, std::optional<mode_t> modo) {
        if (modo && ::fchmod(fd_.Numero(), *modo) != 0) {
            return ErroreDiSistema();
        }
        return ScriviESincronizza(fd_, testo);
    }

    std::error_code RinominaIn(const fs::path& file) {
        if (::rename(percorso_.c_str(), file.c_str()) != 0) {
            return ErroreDiSistema();
        }
        rinominato_ = true;
        return {};
    }

private:
    fs::path percorso_;
    Descrittore fd_;
    bool rinominato_ = false;
};

// Makes the rename itself durable; a failure here loses nothing that the caller could act on.
void SincronizzaCartella(const fs::path& file) {
    Descrittore cartella(::open(CartellaDi(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (cartella.Valido()) {
        ::fsync(cartella.Numero());
    }
}

// Where the folder refuses a new file but the file itself may be written, it is rewritten in place:
// not atomic, but the only way left to keep the settings. The space for the new text is reserved
// first, so that a full disk refuses the save before the old content is touched; the new text then
// goes over the old and the file is cut to its length.
void RiscriviSulPosto(const fs::path& file, std::string_view testo, const std::string& rifiuto) {
    Descrittore fd(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valido()) {
        throw ErroreSettaggi(rifiuto);
    }
    struct stat info {};
    if (::fstat(fd.Numero(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw ErroreSettaggi(rifiuto);
    }
    const auto lunghezza = static_cast<off_t>(testo.size());
    if (lunghezza > 0) {
        // It returns its error number instead of setting errno.
        if (const int numero = ::posix_fallocate(fd.Numero(), 0, lunghezza)) {
            throw ErroreSettaggi(Messaggio(file, ErroreDiSistema(numero).message()));
        }
    }
    if (const std::error_code errore = ScriviTutto(fd, testo)) {
        throw ErroreSettaggi(Messaggio(file, errore.message()));
    }
    if (::ftruncate(fd.Numero(), lunghezza) != 0) {
        throw ErroreSettaggi(Messaggio(file, ErroreDiSistema().message()));
    }
    if (const std::error_code errore = SincronizzaEChiudi(fd)) {
        throw ErroreSettaggi(Messaggio(file, errore.message()));
    }
}

void SostituisciFile(const fs::path& file, std::string_view testo, std::optional<mode_t> modo) {
    RimuoviTemporaneiAbbandonati(file);
    Creazione creazione = CreaTemporaneo(file);
    if (creazione.fd < 0) {
        // Without a file to rewrite there is nothing left to try.
        if (!modo) {
            throw ErroreSettaggi(creazione.rifiuto);
        }
        RiscriviSulPosto(file, testo, creazione.rifiuto);
        return;
    }
    Temporaneo temporaneo(std::move(creazione));
    if (const std::error_code errore = temporaneo.Scrivi(testo, modo)) {
        throw ErroreSettaggi(Messaggio(file, errore.message()));
    }
    if (const std::error_code errore = temporaneo.RinominaIn(file)) {
        throw ErroreSettaggi(Messaggio(file, errore.message()));
    }
    SincronizzaCartella(file);
}

} // namespace

std::error_code ErroreDiSistema(int numero) {
    return {numero, std::generic_category()};
}

std::optional<std::string> LeggiFile(const fs::path& file) {
    const Catena catena = SeguiCollegamenti(file);
    // Another user's link reads as no file, and is said, since nothing in the program would show why
    // the settings went back to the defaults; links that loop or cannot be read are an unreadable file.
    if (catena.altrui) {
        std::fprintf(stderr, "%s: %s\n", NomeProgramma, Messaggio(file, *catena.rifiuto, "read").c_str());
    }
    if (catena.rifiuto) {
        return std::nullopt;
    }
    Contenuto contenuto;
    if (LeggiTutto(catena.fine, contenuto)) {
        return std::nullopt;
    }
    return std::move(contenuto.testo);
}

void RiscriviFile(const fs::path& file, const std::function<std::string(std::string)>& componi) {
    const fs::path destinazione = Destinazione(file);
    Contenuto attuale;
    if (const auto motivo = LeggiTutto(destinazione, attuale)) {
        throw ErroreSettaggi(Messaggio(destinazione, *motivo));
    }
    const std::string testo = componi(std::move(attuale.testo));
    // Line breaks written as CR LF can make a file that was just under the limit grow past it; the next
    // start would then read nothing of it.
    if (testo.size() > DimensioneMassima) {
        throw ErroreSettaggi(Messaggio(destinazione, "it would grow " + std::string(TroppoGrande)));
    }
    SostituisciFile(destinazione, testo, attuale.modo);
}

void RimuoviFile(const fs::path& file) {
    const fs::path destinazione = Destinazione(file);
    if (::unlink(destinazione.c_str()) != 0 && errno != ENOENT) {
        throw ErroreSettaggi(Messaggio(destinazione, ErroreDiSistema().message()));
    }
}

} // namespace bevometro
