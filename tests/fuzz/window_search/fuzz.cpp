// Requests as another program could send them: any bytes, whole or in pieces of any size.
#include "platform/instance/window_protocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

using namespace platform::window_search;

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The first byte chooses the size of the pieces in which the rest arrives.
void ReadInPieces(std::span<const std::uint8_t> input) {
    if (input.empty())
        return;
    const std::size_t piece = input[0] % 17 + 1;
    const auto message = input.subspan(1);
    RequestReader reader;
    for (std::size_t at = 0; at < message.size(); at += piece)
        reader.Append(message.subspan(at, std::min(piece, message.size() - at)));

    const auto whole = ParseRequest(message);
    Require((reader.Status() == RequestReader::State::Complete) == whole.has_value());
    if (whole)
        Require(reader.Received() == whole);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (const auto request = ParseRequest(input)) {
        const auto encoded = EncodeRequest(*request);
        Require(std::span<const std::uint8_t>(encoded).size() == input.size() &&
                std::equal(encoded.begin(), encoded.end(), input.begin()));
    }
    for (const auto kind : {RequestKind::Find, RequestKind::Restore, RequestKind::Foreground})
        if (const auto reply = ParseReply(input, kind))
            Require(reply->kind == kind);
    ReadInPieces(input);
    return 0;
}
