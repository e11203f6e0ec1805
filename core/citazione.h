#pragma once

#include <string>
#include <string_view>

namespace bevometro {

// A text from outside the program (a file's bytes, a path, a command-line value) on one line, with its
// control characters escaped (\n, \r, \t, else \xNN, ESC and DEL among them), so that a message holding
// it stays one line and can steer no terminal.
std::string SuUnaRiga(std::string_view testo);

// The same in double quotes, with quotes and backslashes escaped too: where a quoted value ends is never
// in doubt.
std::string Citato(std::string_view valore);

} // namespace bevometro
