#pragma once

#include "platform/instance/window_protocol.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/un.h>

// The local sockets on which the running programs of one user answer each other: one socket per
// process, named by its pid, in a directory that only that user can open.
namespace platform::window_search {

// The socket directory, created when missing: the first safe place of this user, where every program
// of the user meets, in this order: "bevometro" in XDG_RUNTIME_DIR, then "bevometro-<uid>" in TMPDIR
// (or /tmp), then "bevometro-<uid>-1" to "-8" beside it. A safe place is a directory (not a link) owned
// by this user with mode 0700, short enough for a socket address. nullopt, said once on standard
// error, when there is none: the program then runs on its own.
std::optional<std::string> SocketDirectory();

std::string SocketPath(const std::string& directory, pid_t pid);
// Where a starting server binds before it listens, so that no one takes it for a stale socket.
std::string PendingSocketPath(const std::string& directory, pid_t pid);

// The address of the local socket at `path`; nullopt when the path is too long for one.
std::optional<sockaddr_un> SocketAddress(const std::string& path);

// The other programs with a socket in the directory, in pid order.
std::vector<pid_t> ProgramsListening(const std::string& directory);

// Sends `request` to program `pid` and waits briefly for its reply. A socket that no one listens on
// any more, or whose program is gone, is removed. A program that listens but is too busy to answer (a
// full queue, a dropped connection) is asked again for up to 2 seconds; if it still gives no answer,
// `busy` is set. nullopt when the program did not answer properly.
std::optional<Reply> AskProgram(const std::string& directory, pid_t pid, const Request& request,
                                bool* busy = nullptr);

// The user id of the process at the other end of a connected local socket, or nullopt.
std::optional<uid_t> PeerUid(int socketFd);

} // namespace platform::window_search
