/*
 * Works out where one more glass of each drink would bring the level, and puts the answer into
 * words. UnAltro computes the rows, ScriviUnAltro turns one into translated pieces, and
 * RigaUnAltro::Riga joins them.
 */
#include "core/ancora.h"

#include "core/catalogo.h"
#include "core/quando.h"
#include "core/stima.h"

#include <chrono>

namespace bevometro {

namespace {

constexpr double UnaUnita = 1;
constexpr std::string_view OltreLimite = DaTradurre("oltre il limite");
constexpr std::string_view SottoAlle = DaTradurre("sotto %1");

// Empty when the level is within the limit or QuandoGuidare gives no times; under Limite::Zero the
// minutes run until zero.
std::optional<std::int64_t> MinutiSottoLimite(double livello, Limite limite) {
    const std::optional<TempiGuida> tempi = QuandoGuidare(livello);
    if (!OltreIlLimite(livello, limite) || !tempi) {
        return std::nullopt;
    }
    return limite == Limite::Zero ? tempi->minutiAZero : tempi->minutiSottoLimite;
}

} // namespace

std::vector<UnAltroBicchiere> UnAltro(const Soggetto& soggetto, const Conteggi& quantita, Limite limite) {
    std::vector<UnAltroBicchiere> righe;
    for (int i = 0; i < NumeroBevande; ++i) {
        // A fresh copy for each drink keeps the extra glasses from adding up: from counts 1, 0 the
        // first row uses 2, 0 and the second 1, 1.
        Conteggi conUnAltro = quantita;
        conUnAltro[std::size_t(i)] += UnaUnita;
        const double livello = LivelloBevande(soggetto, conUnAltro);
        righe.push_back({i, livello, OltreIlLimite(livello, limite), MinutiSottoLimite(livello, limite)});
    }
    return righe;
}

RigaUnAltro ScriviUnAltro(const UnAltroBicchiere& riga, const FormatSettings& fmt, Momento adesso,
                          const FusoOrario& fuso) {
    const Lingua& lingua = fmt.lingua;
    RigaUnAltro scritta{std::string(EtichettaBevanda(std::size_t(riga.bevanda), lingua)),
                        TestoLivello(riga.livello, fmt),
                        {},
                        {}};
    if (riga.oltreIlLimite) {
        scritta.oltreLimite = lingua.Traduci(OltreLimite);
    }
    // A row over the limit may have no minutes; it then says so without a time.
    if (riga.oltreIlLimite && riga.minutiSottoLimite) {
        scritta.sotto = Componi(lingua.Traduci(SottoAlle),
                                {TestoOrario(adesso, *riga.minutiSottoLimite, adesso, fuso, lingua)});
    }
    return scritta;
}

std::string RigaUnAltro::Riga() const {
    std::string riga = etichetta + ": " + livello;
    if (!oltreLimite.empty()) {
        riga += ", " + oltreLimite;
    }
    if (!sotto.empty()) {
        riga += ": " + sotto;
    }
    return riga;
}

} // namespace bevometro
