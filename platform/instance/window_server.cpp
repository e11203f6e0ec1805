#include "platform/instance/window_server.h"

#include "platform/instance/window_channel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <array>
#include <cerrno>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::window_search {

namespace {

// Room for a burst of starts: one that finds the queue full retries, but only for a while.
constexpr int ListenBacklog = 128;
constexpr int MaxOpenConnections = 8;
// A peer that has not sent a whole request by then is dropped.
constexpr int RequestTimeoutMs = 500;
// Out of file descriptors, accepting is paused this long instead of failing again at once.
constexpr int AcceptPauseMs = 100;

class ServerConnection : public QObject {
public:
    ServerConnection(int fd, RequestHandler handler, QObject* parent)
        : QObject(parent)
        , fd_(fd)
        , handler_(std::move(handler))
        , notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &ServerConnection::ReadAvailable);
        QTimer::singleShot(RequestTimeoutMs, this, &ServerConnection::Finish);
    }

    ~ServerConnection() override {
        notifier_.setEnabled(false);
        CloseSocket();
    }

private:
    void ReadAvailable() {
        std::array<std::uint8_t, 512> chunk{};
        while (fd_ >= 0) {
            const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) {
                Finish();
                return;
            }
            const auto state = reader_.Append(std::span(chunk.data(), static_cast<std::size_t>(n)));
            if (state == RequestReader::State::Complete)
                Respond();
            else if (state == RequestReader::State::Rejected)
                Finish();
            if (state != RequestReader::State::NeedMore)
                return;
        }
    }

    void Respond() {
        const Answer answer = handler_(*reader_.Received());
        const auto reply = EncodeReply(answer.reply);
        // The reply is tiny and the socket's buffer empty: it goes at once or the peer is gone.
        ::send(fd_, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        Finish();
        if (answer.then)
            answer.then();
    }

    void Finish() {
        notifier_.setEnabled(false);
        CloseSocket();
        deleteLater();
    }

    void CloseSocket() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_;
    RequestHandler handler_;
    QSocketNotifier notifier_;
    RequestReader reader_;
};

class WindowServer : public QObject {
public:
    static WindowServer* Start(RequestHandler handler) {
        const auto directory = SocketDirectory();
        if (!directory)
            return nullptr;
        const pid_t self = ::getpid();
        const std::string pending = PendingSocketPath(*directory, self);
        const std::string path = SocketPath(*directory, self);
        // The pending name is the longer of the two: if it fits, so does the final one.
        const std::optional<sockaddr_un> address = SocketAddress(pending);
        if (!address)
            return nullptr;

        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return nullptr;
        ::unlink(pending.c_str());
        // Bound under a name that searches ignore, and renamed once it listens: a socket that refuses
        // connections is taken for the leftover of a crashed program and removed.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
            ::listen(fd, ListenBacklog) != 0 || ::rename(pending.c_str(), path.c_str()) != 0) {
            ::close(fd);
            ::unlink(pending.c_str());
            return nullptr;
        }
        return new WindowServer(fd, path, std::move(handler));
    }

    ~WindowServer() override {
        ::close(listenFd_);
        if (::getpid() == owner_)
            ::unlink(path_.c_str());
    }

private:
    WindowServer(int fd, std::string path, RequestHandler handler)
        : listenFd_(fd)
        , path_(std::move(path))
        , owner_(::getpid())
        , handler_(std::move(handler))
        , notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &WindowServer::AcceptPending);
    }

    void AcceptPending() {
        for (;;) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    PauseAccepting();
                return;
            }
            if (PeerUid(fd) != ::getuid() || OpenConnections() >= MaxOpenConnections) {
                ::close(fd);
                continue;
            }
            new ServerConnection(fd, handler_, this);
        }
    }

    // The waiting connection stays queued, so the notifier would fire again at once.
    void PauseAccepting() {
        notifier_.setEnabled(false);
        QTimer::singleShot(AcceptPauseMs, this, [this] { notifier_.setEnabled(true); });
    }

    int OpenConnections() const {
        return static_cast<int>(findChildren<ServerConnection*>(Qt::FindDirectChildrenOnly).size());
    }

    int listenFd_;
    std::string path_;
    pid_t owner_;
    RequestHandler handler_;
    QSocketNotifier notifier_;
};

QPointer<WindowServer>& RunningServer() {
    static QPointer<WindowServer> server;
    return server;
}

void StopWindowServer() {
    delete RunningServer().data();
}

} // namespace

bool EnsureWindowServer(RequestHandler handler) {
    auto& server = RunningServer();
    if (server)
        return true;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;
    server = WindowServer::Start(std::move(handler));
    if (!server)
        return false;
    qAddPostRoutine(StopWindowServer);
    return true;
}

} // namespace platform::window_search
