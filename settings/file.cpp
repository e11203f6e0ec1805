#include "settings/file.h"

#include "core/citazione.h"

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

constexpr std::string_view SuffissoTemporaneo = ".tmp";
constexpr std::size_t Blocco = 64 * 1024;
constexpr std::size_t KiB = 1024;
constexpr int TentativiTemporaneo = 100;
// As the kernel allows in one path lookup.
constexpr int CollegamentiMassimi = 40;

class CategoriaFile : public std::error_category {
public:
    const char* name() const noexcept override { return "bevometro file"; }
    std::string message(int valore) const override {
        switch (static_cast<ErroreFile>(valore)) {
        case ErroreFile::NonRegolare:
            return "not a regular file";
        case ErroreFile::TroppoGrande:
            return "too large";
        case ErroreFile::Collegamento:
            return "a symbolic link, which is not followed";
        case ErroreFile::CollegamentoAltrui:
            return "a link owned by another user, which is not followed";
        }
        return "unknown error";
    }
};

// "64 KiB", "1 MiB".
std::string TestoDimensione(std::size_t byte) {
    if (byte % (KiB * KiB) == 0) {
        return std::to_string(byte / (KiB * KiB)) + " MiB";
    }
    return byte % KiB == 0 ? std::to_string(byte / KiB) + " KiB" : std::to_string(byte) + " bytes";
}

std::string MessaggioDi(const FileNostro& file, const fs::path& percorso, std::string_view verbo,
                        std::string_view motivo) {
    return "cannot " + std::string(verbo) + " " + std::string(file.nome) + " " + Citato(percorso.string()) +
           ": " + std::string(motivo);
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

// Reads the whole file at the name `percorso`, never what a link there names, and no more than
// `massimo` bytes: a larger file is refused before it is read. A missing file is an empty one. The file
// is opened without blocking so that a FIFO in its place cannot hang the program.
std::error_code LeggiTutto(const fs::path& percorso, std::size_t massimo, Contenuto& contenuto) {
    Descrittore fd(::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valido()) {
        const std::error_code errore = ErroreDiSistema();
        std::error_code ignorato;
        if (errore == std::errc::too_many_symbolic_link_levels &&
            fs::is_symlink(fs::symlink_status(percorso, ignorato))) {
            return ErroreFile::Collegamento;
        }
        return errore == std::errc::no_such_file_or_directory ? std::error_code() : errore;
    }
    struct stat info {};
    if (::fstat(fd.Numero(), &info) != 0) {
        return ErroreDiSistema();
    }
    if (S_ISDIR(info.st_mode)) {
        return ErroreDiSistema(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return ErroreFile::NonRegolare;
    }
    if (static_cast<std::size_t>(info.st_size) > massimo) {
        return ErroreFile::TroppoGrande;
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
            return ErroreDiSistema();
        }
        // A file that grows while it is read stops at the bound all the same.
        if (testo.size() + static_cast<std::size_t>(letti) > massimo) {
            return ErroreFile::TroppoGrande;
        }
        testo.append(blocco, static_cast<std::size_t>(letti));
    }
    contenuto.testo = std::move(testo);
    contenuto.modo = info.st_mode & 07777;
    return {};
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
    std::error_code errore;
    fs::path collegamentoAltrui;
    uid_t proprietario = 0; // of that link

    static Catena Fine(fs::path fine) { return {std::move(fine), {}, {}, 0}; }
    static Catena Rifiuto(std::error_code errore) { return {{}, errore, {}, 0}; }
};

Catena SeguiCollegamenti(const fs::path& file) {
    fs::path percorso = file;
    for (int passo = 0; passo < CollegamentiMassimi; ++passo) {
        std::error_code errore;
        if (!fs::is_symlink(fs::symlink_status(percorso, errore))) {
            return Catena::Fine(percorso);
        }
        struct stat link {};
        if (::lstat(percorso.c_str(), &link) != 0) {
            return Catena::Rifiuto(ErroreDiSistema());
        }
        if (!CollegamentoFidato(percorso, link)) {
            return {{}, ErroreFile::CollegamentoAltrui, percorso, link.st_uid};
        }
        const fs::path obiettivo = fs::read_symlink(percorso, errore);
        if (errore) {
            return Catena::Rifiuto(errore);
        }
        percorso = obiettivo.is_absolute() ? obiettivo : percorso.parent_path() / obiettivo;
    }
    return Catena::Rifiuto(ErroreDiSistema(ELOOP));
}

// The file that a write creates or replaces: under Segui never the link that names it, under Rifiuta
// always the name.
fs::path Destinazione(const FileNostro& file, std::string_view verbo) {
    if (file.collegamenti == Collegamenti::Rifiuta) {
        return file.percorso;
    }
    Catena catena = SeguiCollegamenti(file.percorso);
    if (catena.errore == ErroreFile::CollegamentoAltrui) {
        throw ErroreSettaggi(MessaggioDi(file, file.percorso, verbo,
                                         Citato(catena.collegamentoAltrui.string()) +
                                             " is a link owned by another user (uid " +
                                             std::to_string(catena.proprietario) + "), not followed"));
    }
    if (catena.errore) {
        throw ErroreSettaggi(MessaggioDi(file, file.percorso, verbo, catena.errore.message()));
    }
    return std::move(catena.fine);
}

// The file a write lands on, and how its messages call it.
struct Bersaglio {
    const FileNostro& file;
    fs::path percorso;
    std::string Messaggio(std::string_view motivo) const {
        return MessaggioDi(file, percorso, "write", motivo);
    }
};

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

Creazione CreaTemporaneo(const Bersaglio& bersaglio) {
    static std::atomic<unsigned> contatore{0};
    const fs::path& file = bersaglio.percorso;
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
    const std::string motivo = bersaglio.Messaggio("cannot create a new file beside it: " + errore.message());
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
// not atomic, but the only way left to keep the file. The space for the new text is reserved
// first, so that a full disk refuses the save before the old content is touched; the new text then
// goes over the old and the file is cut to its length.
void RiscriviSulPosto(const Bersaglio& bersaglio, std::string_view testo, const std::string& rifiuto) {
    Descrittore fd(::open(bersaglio.percorso.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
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
            throw ErroreSettaggi(bersaglio.Messaggio(ErroreDiSistema(numero).message()));
        }
    }
    if (const std::error_code errore = ScriviTutto(fd, testo)) {
        throw ErroreSettaggi(bersaglio.Messaggio(errore.message()));
    }
    if (::ftruncate(fd.Numero(), lunghezza) != 0) {
        throw ErroreSettaggi(bersaglio.Messaggio(ErroreDiSistema().message()));
    }
    if (const std::error_code errore = SincronizzaEChiudi(fd)) {
        throw ErroreSettaggi(bersaglio.Messaggio(errore.message()));
    }
}

void SostituisciFile(const Bersaglio& bersaglio, std::string_view testo, std::optional<mode_t> modo) {
    // Line breaks written as CR LF can make a file that was just under the bound grow past it; the next
    // start would then read nothing of it.
    if (testo.size() > bersaglio.file.dimensioneMassima) {
        throw ErroreSettaggi(bersaglio.Messaggio("it would grow larger than " +
                                                 TestoDimensione(bersaglio.file.dimensioneMassima)));
    }
    const fs::path& file = bersaglio.percorso;
    RimuoviTemporaneiAbbandonati(file);
    Creazione creazione = CreaTemporaneo(bersaglio);
    if (creazione.fd < 0) {
        // Without a file to rewrite there is nothing left to try.
        if (!modo) {
            throw ErroreSettaggi(creazione.rifiuto);
        }
        RiscriviSulPosto(bersaglio, testo, creazione.rifiuto);
        return;
    }
    Temporaneo temporaneo(std::move(creazione));
    if (const std::error_code errore = temporaneo.Scrivi(testo, modo)) {
        throw ErroreSettaggi(bersaglio.Messaggio(errore.message()));
    }
    if (const std::error_code errore = temporaneo.RinominaIn(file)) {
        throw ErroreSettaggi(bersaglio.Messaggio(errore.message()));
    }
    SincronizzaCartella(file);
}

// The mode of the regular file at the name itself, to keep it; none for anything else.
std::optional<mode_t> ModoDelNome(const fs::path& percorso) {
    struct stat info {};
    if (::lstat(percorso.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return info.st_mode & 07777;
}

} // namespace

std::error_code ErroreDiSistema(int numero) {
    return {numero, std::generic_category()};
}

std::error_code make_error_code(ErroreFile errore) {
    static const CategoriaFile categoria;
    return {static_cast<int>(errore), categoria};
}

LetturaFile LeggiFile(const FileNostro& file) {
    fs::path destinazione = file.percorso;
    if (file.collegamenti == Collegamenti::Segui) {
        Catena catena = SeguiCollegamenti(file.percorso);
        if (catena.errore) {
            return {{}, catena.errore};
        }
        destinazione = std::move(catena.fine);
    }
    Contenuto contenuto;
    std::error_code errore = LeggiTutto(destinazione, file.dimensioneMassima, contenuto);
    if (!errore && !contenuto.modo) {
        errore = ErroreDiSistema(ENOENT);
    }
    return {std::move(contenuto.testo), errore};
}

std::string Motivo(const FileNostro& file, std::error_code errore) {
    if (errore == ErroreFile::TroppoGrande) {
        return "larger than " + TestoDimensione(file.dimensioneMassima);
    }
    return errore.message();
}

std::string Messaggio(const FileNostro& file, std::string_view verbo, std::string_view motivo) {
    return MessaggioDi(file, file.percorso, verbo, motivo);
}

void RiscriviFile(const FileNostro& file, const std::function<std::string(std::string)>& componi) {
    const Bersaglio bersaglio{file, Destinazione(file, "write")};
    Contenuto attuale;
    if (const std::error_code errore = LeggiTutto(bersaglio.percorso, file.dimensioneMassima, attuale)) {
        throw ErroreSettaggi(bersaglio.Messaggio(Motivo(file, errore)));
    }
    SostituisciFile(bersaglio, componi(std::move(attuale.testo)), attuale.modo);
}

void ScriviFile(const FileNostro& file, std::string_view testo) {
    const Bersaglio bersaglio{file, Destinazione(file, "write")};
    SostituisciFile(bersaglio, testo, ModoDelNome(bersaglio.percorso));
}

void RimuoviFile(const FileNostro& file) {
    const fs::path destinazione = Destinazione(file, "remove");
    if (::unlink(destinazione.c_str()) != 0) {
        const std::error_code errore = ErroreDiSistema();
        if (errore != std::errc::no_such_file_or_directory) {
            throw ErroreSettaggi(MessaggioDi(file, destinazione, "remove", errore.message()));
        }
    }
}

} // namespace bevometro
