#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace platform {

// Where an event is fired from. A handler that throws while the control paints or measures itself must
// not open a modal box inside the paint: its error goes to standard error at once and its box comes
// after the event.
enum class TEventContext { Input, Painting };

// How an exception that escaped an event handler reaches the user. The application object sets it for
// its lifetime; with none set, the message goes to standard error.
using EventErrorReporter = std::function<void(const std::exception& error, TEventContext context)>;
// Returns the reporter it replaces.
EventErrorReporter SetEventErrorReporter(EventErrorReporter reporter);

// Reports the exception being handled through the reporter; call it inside a catch.
void ReportEventException(TEventContext context);

// Runs an event handler, if one is set, so that whatever it throws is reported and the program goes
// on, as the component library the forms are designed for does. False when the handler threw.
template <class Handler, class... Args>
bool FireEvent(TEventContext context, const Handler& handler, Args&&... args) {
    if (!handler) {
        return true;
    }
    try {
        handler(std::forward<Args>(args)...);
        return true;
    } catch (...) {
        ReportEventException(context);
        return false;
    }
}

} // namespace platform
