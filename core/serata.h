#pragma once

#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/orari.h"
#include "core/quando.h"
#include "core/verdetto.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace bevometro {

// The fifteen counts in list order, in units (a half is a small glass).
using Conteggi = std::array<double, NumeroBevande>;

// The evening being counted: the driver's limit, the last drink, and the last calculation with its
// outcome. The program keeps one for its whole run and hands it to the forms that need it; whoever
// knows the time passes it in.
class Serata {
public:
    // The limit that the verdict, "quando" and the chart follow: the ordinary one until one is chosen.
    Limite LimiteScelto() const;
    // The limit as the user or the settings chose it; none until then, so that nothing is written back.
    std::optional<Limite> LimiteImpostato() const;
    void ImpostaLimite(std::optional<Limite> limite);

    // The counts as the drink list shows them.
    const Conteggi& Quantita() const;
    void ImpostaQuantita(int bevanda, double quantita);
    bool Bevuto() const;
    // Every count back to zero and no last drink: the evening is over.
    void Azzera();

    // The last drink as recorded: a count went up, or the user moved it; none after a reset.
    std::optional<Momento> BicchiereSegnato() const;
    void SegnaBicchiere(Momento quando);
    void DimenticaBicchiere();
    // Moves the last drink (or, without one, the moment of the calculation) by `passi` quarters of an
    // hour of `fuso`'s clock, within the limits that SpostaUltimo keeps.
    void SpostaBicchiere(int passi, Momento adesso, const FusoOrario& fuso);

    // The calculation made at `quando` and what it showed; the outcome of a failed calculation or of a
    // special weight has no level.
    void Registra(Momento quando, const EsitoCalcolo& esito);
    std::optional<Momento> MomentoCalcolo() const;
    const std::optional<EsitoCalcolo>& Esito() const;
    // The unrounded level of the last calculation; none before one, or when it showed no level.
    std::optional<double> Livello() const;

    // The moments that the times are told from and against: the last drink (the moment of the calculation
    // when there is none) and `adesso`, told on the clock of `fuso`.
    Momenti Ore(Momento adesso, const FusoOrario& fuso) const;

    // Keeps the evening for the next start, as the program arranged it; the forms ask for it after each
    // change of the counts, the limit or the last drink. Nothing until it is arranged.
    void ImpostaSalvataggio(std::function<void()> salva);
    void Salva() const;

private:
    std::function<void()> salva_;
    Conteggi quantita_{};
    std::optional<Limite> limite_;
    std::optional<Momento> ultimo_;
    std::optional<Momento> calcolo_;
    std::optional<EsitoCalcolo> esito_;
};

// Whether drinks counted as `quantita`, the last taken at `ultimo`, still leave a level above zero at
// `adesso` by the prudent elimination, for the person that the weight text, the sex and the stomach
// describe; false for a weight that gives no level.
bool AncoraSopraZero(const Conteggi& quantita, Momento ultimo, Momento adesso, std::string_view pesoTesto,
                     bool uomo, bool pieno);

} // namespace bevometro
