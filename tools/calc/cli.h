#pragma once

#include "core/catalogo.h"
#include "core/conversioni.h"
#include "core/errori.h"
#include "core/orari.h"
#include "core/verdetto.h"

#include <array>
#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace bevometro::calc {

// Bad command-line input; the message is one line for standard error.
class ErroreUso : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ErroreUso"; }
};

// Now as given: a time of day, today unless a day is given too.
struct Adesso {
    std::string testo;
    std::optional<std::chrono::local_days> giorno;
    std::chrono::minutes ora{};
};

// The last drink's time of day, as given.
struct Ultimo {
    std::string testo;
    std::chrono::minutes ora{};
};

struct Opzioni {
    bool uomo = false;
    bool pieno = true;
    std::string pesoTesto = "75";
    Conteggi quantita{};
    bool json = false;
    bool quando = false;
    bool ancora = false;
    Limite limite = Limite::Ordinario;
    bool aiuto = false;
    bool versione = false;
    // The last drink's time of day, and now in place of the system clock.
    std::optional<Ultimo> ultimo;
    std::optional<Adesso> adesso;
};

inline constexpr int EsitoOk = 0;
inline constexpr int EsitoErroreScrittura = 1;
inline constexpr int EsitoInputErrato = 2;

// The options and the drink counts of the arguments (without the program name). Throws ErroreUso.
Opzioni AnalizzaArgomenti(std::span<const std::string> argomenti, const FormatSettings& fmt);

// Runs the tool: parses, computes, writes the result to `out` or one line to `err`; returns the exit
// status. Every error line starts with the program's name; `out` is flushed and checked. `orologio` is
// the system clock's present moment and `fuso` the local time zone, in which the times given are read
// and written; without them the system's are used.
int Esegui(std::span<const std::string> argomenti, const FormatSettings& fmt, std::ostream& out,
           std::ostream& err, std::optional<Momento> orologio = std::nullopt,
           std::optional<FusoOrario> fuso = std::nullopt);

// The help, in English; the drinks' labels in `lingua`.
std::string Uso(const Lingua& lingua);

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG), a full stop where none is set,
// and the user's language.
FormatSettings FormatoDelLocale();

} // namespace bevometro::calc
