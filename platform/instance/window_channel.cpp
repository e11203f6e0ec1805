/*
 * Lets the running programs of one user find and question each other through local sockets whose
 * file names carry the process id. SocketDirectory picks the meeting place, ProgramsListening
 * reads the pids from the names there, and AskProgram sends one encoded request to one of them and
 * parses the reply. Each attempt uses a new connection that carries one request and one reply.
 * Failures come back as nullopt or an empty list, and socket files found to be dead are deleted
 * along the way.
 */
#include "platform/instance/window_channel.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::window_search {

namespace {

// Limits the wait for one reply, while BusyRetryTime limits the series of attempts.
constexpr std::chrono::milliseconds ReplyTimeout{300};
// A program that listens but is too busy to answer is asked again for this long, with these pauses.
constexpr std::chrono::milliseconds BusyRetryTime{2000};
constexpr std::chrono::milliseconds BusyRetryPause{20};
constexpr const char* SocketSuffix = ".sock";
constexpr const char* DirectoryName = "bevometro";
// Other places tried, in order, when the first one of this user is taken or unsafe.
constexpr int FallbackDirectories = 8;

// Closes the descriptor on every return path. It cannot be copied, since two owners would close
// the same number twice; a negative one, from a failed call, is left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A relative path counts as unset: it would mean a different folder for each working directory,
// and the programs would not meet.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Every program of this user walks the same list and takes the first safe place, so that all of them
// meet there: the runtime directory, then folders of this user's own in the temporary directory.
std::vector<std::string> CandidateDirectories() {
    std::vector<std::string> candidates;
    if (const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR"); !runtime.empty())
        candidates.push_back(runtime + "/" + DirectoryName);
    std::string temporary = AbsoluteVariable("TMPDIR");
    if (temporary.empty())
        temporary = "/tmp";
    const std::string own = temporary + "/" + DirectoryName + "-" + std::to_string(::getuid());
    candidates.push_back(own);
    for (int i = 1; i <= FallbackDirectories; ++i)
        candidates.push_back(own + "-" + std::to_string(i));
    return candidates;
}

// Uses lstat, so a symbolic link fails the directory test even when its target would pass. The
// mask includes the setuid, setgid and sticky bits, so mode 01700 is refused as well as 0755.
bool IsPrivateDirectory(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 07777) == 0700;
}

// Every socket name this directory can hold fits a socket address.
bool HoldsSocketAddresses(const std::string& directory) {
    // Tests the longest name: the pending form is longer than the final one, and the largest pid
    // has the most digits. With a 32-bit pid, "/.2147483647.pending" adds 20 characters to the
    // directory.
    return SocketAddress(PendingSocketPath(directory, std::numeric_limits<pid_t>::max())).has_value();
}

bool IsUsableDirectory(const std::string& path) {
    if (!HoldsSocketAddresses(path))
        return false;
    // A folder that already exists is fine at this point; its owner and mode are checked next, as
    // are those of a new one. A missing parent makes mkdir fail, and the next candidate is tried.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateDirectory(path);
}

void ReportNoSafeDirectoryOnce() {
    static std::once_flag reported;
    std::call_once(reported, [] {
        std::fprintf(stderr, "no private folder for finding other running copies of this program "
                             "(XDG_RUNTIME_DIR and TMPDIR are unusable): this copy runs on its own\n");
    });
}

// Accepts just the names that SocketPath produces: "1234.sock" gives 1234, while "0123.sock",
// "-5.sock", "12a.sock" and a number too large for a pid give nullopt. Pending sockets lack the
// suffix and are passed over.
std::optional<pid_t> PidFromSocketName(const char* name) {
    const std::string_view text(name);
    const std::string_view suffix(SocketSuffix);
    if (text.size() <= suffix.size() || !text.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits = text.substr(0, text.size() - suffix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0 || digits[0] == '0')
        return std::nullopt;
    return pid;
}

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end this
        // process. With MSG_DONTWAIT a full buffer also fails, and the caller starts again on a
        // new connection.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the peer closes, the buffer is full or the time is up.
std::vector<std::uint8_t> ReceiveReply(int fd, std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 64> chunk{};
    // One deadline covers the whole reply, so a peer that sends byte by byte cannot stretch the
    // wait. If it answers but keeps the connection open, the full time passes and the bytes
    // received are still returned.
    const auto deadline = std::chrono::steady_clock::now() + ReplyTimeout;
    while (bytes.size() <= limit) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    return bytes;
}

bool ProcessGone(pid_t pid) {
    // Signal 0 delivers nothing and just tests for the process. Any error but ESRCH, such as a
    // lack of permission, means that it exists.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

enum class Outcome { Answered, Refused, Busy };

// One attempt: Refused when no one listens or the answer is no proper reply, Busy when the program
// listens but gave no answer in time.
Outcome AskOnce(const std::string& path, const sockaddr_un& address, const std::vector<std::uint8_t>& message,
                RequestKind kind, std::optional<Reply>& reply) {
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return Outcome::Refused;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // On a non-blocking local socket EAGAIN means that the listener's queue is full, so there
        // is a program worth asking again.
        if (errno == EAGAIN || errno == EINTR)
            return Outcome::Busy;
        // The file outlived its listener; removing it keeps later searches from trying it.
        if (errno == ECONNREFUSED)
            ::unlink(path.c_str());
        return Outcome::Refused;
    }
    // An unknown peer is refused too, because an empty optional never equals a uid.
    if (PeerUid(socket.get()) != ::getuid())
        return Outcome::Refused;
    if (!SendAll(socket.get(), message))
        return Outcome::Busy;
    const auto bytes = ReceiveReply(socket.get(), MaxMessageSize);
    // No bytes at all means a timeout or a dropped connection, which is worth another try; bytes
    // that do not parse are final.
    if (bytes.empty())
        return Outcome::Busy;
    reply = ParseReply(bytes, kind);
    return reply ? Outcome::Answered : Outcome::Refused;
}

} // namespace

std::optional<std::string> SocketDirectory() {
    for (const std::string& candidate : CandidateDirectories()) {
        if (IsUsableDirectory(candidate))
            return candidate;
    }
    ReportNoSafeDirectoryOnce();
    return std::nullopt;
}

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing null, so one that exactly fills sun_path is already too
    // long.
    if (path.size() >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

std::string SocketPath(const std::string& directory, pid_t pid) {
    return directory + "/" + std::to_string(pid) + SocketSuffix;
}

std::string PendingSocketPath(const std::string& directory, pid_t pid) {
    return directory + "/." + std::to_string(pid) + ".pending";
}

// Goes by file names alone and contacts no one, so a dead program's leftover socket is listed
// until AskProgram removes it. A directory that cannot be opened gives an empty list.
std::vector<pid_t> ProgramsListening(const std::string& directory) {
    std::vector<pid_t> pids;
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return pids;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(listing)) {
        const auto pid = PidFromSocketName(entry->d_name);
        if (pid && *pid != self)
            pids.push_back(*pid);
    }
    ::closedir(listing);
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::optional<uid_t> PeerUid(int socketFd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

std::optional<Reply> AskProgram(const std::string& directory, pid_t pid, const Request& request, bool* busy) {
    // Cleared first, so that the early returns below do not leave an old value in the caller's
    // flag.
    if (busy)
        *busy = false;
    const auto message = EncodeRequest(request);
    const std::string path = SocketPath(directory, pid);
    const auto address = SocketAddress(path);
    if (message.empty() || !address)
        return std::nullopt;
    struct stat info {};
    // Asks only a real socket of this user; lstat keeps a link from standing in for one.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
        return std::nullopt;

    const auto deadline = std::chrono::steady_clock::now() + BusyRetryTime;
    // Each round sends the same message again, so a slow program may receive a request more than
    // once.
    for (;;) {
        std::optional<Reply> reply;
        if (AskOnce(path, *address, message, request.kind, reply) != Outcome::Busy)
            return reply;
        if (ProcessGone(pid)) {
            ::unlink(path.c_str());
            return std::nullopt;
        }
        // Checked between attempts, so the last may end after the deadline: with full timeouts
        // they start at about 0, 320, 640 and so on to 1920 ms, and the last ends near 2220 ms.
        if (std::chrono::steady_clock::now() + BusyRetryPause >= deadline)
            break;
        std::this_thread::sleep_for(BusyRetryPause);
    }
    if (busy)
        *busy = true;
    return std::nullopt;
}

} // namespace platform::window_search
