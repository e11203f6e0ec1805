/*
 * Turns window requests and replies into bytes and back. Each message opens with a four-byte
 * magic, the protocol version and the kind; a Find request then carries a counted UTF-16 title,
 * the other messages one 32-bit value, with the low byte first throughout. A request can arrive in
 * pieces: RequestReader gathers them, frameOf works out from the bytes so far how long the whole
 * must be, and parseRequest decodes it once complete. encodeRequest returns an empty vector for a
 * request it refuses, and the parsers return nullopt.
 */
#include "platform/window_protocol.h"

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

void putHeader(std::vector<std::uint8_t>& out, const std::array<std::uint8_t, 4>& magic, RequestKind kind) {
    out.insert(out.end(), magic.begin(), magic.end());
    out.push_back(ProtocolVersion);
    out.push_back(static_cast<std::uint8_t>(kind));
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

std::uint16_t getU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Starts at the highest byte, which is stored last: 01 02 00 00 gives 0x0201, or 513. The caller
// must have checked that four bytes exist from `at`.
std::uint32_t getU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

std::optional<RequestKind> kindFromByte(std::uint8_t byte) {
    switch (byte) {
    case static_cast<std::uint8_t>(RequestKind::Find):
    case static_cast<std::uint8_t>(RequestKind::Restore):
    case static_cast<std::uint8_t>(RequestKind::Foreground):
        return static_cast<RequestKind>(byte);
    default:
        return std::nullopt;
    }
}

// Compares only the bytes that have arrived, so "BV" or even no bytes pass. Callers must check the
// length separately before taking the magic as complete.
bool startsWithMagic(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 4>& magic) {
    const std::size_t n = std::min(bytes.size(), magic.size());
    return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), magic.begin());
}

enum class Framing { NeedMore, Invalid, Sized };

struct Frame {
    Framing framing;
    std::size_t size = 0;
};

// What the first bytes of a request say about its size.
Frame frameOf(std::span<const std::uint8_t> bytes) {
    // Each field is read only after a length check covers it, yet a wrong byte is refused as soon
    // as it can be seen.
    if (!startsWithMagic(bytes, RequestMagic))
        return {Framing::Invalid};
    if (bytes.size() < HeaderSize)
        return {Framing::NeedMore};
    if (bytes[4] != ProtocolVersion)
        return {Framing::Invalid};
    const auto kind = kindFromByte(bytes[5]);
    if (!kind)
        return {Framing::Invalid};
    if (*kind != RequestKind::Find)
        return {Framing::Sized, IdMessageSize};
    if (bytes.size() < FindHeaderSize)
        return {Framing::NeedMore};
    const std::size_t units = getU16(bytes, HeaderSize);
    if (units == 0 || units > MaxTitleUnits)
        return {Framing::Invalid};
    // A title of 3 units makes a message of 8 + 2 * 3 = 14 bytes.
    return {Framing::Sized, FindHeaderSize + 2 * units};
}

} // namespace

std::vector<std::uint8_t> encodeRequest(const Request& request) {
    std::vector<std::uint8_t> out;
    if (request.kind == RequestKind::Find) {
        const auto& title = request.title;
        // The same limits as on the parsing side, so that no request is sent which the receiver
        // would reject.
        if (title.empty() || title.size() > MaxTitleUnits || title.find(u'\0') != std::u16string::npos)
            return {};
        putHeader(out, RequestMagic, request.kind);
        putU16(out, static_cast<std::uint16_t>(title.size()));
        for (char16_t unit : title)
            putU16(out, static_cast<std::uint16_t>(unit));
    } else {
        if (request.windowId == 0)
            return {};
        putHeader(out, RequestMagic, request.kind);
        putU32(out, request.windowId);
    }
    return out;
}

std::optional<Request> parseRequest(std::span<const std::uint8_t> bytes) {
    const Frame frame = frameOf(bytes);
    // The size must match exactly, so trailing bytes are refused. Past this point the kind byte is
    // known to be valid and the reads below stay within the message.
    if (frame.framing != Framing::Sized || bytes.size() != frame.size)
        return std::nullopt;
    Request request;
    request.kind = static_cast<RequestKind>(bytes[5]);
    if (request.kind == RequestKind::Find) {
        const std::size_t units = getU16(bytes, HeaderSize);
        request.title.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            const char16_t unit = static_cast<char16_t>(getU16(bytes, FindHeaderSize + 2 * i));
            if (unit == u'\0')
                return std::nullopt;
            request.title.push_back(unit);
        }
    } else {
        request.windowId = getU32(bytes, HeaderSize);
        if (request.windowId == 0)
            return std::nullopt;
    }
    return request;
}

std::vector<std::uint8_t> encodeReply(const Reply& reply) {
    std::vector<std::uint8_t> out;
    putHeader(out, ReplyMagic, reply.kind);
    putU32(out, reply.value);
    return out;
}

std::optional<Reply> parseReply(std::span<const std::uint8_t> bytes, RequestKind expected) {
    // The length comes first because the later tests index bytes 4 and 5, and getU32 reads bytes 6
    // to 9.
    if (bytes.size() != IdMessageSize || !startsWithMagic(bytes, ReplyMagic) || bytes[4] != ProtocolVersion ||
        bytes[5] != static_cast<std::uint8_t>(expected))
        return std::nullopt;
    return Reply{expected, getU32(bytes, HeaderSize)};
}

// Complete and Rejected are final: a further call, even with no bytes, ends in Rejected.
RequestReader::State RequestReader::append(std::span<const std::uint8_t> bytes) {
    if (state_ != State::NeedMore)
        return state_ = State::Rejected;
    // Keeps at most one byte beyond the maximum, enough to notice an overlong message without
    // storing the rest. While the state is NeedMore the buffer never exceeds the maximum, so the
    // subtraction cannot wrap.
    const std::size_t room = MaxMessageSize + 1 - buffer_.size();
    buffer_.insert(buffer_.end(), bytes.begin(),
                   bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));
    const Frame frame = frameOf(buffer_);
    if (frame.framing == Framing::Invalid ||
        (frame.framing == Framing::Sized && buffer_.size() > frame.size) || buffer_.size() > MaxMessageSize)
        return state_ = State::Rejected;
    if (frame.framing == Framing::NeedMore || buffer_.size() < frame.size)
        return state_;
    // A message of the right length can still fail here, on a zero unit in its title or a zero
    // window id.
    request_ = parseRequest(buffer_);
    return state_ = request_ ? State::Complete : State::Rejected;
}

} // namespace platform::window_search
