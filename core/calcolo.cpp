#include "core/calcolo.h"

#include "core/ancora.h"
#include "core/stima.h"

#include <array>

namespace bevometro {

namespace {

constexpr std::string_view NessunLivello = "...";
constexpr std::string_view SenzaLivelloPeso =
    "nessuna stima, il peso deve essere un numero intero di chili maggiore di zero";
constexpr std::string_view UnitaLivello = " g/L";

struct PesoSorpresa {
    std::int32_t pesoKg;
    std::string_view immagine;
    std::string_view didascalia;
    std::string_view testo;
};

constexpr std::array<PesoSorpresa, 4> PesiSorpresa = {{
    {901, "io", "l'autore...", ""},
    {902, "zarlo", "Zarlo", ""},
    {903, "zorvik", "Zorvik", ""},
    {904, "Gradobanda", "Gradobanda", "i mitici Gradobanda da Ancona"},
}};

// A weight without a portrait clears the picture, the verdict and the text like a failed calculation:
// nothing of an earlier result may stand beside no level.
EsitoCalcolo EsitoSpeciale(std::int32_t pesoKg) {
    EsitoCalcolo esito =
        EsitoSenzaLivello("nessuna stima per un peso da " + std::to_string(PesoSpeciale) + " chili in su");
    for (const PesoSorpresa& s : PesiSorpresa) {
        if (s.pesoKg == pesoKg) {
            esito.immagine = std::string(s.immagine);
            esito.verdetto = std::string(s.didascalia);
            esito.testo = std::string(s.testo);
        }
    }
    return esito;
}

} // namespace

EsitoCalcolo EsitoSenzaLivello(std::optional<std::string> motivo) {
    EsitoCalcolo esito;
    esito.livelloTesto = std::string(NessunLivello);
    esito.senzaLivello = std::move(motivo);
    esito.immagine = std::string();
    esito.verdetto = std::string();
    esito.testo = std::string();
    return esito;
}

std::string TestoLivello(double livello, const FormatSettings& fmt) {
    return FormatFloat000(livello, fmt) + std::string(UnitaLivello);
}

EsitoCalcolo Calcola(const RichiestaCalcolo& richiesta, const FormatSettings& fmt, const CaricaTesto& carica,
                     std::string& bevuto) {
    bevuto.clear();
    const std::int32_t pesoKg = StrToInt(richiesta.pesoTesto);
    if (pesoKg >= PesoSpeciale) {
        return EsitoSpeciale(pesoKg);
    }
    const double livello =
        CalcolaTasso({richiesta.uomo, richiesta.pieno, pesoKg}, richiesta.voci, fmt, bevuto);
    EsitoCalcolo esito;
    esito.livello = livello;
    esito.livelloTesto = TestoLivello(livello, fmt);
    esito.testo = TestoEffetti(livello, bevuto, carica) + "\r\n" + TestoSanzioni(livello);
    const Verdetto verdetto = VerdettoGuida(livello, richiesta.limite);
    esito.immagine = std::string(verdetto.immagine);
    esito.verdetto = std::string(verdetto.riga);
    esito.unAltro = UnAltro(richiesta, fmt);
    return esito;
}

EsitoCalcolo EsitoPesoInutilizzabile() {
    return EsitoSenzaLivello(std::string(SenzaLivelloPeso));
}

std::string MessaggioErrore(const Exception& errore) {
    if (dynamic_cast<const PesoNonValido*>(&errore) != nullptr) {
        return errore.Messaggio();
    }
    return std::string(errore.ClassName()) + " error raised, with message : " + errore.Messaggio();
}

} // namespace bevometro
