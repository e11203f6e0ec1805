#include "core/calcolo.h"

#include "core/ancora.h"
#include "core/stima.h"

#include <algorithm>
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
    const Soggetto soggetto{richiesta.uomo, richiesta.pieno, pesoKg};
    if (pesoKg <= 0) {
        throw PesoNonValido();
    }
    const Conteggi quantita = LeggiConteggi(richiesta.voci, fmt, bevuto);
    const double livello = LivelloBevande(soggetto, quantita);
    EsitoCalcolo esito;
    esito.livello = livello;
    esito.livelloTesto = TestoLivello(livello, fmt);
    esito.testo = TestoEffetti(livello, bevuto, carica) + "\r\n" + TestoSanzioni(livello);
    const Verdetto verdetto = VerdettoGuida(livello, richiesta.limite);
    esito.immagine = std::string(verdetto.immagine);
    esito.verdetto = std::string(verdetto.riga);
    esito.unAltro = UnAltro(soggetto, quantita, richiesta.limite);
    esito.bevuto = bevuto;
    return esito;
}

EsitoCalcolo EsitoAdesso(const EsitoCalcolo& stimato, Limite limite, const Momenti& momenti,
                         const FormatSettings& fmt, const CaricaTesto& carica) {
    if (!stimato.livello) {
        return stimato;
    }
    const double picco = *stimato.livello;
    const std::int64_t minuti = std::max<std::int64_t>(0, (momenti.adesso - momenti.ultimoBicchiere).count());
    const double livello = LivelloDopo(picco, minuti);
    EsitoCalcolo esito = stimato;
    esito.livello = livello;
    esito.livelloTesto = TestoLivello(livello, fmt);
    esito.testo = TestoEffetti(livello, stimato.bevuto, carica) + "\r\n" + TestoSanzioni(livello);
    const Verdetto verdetto = VerdettoNelTempo(livello, limite, GuidaDopo(picco, limite, minuti));
    esito.immagine = std::string(verdetto.immagine);
    esito.verdetto = std::string(verdetto.riga);
    if (livello < picco) {
        esito.picco = "picco stimato " + TestoLivello(picco, fmt) + " " +
                      GiornoPassato(momenti.ultimoBicchiere, momenti.adesso, momenti.fuso) + "alle " +
                      TestoOra(momenti.ultimoBicchiere, momenti.fuso);
    }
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
