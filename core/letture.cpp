/*
 * Builds short texts about the result and the driving limit, wrapping what the caller passes in
 * with fixed phrases translated through the given Lingua. No state is kept between calls. The
 * caption and the longer reading of the limit both take their number from ValoreLimite, so they
 * can't name different limits.
 */
#include "core/letture.h"

namespace bevometro {

namespace {

constexpr std::string_view SemaforoRosso = DaTradurre("semaforo rosso: non puoi guidare");
constexpr std::string_view SemaforoVerde = DaTradurre("semaforo verde: puoi guidare");
constexpr std::string_view Dettagli = DaTradurre("dettagli");
constexpr std::string_view Separatore = ". ";
constexpr std::string_view DidascaliaValore = DaTradurre("limite: %1");
constexpr std::string_view LetturaOrdinario = DaTradurre("limite %1 g/L. Premi per cambiare");
constexpr std::string_view LetturaZero =
    DaTradurre("limite %1 g/L: neopatentati, sotto i 21 anni, professionisti. Premi per cambiare");

std::string_view ValoreLimite(Limite limite) {
    // Any value other than Zero counts as the ordinary limit, the same test that LetturaLimite
    // makes to choose its sentence; the two must stay in step.
    return limite == Limite::Zero ? "0.0" : "0.5";
}

} // namespace

std::string NomeFigura(std::string_view immagine, const Lingua& lingua) {
    if (immagine == ImmagineRosso) {
        return std::string(lingua.Traduci(SemaforoRosso));
    }
    if (immagine == ImmagineVerde) {
        return std::string(lingua.Traduci(SemaforoVerde));
    }
    return std::string(immagine);
}

std::string LetturaRisultato(std::string_view titolo, std::string_view livello, std::string_view verdetto,
                             std::string_view picco, const Lingua& lingua) {
    std::string lettura = std::string(titolo) + " " + std::string(livello);
    // An empty line is skipped together with its separator, so with both empty "Tasso" and "0.580"
    // give "Tasso 0.580. dettagli" with no doubled stop.
    for (const std::string_view riga : {verdetto, picco}) {
        if (!riga.empty()) {
            lettura += std::string(Separatore) + std::string(riga);
        }
    }
    return lettura + std::string(Separatore) + std::string(lingua.Traduci(Dettagli));
}

std::string DidascaliaLimite(Limite limite, const Lingua& lingua) {
    return Componi(lingua.Traduci(DidascaliaValore), {ValoreLimite(limite)});
}

std::string LetturaLimite(Limite limite, const Lingua& lingua) {
    const std::string_view modello = limite == Limite::Zero ? LetturaZero : LetturaOrdinario;
    return Componi(lingua.Traduci(modello), {ValoreLimite(limite)});
}

} // namespace bevometro
