#pragma once

#include "platform/window_protocol.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/un.h>

// The local sockets on which the running programs of one user answer each other: one socket per
// process, named by its pid, in a directory that only that user can open.
namespace platform::window_search {

// The socket directory, created when missing; nullopt when it exists but is not a directory owned by
// this user with mode 0700 (then nothing in it can be trusted).
std::optional<std::string> socketDirectory();

std::string socketPath(const std::string& directory, pid_t pid);
// Where a starting server binds before it listens, so that no one takes it for a stale socket.
std::string pendingSocketPath(const std::string& directory, pid_t pid);

// The address of the local socket at `path`; nullopt when the path is too long for one.
std::optional<sockaddr_un> socketAddress(const std::string& path);

// The other programs with a socket in the directory, in pid order.
std::vector<pid_t> programsListening(const std::string& directory);

// Sends `request` to program `pid` and waits briefly for its reply. A socket that no one listens on
// any more is removed. nullopt when the program did not answer properly.
std::optional<Reply> askProgram(const std::string& directory, pid_t pid, const Request& request);

// The user id of the process at the other end of a connected local socket, or nullopt.
std::optional<uid_t> peerUid(int socketFd);

} // namespace platform::window_search
