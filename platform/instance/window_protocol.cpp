/*
 * Converts window requests and replies to and from small binary messages, numbers low byte first.
 * Both directions share a header of magic, version and kind; a Find request continues with a
 * counted UTF-16 title, the other requests and the replies with a 32-bit value. FrameOf works out
 * a request's full size from its first bytes, and both ParseRequest and RequestReader rely on it.
 * The reader collects a request that arrives in pieces and parses it once the size is reached.
 * Malformed input yields an empty result or the Rejected state.
 */
#include "platform/instance/window_protocol.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::window_search {

namespace {

constexpr std::array<std::uint8_t, 4> RequestMagic = {'B', 'V', 'W', 'Q'};
constexpr std::array<std::uint8_t, 4> ReplyMagic = {'B', 'V', 'W', 'A'};
constexpr std::size_t HeaderSize = 6;     // magic, version, kind
constexpr std::size_t FindHeaderSize = 8; // header, title length in UTF-16 units
constexpr std::size_t IdMessageSize = 10; // header, 32-bit value

void PutHeader(std::vector<std::uint8_t>& out, const std::array<std::uint8_t, 4>& magic, RequestKind kind) {
    out.insert(out.end(), magic.begin(), magic.end());
    out.push_back(ProtocolVersion);
    out.push_back(static_cast<std::uint8_t>(kind));
}

// Written byte by byte, so the format does not depend on the machine's byte order: 0x0102 becomes
// 02 01.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// Does no bounds check: the caller must know that bytes at and at + 1 exist.
std::uint16_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Starts from the highest byte, which is stored last, and shifts it up as the lower ones join.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Checks the byte before the cast, so an unknown kind never becomes an enum value.
std::optional<RequestKind> KindFromByte(std::uint8_t byte) {
    switch (byte) {
    case static_cast<std::uint8_t>(RequestKind::Find):
    case static_cast<std::uint8_t>(RequestKind::Restore):
    case static_cast<std::uint8_t>(RequestKind::Foreground):
        return static_cast<RequestKind>(byte);
    default:
        return std::nullopt;
    }
}

// Compares as many bytes as there are, so a partial magic passes, and so does empty input. Callers
// that need the whole magic must check the length as well.
bool StartsWithMagic(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 4>& magic) {
    const std::size_t n = std::min(bytes.size(), magic.size());
    return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), magic.begin());
}

enum class Framing { NeedMore, Invalid, Sized };

// The size has a meaning only when framing is Sized.
struct Frame {
    Framing framing;
    std::size_t size = 0;
};

// What the first bytes of a request say about its size.
Frame FrameOf(std::span<const std::uint8_t> bytes) {
    // Tested before the length, so a stream that starts wrongly is refused at its first bad byte
    // instead of being waited on.
    if (!StartsWithMagic(bytes, RequestMagic))
        return {Framing::Invalid};
    if (bytes.size() < HeaderSize)
        return {Framing::NeedMore};
    if (bytes[4] != ProtocolVersion)
        return {Framing::Invalid};
    const auto kind = KindFromByte(bytes[5]);
    if (!kind)
        return {Framing::Invalid};
    if (*kind != RequestKind::Find)
        return {Framing::Sized, IdMessageSize};
    if (bytes.size() < FindHeaderSize)
        return {Framing::NeedMore};
    const std::size_t units = GetU16(bytes, HeaderSize);
    if (units == 0 || units > MaxTitleUnits)
        return {Framing::Invalid};
    // Two bytes for each unit: a title of 3 units makes a request of 8 + 6 = 14 bytes.
    return {Framing::Sized, FindHeaderSize + 2 * units};
}

} // namespace

// Refuses what ParseRequest would refuse, such as an empty title, a null inside it or window id 0.
// The result is then empty, and callers must not send it.
std::vector<std::uint8_t> EncodeRequest(const Request& request) {
    std::vector<std::uint8_t> out;
    if (request.kind == RequestKind::Find) {
        const auto& title = request.title;
        if (title.empty() || title.size() > MaxTitleUnits || title.find(u'\0') != std::u16string::npos)
            return {};
        PutHeader(out, RequestMagic, request.kind);
        PutU16(out, static_cast<std::uint16_t>(title.size()));
        for (char16_t unit : title)
            PutU16(out, static_cast<std::uint16_t>(unit));
    } else {
        if (request.windowId == 0)
            return {};
        PutHeader(out, RequestMagic, request.kind);
        PutU32(out, request.windowId);
    }
    return out;
}

std::optional<Request> ParseRequest(std::span<const std::uint8_t> bytes) {
    const Frame frame = FrameOf(bytes);
    // The size must match exactly; bytes after the request make it invalid, not ignored.
    if (frame.framing != Framing::Sized || bytes.size() != frame.size)
        return std::nullopt;
    Request request;
    // The plain cast is enough because FrameOf has already accepted this byte.
    request.kind = static_cast<RequestKind>(bytes[5]);
    if (request.kind == RequestKind::Find) {
        const std::size_t units = GetU16(bytes, HeaderSize);
        request.title.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            const char16_t unit = static_cast<char16_t>(GetU16(bytes, FindHeaderSize + 2 * i));
            if (unit == u'\0')
                return std::nullopt;
            request.title.push_back(unit);
        }
    } else {
        request.windowId = GetU32(bytes, HeaderSize);
        if (request.windowId == 0)
            return std::nullopt;
    }
    return request;
}

// A value of 0 is encoded like any other, unlike a request's window id.
std::vector<std::uint8_t> EncodeReply(const Reply& reply) {
    std::vector<std::uint8_t> out;
    PutHeader(out, ReplyMagic, reply.kind);
    PutU32(out, reply.value);
    return out;
}

std::optional<Reply> ParseReply(std::span<const std::uint8_t> bytes, RequestKind expected) {
    // The length comes first, so the fixed positions read afterwards exist and the magic is
    // compared in full. The kind must repeat the request's, so a reply to another sort of question
    // is refused.
    if (bytes.size() != IdMessageSize || !StartsWithMagic(bytes, ReplyMagic) || bytes[4] != ProtocolVersion ||
        bytes[5] != static_cast<std::uint8_t>(expected))
        return std::nullopt;
    return Reply{expected, GetU32(bytes, HeaderSize)};
}

// Call it with each piece as it arrives while it returns NeedMore. A Restore request of 10 bytes
// may come as 4 and then 6; as 4 and then 7 it is rejected.
RequestReader::State RequestReader::Append(std::span<const std::uint8_t> bytes) {
    // A finished reader takes no more input: another call, even after Complete, turns the state to
    // Rejected.
    if (state_ != State::NeedMore)
        return state_ = State::Rejected;
    // Keeps at most one byte over the limit, enough to notice an oversized request without storing
    // all of it. While more is needed the buffer is within the limit, so the subtraction cannot
    // wrap.
    const std::size_t room = MaxMessageSize + 1 - buffer_.size();
    buffer_.insert(buffer_.end(), bytes.begin(),
                   bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));
    const Frame frame = FrameOf(buffer_);
    if (frame.framing == Framing::Invalid ||
        (frame.framing == Framing::Sized && buffer_.size() > frame.size) || buffer_.size() > MaxMessageSize)
        return state_ = State::Rejected;
    if (frame.framing == Framing::NeedMore || buffer_.size() < frame.size)
        return state_;
    // A full-sized message can still fail here, for a null in the title or a window id of 0.
    request_ = ParseRequest(buffer_);
    return state_ = request_ ? State::Complete : State::Rejected;
}

} // namespace platform::window_search
