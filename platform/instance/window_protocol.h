#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The messages by which one running program asks another for its windows. Every message starts
// with a magic and a version and has a size known from its header, never more than MaxMessageSize.
namespace platform::window_search {

inline constexpr std::size_t MaxMessageSize = 1024;
inline constexpr std::uint8_t ProtocolVersion = 1;

enum class RequestKind : std::uint8_t { Find = 1, Restore = 2, Foreground = 3 };

struct Request {
    RequestKind kind = RequestKind::Find;
    std::u16string title;       // Find
    std::uint32_t windowId = 0; // Restore, Foreground
    bool operator==(const Request&) const = default;
};

// The answer: for Find the window id found (0 for none), otherwise 1 when the window was reached.
struct Reply {
    RequestKind kind = RequestKind::Find;
    std::uint32_t value = 0;
    bool operator==(const Reply&) const = default;
};

inline constexpr std::size_t MaxTitleUnits = (MaxMessageSize - 8) / 2;

// Empty when the request cannot be sent (a title that is empty, too long or holds a 0).
std::vector<std::uint8_t> EncodeRequest(const Request& request);
// A whole message as received; nullopt for anything that is not exactly one well-formed request.
std::optional<Request> ParseRequest(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeReply(const Reply& reply);
std::optional<Reply> ParseReply(std::span<const std::uint8_t> bytes, RequestKind expected);

// Gathers one request from a stream that delivers it in pieces; rejects as soon as the bytes seen
// cannot start a valid request or go past its declared size.
class RequestReader {
public:
    enum class State { NeedMore, Complete, Rejected };

    State Append(std::span<const std::uint8_t> bytes);
    State Status() const { return state_; }
    // The request, once the state is Complete.
    const std::optional<Request>& Received() const { return request_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::optional<Request> request_;
    State state_ = State::NeedMore;
};

} // namespace platform::window_search
