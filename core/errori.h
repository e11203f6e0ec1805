#pragma once

#include <stdexcept>
#include <string>

namespace bevometro {

// The root of the program's own failures: a text that is not a number, a settings file that cannot be
// written, a command line that cannot be used. A caller that answers them all catches this one type;
// ClassName() is the kind that a message box names.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& messaggio)
        : std::runtime_error(messaggio)
        , messaggio_(messaggio) {}
    virtual const char* ClassName() const noexcept { return "Exception"; }
    // The whole message: what() ends at the first NUL byte, which a quoted text may hold.
    const std::string& Messaggio() const noexcept { return messaggio_; }

private:
    std::string messaggio_;
};

} // namespace bevometro
