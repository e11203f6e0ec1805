#include "core/quando.h"

#include "core/calcolo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bevometro {

namespace {

// Levels in whole milligrams per litre.
constexpr std::int64_t MilligrammiPerGrammo = 1000;
constexpr std::int64_t LimiteGuida = 500;
constexpr std::int64_t LimiteStima = 100 * MilligrammiPerGrammo;
// The low end of the published elimination rates for adults, so that no one is told too early.
constexpr std::int64_t SmaltimentoOrario = 100;
// The tables give the level reached 60 to 100 minutes after drinking; the later end is the safe one.
constexpr std::int64_t MinutiAssorbimento = 100;
constexpr std::int64_t PassoMinuti = 10;
constexpr std::int64_t MinutiOra = 60;

constexpr std::string_view FuoriStima = DaTradurre("Tasso fuori da ogni stima.");
constexpr std::string_view LimiteZero =
    DaTradurre("(limite per neopatentati, conducenti sotto i 21 anni e professionali)");
constexpr std::string_view Tra = DaTradurre("tra %1");
constexpr std::string_view SottoLimite = DaTradurre("Sotto %1 g/L: %2");
constexpr std::string_view AZero = DaTradurre("A %1 g/L: %2");
constexpr std::string_view TempiDallUltimo = DaTradurre("Tempi dall'ultimo bicchiere");
constexpr std::string_view UltimoBicchiereAlle = DaTradurre("Ultimo bicchiere %1");
constexpr std::string_view UltimoBicchiere = DaTradurre("Ultimo bicchiere: %1");
constexpr std::string_view TassoStimato = DaTradurre("Tasso stimato: %1");
constexpr std::string_view SmaltimentoPrudente = DaTradurre(
    "%1, con uno smaltimento prudente di %2 g/L all'ora. Ognuno smaltisce l'alcol in modo diverso: "
    "se hai bevuto, non guidare.");

// The level in whole mg/L exactly as the level display rounds it; none below zero or far beyond the
// estimate, where the display's digits are of no use.
std::optional<std::int64_t> Milligrammi(double livello) {
    constexpr double MargineStima = 1;
    if (!(std::fabs(livello) <= double(LimiteStima / MilligrammiPerGrammo) + MargineStima)) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> mg = MillesimiMostrati(livello);
    if (!mg || *mg < 0) {
        return std::nullopt;
    }
    return mg;
}

// 0 when nothing is left to eliminate; otherwise the time to reach the level and to eliminate `mg`.
std::int64_t MinutiPerSmaltire(std::int64_t mg) {
    if (mg <= 0) {
        return 0;
    }
    constexpr std::int64_t MgPerPasso = SmaltimentoOrario * PassoMinuti;
    const std::int64_t passi = (mg * MinutiOra + MgPerPasso - 1) / MgPerPasso;
    return MinutiAssorbimento + passi * PassoMinuti;
}

// The time until the level is at most `limite`, from the level as shown. When the display rounds a level
// above the limit down to it (a red light beside "0.500 g/L"), the level itself counts: it is above by
// less than half a milligram, which the plateau and one step of the fall eliminate. A red verdict never
// comes with "subito".
std::int64_t MinutiFinoA(double livello, std::int64_t mg, Limite limite) {
    const std::int64_t minuti = MinutiPerSmaltire(mg - std::int64_t(Soglia(limite) * MilligrammiPerGrammo));
    if (minuti == 0 && OltreIlLimite(livello, limite)) {
        return MinutiAssorbimento + PassoMinuti;
    }
    return minuti;
}

// `mg` in g/L with `decimali` decimals (1 to 3): 500 with one decimal is "0.5".
std::string GrammiLitro(std::int64_t mg, std::size_t decimali, const FormatSettings& fmt) {
    const std::string resto = std::to_string(MilligrammiPerGrammo + mg % MilligrammiPerGrammo).substr(1);
    return std::to_string(mg / MilligrammiPerGrammo) + fmt.decimalSeparator + resto.substr(0, decimali);
}

// `modello` is the line with the limit as %1 and when as %2.
std::string RigaTempo(std::int64_t limite, std::int64_t minuti, std::string_view modello,
                      const FormatSettings& fmt, const std::optional<Momenti>& momenti) {
    const Lingua& lingua = fmt.lingua;
    std::string quando;
    if (momenti) {
        quando = TestoOrario(momenti->ultimoBicchiere, minuti, momenti->adesso, momenti->fuso, lingua);
    } else {
        quando = minuti == 0 ? std::string(lingua.Traduci(Subito))
                             : Componi(lingua.Traduci(Tra), {TestoDurata(minuti, lingua)});
    }
    return Componi(lingua.Traduci(modello), {GrammiLitro(limite, 1, fmt), quando});
}

std::string DaQuando(const std::optional<Momenti>& momenti, bool stimato, const Lingua& lingua) {
    if (!momenti || !stimato) {
        return std::string(lingua.Traduci(TempiDallUltimo));
    }
    return Componi(lingua.Traduci(UltimoBicchiereAlle),
                   {QuandoPassato(momenti->ultimoBicchiere, momenti->adesso, momenti->fuso, lingua)});
}

// Minutes after the last drink at which the falling line reaches `mg`.
double MinutiA(std::int64_t livelloMg, std::int64_t mg) {
    return double(MinutiAssorbimento) + double((livelloMg - mg) * MinutiOra) / double(SmaltimentoOrario);
}

} // namespace

std::optional<TempiGuida> QuandoGuidare(double livello) {
    const std::optional<std::int64_t> mg = Milligrammi(livello);
    if (!mg || *mg > LimiteStima) {
        return std::nullopt;
    }
    return TempiGuida{MinutiFinoA(livello, *mg, Limite::Ordinario), MinutiFinoA(livello, *mg, Limite::Zero)};
}

double DecimoSopra(double livello) {
    constexpr std::int64_t MilligrammiPerDecimo = MilligrammiPerGrammo / 10;
    const std::int64_t mg = Milligrammi(livello).value_or(0);
    return double((mg + MilligrammiPerDecimo - 1) / MilligrammiPerDecimo) / 10;
}

double LivelloDopo(double livello, std::int64_t minuti) {
    const std::optional<std::int64_t> mg = Milligrammi(livello);
    if (minuti <= MinutiAssorbimento || !mg || *mg > LimiteStima) {
        return livello;
    }
    const double smaltiti = double((minuti - MinutiAssorbimento) * SmaltimentoOrario) / double(MinutiOra);
    return std::max(0.0, double(*mg) - smaltiti) / double(MilligrammiPerGrammo);
}

bool GuidaDopo(double livello, Limite limite, std::int64_t minuti) {
    const std::optional<TempiGuida> tempi = QuandoGuidare(livello);
    if (!tempi) {
        return !OltreIlLimite(livello, limite);
    }
    return minuti >= (limite == Limite::Zero ? tempi->minutiAZero : tempi->minutiSottoLimite);
}

bool SopraZeroDopo(double livello, std::int64_t minuti) {
    const std::optional<TempiGuida> tempi = QuandoGuidare(livello);
    if (!tempi) {
        return livello > 0;
    }
    return minuti < tempi->minutiAZero;
}

std::string TestoDurata(std::int64_t minuti, const Lingua& lingua) {
    if (minuti == 0) {
        return std::string(lingua.Traduci(Subito));
    }
    const std::int64_t ore = minuti / MinutiOra;
    const std::int64_t resto = minuti % MinutiOra;
    std::string testo = ore > 0 ? std::to_string(ore) + " h" : "";
    if (resto > 0) {
        testo += (testo.empty() ? "" : " ") + std::to_string(resto) + " min";
    }
    return testo;
}

std::string TestoQuando(double livello, const FormatSettings& fmt, Limite limite,
                        const std::optional<Momenti>& momenti) {
    const Lingua& lingua = fmt.lingua;
    const std::string ACapo = "\r\n";
    std::string testo = Componi(lingua.Traduci(TassoStimato), {TestoLivello(livello, fmt)});
    testo += ACapo;
    // The note on who the 0.0 g/L limit is for stays under the line of that limit.
    const std::optional<RigheTempi> tempi = TempiScritti(livello, fmt, momenti);
    if (tempi) {
        const std::string aZero = tempi->aZero + ACapo + std::string(lingua.Traduci(LimiteZero));
        testo +=
            limite == Limite::Zero ? aZero + ACapo + tempi->sottoLimite : tempi->sottoLimite + ACapo + aZero;
    } else {
        testo += std::string(lingua.Traduci(FuoriStima)) + ACapo + std::string(lingua.Traduci(LimiteZero));
    }
    testo += ACapo;
    testo += Componi(lingua.Traduci(SmaltimentoPrudente),
                     {DaQuando(momenti, tempi.has_value(), lingua), GrammiLitro(SmaltimentoOrario, 2, fmt)});
    return testo;
}

std::optional<RigheTempi> TempiScritti(double livello, const FormatSettings& fmt,
                                       const std::optional<Momenti>& momenti) {
    const std::optional<TempiGuida> tempi = QuandoGuidare(livello);
    if (!tempi) {
        return std::nullopt;
    }
    return RigheTempi{RigaTempo(LimiteGuida, tempi->minutiSottoLimite, SottoLimite, fmt, momenti),
                      RigaTempo(0, tempi->minutiAZero, AZero, fmt, momenti)};
}

std::string RigaUltimoBicchiere(const Momenti& momenti, const Lingua& lingua) {
    return Componi(lingua.Traduci(UltimoBicchiere),
                   {GiornoPassato(momenti.ultimoBicchiere, momenti.adesso, momenti.fuso, lingua) +
                    TestoOra(momenti.ultimoBicchiere, momenti.fuso)});
}

std::vector<TrattoLivello> LineaLivello(double livello, Limite limite, double fine) {
    const std::optional<std::int64_t> mg = Milligrammi(livello);
    const std::optional<std::int64_t> limiteMg = Milligrammi(Soglia(limite));
    if (!mg || *mg > LimiteStima || !limiteMg) {
        return {};
    }
    const double grammi = double(*mg) / MilligrammiPerGrammo;
    const PuntoLivello assorbito{double(MinutiAssorbimento), grammi};
    const PuntoLivello azzerato{MinutiA(*mg, 0), 0};
    // Red follows the verdict, which compares the level itself: a level shown as the limit may be above it.
    const bool sopraMostrato = *mg > *limiteMg;
    std::vector<TrattoLivello> tratti{{{0, grammi}, assorbito, OltreIlLimite(livello, limite)}};
    if (sopraMostrato && *limiteMg > 0) {
        const PuntoLivello alLimite{MinutiA(*mg, *limiteMg), double(*limiteMg) / MilligrammiPerGrammo};
        tratti.push_back({assorbito, alLimite, true});
        tratti.push_back({alLimite, azzerato, false});
    } else if (*mg > 0) {
        tratti.push_back({assorbito, azzerato, sopraMostrato});
    }
    if (fine > tratti.back().a.minuti) {
        tratti.push_back({tratti.back().a, {fine, 0}, false});
    }
    return tratti;
}

std::int64_t FineGrafico(const TempiGuida& tempi) {
    constexpr std::int64_t Dopo = 60;
    return std::max(tempi.minutiAZero, MinutiAssorbimento) + Dopo;
}

} // namespace bevometro
