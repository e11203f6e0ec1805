/*
 * Keeps one process-wide reporter and hands it the exception being handled, or prints the message
 * when none is set.
 */
#include "platform/components/events.h"

#include <cstdio>
#include <stdexcept>

namespace platform {

namespace {

// Built on first use, so static constructors in other files can already set it.
EventErrorReporter& Reporter() {
    static EventErrorReporter reporter;
    return reporter;
}

} // namespace

EventErrorReporter SetEventErrorReporter(EventErrorReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

void ReportEventException(TEventContext context) {
    const auto report = [context](const std::exception& error) {
        if (Reporter()) {
            Reporter()(error, context);
        } else {
            std::fprintf(stderr, "%s\n", error.what());
        }
    };
    try {
        // Rethrowing recovers the exception's type; with none being handled, this calls
        // std::terminate.
        throw;
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(std::runtime_error("unknown exception"));
    }
}

} // namespace platform
