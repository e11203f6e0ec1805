#include "core/letture.h"

namespace bevometro {

namespace {

constexpr std::string_view SemaforoRosso = "semaforo rosso: non puoi guidare";
constexpr std::string_view SemaforoVerde = "semaforo verde: puoi guidare";
constexpr std::string_view Dettagli = "dettagli";
constexpr std::string_view Separatore = ". ";

std::string_view ValoreLimite(Limite limite) {
    return limite == Limite::Zero ? "0.0" : "0.5";
}

} // namespace

std::string NomeFigura(std::string_view immagine) {
    if (immagine == ImmagineRosso) {
        return std::string(SemaforoRosso);
    }
    if (immagine == ImmagineVerde) {
        return std::string(SemaforoVerde);
    }
    return std::string(immagine);
}

std::string LetturaRisultato(std::string_view titolo, std::string_view livello, std::string_view verdetto,
                             std::string_view picco) {
    std::string lettura = std::string(titolo) + " " + std::string(livello);
    for (const std::string_view riga : {verdetto, picco}) {
        if (!riga.empty()) {
            lettura += std::string(Separatore) + std::string(riga);
        }
    }
    return lettura + std::string(Separatore) + std::string(Dettagli);
}

std::string DidascaliaLimite(Limite limite) {
    return "limite: " + std::string(ValoreLimite(limite));
}

std::string LetturaLimite(Limite limite) {
    const std::string_view chi =
        limite == Limite::Zero ? ": neopatentati, sotto i 21 anni, professionisti" : "";
    return "limite " + std::string(ValoreLimite(limite)) + " g/L" + std::string(chi) + ". Premi per cambiare";
}

} // namespace bevometro
