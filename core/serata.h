#pragma once

#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/orari.h"
#include "core/quando.h"
#include "core/stima.h"
#include "core/verdetto.h"

#include <functional>
#include <optional>

namespace bevometro {

// The evening being counted: the counts, the driver's limit, the last drink, and the last calculation
// with its outcome. The program keeps one for its whole run and hands it to the forms that need it;
// whoever knows the time passes it in. Every change is told to the one observer the program sets.
class Serata {
public:
    // The limit that the verdict, "quando" and the chart follow: the ordinary one until one is chosen.
    Limite LimiteScelto() const;
    // The limit as the user or the settings chose it; none until then, so that nothing is written back.
    std::optional<Limite> LimiteImpostato() const;
    void ImpostaLimite(std::optional<Limite> limite);

    // The only copy of the counts; the drink list shows them.
    const Conteggi& Quantita() const;
    // std::invalid_argument for a count that QuantitaAmmessa refuses.
    void ImpostaQuantita(int bevanda, double quantita);
    // A drink taken at `quando`: its count becomes `quantita` and it is the last drink.
    void Conta(int bevanda, double quantita, Momento quando);
    bool Bevuto() const;
    // Every count back to zero and no last drink: the evening is over.
    void Azzera();
    // An evening that goes on: its counts and its last drink, at once. std::invalid_argument for a
    // count that QuantitaAmmessa refuses.
    void Riprendi(const Conteggi& quantita, std::optional<Momento> ultimo);

    // The last drink as recorded: a count went up, or the user moved it; none after a reset.
    std::optional<Momento> BicchiereSegnato() const;
    void SegnaBicchiere(Momento quando);
    // Moves the last drink (or, without one, the moment of the calculation) by `passi` quarters of an
    // hour of `fuso`'s clock, within the limits that SpostaUltimo keeps.
    void SpostaBicchiere(int passi, Momento adesso, const FusoOrario& fuso);

    // The calculation made at `quando` and what it showed; the outcome of a failed calculation or of a
    // special weight has no level.
    void Registra(Momento quando, const EsitoCalcolo& esito);
    const std::optional<EsitoCalcolo>& Esito() const;
    // The unrounded level of the last calculation; none before one, or when it showed no level.
    std::optional<double> Livello() const;

    // The moments that the times are told from and against: the last drink (the moment of the calculation
    // when there is none) and `adesso`, told on the clock of `fuso`.
    Momenti Ore(Momento adesso, const FusoOrario& fuso) const;

    // Called after every change of the evening; one at a time: a new observer replaces the last.
    void Osserva(std::function<void()> cambiata);

private:
    void Cambiata() const;

    std::function<void()> cambiata_;
    Conteggi quantita_{};
    std::optional<Limite> limite_;
    std::optional<Momento> ultimo_;
    std::optional<Momento> calcolo_;
    std::optional<EsitoCalcolo> esito_;
};

// Whether a kept evening is over: the drinks counted as `quantita`, the last taken at `ultimo`, leave
// `soggetto` no level above zero at `adesso` by the prudent elimination. A last drink after `adesso` (a
// clock set back) counts as taken now.
bool SerataFinita(const Soggetto& soggetto, const Conteggi& quantita, Momento ultimo, Momento adesso);

} // namespace bevometro
