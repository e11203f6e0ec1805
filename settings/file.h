#pragma once

#include "core/errori.h"

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace bevometro {

// A file of the program's own (the settings, the evening) that could not be written, or a place for it
// that cannot be told; the message names the file and the reason.
class ErroreSettaggi : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ErroreSettaggi"; }
};

// A system call's failure as an error code; by default the one that has just failed, taken at once,
// before anything else can change errno.
std::error_code ErroreDiSistema(int numero = errno);

// Why a file of ours is not read, where no system call failed.
enum class ErroreFile {
    NonRegolare = 1,
    TroppoGrande,
    Collegamento,
    CollegamentoAltrui,
};
std::error_code make_error_code(ErroreFile errore);

} // namespace bevometro

template <> struct std::is_error_code_enum<bevometro::ErroreFile> : std::true_type {};

namespace bevometro {

// What a symbolic link in a file's place stands for.
enum class Collegamenti {
    // The user's choice of where the file lives: followed (a relative target from the link's folder),
    // but not a link owned by another user in a folder not theirs, which could name any file of ours.
    Segui,
    // Nothing of ours: the file is the name in its folder, a link there is read as no file of ours, and
    // a write or a removal replaces or unlinks the name, never what a link names.
    Rifiuta,
};

// One file of the program's own and the rules for it.
struct FileNostro {
    std::filesystem::path percorso;
    // How messages call it: "the settings file", "the evening's file".
    std::string_view nome;
    // Above it the file is refused before it is read, and a write that would pass it is refused.
    std::size_t dimensioneMassima;
    Collegamenti collegamenti;
};

// What a read finds: the whole text, or why there is none (errc::no_such_file_or_directory for a
// missing file).
struct LetturaFile {
    std::string testo;
    std::error_code errore;
};

// Reads the whole file, in memory no larger than its bound. A FIFO in its place cannot hang the program.
LetturaFile LeggiFile(const FileNostro& file);

// One line that says why the file was not read, as a message gives it after a colon.
std::string Motivo(const FileNostro& file, std::error_code errore);

// "cannot VERB the NAME "PATH": MOTIVO", the path quoted as core's Citato quotes it.
std::string Messaggio(const FileNostro& file, std::string_view verbo, std::string_view motivo);

// Replaces the file's text with what `componi` makes of its present one, atomically: a new file is
// written and synced beside it, then renamed over it, so the file is always either the old one or the
// new one, whole. A link is treated as the file's rule says; a followed link stays and its target is
// replaced, or created when missing. Where the folder refuses a new file but the file itself is
// writable, the file is rewritten in place instead. Temporary files left by a writer that was killed
// are removed by the next write. Throws ErroreSettaggi, leaving the old file as it was, when the file
// cannot be read (or is over its bound) or replaced, when the new text would be over the bound, or
// when the links loop.
void RiscriviFile(const FileNostro& file, const std::function<std::string(std::string)>& componi);

// As RiscriviFile with a text that does not depend on the present one, which is not read: whatever is
// in the file's place (a file not ours, a link under Rifiuta, a device) is replaced by the new file.
void ScriviFile(const FileNostro& file, std::string_view testo);

// Removes the file that a write would replace (under Segui, the target of a link, which stays; under
// Rifiuta, the name itself); a missing file is no error. Throws ErroreSettaggi when it cannot.
void RimuoviFile(const FileNostro& file);

} // namespace bevometro
