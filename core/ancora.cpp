#include "core/ancora.h"

#include "core/catalogo.h"
#include "core/quando.h"
#include "core/stima.h"

#include <chrono>

namespace bevometro {

namespace {

constexpr double UnaUnita = 1;

std::optional<std::int64_t> MinutiSottoLimite(double livello, Limite limite) {
    const std::optional<TempiGuida> tempi = QuandoGuidare(livello);
    if (!OltreIlLimite(livello, limite) || !tempi) {
        return std::nullopt;
    }
    return limite == Limite::Zero ? tempi->minutiAZero : tempi->minutiSottoLimite;
}

} // namespace

std::optional<double> LivelloStimato(const RichiestaCalcolo& richiesta, const FormatSettings& fmt) {
    const std::int32_t pesoKg = StrToInt(richiesta.pesoTesto);
    if (pesoKg >= PesoSpeciale) {
        return std::nullopt;
    }
    std::string bevuto;
    return CalcolaTasso({richiesta.uomo, richiesta.pieno, pesoKg}, richiesta.voci, fmt, bevuto);
}

std::optional<std::vector<UnAltroBicchiere>> UnAltro(const RichiestaCalcolo& richiesta,
                                                     const FormatSettings& fmt) {
    if (!LivelloStimato(richiesta, fmt)) {
        return std::nullopt;
    }
    std::vector<UnAltroBicchiere> righe;
    std::vector<std::string> voci(richiesta.voci.begin(), richiesta.voci.end());
    for (int i = 0; i < int(voci.size()); ++i) {
        std::string& voce = voci[std::size_t(i)];
        const std::string comEra = voce;
        voce = ComponiVoce(voce, LeggiQuantita(voce, fmt) + UnaUnita, fmt);
        RichiestaCalcolo conUnAltro = richiesta;
        conUnAltro.voci = voci;
        const double livello = *LivelloStimato(conUnAltro, fmt);
        righe.push_back({i, livello, OltreIlLimite(livello, richiesta.limite),
                         MinutiSottoLimite(livello, richiesta.limite)});
        voce = comEra;
    }
    return righe;
}

RigaUnAltro ScriviUnAltro(const UnAltroBicchiere& riga, const FormatSettings& fmt, Momento adesso,
                          const FusoOrario& fuso) {
    RigaUnAltro scritta{std::string(Etichetta(Catalogo[std::size_t(riga.bevanda)].voceIniziale)),
                        TestoLivello(riga.livello, fmt),
                        {},
                        {}};
    if (riga.oltreIlLimite) {
        scritta.oltreLimite = "oltre il limite";
    }
    if (riga.oltreIlLimite && riga.minutiSottoLimite) {
        scritta.sotto = "sotto " + TestoOrario(adesso, *riga.minutiSottoLimite, adesso, fuso);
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
