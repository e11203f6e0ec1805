#pragma once

#include "core/conversioni.h"
#include "core/testi.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bevometro {

inline constexpr std::int32_t PesoSpeciale = 900; // weights from here on show no level

// What the calculate command writes on the result form. An empty optional means "leave the control
// as it is".
struct EsitoCalcolo {
    std::optional<double> livello;           // the unrounded level, when one was estimated
    std::optional<std::string> livelloTesto; // Label3: "0.580 g/L", or "..."
    std::optional<std::string> immagine;     // Image2: the picture's resource name
    std::optional<std::string> verdetto;     // Label5
    std::optional<std::string> testo;        // Memo1, lines separated by CR LF
};

struct RichiestaCalcolo {
    std::string_view pesoTesto;
    bool uomo = false;
    bool pieno = true;
    std::span<const std::string> voci;
};

// The estimation and the two texts of the result, as the caller runs them: the entry form passes its own
// methods, which read the form's controls and fill its drinks-taken text.
struct PassiCalcolo {
    std::function<double()> calcolaTasso;
    std::function<std::string(double)> testoEffetti;
    std::function<std::string(double)> testoSanzioni;
};

// The calculate command's decisions for the weight text `pesoTesto`, with the steps given. Throws
// EConvertError for a weight that is not a whole number, or what a step throws.
EsitoCalcolo Calcola(std::string_view pesoTesto, const PassiCalcolo& passi, const FormatSettings& fmt);

// The calculate command without its user interface. `bevuto` is emptied first and then filled as the
// estimation goes. Throws EConvertError for a weight that is not a whole number or an unreadable count.
EsitoCalcolo Calcola(const RichiestaCalcolo& richiesta, const FormatSettings& fmt, const CaricaTesto& carica,
                     std::string& bevuto);

// The level display: "0.580 g/L".
std::string TestoLivello(double livello, const FormatSettings& fmt);

// "EConvertError error raised, with message : ..." as the message box shows it.
std::string MessaggioErrore(const Exception& errore);

} // namespace bevometro
