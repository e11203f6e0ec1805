#include "core/calcolo.h"

#include "core/stima.h"

#include <array>

namespace bevometro {

namespace {

constexpr std::string_view NessunLivello = "...";
constexpr std::string_view UnitaLivello = " g/L";
constexpr std::string_view ImmagineRosso = "ROSSO";
constexpr std::string_view ImmagineVerde = "VERDE";
constexpr std::string_view VerdettoEbbrezza = "Sei in stato di ebbrezza. Non puoi guidare";
constexpr std::string_view VerdettoIdoneo = "Sei idoneo alla guida";

struct PesoSorpresa {
    std::int32_t peso;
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

EsitoCalcolo EsitoSpeciale(std::int32_t peso) {
    EsitoCalcolo esito;
    esito.livelloTesto = std::string(NessunLivello);
    for (const PesoSorpresa& s : PesiSorpresa) {
        if (s.peso == peso) {
            esito.immagine = std::string(s.immagine);
            esito.verdetto = std::string(s.didascalia);
            esito.testo = std::string(s.testo);
        }
    }
    return esito;
}

} // namespace

std::string TestoLivello(double livello, const FormatSettings& fmt) {
    return FormatFloat000(livello, fmt) + std::string(UnitaLivello);
}

EsitoCalcolo Calcola(std::string_view pesoTesto, const PassiCalcolo& passi, const FormatSettings& fmt) {
    const std::int32_t peso = StrToInt(pesoTesto);
    if (peso >= PesoSpeciale) {
        return EsitoSpeciale(peso);
    }
    const double livello = passi.calcolaTasso();
    EsitoCalcolo esito;
    esito.livello = livello;
    esito.livelloTesto = TestoLivello(livello, fmt);
    esito.testo = passi.testoEffetti(livello) + "\r\n" + passi.testoSanzioni(livello);
    const bool ebbrezza = livello > SogliaGuida;
    esito.immagine = std::string(ebbrezza ? ImmagineRosso : ImmagineVerde);
    esito.verdetto = std::string(ebbrezza ? VerdettoEbbrezza : VerdettoIdoneo);
    return esito;
}

EsitoCalcolo Calcola(const RichiestaCalcolo& richiesta, const FormatSettings& fmt, const CaricaTesto& carica,
                     std::string& bevuto) {
    bevuto.clear();
    const PassiCalcolo passi{
        [&] {
            const Soggetto soggetto{richiesta.uomo, richiesta.pieno, StrToInt(richiesta.pesoTesto)};
            return CalcolaTasso(soggetto, richiesta.voci, fmt, bevuto);
        },
        [&](double livello) { return TestoEffetti(livello, bevuto, carica); },
        [](double livello) { return TestoSanzioni(livello); },
    };
    return Calcola(richiesta.pesoTesto, passi, fmt);
}

std::string MessaggioErrore(const Exception& errore) {
    return std::string(errore.className()) + " error raised, with message : " + errore.Messaggio();
}

} // namespace bevometro
