#pragma once

#include "core/errori.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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

// The whole text of a small file of ours; a missing file is an empty one. None when the file cannot be
// read, is not a regular file or is larger than 64 MiB. A FIFO in its place cannot hang the program.
std::optional<std::string> LeggiFile(const std::filesystem::path& file);

// Replaces the file's text with what `componi` makes of its present one, atomically: a new file is
// written and synced beside it, then renamed over it, so the file is always either the old one or the
// new one, whole. A symbolic link is followed (a relative target from the link's folder) and its target
// replaced, or created when missing; the link itself stays, and a link owned by another user in a
// folder not theirs is not followed. Where the folder refuses a new file but the file itself is
// writable, the file is rewritten in place instead. Temporary files left by a writer that was killed
// are removed by the next write. Throws ErroreSettaggi, leaving the old file as it was, when the file
// cannot be read (or is larger than 64 MiB) or replaced, when the new text would be larger than
// 64 MiB, or when the links loop.
void RiscriviFile(const std::filesystem::path& file, const std::function<std::string(std::string)>& componi);

// Removes the file that RiscriviFile would replace (the target of a link, which stays); a missing file
// is no error. Throws ErroreSettaggi when it cannot.
void RimuoviFile(const std::filesystem::path& file);

} // namespace bevometro
