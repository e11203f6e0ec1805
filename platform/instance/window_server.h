#pragma once

#include "platform/instance/window_protocol.h"

#include <functional>

namespace platform::window_search {

struct Answer {
    Reply reply;
    // Runs once the reply is on its way, so that a slow window never holds the asking program.
    std::function<void()> then;
};

using RequestHandler = std::function<Answer(const Request&)>;

// Starts answering other programs on this process's socket, unless that is already done. Needs a
// QCoreApplication on the calling thread; false when there is none or the socket cannot be set up.
bool EnsureWindowServer(RequestHandler handler);

} // namespace platform::window_search
