/*
 * Tests the search for a window by title, within one process and between programs that meet over
 * Unix sockets. Message tests work on bytes alone. The others get a private XDG_RUNTIME_DIR;
 * Program starts the peer program and talks to it through pipes, while RawConnection sends
 * hand-made bytes to its socket. A peer must have printed "ready" before it is searched for,
 * because its window is registered just before that. Later fixtures spoil the directory or the
 * lock file to see which place is chosen and who may start.
 */
#include "platform/instance/window_channel.h"
#include "platform/instance/window_protocol.h"
#include "platform/instance/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn, so what a fixture sets with setenv before starting a peer reaches that
// peer too.
extern char** environ;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, while GCC defines __SANITIZE_ADDRESS__. Repeating an
// identical definition is allowed, so a compiler that does both is no problem.
#define BEVOMETRO_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BEVOMETRO_UNDER_SANITIZER 1
#endif

namespace {

#ifdef BEVOMETRO_UNDER_SANITIZER
// A constant instead of the macro lets the test that depends on it be compiled in both builds and
// skip itself at run time.
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif

using namespace platform;
using namespace platform::window_search;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// ---- messages ----

TEST(WindowSearchProtocol, RequestsSurviveTheirEncoding) {
    // Find carries a title and no window id, the other two kinds an id and no title. The values
    // sit at the limits: the longest title, characters outside ASCII, and the smallest and largest
    // id.
    const std::vector<Request> requests = {
        {RequestKind::Find, u"Bevometro 2.0", 0},
        {RequestKind::Find, u"dell’umore ☕", 0},
        {RequestKind::Find, std::u16string(MaxTitleUnits, u'x'), 0},
        {RequestKind::Restore, {}, 1},
        {RequestKind::Foreground, {}, 0xFFFFFFFFu},
    };
    for (const Request& request : requests) {
        const auto bytes = EncodeRequest(request);
        ASSERT_FALSE(bytes.empty());
        EXPECT_LE(bytes.size(), MaxMessageSize);
        EXPECT_EQ(ParseRequest(bytes), request);
    }
}

TEST(WindowSearchProtocol, UnsendableRequestsEncodeToNothing) {
    EXPECT_TRUE(EncodeRequest({RequestKind::Find, u"", 0}).empty());
    EXPECT_TRUE(EncodeRequest({RequestKind::Find, std::u16string(MaxTitleUnits + 1, u'x'), 0}).empty());
    // The explicit length keeps the NUL inside the string; built from the pointer alone it would
    // end after "a".
    EXPECT_TRUE(EncodeRequest({RequestKind::Find, std::u16string(u"a\0b", 3), 0}).empty());
    EXPECT_TRUE(EncodeRequest({RequestKind::Restore, {}, 0}).empty());
}

TEST(WindowSearchProtocol, MalformedRequestsAreRejected) {
    // The offsets below follow the layout: four bytes of magic, the version at 4, the kind at 5. A
    // Find then has its title length in bytes 6 and 7, low byte first, and UTF-16 units from 8; a
    // Restore has a four-byte id from 6. Both of these messages are therefore 10 bytes long.
    const auto find = EncodeRequest({RequestKind::Find, u"X", 0});
    const auto restore = EncodeRequest({RequestKind::Restore, {}, 7});
    auto changed = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    auto withExtra = [](std::vector<std::uint8_t> bytes) {
        bytes.push_back(0);
        return bytes;
    };
    std::vector<std::uint8_t> nulTitle = find;
    nulTitle[8] = 0;
    nulTitle[9] = 0;
    // "a reply" turns the last letter of the magic from Q into A. The window id case checks the
    // length of 10 first; should the layout change, it falls back to the valid message, which
    // parses and makes the test fail instead of quietly testing the wrong byte.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"magic only", BytesOf("BVWQ")},
        {"wrong magic", changed(find, 0, 'X')},
        {"a reply", changed(restore, 3, 'A')},
        {"other version", changed(find, 4, 2)},
        {"unknown kind", changed(find, 5, 9)},
        {"title length zero", changed(find, 6, 0)},
        {"title longer than sent", changed(find, 6, 2)},
        {"title length past the limit", changed(changed(find, 6, 0xFF), 7, 0xFF)},
        {"cut short", std::vector<std::uint8_t>(find.begin(), find.end() - 1)},
        {"trailing byte", withExtra(find)},
        {"window id zero",
         EncodeRequest({RequestKind::Restore, {}, 1}).size() == 10 ? changed(restore, 6, 0) : restore},
        {"NUL in title", nulTitle},
        {"oversized", std::vector<std::uint8_t>(MaxMessageSize * 2, 'B')},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(ParseRequest(bytes)) << name;
}

TEST(WindowSearchProtocol, RepliesAreCheckedAgainstTheRequest) {
    const auto reply = EncodeReply({RequestKind::Find, 42});
    // A reply is valid just for the kind of request it answers, so an answer to another question
    // is refused even though its bytes are well formed.
    EXPECT_EQ(ParseReply(reply, RequestKind::Find), (Reply{RequestKind::Find, 42}));
    EXPECT_FALSE(ParseReply(reply, RequestKind::Restore));
    EXPECT_FALSE(ParseReply(std::span(reply).first(reply.size() - 1), RequestKind::Find));
}

TEST(WindowSearchProtocol, ReaderGathersARequestSentByteByByte) {
    const Request request{RequestKind::Find, u"Bevometro 2.0", 0};
    const auto bytes = EncodeRequest(request);
    RequestReader reader;
    // Stops one byte before the end: until the last byte arrives the reader must ask for more,
    // neither finishing early nor refusing a message that is merely incomplete.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        ASSERT_EQ(reader.Append(std::span(bytes).subspan(i, 1)), RequestReader::State::NeedMore) << i;
    EXPECT_EQ(reader.Append(std::span(bytes).last(1)), RequestReader::State::Complete);
    EXPECT_EQ(reader.Received(), request);
}

TEST(WindowSearchProtocol, ReaderRejectsEarly) {
    RequestReader garbage;
    // One wrong byte is enough, since the magic starts with B; there is no waiting for a full
    // header.
    EXPECT_EQ(garbage.Append(BytesOf("G")), RequestReader::State::Rejected);

    auto bytes = EncodeRequest({RequestKind::Restore, {}, 3});
    bytes.push_back(0);
    RequestReader tooLong;
    // The message is complete before its extra byte, yet the whole is refused, because a
    // connection carries a single request.
    EXPECT_EQ(tooLong.Append(bytes), RequestReader::State::Rejected);

    RequestReader flood;
    // A Find header announcing 0x01FF = 511 title units, over the limit. It is refused from the
    // length alone, before any of the title has arrived.
    const std::vector<std::uint8_t> header = {'B', 'V', 'W', 'Q', 1, 1, 0xFF, 0x01};
    EXPECT_EQ(flood.Append(header), RequestReader::State::Rejected);
}

// ---- windows of this process ----

class FakeWindow : public SystemWindow {
public:
    FakeWindow(std::u16string title, int rank)
        : title(std::move(title))
        , rank(rank) {}
    std::u16string windowTitle() const override { return title; }
    int ZRank() const override { return rank; }
    void RestoreWindow() override { ++restored; }
    void ForegroundWindow() override { ++raised; }

    std::u16string title;
    // A smaller rank is nearer the front: 0 wins over 5.
    int rank;
    // Counts calls, so a test can tell that a command arrived once and that a refused one did not
    // arrive.
    int restored = 0;
    int raised = 0;
};

// Every test gets a runtime directory of its own, so that tests running at once never see each other.
class PrivateRuntimeDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array. The
        // folder it makes is open to its owner alone.
        char pattern[] = "/tmp/bevometro-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        runtime_ = pattern;
        ::setenv("XDG_RUNTIME_DIR", pattern, 1);
    }

    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        // A test may leave the socket folder with other permissions; the owner's rights are given
        // back so that removal can enter it. Errors are ignored, as the folder need not exist.
        fs::permissions(Sockets(), fs::perms::owner_all, ignored);
        fs::remove_all(runtime_, ignored);
    }

    fs::path Sockets() const { return runtime_ / "bevometro"; }
    // A program's socket is named after its process id, for example 4711.sock, which lets the
    // tests look for the file of a given peer.
    fs::path SocketOf(pid_t pid) const { return Sockets() / (std::to_string(pid) + ".sock"); }

    fs::path runtime_;
};

using LocalWindows = PrivateRuntimeDirectory;

TEST_F(LocalWindows, TheVisibleWindowOnTopIsFound) {
    FakeWindow hidden(u"Bevometro 2.0", 5);
    FakeWindow onTop(u"Bevometro 2.0", 0);
    FakeWindow other(u"Inserimento", 1);
    // The window further back is registered first, so finding the other one cannot be due to the
    // order of registration.
    const HWND hiddenHandle = RegisterWindow(&hidden);
    const HWND topHandle = RegisterWindow(&onTop);
    const HWND otherHandle = RegisterWindow(&other);

    EXPECT_EQ(FindWindowW(nullptr, u"Bevometro 2.0"), topHandle);
    EXPECT_EQ(FindWindowW(nullptr, u"Inserimento"), otherHandle);
    // Titles must match whole and in the same letter case. A search that names a window class
    // finds nothing, even with the right title.
    EXPECT_EQ(FindWindowW(nullptr, u"Bevometro"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"bevometro 2.0"), nullptr);
    EXPECT_EQ(FindWindowW(u"TForm1", u"Bevometro 2.0"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, nullptr), nullptr);

    EXPECT_TRUE(ShowWindow(topHandle, SW_RESTORE));
    EXPECT_TRUE(SetForegroundWindow(topHandle));
    EXPECT_EQ(onTop.restored, 1);
    EXPECT_EQ(onTop.raised, 1);
    EXPECT_FALSE(ShowWindow(topHandle, 5)) << "only the restore command is known";
    EXPECT_EQ(onTop.restored, 1);

    // Once the front window is gone the search gives the next one with that title, and the old
    // handle fails instead of reaching another window.
    UnregisterWindow(topHandle);
    EXPECT_EQ(FindWindowW(nullptr, u"Bevometro 2.0"), hiddenHandle);
    EXPECT_FALSE(ShowWindow(topHandle, SW_RESTORE));
    EXPECT_FALSE(SetForegroundWindow(topHandle));
    EXPECT_FALSE(SetForegroundWindow(nullptr));
    UnregisterWindow(hiddenHandle);
    UnregisterWindow(otherHandle);
}

// ---- other programs ----

class Program {
public:
    explicit Program(std::vector<std::string> arguments) {
        int input[2];
        int output[2];
        // The ends are closed on exec, and the copies made by dup2 for standard input and output
        // stay open. If the child inherited the writing end of its own input, it would hold that
        // pipe open itself and CloseInput would not end it.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::vector<char*> argv;
        // The program's path goes in first; argv takes pointers into these strings, so the vector
        // must not change after they are collected.
        arguments.insert(arguments.begin(), BEVOMETRO_SYSTEM_PEER);
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number and may leave the pid unset on failure, hence the
        // reset that the other methods test for.
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        // The child's ends are closed next. With a copy of output[1] still open here, reading from
        // a dead child would wait instead of reporting the end.
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        input_ = input[1];
        output_ = output[0];
    }

    ~Program() {
        // Closing the input is what asks a serving peer to end. It gets two seconds, and is then
        // killed and reaped so that no process outlives its test.
        CloseInput();
        if (pid_ > 0 && !ExitCode(2s)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0)
            ::close(output_);
    }

    pid_t Pid() const { return pid_; }

    // The next line the program printed, or nullopt when none came in time.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Looks in the buffer before waiting, because one read may bring several lines: if
            // "restore" and "foreground" arrive together, the second stays in pending_ for the
            // next call.
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            // Worked out anew in each round, so output that trickles in without a newline cannot
            // stretch the timeout.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd waiting{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[256];
            const ssize_t n = ::read(output_, chunk, sizeof chunk);
            // The end of the output also gives nullopt; a last line without its newline is not
            // returned.
            if (n <= 0)
                return std::nullopt;
            pending_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void CloseInput() {
        if (input_ >= 0)
            ::close(input_);
        // Makes a second call do nothing. The destructor calls this again after a test has done
        // so, and by then the number could belong to another descriptor.
        input_ = -1;
    }

    std::optional<int> ExitCode(std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (pid_ > 0) {
            int status = 0;
            // Asks without blocking every 5 ms, so the deadline can be kept. A result of nullopt
            // means that the program still runs or that there was none to wait for.
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                // A reaped pid may be given to another process, so it is forgotten at once and the
                // destructor will not signal it.
                pid_ = -1;
                // Death by a signal is reported as shells do it: SIGKILL, number 9, gives 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    // Ends the peer with no chance to clean up, so its socket file stays behind. Waiting for it
    // makes sure that it is gone before the test goes on.
    void KillHard() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

// A connection made by hand to a program's socket.
class RawConnection {
public:
    explicit RawConnection(const fs::path& socket) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the field is copied into a zeroed address, so the path stays
        // terminated; a longer one would be cut.
        std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawConnection() { ::close(fd_); }

    bool Connected() const { return connected_; }
    // The peer may hang up before everything is sent. MSG_NOSIGNAL turns that into an error, left
    // unread here, instead of a signal that would end the test program.
    void Send(const std::vector<std::uint8_t>& bytes) {
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Closes the sending direction alone: the peer sees the end of the request and can still
    // answer.
    void EndSending() { ::shutdown(fd_, SHUT_WR); }

    // What the program sent back before closing the connection; nullopt if it kept it open.
    std::optional<std::vector<std::uint8_t>> Answer(std::chrono::milliseconds timeout = 3s) {
        std::vector<std::uint8_t> bytes;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd waiting{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            std::array<std::uint8_t, 256> chunk{};
            const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), 0);
            // A reset counts as closed, like an orderly end. An empty result thus means that the
            // peer hung up without a word.
            if (n <= 0)
                return bytes;
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class OtherPrograms : public PrivateRuntimeDirectory {
protected:
    // A program with a window titled `title`, once it answers.
    std::unique_ptr<Program> StartWindow(const std::string& title) {
        // Waiting for "ready" is what makes a search straight afterwards reliable, as the window
        // is registered by then.
        auto program = std::make_unique<Program>(std::vector<std::string>{"serve", title});
        EXPECT_GT(program->Pid(), 0);
        EXPECT_EQ(program->ReadLine(), "ready");
        return program;
    }
};

TEST_F(OtherPrograms, AWindowOfAnotherProgramIsFoundRestoredAndRaised) {
    auto peer = StartWindow("X");
    const HWND window = FindWindowW(nullptr, u"X");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ShowWindow(window, SW_RESTORE));
    EXPECT_EQ(peer->ReadLine(), "restore");
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_EQ(peer->ReadLine(), "foreground");
    EXPECT_EQ(FindWindowW(nullptr, u"Y"), nullptr);
    EXPECT_EQ(FindWindowW(u"TForm1", u"X"), nullptr);
}

TEST_F(OtherPrograms, ASecondProgramRaisesTheFirstAndEnds) {
    auto peer = StartWindow("Bevometro 2.0");
    // The second program does what a second start does: find, restore, raise. Exit code 0 needs
    // all three to work, while 1, as for the unknown title below, means that nothing was found.
    Program second({"raise", "Bevometro 2.0"});
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(peer->ReadLine(), "restore");
    EXPECT_EQ(peer->ReadLine(), "foreground");

    Program nobody({"raise", "Bevometro 3.0"});
    EXPECT_EQ(nobody.ExitCode(), 1);
}

TEST_F(OtherPrograms, NothingIsFoundWithoutAnotherProgram) {
    EXPECT_EQ(FindWindowW(nullptr, u"X"), nullptr);
    // The search itself creates the folder, open to its owner alone, even when nobody else is
    // running.
    EXPECT_TRUE(fs::is_directory(Sockets()));
    EXPECT_EQ(fs::status(Sockets()).permissions(), fs::perms::owner_all);
}

TEST_F(OtherPrograms, AProgramThatEndsRemovesItsSocket) {
    auto peer = StartWindow("X");
    const HWND window = FindWindowW(nullptr, u"X");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(fs::exists(SocketOf(peer->Pid())));
    // Kept aside because ExitCode forgets the pid once the program has ended.
    const pid_t pid = peer->Pid();
    peer->CloseInput();
    EXPECT_EQ(peer->ExitCode(), 0);
    EXPECT_FALSE(fs::exists(SocketOf(pid)));
    EXPECT_EQ(FindWindowW(nullptr, u"X"), nullptr);
    // The handle was valid while the peer ran; now the commands have to report failure.
    EXPECT_FALSE(ShowWindow(window, SW_RESTORE));
    EXPECT_FALSE(SetForegroundWindow(window));
}

TEST_F(OtherPrograms, TheSocketOfACrashedProgramIsSkippedAndRemoved) {
    auto crashed = StartWindow("X");
    const pid_t crashedPid = crashed->Pid();
    crashed->KillHard();
    ASSERT_TRUE(fs::exists(SocketOf(crashedPid)));

    // Nobody listens behind the file any more. The search treats this as no window and removes the
    // file on its way.
    EXPECT_EQ(FindWindowW(nullptr, u"X"), nullptr);
    EXPECT_FALSE(fs::exists(SocketOf(crashedPid)));

    // Searched before the live one: the lowest possible pid.
    auto crashedAgain = StartWindow("X");
    const pid_t secondPid = crashedAgain->Pid();
    crashedAgain->KillHard();
    // A socket file can be renamed, and connecting to it still fails for want of a listener. The
    // test shows that a dead entry met first does not end the search before the live peer is
    // asked.
    fs::rename(SocketOf(secondPid), SocketOf(1));
    auto alive = StartWindow("X");
    const HWND window = FindWindowW(nullptr, u"X");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_EQ(alive->ReadLine(), "foreground");
    EXPECT_FALSE(fs::exists(SocketOf(1)));
}

TEST_F(OtherPrograms, MalformedRequestsAreDroppedAndTheProgramKeepsAnswering) {
    auto peer = StartWindow("X");
    const fs::path socket = SocketOf(peer->Pid());
    const auto valid = EncodeRequest({RequestKind::Find, u"X", 0});

    // Each of these is sent and then ended, so the peer knows that no more will come. The partial
    // one holds 7 of the 10 bytes of a valid Find, and the oversized one is 64 KiB.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> sentAndClosed = {
        {"garbage", BytesOf("GET / HTTP/1.0\r\n\r\n")},
        {"nothing", {}},
        {"partial", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 7)},
        {"oversized", std::vector<std::uint8_t>(64 * 1024, 'B')},
        {"a reply", EncodeReply({RequestKind::Find, 1})},
        {"unknown window", EncodeRequest({RequestKind::Restore, {}, 999})},
    };
    for (const auto& [name, bytes] : sentAndClosed) {
        RawConnection connection(socket);
        ASSERT_TRUE(connection.Connected()) << name;
        connection.Send(bytes);
        connection.EndSending();
        const auto answer = connection.Answer();
        ASSERT_TRUE(answer) << name << ": the connection stays open";
        // The one well-formed request in the list: it names a window that does not exist and is
        // answered with id 0, which stands for failure. The rest get no bytes back.
        if (std::string_view(name) == "unknown window")
            EXPECT_EQ(ParseReply(*answer, RequestKind::Restore), (Reply{RequestKind::Restore, 0}));
        else
            EXPECT_TRUE(answer->empty()) << name;
    }

    // A peer that stops half-way holds nothing up, and is dropped in the end.
    RawConnection stalled(socket);
    // Five bytes and no end of sending, so the peer cannot tell that the rest will not come. It
    // has to serve the search on the next line meanwhile, and close this connection within five
    // seconds.
    stalled.Send(std::vector<std::uint8_t>(valid.begin(), valid.begin() + 5));
    EXPECT_NE(FindWindowW(nullptr, u"X"), nullptr);
    const auto dropped = stalled.Answer(5s);
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(dropped->empty());

    const HWND window = FindWindowW(nullptr, u"X");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ShowWindow(window, SW_RESTORE));
    EXPECT_EQ(peer->ReadLine(), "restore");
    // The only restore the peer reports is the one just sent; a short silence after it shows that
    // the earlier messages had no effect.
    EXPECT_EQ(peer->ReadLine(100ms), std::nullopt) << "no malformed request reached the window";
}

TEST_F(OtherPrograms, ADirectoryOthersCanOpenIsNotTrusted) {
    auto peer = StartWindow("X");
    ASSERT_NE(FindWindowW(nullptr, u"X"), nullptr);
    // Taken while the folder is still private, so that ShowWindow below shows the check being made
    // at each use of a handle and not just during the search.
    const HWND window = FindWindowW(nullptr, u"X");

    // Mode 0750: the group can read and enter. The search must ignore the peer in it, and find it
    // again once the mode is back at 0700.
    fs::permissions(Sockets(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(FindWindowW(nullptr, u"X"), nullptr);
    EXPECT_FALSE(ShowWindow(window, SW_RESTORE));
    fs::permissions(Sockets(), fs::perms::owner_all);
    EXPECT_NE(FindWindowW(nullptr, u"X"), nullptr);

    const fs::path elsewhere = runtime_ / "elsewhere";
    fs::rename(Sockets(), elsewhere);
    // The folder behind the link has the right owner and mode, so it is the link itself that must
    // be refused.
    fs::create_directory_symlink(elsewhere, Sockets());
    EXPECT_EQ(FindWindowW(nullptr, u"X"), nullptr);
    // Removes the link and not its target; the real folder then returns to its name, where the
    // peer and TearDown expect it.
    fs::remove(Sockets());
    fs::rename(elsewhere, Sockets());
}

// Only root can play another user; the directory is opened up so that the server's own check is the
// one left to pass.
TEST_F(OtherPrograms, AnotherUserIsNotAnswered) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    auto peer = StartWindow("X");
    const fs::path socket = SocketOf(peer->Pid());
    // The right to pass through is enough to reach a known path, and the socket's own mode, opened
    // below, lets others connect.
    for (const fs::path& directory : {runtime_, Sockets()})
        fs::permissions(directory, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(socket, fs::perms::all);

    const auto request = EncodeRequest({RequestKind::Find, u"X", 0});
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The order matters: once the user id is given up, the process may no longer change its
        // groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(3);
        RawConnection connection(socket);
        if (!connection.Connected())
            ::_exit(2);
        connection.Send(request);
        // Success is a connection closed without a byte. The child leaves through _exit so that it
        // does not run the rest of the tests or the destructor of its copy of peer, which would
        // kill the parent's program.
        const auto answer = connection.Answer();
        ::_exit(answer && answer->empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect, 3: could not change user";

    for (const fs::path& directory : {runtime_, Sockets()})
        fs::permissions(directory, fs::perms::owner_all);
    EXPECT_NE(FindWindowW(nullptr, u"X"), nullptr);
}

// A program that is stopped still has its socket queue connections: it is busy, not gone, and a
// start must not take its place.
TEST_F(OtherPrograms, AProgramThatDoesNotAnswerIsBusyAndKeepsItsSocket) {
    auto peer = StartWindow("X");
    ::kill(peer->Pid(), SIGSTOP);
    // Null alone would look like no such window; the error code tells a caller that somebody is
    // there but did not answer in time. A later search that succeeds sets the code back.
    EXPECT_EQ(FindWindowW(nullptr, u"X"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_TRUE(fs::exists(SocketOf(peer->Pid())));
    ::kill(peer->Pid(), SIGCONT);
    EXPECT_NE(FindWindowW(nullptr, u"X"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST_F(OtherPrograms, AFullQueueIsAskedAgainUntilTheProgramAnswers) {
    auto peer = StartWindow("X");
    ::kill(peer->Pid(), SIGSTOP);
    // Fill the listen queue of the stopped program, then let it go on a moment later.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, SocketOf(peer->Pid()).c_str(), sizeof(address.sun_path) - 1);
    std::vector<int> waiting;
    // Connects without blocking until one attempt fails, which for a listener that accepts nothing
    // happens when its queue is full. The descriptors are kept, since closing them is left until
    // the search is over.
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd);
            break;
        }
        waiting.push_back(fd);
    }
    ASSERT_GE(waiting.size(), 50u) << "room for a burst of starts";
    // The peer stays stopped for the first 300 ms of the search, so a single refused attempt must
    // not be taken for an answer.
    std::thread resume([pid = peer->Pid()] {
        std::this_thread::sleep_for(300ms);
        ::kill(pid, SIGCONT);
    });
    const HWND found = FindWindowW(nullptr, u"X");
    resume.join();
    for (const int fd : waiting)
        ::close(fd);
    EXPECT_NE(found, nullptr);
}

namespace {

// CPU seconds the process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself hold spaces or
    // brackets. Cutting after the last bracket and the space behind it makes the next word field
    // 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // Fields 14 and 15 are the time in user and in system mode, counted in clock ticks. At 100
    // ticks per second, 7 and 3 ticks give 0.1 seconds.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

} // namespace

// At its file-descriptor limit a program cannot accept the waiting connection; it waits for a
// descriptor instead of trying again at once, and answers once one is free.
TEST_F(OtherPrograms, OutOfDescriptorsTheProgramWaitsInsteadOfSpinning) {
    if (UnderSanitizer) {
        GTEST_SKIP() << "the sanitizers' own checks open files, which this limit forbids";
    }
    auto peer = StartWindow("X");
    rlimit before{};
    ASSERT_EQ(::prlimit(peer->Pid(), RLIMIT_NOFILE, nullptr, &before), 0);
    rlimit none = before;
    // New descriptors must now have numbers below 3, which are normally taken by the standard
    // streams, so accepting fails; those already open keep working. The hard limit is left alone,
    // so the old value can be put back.
    none.rlim_cur = 3;
    ASSERT_EQ(::prlimit(peer->Pid(), RLIMIT_NOFILE, &none, nullptr), 0);

    // Connecting succeeds without the peer's help, as the kernel queues the connection. From then
    // on the listener stays readable, which would keep a simple retry loop busy.
    RawConnection waiting(SocketOf(peer->Pid()));
    ASSERT_TRUE(waiting.Connected());
    const double start = CpuSeconds(peer->Pid());
    std::this_thread::sleep_for(1s);
    const double used = CpuSeconds(peer->Pid()) - start;
    // A loop that tries again at once would use close to a full second.
    EXPECT_LT(used, 0.1) << "CPU seconds used in one second at the limit";

    ASSERT_EQ(::prlimit(peer->Pid(), RLIMIT_NOFILE, &before, nullptr), 0);
    EXPECT_NE(FindWindowW(nullptr, u"X"), nullptr);
}

// ---- where the programs meet ----

// Each setting where the first choice of socket directory is unusable; the programs must still find
// each other, in a safe place, without a word.
struct UnsafePlace {
    const char* name;
    // Marks a place that has to give a folder to another user; the test passes over it when not
    // run as root.
    bool needsRoot;
    // Prepares the place given the test's runtime and temporary directories; returns XDG_RUNTIME_DIR.
    std::function<fs::path(const fs::path& runtime, const fs::path& temporary)> prepare;
};

const UnsafePlace UnsafePlaces[] = {
    {"missing runtime directory", false,
     [](const fs::path& runtime, const fs::path&) { return runtime / "missing"; }},
    {"runtime folder others can open", false,
     [](const fs::path& runtime, const fs::path&) {
         fs::create_directory(runtime / "bevometro");
         // Mode 0755, so that everyone can look inside.
         fs::permissions(runtime / "bevometro", fs::perms::owner_all | fs::perms::group_read |
                                                    fs::perms::group_exec | fs::perms::others_read |
                                                    fs::perms::others_exec);
         return runtime;
     }},
    {"link in place of the runtime folder", false,
     [](const fs::path& runtime, const fs::path&) {
         fs::create_directory(runtime / "real");
         fs::permissions(runtime / "real", fs::perms::owner_all);
         fs::create_directory_symlink(runtime / "real", runtime / "bevometro");
         return runtime;
     }},
    {"runtime path too long for a socket address", false,
     [](const fs::path& runtime, const fs::path&) {
         // A socket address on Linux holds 108 bytes. The runtime directory has 26 characters, so
         // this path has 26 + 1 + 100 = 127 before a socket name is added.
         const fs::path deep = runtime / std::string(100, 'r');
         fs::create_directory(deep);
         return deep;
     }},
    {"temporary folder made first by another user", true,
     [](const fs::path& runtime, const fs::path& temporary) {
         // The name that the fallback below the temporary directory would take, one per user. Here
         // it already belongs to somebody else, so a further choice is needed.
         const fs::path taken = temporary / ("bevometro-" + std::to_string(::getuid()));
         fs::create_directory(taken);
         fs::permissions(taken, fs::perms::owner_all);
         if (::chown(taken.c_str(), 65534, 65534) != 0)
             ADD_FAILURE() << "cannot give the folder away";
         return runtime / "missing";
     }},
};

class MeetingPlace : public PrivateRuntimeDirectory {
protected:
    void SetUp() override {
        PrivateRuntimeDirectory::SetUp();
        // Lies inside the runtime directory, so the base class must run first, and its TearDown
        // removes both.
        temporary_ = runtime_ / "t";
        fs::create_directory(temporary_);
        ::setenv("TMPDIR", temporary_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        PrivateRuntimeDirectory::TearDown();
    }

    fs::path temporary_;
};

TEST_F(MeetingPlace, AnUnusableFirstChoiceFallsBackToASafePlace) {
    for (const UnsafePlace& place : UnsafePlaces) {
        SCOPED_TRACE(place.name);
        if (place.needsRoot && ::getuid() != 0)
            continue;
        std::error_code ignored;
        // Clears what the previous place left behind. A link is removed as a link, so the folder
        // it pointed to is listed as well.
        for (const fs::path& entry : {runtime_ / "bevometro", runtime_ / "real", temporary_}) {
            fs::remove_all(entry, ignored);
        }
        fs::create_directory(temporary_);
        const fs::path runtime = place.prepare(runtime_, temporary_);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

        // Works on the descriptor, which the peer started next inherits, so a warning from either
        // program would be caught.
        testing::internal::CaptureStderr();
        auto peer = std::make_unique<Program>(std::vector<std::string>{"serve", "X"});
        EXPECT_EQ(peer->ReadLine(), "ready");
        EXPECT_NE(FindWindowW(nullptr, u"X"), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "");

        const auto directory = SocketDirectory();
        ASSERT_TRUE(directory);
        struct stat info {};
        // lstat does not follow a link, so one in the folder's place would fail the directory
        // check. The mask 07777 covers the special bits too, so the mode must be exactly 0700.
        ASSERT_EQ(::lstat(directory->c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_mode & 07777, 0700u);
    }
}

TEST_F(MeetingPlace, WithNoSafePlaceTheProgramSaysSoOnceAndRunsAlone) {
    ::setenv("XDG_RUNTIME_DIR", (runtime_ / "missing").c_str(), 1);
    ::setenv("TMPDIR", (runtime_ / "missing too").c_str(), 1);
    testing::internal::CaptureStderr();
    // Asked for twice, here and within the search, yet a single line may be printed.
    EXPECT_EQ(SocketDirectory(), std::nullopt);
    EXPECT_EQ(FindWindowW(nullptr, u"X"), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("runs on its own"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// ---- start lock ----

using StartLock = PrivateRuntimeDirectory;

struct PlantedEntry {
    const char* name;
    // Puts the entry in the lock file's place; elsewhere is the target a link points to, outside
    // the private folder.
    std::function<void(const fs::path& entry, const fs::path& elsewhere)> plant;
};

// An entry in the private folder, as an earlier lock file or anything else, that cannot be opened as a
// plain file; a link must not lead the lock to its target either.
const PlantedEntry PlantedEntries[] = {
    {"folder", [](const fs::path& entry, const fs::path&) { fs::create_directory(entry); }},
    {"link to a file elsewhere",
     [](const fs::path& entry, const fs::path& elsewhere) {
         // The text is four bytes long, by which the test later sees that the target was not
         // overwritten.
         std::ofstream(elsewhere) << "kept";
         fs::create_symlink(elsewhere, entry);
     }},
    {"dangling link",
     [](const fs::path& entry, const fs::path& elsewhere) { fs::create_symlink(elsewhere, entry); }},
    {"fifo", [](const fs::path& entry, const fs::path&) { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
};

TEST_F(StartLock, OneStartHoldsItAndAnotherWaitsItsWholeWaitWhateverTheFolderHolds) {
    for (const PlantedEntry& planted : PlantedEntries) {
        SCOPED_TRACE(planted.name);
        std::error_code ignored;
        fs::remove_all(Sockets(), ignored);
        fs::remove_all(runtime_ / "elsewhere", ignored);
        // Makes the private folder anew after the removal above, so that there is somewhere to
        // plant the entry.
        ASSERT_TRUE(SocketDirectory());
        planted.plant(Sockets() / "start.lock", runtime_ / "elsewhere");

        // A wait of zero tries once. The lock must be held in spite of the planted entry.
        StartupLock first(0ms);
        EXPECT_EQ(first.Result(), StartupLock::Outcome::Held);
        EXPECT_EQ(first.Place(), Sockets().string());
        const auto start = std::chrono::steady_clock::now();
        // Both locks live in this one process, so a lock counted per process would let the second
        // in. It has to wait its full 100 ms before giving up as busy.
        StartupLock second(100ms);
        EXPECT_EQ(second.Result(), StartupLock::Outcome::Busy);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
        // Frees the lock while its object still exists, so the third attempt gets it without
        // waiting.
        first.Release();
        StartupLock third(0ms);
        EXPECT_EQ(third.Result(), StartupLock::Outcome::Held);

        // A link's target is neither made nor written.
        const bool madeElsewhere = std::string_view(planted.name) == "link to a file elsewhere";
        EXPECT_EQ(fs::exists(runtime_ / "elsewhere"), madeElsewhere);
        if (madeElsewhere) {
            EXPECT_EQ(fs::file_size(runtime_ / "elsewhere"), 4u);
        }
    }
}

TEST_F(StartLock, AStartThatWaitsASecondIsToldOnce) {
    StartupLock first(0ms);
    ASSERT_EQ(first.Result(), StartupLock::Outcome::Held);
    int told = 0;
    // Half the notice time must pass in silence. The longer wait below goes 300 ms beyond it and
    // has to call the function once, not on every further attempt.
    StartupLock brief(StartupLock::NoticeAfter / 2, [&] { ++told; });
    EXPECT_EQ(brief.Result(), StartupLock::Outcome::Busy);
    EXPECT_EQ(told, 0);
    StartupLock longer(StartupLock::NoticeAfter + 300ms, [&] { ++told; });
    EXPECT_EQ(longer.Result(), StartupLock::Outcome::Busy);
    EXPECT_EQ(told, 1);
}

TEST_F(StartLock, WithNoSafePlaceThereIsNothingToLock) {
    ::setenv("XDG_RUNTIME_DIR", (runtime_ / "missing").c_str(), 1);
    ::setenv("TMPDIR", (runtime_ / "missing too").c_str(), 1);
    testing::internal::CaptureStderr();
    StartupLock alone(0ms);
    // Ends the capture and drops the text, whose wording another test checks. TMPDIR is then unset
    // here, because this fixture's TearDown clears just the runtime directory.
    testing::internal::GetCapturedStderr();
    ::unsetenv("TMPDIR");
    EXPECT_EQ(alone.Result(), StartupLock::Outcome::NoPlace);
}

// ---- regional settings ----

TEST(RegionalSettings, DecimalSeparatorFollowsTheSystemLocale) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"it_IT.UTF-8", ","},
        {"en_US.UTF-8", "."},
        {"C", "."},
    };
    for (const auto& [locale, separator] : cases) {
        ::setenv("LC_ALL", locale, 1);
        // Asked in a new program because a process settles its locale early. LC_ALL overrides the
        // other locale variables and is set before the start, so the child inherits it.
        Program program({"separator"});
        EXPECT_EQ(program.ReadLine(), separator) << locale;
        EXPECT_EQ(program.ExitCode(), 0);
    }
    ::unsetenv("LC_ALL");
}

} // namespace
