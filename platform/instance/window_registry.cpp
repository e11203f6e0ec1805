/*
 * Gives each form of this process a handle that other programs can use too, and carries out the
 * Win32-style window calls on such handles. RegisterWindow enters the form in one registry, makes
 * sure the window server runs with AnswerRequest as its handler, and returns the handle.
 * FindWindowW searches that registry first and then asks the other listening programs. ShowWindow
 * and SetForegroundWindow go through ReachWindow, which acts directly or sends a request,
 * depending on the process id in the handle. StartupLock stands apart: it takes an exclusive lock
 * on the socket directory and keeps it until destroyed.
 */
#include "platform/instance/window_registry.h"

#include "platform/instance/window_channel.h"
#include "platform/instance/window_server.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

using window_search::Answer;
using window_search::Reply;
using window_search::Request;
using window_search::RequestKind;

static_assert(sizeof(std::uintptr_t) >= 8, "a window handle carries a process id and a window id");

// A handle is the owning process's id and the window's id in that process, so that a handle found in
// another program still says whom to ask.
struct WindowAddress {
    pid_t pid = 0;
    std::uint32_t id = 0;
};

HWND HandleOf(WindowAddress address) {
    // The process id fills the upper 32 bits: process 0x1234 and window 5 give 0x0000123400000005.
    const auto value =
        (static_cast<std::uintptr_t>(static_cast<std::uint32_t>(address.pid)) << 32) | address.id;
    return reinterpret_cast<HWND>(value);
}

std::optional<WindowAddress> AddressOf(HWND handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const WindowAddress address{static_cast<pid_t>(value >> 32),
                                static_cast<std::uint32_t>(value & 0xFFFFFFFFu)};
    // Add never gives out id 0, so a null handle, or one with either half missing, names no
    // window.
    if (address.pid <= 0 || address.id == 0)
        return std::nullopt;
    return address;
}

// The forms of this process. Only the GUI thread uses it: forms register there, and the window server
// answers other programs from the event loop.
class Registry {
public:
    std::uint32_t Add(SystemWindow* window) {
        // After 0xFFFFFFFF the counter wraps to 0, which means "none" and is skipped, as are ids
        // still held by long-lived windows.
        while (nextId_ == 0 || windows_.contains(nextId_))
            ++nextId_;
        windows_[nextId_] = window;
        return nextId_++;
    }

    void Remove(std::uint32_t id) { windows_.erase(id); }

    SystemWindow* Window(std::uint32_t id) const {
        const auto found = windows_.find(id);
        return found == windows_.end() ? nullptr : found->second;
    }

    // The window on top among those with this title.
    std::uint32_t Find(const std::u16string& title) const {
        std::uint32_t best = 0;
        int bestRank = 0;
        for (const auto& [id, window] : windows_) {
            if (window->windowTitle() != title)
                continue;
            const int rank = window->ZRank();
            // The first match is taken whatever its rank; after that only a strictly lower rank
            // wins, so on a tie the smaller id stays.
            if (best == 0 || rank < bestRank) {
                best = id;
                bestRank = rank;
            }
        }
        return best;
    }

private:
    std::map<std::uint32_t, SystemWindow*> windows_;
    std::uint32_t nextId_ = 1;
};

Registry& Windows() {
    static Registry instance;
    return instance;
}

// Reaches a window of this process; the action runs after the caller has been answered.
Answer AnswerRequest(const Request& request) {
    if (request.kind == RequestKind::Find)
        return {Reply{request.kind, Windows().Find(request.title)}, {}};
    const std::uint32_t id = request.windowId;
    if (!Windows().Window(id))
        return {Reply{request.kind, 0}, {}};
    const bool restore = request.kind == RequestKind::Restore;
    // Captures the id, not the pointer: the window is looked up again when the action runs, and
    // one unregistered by then is skipped.
    return {Reply{request.kind, 1}, [id, restore] {
                if (SystemWindow* window = Windows().Window(id))
                    restore ? window->RestoreWindow() : window->ForegroundWindow();
            }};
}

BOOL ReachWindow(HWND handle, RequestKind kind) {
    const auto address = AddressOf(handle);
    if (!address)
        return 0;
    // Its own windows are reached without the socket: the server answers on this same thread,
    // which would be busy waiting for the reply.
    if (address->pid == ::getpid()) {
        SystemWindow* window = Windows().Window(address->id);
        if (!window)
            return 0;
        kind == RequestKind::Restore ? window->RestoreWindow() : window->ForegroundWindow();
        return 1;
    }
    const auto directory = window_search::SocketDirectory();
    if (!directory)
        return 0;
    const auto reply = window_search::AskProgram(*directory, address->pid, Request{kind, {}, address->id});
    return reply && reply->value == 1 ? 1 : 0;
}

thread_local DWORD lastError = ERROR_SUCCESS;

constexpr auto StartupLockPoll = std::chrono::milliseconds(5);

// The first program that reports a match wins; z-order is not compared between programs. A busy
// program matters only if no other has the window: the result is then null with ERROR_TIMEOUT
// instead of ERROR_SUCCESS.
HWND FindInOtherPrograms(const std::u16string& title) {
    const auto directory = window_search::SocketDirectory();
    if (!directory)
        return nullptr;
    bool anyBusy = false;
    for (const pid_t pid : window_search::ProgramsListening(*directory)) {
        bool busy = false;
        const auto reply =
            window_search::AskProgram(*directory, pid, Request{RequestKind::Find, title, 0}, &busy);
        if (reply && reply->value != 0)
            return HandleOf({pid, reply->value});
        anyBusy = anyBusy || busy;
    }
    // The busy program may be the one with the window: it is running, so it is not "none".
    if (anyBusy)
        lastError = ERROR_TIMEOUT;
    return nullptr;
}

} // namespace

HWND RegisterWindow(SystemWindow* window) {
    if (!window)
        return nullptr;
    const std::uint32_t id = Windows().Add(window);
    // The result is not needed: the handle works within this process even without a server, and
    // the next registration tries again.
    window_search::EnsureWindowServer(AnswerRequest);
    return HandleOf({::getpid(), id});
}

void UnregisterWindow(HWND handle) {
    const auto address = AddressOf(handle);
    // Another program's handle may carry an id that is also in use here, so the process id must
    // match before anything is removed.
    if (address && address->pid == ::getpid())
        Windows().Remove(address->id);
}

StartupLock::StartupLock(std::chrono::milliseconds wait, const std::function<void()>& stillWaiting) {
    const auto directory = window_search::SocketDirectory();
    if (!directory)
        return;
    place_ = *directory;
    // The directory itself is locked, so no lock file is needed, and the system drops the lock if
    // the program dies. O_CLOEXEC keeps a program started from here from inheriting the descriptor
    // and holding the lock on.
    fd_ = ::open(place_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::error_code(errno, std::generic_category());
        outcome_ = Outcome::Failed;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    bool noticed = false;
    // Polls without blocking so that the deadline and the notice can be checked between tries.
    // With a wait of zero there is one try, then Busy.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // errno is saved before Release, whose close may overwrite it.
            error_ = std::error_code(errno, std::generic_category());
            outcome_ = Outcome::Failed;
            Release();
            return;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= wait) {
            outcome_ = Outcome::Busy;
            Release();
            return;
        }
        // Called at most once, and its running time counts towards the wait. If the wait is no
        // longer than NoticeAfter, the deadline above comes first and there is no notice.
        if (!noticed && waited >= NoticeAfter && stillWaiting) {
            noticed = true;
            stillWaiting();
        }
        std::this_thread::sleep_for(StartupLockPoll);
    }
    outcome_ = Outcome::Held;
}

StartupLock::~StartupLock() {
    Release();
}

// Closing the descriptor gives up the lock. Setting it to -1 lets the destructor call this again
// after a failed constructor has already done so.
void StartupLock::Release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

DWORD GetLastError() {
    return lastError;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    // Cleared first, so that after a null result the caller can tell "no such window" from "a
    // program was too busy to answer".
    lastError = ERROR_SUCCESS;
    if (className || !windowName)
        return nullptr;
    const std::u16string title(windowName);
    if (const std::uint32_t id = Windows().Find(title))
        return HandleOf({::getpid(), id});
    return FindInOtherPrograms(title);
}

BOOL ShowWindow(HWND window, int command) {
    return command == SW_RESTORE ? ReachWindow(window, RequestKind::Restore) : 0;
}

BOOL SetForegroundWindow(HWND window) {
    return ReachWindow(window, RequestKind::Foreground);
}

} // namespace platform
