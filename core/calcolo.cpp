/*
 * Turns a weight, a subject and the entry texts into the values a result display needs, keeping no
 * state between calls. Calcola reads the weight, hands weights from PesoSpeciale up to
 * EsitoSpeciale, and otherwise passes the counts through the estimation to ScriviLivello.
 * EsitoAdesso takes that finished result and has ScriviLivello rewrite the same fields for a later
 * moment. Errors leave as exceptions, which MessaggioErrore puts into words.
 */
#include "core/calcolo.h"

#include "core/ancora.h"
#include "core/stima.h"

#include <algorithm>
#include <array>

namespace bevometro {

namespace {

constexpr std::string_view NessunLivello = "...";
constexpr std::string_view SenzaLivelloPeso =
    DaTradurre("nessuna stima, il peso deve essere un numero intero di chili maggiore di zero");
constexpr std::string_view SenzaLivelloSpeciale = DaTradurre("nessuna stima per un peso da %1 chili in su");
constexpr std::string_view PiccoStimato = DaTradurre("picco stimato %1 %2");
constexpr std::string_view UnitaLivello = " g/L";

// Holds views of the Italian texts; EsitoSpeciale translates didascalia and testo when it copies
// them.
struct PesoSorpresa {
    std::int32_t pesoKg;
    std::string_view immagine;
    std::string_view didascalia;
    std::string_view testo;
};

constexpr std::array<PesoSorpresa, 4> PesiSorpresa = {{
    {901, "io", DaTradurre("l'autore..."), ""},
    {902, "zarlo", "Zarlo", ""},
    {903, "zorvik", "Zorvik", ""},
    {904, "Gradobanda", "Gradobanda", DaTradurre("i mitici Gradobanda da Ancona")},
}};

// A weight without a portrait clears the picture, the verdict and the text like a failed calculation:
// nothing of an earlier result may stand beside no level.
EsitoCalcolo EsitoSpeciale(std::int32_t pesoKg, const Lingua& lingua) {
    // Starts with no level and the reason set, so a weight that matches no entry still gives a
    // complete result; a match adds only picture, line and text.
    EsitoCalcolo esito =
        EsitoSenzaLivello(Componi(lingua.Traduci(SenzaLivelloSpeciale), {std::to_string(PesoSpeciale)}));
    for (const PesoSorpresa& s : PesiSorpresa) {
        if (s.pesoKg == pesoKg) {
            esito.immagine = std::string(s.immagine);
            esito.verdetto = std::string(lingua.Traduci(s.didascalia));
            esito.testo = std::string(lingua.Traduci(s.testo));
        }
    }
    return esito;
}

// Drinks, effects and sanctions, and the verdict's picture and line, at `livello`.
void ScriviLivello(EsitoCalcolo& esito, double livello, std::string_view bevuto, const Verdetto& verdetto,
                   const FormatSettings& fmt, const CaricaTesto& carica) {
    // Leaves unAltro, bevuto and picco alone, which lets EsitoAdesso call this on a copy of an
    // earlier result.
    esito.livello = livello;
    esito.livelloTesto = TestoLivello(livello, fmt);
    esito.testo =
        TestoEffetti(livello, bevuto, carica, fmt.lingua) + "\r\n" + TestoSanzioni(livello, fmt.lingua);
    esito.immagine = std::string(verdetto.immagine);
    esito.verdetto = std::string(fmt.lingua.Traduci(verdetto.riga));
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
    // Emptied before anything can throw, so a failed call leaves no drinks of an earlier one.
    bevuto.clear();
    const std::int32_t pesoKg = StrToInt(richiesta.pesoTesto);
    if (pesoKg >= PesoSpeciale) {
        return EsitoSpeciale(pesoKg, fmt.lingua);
    }
    const Soggetto soggetto{richiesta.uomo, richiesta.pieno, pesoKg};
    // Checked before the counts are read: given both a weight of 0 and an unreadable count, the
    // weight is what gets reported.
    if (pesoKg <= 0) {
        throw PesoNonValido();
    }
    const Conteggi quantita = LeggiConteggi(richiesta.voci, fmt, bevuto);
    const double livello = LivelloBevande(soggetto, quantita);
    EsitoCalcolo esito;
    ScriviLivello(esito, livello, bevuto, VerdettoGuida(livello, richiesta.limite), fmt, carica);
    esito.unAltro = UnAltro(soggetto, quantita, richiesta.limite);
    esito.bevuto = bevuto;
    return esito;
}

EsitoCalcolo EsitoAdesso(const EsitoCalcolo& stimato, Limite limite, const Momenti& momenti,
                         const FormatSettings& fmt, const CaricaTesto& carica) {
    if (!stimato.livello) {
        return stimato;
    }
    // `stimato` has to be Calcola's own result: the level in an earlier EsitoAdesso result has
    // already fallen, and the same minutes would be taken off twice.
    const double picco = *stimato.livello;
    // A last drink later than `adesso` gives a negative difference, which counts as 0 minutes.
    const std::int64_t minuti = std::max<std::int64_t>(0, (momenti.adesso - momenti.ultimoBicchiere).count());
    const double livello = LivelloDopo(picco, minuti);
    EsitoCalcolo esito = stimato;
    ScriviLivello(esito, livello, stimato.bevuto,
                  VerdettoNelTempo(livello, limite, GuidaDopo(picco, limite, minuti)), fmt, carica);
    if (livello < picco) {
        esito.picco =
            Componi(fmt.lingua.Traduci(PiccoStimato),
                    {TestoLivello(picco, fmt),
                     QuandoPassato(momenti.ultimoBicchiere, momenti.adesso, momenti.fuso, fmt.lingua)});
    }
    return esito;
}

EsitoCalcolo EsitoPesoInutilizzabile(const Lingua& lingua) {
    return EsitoSenzaLivello(std::string(lingua.Traduci(SenzaLivelloPeso)));
}

std::string MessaggioErrore(const Exception& errore, const Lingua& lingua) {
    // Only PesoNonValido has its message looked up in `lingua`; other errors keep their class name
    // and text untranslated.
    if (dynamic_cast<const PesoNonValido*>(&errore) != nullptr) {
        return std::string(lingua.Traduci(errore.Messaggio()));
    }
    return std::string(errore.ClassName()) + " error raised, with message : " + errore.Messaggio();
}

} // namespace bevometro
