#pragma once

#include "core/conversioni.h"
#include "core/errori.h"
#include "core/quando.h"
#include "core/stima.h"
#include "core/testi.h"
#include "core/verdetto.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bevometro {

// What one more reference unit of a drink, taken now, would do.
struct UnAltroBicchiere {
    int bevanda = 0;    // 0 to 14, in list order
    double livello = 0; // the level of the calculation with that drink's count raised by one
    bool oltreIlLimite = false;
    // Minutes after that drink until the level is under the driver's limit again; none when it is not
    // over it, or beyond any estimate.
    std::optional<std::int64_t> minutiSottoLimite;
    bool operator==(const UnAltroBicchiere&) const = default;
};

// What the calculate command shows.
struct EsitoCalcolo {
    std::optional<double> livello; // the unrounded level, when one was estimated
    std::string livelloTesto;      // the level as shown: "0.580 g/L", or "..."
    std::string immagine;          // the picture's resource name; empty for none
    std::string verdetto;          // the verdict line; empty for none
    std::string testo;             // drinks, effects and sanctions, lines separated by CR LF; empty for none
    // Why no level is shown, in words: what a screen reader says where the display shows "...".
    std::optional<std::string> senzaLivello;
    // One more unit of each drink, for "un altro?"; none without a level.
    std::optional<std::vector<UnAltroBicchiere>> unAltro;
    // The drinks taken, one entry and CR LF each, for the texts told again at a later moment.
    std::string bevuto;
    // Under the verdict, when the level shown has fallen from the estimate: "picco stimato 0.685 g/L alle
    // 20:30"; none otherwise.
    std::optional<std::string> picco;
};

// The subject and the fifteen entry texts in list order, as the user gave them.
struct RichiestaCalcolo {
    std::string_view pesoTesto;
    bool uomo = false;
    bool pieno = true;
    std::span<const std::string> voci;
    Limite limite = Limite::Ordinario; // the verdict's limit; the level and the texts do not depend on it
};

// The calculate command without its user interface: the weight text read once, the level estimated, and
// the texts of the result taken from `carica`, all in `fmt`'s language. `bevuto` is emptied first and then
// filled as the estimation goes. Throws EConvertError for a weight that is not a whole number or an
// unreadable count, PesoNonValido for a weight of 0 kg or less.
EsitoCalcolo Calcola(const RichiestaCalcolo& richiesta, const FormatSettings& fmt, const CaricaTesto& carica,
                     std::string& bevuto);

// What the result shows at `momenti.adesso` for the calculation `stimato`, the last drink at
// `momenti.ultimoBicchiere`: the level along the prudent line that "quando" and the chart follow, its
// effects and sanctions, the verdict green only from the time "quando" gives for `limite`, and the
// estimate it came from when the level has fallen. Through the absorption that is `stimato` itself.
EsitoCalcolo EsitoAdesso(const EsitoCalcolo& stimato, Limite limite, const Momenti& momenti,
                         const FormatSettings& fmt, const CaricaTesto& carica);

// What the result shows after a calculation that failed: no level ("..."), no picture, no verdict and
// no text, so that nothing of an earlier result passes for this one; `motivo` says why.
EsitoCalcolo EsitoSenzaLivello(std::optional<std::string> motivo = std::nullopt);

// What the result shows after Calcola threw: no level, because of the weight. The weight is the one text
// a person types; the counts are the entry texts that the program writes itself. The reason is in
// `lingua`.
EsitoCalcolo EsitoPesoInutilizzabile(const Lingua& lingua);

// The level display: "0.580 g/L".
std::string TestoLivello(double livello, const FormatSettings& fmt);

// "EConvertError error raised, with message : ..." as the message box shows it; for a weight of 0 kg or
// less, the sentence that says what a weight must be, in `lingua`.
std::string MessaggioErrore(const Exception& errore, const Lingua& lingua);

} // namespace bevometro
