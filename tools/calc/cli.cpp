/*
 * Turns command line arguments into a blood alcohol estimate and writes it as plain text or as one
 * JSON object. Esegui drives it: AnalizzaArgomenti fills an Opzioni, the present moment and the
 * last drink are fixed from it, Calcola gives the result, and the writers put it in a string
 * stream that Consegna sends out in one go. Bad input travels as an ErroreUso exception up to
 * Esegui, which turns it into one line on the error stream and the bad input status.
 * FormatoDelLocale builds the settings that carry the decimal separator and the language through
 * all of this.
 */
#include "tools/calc/cli.h"

#include "core/ancora.h"
#include "core/bicchiere.h"
#include "core/calcolo.h"
#include "core/citazione.h"
#include "core/quando.h"
#include "core/stima.h"
#include "lingue/scelta.h"
#include "orologio/orologio.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace bevometro::calc {

namespace {

constexpr std::string_view NomeProgramma = "bevometro-calc";
constexpr std::string_view OpzionePeso = "--peso";
constexpr std::string_view OpzioneUltimo = "--ultimo";
constexpr std::string_view OpzioneAdesso = "--adesso";
constexpr std::string_view OpzioneLimite = "--limite";
constexpr std::string_view ProvaAiuto = " (try --help)";

// Just the message goes through SuUnaRiga. The tail is written as it is, so it should stay fixed
// text and not carry anything typed by the user.
void ScriviErrore(std::ostream& err, std::string_view messaggio, std::string_view coda = {}) {
    err << NomeProgramma << ": " << SuUnaRiga(messaggio) << coda << '\n';
}

// Index 0 to 14 of a drink given by number (1 to 15) or picture name.
std::optional<std::size_t> IndiceBevanda(std::string_view nome) {
    int numero = 0;
    const auto res = std::from_chars(nome.data(), nome.data() + nome.size(), numero);
    // The number must take up the whole text: "3" is drink index 2, while "3x" is looked up as a
    // name. A whole number out of range, such as 16, gives none at once without trying the names.
    // One too large for int fails the parse, goes on to the names and matches none.
    if (res.ec == std::errc{} && res.ptr == nome.data() + nome.size()) {
        if (numero >= 1 && numero <= NumeroBevande) {
            return static_cast<std::size_t>(numero - 1);
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i < Catalogo.size(); ++i) {
        if (UgualiSenzaMaiuscole(nome, Catalogo[i].immagine)) {
            return i;
        }
    }
    return std::nullopt;
}

double QuantitaValida(std::string_view nome, std::string_view testo, const FormatSettings& fmt) {
    const std::string errore = "invalid count " + Citato(testo) + " for " + std::string(nome) +
                               ": a non-negative multiple of 0.5 is expected";
    double quantita = 0;
    try {
        // The separator comes from fmt, so the same count can be valid under one locale and
        // refused under another. The conversion error is replaced with the usage message, which
        // also names the drink.
        quantita = StrToFloat(testo, fmt);
    } catch (const EConvertError&) {
        throw ErroreUso(errore);
    }
    const double mezze = quantita / MezzaUnita;
    // Written as !(quantita >= 0) so that NaN, for which every comparison is false, is refused
    // too. Infinity needs its own test because its floor equals itself and would pass for a
    // multiple. With a half unit of 0.5, a count of 1.5 gives 3 halves and passes, while 1.3 gives
    // 2.6 and is refused.
    if (!(quantita >= 0) || !std::isfinite(mezze) || std::floor(mezze) != mezze) {
        throw ErroreUso(errore);
    }
    // Tested after the multiple check, so a well-formed count that is just too large gets a
    // message about the maximum and not about its form.
    if (!QuantitaAmmessa(quantita)) {
        throw ErroreUso("invalid count " + Citato(testo) + " for " + std::string(nome) +
                        ": at most 1000 is accepted");
    }
    return quantita;
}

constexpr std::string_view UnitaVolume[] = {"cc", "ml"};
constexpr char SeparatoreGrado = '@';

// The volume without its unit, cc or ml in any case; none when it ends with neither.
std::optional<std::string_view> SenzaUnita(std::string_view volume) {
    for (const std::string_view unita : UnitaVolume) {
        // The length is tested first because the subtraction in substr is unsigned: for a
        // one-character text it would wrap to a huge position and substr would throw. A bare "cc"
        // passes and leaves an empty volume, which still counts as having a unit.
        if (volume.size() >= unita.size() &&
            UgualiSenzaMaiuscole(volume.substr(volume.size() - unita.size()), unita)) {
            return volume.substr(0, volume.size() - unita.size());
        }
    }
    return std::nullopt;
}

// One glass, "VOLUMEcc" or "VOLUMEcc@PERCENT", as the count it adds to drink `indice`.
double QuantitaBicchiere(std::string_view nome, std::size_t indice, std::string_view testo) {
    const std::size_t chiocciola = testo.find(SeparatoreGrado);
    const std::string_view volume = testo.substr(0, chiocciola);
    const std::optional<std::string_view> cc = SenzaUnita(volume);
    // A missing unit is treated like a volume that is no number, so "400@5" gets the same message
    // as "abccc@5". Units are never assumed.
    const Letto volumeLetto = cc ? LeggiVolume(*cc) : Letto{Digitazione::NonNumero, 0};
    if (volumeLetto.esito != Digitazione::Valida) {
        throw ErroreUso("invalid volume " + Citato(volume) + " for " + std::string(nome) +
                        ": whole cc or ml from 10 to 2000 are expected, as 400cc");
    }
    // Starts from the drink's reference glass and replaces what was typed, so without '@' the
    // strength stays that of the reference.
    Bicchiere preso = BicchiereDiRiferimento(indice);
    preso.cc = volumeLetto.valore;
    if (chiocciola != std::string_view::npos) {
        const std::string_view grado = testo.substr(chiocciola + 1);
        const Letto gradoLetto = LeggiGrado(grado);
        if (gradoLetto.esito != Digitazione::Valida) {
            throw ErroreUso("invalid strength " + Citato(grado) + " for " + std::string(nome) +
                            ": %vol from 0.1 to 80 with at most one decimal is expected, as 5 or 14.5");
        }
        preso.decimiGrado = gradoLetto.valore;
    }
    // The usage text promises rounding up to the next half: 400 cc of a drink counted in units of
    // 330 cc is 1.21 units, hence 1.5.
    return UnitaBicchiere(indice, preso);
}

// A glass is told by its volume's unit, or by the strength after it.
bool EUnBicchiere(std::string_view valore) {
    // '@' alone is enough, even with no unit before it. That way "400@5" reaches the glass parser
    // and is refused for its volume, not as a malformed count.
    return valore.find(SeparatoreGrado) != std::string_view::npos || SenzaUnita(valore).has_value();
}

void AggiungiBevanda(Opzioni& opzioni, std::string_view argomento, std::array<bool, NumeroBevande>& viste,
                     const FormatSettings& fmt) {
    // The caller has already checked that there is a '='. Without one, npos + 1 would wrap to 0
    // and the whole argument would be read as the count. The first '=' splits, so a second one
    // ends up in the count and makes it invalid.
    const std::size_t uguale = argomento.find('=');
    const std::string_view nome = argomento.substr(0, uguale);
    const std::string_view conteggio = argomento.substr(uguale + 1);
    const std::optional<std::size_t> indice = IndiceBevanda(nome);
    if (!indice) {
        throw ErroreUso("unknown drink " + Citato(nome) + ": give its number 1 to 15 or its picture name");
    }
    // Duplicates are tracked by index and not by the text given, so a drink named once by number
    // and once by picture name, or in another case, is caught as well.
    if (viste[*indice]) {
        throw ErroreUso("drink " + Citato(nome) + " is given more than once");
    }
    viste[*indice] = true;
    const double quantita = EUnBicchiere(conteggio) ? QuantitaBicchiere(nome, *indice, conteggio)
                                                    : QuantitaValida(nome, conteggio, fmt);
    opzioni.quantita[*indice] = quantita;
}

// The limit as given: 0.5 or 0.0, with a full stop or a comma, or 0.
Limite LimiteDa(std::string_view valore) {
    // Compared as exact text, so both separators work under any locale and other spellings of the
    // same number, such as "0.50", are refused.
    if (valore == "0.5" || valore == "0,5") {
        return Limite::Ordinario;
    }
    if (valore == "0.0" || valore == "0,0" || valore == "0") {
        return Limite::Zero;
    }
    throw ErroreUso("invalid limit " + Citato(valore) + ": 0.5 or 0.0 is expected");
}

// Quotes and escapes one JSON string. Bytes from 0x20 up, other than the quote and the backslash,
// go out unchanged, so non-ASCII text has to arrive as UTF-8 for the JSON to be valid.
void ScriviStringaJson(std::ostream& out, std::string_view testo) {
    out << '"';
    for (char c : testo) {
        switch (c) {
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\t':
            out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                constexpr char esadecimali[] = "0123456789abcdef";
                out << "\\u00" << esadecimali[(c >> 4) & 0xF] << esadecimali[c & 0xF];
            } else {
                out << c;
            }
        }
    }
    out << '"';
}

// A missing value is written as null and an empty string as "", so a reader of the JSON can tell
// the two apart.
void ScriviCampoJson(std::ostream& out, std::string_view chiave, const std::optional<std::string>& valore) {
    ScriviStringaJson(out, chiave);
    out << ':';
    if (valore) {
        ScriviStringaJson(out, *valore);
    } else {
        out << "null";
    }
}

// The minutes of a time, or null when the level has none.
void ScriviMinutiJson(std::ostream& out, std::string_view chiave, bool stimato, std::int64_t minuti) {
    ScriviStringaJson(out, chiave);
    out << ':';
    if (stimato) {
        out << minuti;
    } else {
        out << "null";
    }
}

// The clock time of a time, or null without a last drink or a time.
void ScriviOraJson(std::ostream& out, std::string_view chiave, bool stimato, std::int64_t minuti,
                   const std::optional<Momenti>& momenti) {
    std::optional<std::string> ora;
    if (stimato && momenti) {
        // The minutes are added to the moment itself, and just the sum is turned into local time.
        // A last drink at 23:30 plus 95 minutes gives 01:05 with the date of the next day.
        ora = TestoIso(momenti->ultimoBicchiere + std::chrono::minutes(minuti), momenti->fuso);
    }
    ScriviCampoJson(out, chiave, ora);
}

// One more drink of each kind, taken now.
struct Ancora {
    std::optional<std::vector<UnAltroBicchiere>> righe; // none for a special weight
    Momento adesso;
    FusoOrario fuso;
};

void ScriviLivelloJson(std::ostream& out, double livello) {
    char buf[32];
    // std::to_chars ignores the locale, so a decimal comma can't get into the JSON, and it writes
    // the shortest digits that read back as the same double. Those take at most 24 characters,
    // which is why the result code is not tested against the 32-byte buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, livello);
    out << std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
}

// "ancora": the fifteen drinks as "un altro?" lists them, or null without a level.
void ScriviAncoraJson(std::ostream& out, const Ancora& ancora) {
    ScriviStringaJson(out, "ancora");
    out << ':';
    if (!ancora.righe) {
        out << "null";
        return;
    }
    out << '[';
    for (const UnAltroBicchiere& riga : *ancora.righe) {
        // The comma depends on the row's own drink index, not on its place in the list: the row of
        // drink 0 must come first and appear once. The index counts from 0 inside the program and
        // from 1 in the JSON.
        out << (riga.bevanda > 0 ? "," : "") << "{\"bevanda\":" << riga.bevanda + 1 << ",\"livello\":";
        ScriviLivelloJson(out, riga.livello);
        out << ",\"oltre_il_limite\":" << (riga.oltreIlLimite ? "true" : "false") << ',';
        // The extra drink is taken now, so the present moment also stands in as the last drink and
        // the minutes are counted from it. A row without minutes gives null, and the 0 from
        // value_or is never written.
        ScriviOraJson(out, "ora_sotto_limite", riga.minutiSottoLimite.has_value(),
                      riga.minutiSottoLimite.value_or(0), Momenti{ancora.adesso, ancora.adesso, ancora.fuso});
        out << '}';
    }
    out << ']';
}

void ScriviLivelloONull(std::ostream& out, const std::optional<double>& livello) {
    // JSON has no infinity or NaN, and std::to_chars would write "inf" or "nan", so a level that
    // is not finite becomes null.
    if (livello && std::isfinite(*livello)) {
        ScriviLivelloJson(out, *livello);
    } else {
        out << "null";
    }
}

// The result told at the present moment, after the last drink given; null where no level is shown.
void ScriviAdessoJson(std::ostream& out, const EsitoCalcolo& esito) {
    // Begins with a comma because it continues an object that already has members. Unlike the main
    // keys, display, picture and verdict turn to null here when there is no level. The picco key
    // follows its own optional.
    out << ",\"livello_adesso\":";
    ScriviLivelloONull(out, esito.livello);
    out << ',';
    ScriviCampoJson(out, "display_adesso", esito.livello ? std::optional(esito.livelloTesto) : std::nullopt);
    out << ',';
    ScriviCampoJson(out, "immagine_adesso", esito.livello ? std::optional(esito.immagine) : std::nullopt);
    out << ',';
    ScriviCampoJson(out, "verdetto_adesso", esito.livello ? std::optional(esito.verdetto) : std::nullopt);
    out << ',';
    ScriviCampoJson(out, "picco", esito.picco);
}

// Writes the whole object in a fixed key order. The main keys are present in every object, with
// null for what is unknown, while the "ancora" key and the group about the present moment are left
// out altogether when they were not asked for.
void ScriviJson(std::ostream& out, const EsitoCalcolo& esito, const std::optional<std::string>& bevuto,
                const std::optional<Momenti>& momenti, Limite limite, const std::optional<Ancora>& ancora,
                const std::optional<EsitoCalcolo>& adesso) {
    out << "{\"livello\":";
    ScriviLivelloONull(out, esito.livello);
    out << ',';
    ScriviCampoJson(out, "display", esito.livelloTesto);
    out << ',';
    ScriviCampoJson(out, "immagine", esito.immagine);
    out << ',';
    ScriviCampoJson(out, "verdetto", esito.verdetto);
    out << ',';
    ScriviCampoJson(out, "testo", esito.testo);
    out << ',';
    ScriviCampoJson(out, "bevuto", bevuto);
    // The times are worked out from the estimate and need a level. QuandoGuidare may still give
    // none, so a single flag, stimato, covers both cases and sets the four time keys to null
    // together.
    const std::optional<TempiGuida> tempi = esito.livello ? QuandoGuidare(*esito.livello) : std::nullopt;
    const bool stimato = tempi.has_value();
    // The default object just gives the calls below something to pass. With stimato false its
    // minutes are never written.
    const TempiGuida minuti = tempi.value_or(TempiGuida{});
    out << ',';
    ScriviMinutiJson(out, "minuti_sotto_limite", stimato, minuti.minutiSottoLimite);
    out << ',';
    ScriviMinutiJson(out, "minuti_a_zero", stimato, minuti.minutiAZero);
    out << ',';
    ScriviOraJson(out, "ora_sotto_limite", stimato, minuti.minutiSottoLimite, momenti);
    out << ',';
    ScriviOraJson(out, "ora_a_zero", stimato, minuti.minutiAZero, momenti);
    out << ',';
    ScriviStringaJson(out, "limite");
    out << ':' << (limite == Limite::Zero ? "0.0" : "0.5");
    // No Ancora at all means the option was not given and the key is left out. An Ancora without
    // rows still writes the key, with null as its value.
    if (ancora) {
        out << ',';
        ScriviAncoraJson(out, *ancora);
    }
    if (adesso) {
        ScriviAdessoJson(out, *adesso);
    }
    out << "}\n";
}

void ScriviTesto(std::ostream& out, std::string_view testo) {
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // Turns each CR LF pair into a single line feed and skips its second character. A carriage
        // return on its own is kept. At the last character substr simply returns one character, so
        // the comparison fails without reading past the end.
        if (testo.substr(i, 2) == "\r\n") {
            out << '\n';
            ++i;
        } else {
            out << testo[i];
        }
    }
}

// The fifteen rows of "un altro?", one line each, between its top and bottom lines.
void ScriviAncora(std::ostream& out, const Ancora& ancora, const FormatSettings& fmt) {
    out << '\n' << fmt.lingua.Traduci(TitoloUnAltro) << '\n';
    // The rows are read without a test, so the caller must make sure they are there, as Esegui
    // does before the call.
    for (const UnAltroBicchiere& riga : *ancora.righe) {
        out << ScriviUnAltro(riga, fmt, ancora.adesso, ancora.fuso).Riga() << '\n';
    }
    out << fmt.lingua.Traduci(AvvisoUnAltro) << '\n';
}

// The level line is always written, while the verdict, the picco line and the longer text appear
// when they have content. The text is set off by an empty line and may contain CR LF, which
// ScriviTesto converts.
void ScriviSemplice(std::ostream& out, const EsitoCalcolo& esito) {
    out << esito.livelloTesto << '\n';
    if (!esito.verdetto.empty()) {
        out << esito.verdetto << '\n';
    }
    if (esito.picco) {
        out << *esito.picco << '\n';
    }
    if (!esito.testo.empty()) {
        out << '\n';
        ScriviTesto(out, esito.testo);
        out << '\n';
    }
}

} // namespace

std::string Uso(const Lingua& lingua) {
    std::string uso =
        "Usage: bevometro-calc [--uomo|--donna] [--vuoto|--pieno] [--peso KG] [--limite 0.5|0.0]\n"
        "                      [--json|--quando] [--ancora] [--ultimo HH:MM] [--adesso TIME]\n"
        "                      [DRINK=COUNT|DRINK=VOLUMEcc[@PERCENT]...]\n"
        "       bevometro-calc --help|-h|--version\n"
        "Estimates the blood alcohol level (g/L) from the drinks taken in the last 60 to 100 minutes.\n"
        "\n"
        "  --uomo, --donna   sex (default: donna)\n"
        "  --vuoto, --pieno  empty or full stomach (default: pieno)\n"
        "  --peso KG         body weight in whole kilograms above 0 (default: 75); under the lightest\n"
        "                    weight of the tables the level is scaled up by the tables' own ratio\n"
        "  --limite LIMIT    the driver's limit in g/L: 0.5 (default) or 0.0, for drivers in their first\n"
        "                    three years of licence, under 21 or professional (also 0, 0,5 and 0,0); the\n"
        "                    verdict and the picture follow it, and --quando gives its time first\n"
        "  --json            one JSON object with livello, display, immagine, verdetto, testo, bevuto,\n"
        "                    minuti_sotto_limite, minuti_a_zero (null with no level or beyond any "
        "estimate),\n"
        "                    ora_sotto_limite, ora_a_zero (YYYY-MM-DDTHH:MM, null without --ultimo)\n"
        "                    and limite (0.5 or 0.0); with --ancora also ancora: per drink bevanda (1 to\n"
        "                    15), livello, oltre_il_limite and ora_sotto_limite (null when not over);\n"
        "                    with --ultimo last livello_adesso, display_adesso, immagine_adesso,\n"
        "                    verdetto_adesso (the result now) and picco (the estimate the level now\n"
        "                    fell from, or null)\n"
        "  --quando          after the plain result, when driving is allowed: the time from the last drink\n"
        "                    until the level is at most 0.5 g/L, and until it is 0.0 g/L (the limit for\n"
        "                    new, young and professional drivers)\n"
        "  --ancora          after the plain result (and --quando), the level after one more unit of\n"
        "                    each drink taken now and, over the driver's limit, when it is under it again\n"
        "  --ultimo HH:MM    the last drink, the latest moment not after now at which the clock read\n"
        "                    HH:MM (a time the clock skipped when it was last set forward is bad input):\n"
        "                    --quando tells clock times and the result now (a level fallen from the\n"
        "                    estimate is followed by the estimate's line), --json fills ora_sotto_limite,\n"
        "                    ora_a_zero and the keys of the result now; needs one of the two\n"
        "  --adesso TIME     now in place of the system clock, with --ultimo or --ancora: HH:MM today or\n"
        "                    YYYY-MM-DDTHH:MM, local time (a time the clock shows twice is the first, one\n"
        "                    it skips or the system clock cannot hold is bad input)\n"
        "  -h, --help        this text, whatever else is given\n"
        "  --version         the version, whatever else is given but help\n"
        "  DRINK=COUNT       DRINK is a number 1 to 15 or a name below (any case); COUNT is a\n"
        "                    non-negative multiple of 0.5, with a full stop or the locale's separator\n"
        "  DRINK=VOLUMEcc    one glass of DRINK of VOLUME cc (or ml: 400ml), 10 to 2000, at the drink's\n"
        "                    own strength, or with @PERCENT at PERCENT %vol, 0.1 to 80 with at most one\n"
        "                    decimal after a full stop or a comma (3=500cc@6.5, vino=150cc@14,5); counted\n"
        "                    in the drink's units (330 cc of beer, 125 cc of wine ... at the strength of\n"
        "                    its name) and rounded up to the next half: 3=400cc counts 1.5\n"
        "\n"
        "An option with a value also takes it as --option=VALUE. Each option and each drink is given at "
        "most\n"
        "once; --uomo and --donna, --vuoto and --pieno, --json and --quando exclude each other.\n"
        "\n"
        "Drinks:\n";
    for (std::size_t i = 0; i < Catalogo.size(); ++i) {
        const std::string numero = std::to_string(i + 1);
        // Numbers are right-aligned in three columns: 3 gets two spaces before it and 15 gets one.
        uso += "  " + std::string(3 - numero.size(), ' ') + numero + "  " + std::string(Catalogo[i].immagine);
        // The labels start in one column because names are padded to 22 characters, so "vino" gets
        // 18 spaces. A name longer than 22 would make the unsigned subtraction wrap, and the
        // string constructor would throw. Labels follow the language given, while the rest of the
        // help is English.
        uso += std::string(22 - Catalogo[i].immagine.size(), ' ') + std::string(EtichettaBevanda(i, lingua)) +
               '\n';
    }
    uso += "\nExit status: 0 on success, 1 when the output cannot be written, 2 on bad input.\n";
    return uso;
}

namespace {

constexpr std::string_view ValoreOra = "the time HH:MM";

std::chrono::minutes OraValida(std::string_view opzione, std::string_view testo) {
    const std::optional<std::chrono::minutes> ora = LeggiOra(testo);
    if (!ora) {
        throw ErroreUso("invalid time " + Citato(testo) + " for " + std::string(opzione) +
                        ": HH:MM from 00:00 to 23:59 is expected");
    }
    return *ora;
}

Adesso AdessoValido(std::string_view testo) {
    // A time alone leaves the day empty, to be filled in by AdessoDa once the current local day is
    // known.
    if (const std::optional<std::chrono::minutes> ora = LeggiOra(testo)) {
        return Adesso{std::string(testo), std::nullopt, *ora};
    }
    if (const std::optional<OraLocale> data = LeggiDataOra(testo)) {
        // Splits date and time into the day and the time since its midnight, so 21:30 becomes 1290
        // minutes. floor rounds down before the epoch as well, so the remainder is never negative.
        const std::chrono::local_days giorno = std::chrono::floor<std::chrono::days>(*data);
        return Adesso{std::string(testo), giorno, *data - giorno};
    }
    throw ErroreUso("invalid time " + Citato(testo) + " for " + std::string(OpzioneAdesso) +
                    ": HH:MM from 00:00 to 23:59 or YYYY-MM-DDTHH:MM is expected");
}

// One row per option: its name, what its value is (empty for an option without one), the options it
// excludes and itself share a group, and what it sets.
struct Opzione {
    std::string_view nome;
    // Does two jobs: being non-empty marks the option as taking a value, and its text completes
    // the "needs a value" message.
    std::string_view valore;
    std::string_view gruppo;
    // A plain function pointer, so the lambdas in the table can't capture anything. It may throw
    // ErroreUso when the value is not valid.
    void (*applica)(Opzioni& opzioni, std::string_view valore);
};

// An option that excludes no other uses its own name as its group, which is what catches it when
// repeated. The weight is stored as typed and judged later by Calcola, while times and the limit
// are checked as soon as they are read.
constexpr Opzione TabellaOpzioni[] = {
    {"--uomo", "", "sesso", [](Opzioni& o, std::string_view) { o.uomo = true; }},
    {"--donna", "", "sesso", [](Opzioni& o, std::string_view) { o.uomo = false; }},
    {"--vuoto", "", "stomaco", [](Opzioni& o, std::string_view) { o.pieno = false; }},
    {"--pieno", "", "stomaco", [](Opzioni& o, std::string_view) { o.pieno = true; }},
    {"--json", "", "uscita", [](Opzioni& o, std::string_view) { o.json = true; }},
    {"--quando", "", "uscita", [](Opzioni& o, std::string_view) { o.quando = true; }},
    {"--ancora", "", "--ancora", [](Opzioni& o, std::string_view) { o.ancora = true; }},
    {OpzionePeso, "the weight in whole kilograms", OpzionePeso,
     [](Opzioni& o, std::string_view v) { o.pesoTesto = v; }},
    {OpzioneUltimo, ValoreOra, OpzioneUltimo,
     [](Opzioni& o, std::string_view v) {
         o.ultimo = Ultimo{std::string(v), OraValida(OpzioneUltimo, v)};
     }},
    {OpzioneAdesso, "the time HH:MM or YYYY-MM-DDTHH:MM", OpzioneAdesso,
     [](Opzioni& o, std::string_view v) { o.adesso = AdessoValido(v); }},
    {OpzioneLimite, "0.5 or 0.0", OpzioneLimite,
     [](Opzioni& o, std::string_view v) { o.limite = LimiteDa(v); }},
};

// The row of an argument that is an option ("--peso", "--peso=80"), or none.
const Opzione* OpzioneDi(std::string_view argomento) {
    for (const Opzione& opzione : TabellaOpzioni) {
        // The '=' must follow the name directly, so "--pesos=80" does not match "--peso". An
        // option without a value matches by its bare name alone, so "--json=1" is reported as
        // unknown.
        const bool conValore = !opzione.valore.empty() && argomento.starts_with(opzione.nome) &&
                               argomento.substr(opzione.nome.size()).starts_with('=');
        if (argomento == opzione.nome || conValore) {
            return &opzione;
        }
    }
    return nullptr;
}

// Options that mean nothing without another one.
void ControllaCombinazioni(const Opzioni& opzioni) {
    // --adesso changes the result just through the last drink or the extra drinks, and --ultimo
    // through the times or the JSON. So --ultimo with --ancora but neither --quando nor --json is
    // refused.
    if (opzioni.adesso && !opzioni.ultimo && !opzioni.ancora) {
        throw ErroreUso(std::string(OpzioneAdesso) + " needs " + std::string(OpzioneUltimo) + " or --ancora");
    }
    if (opzioni.ultimo && !opzioni.quando && !opzioni.json) {
        throw ErroreUso(std::string(OpzioneUltimo) + " needs --quando or --json");
    }
}

} // namespace

// Reads the arguments from left to right into an Opzioni and throws ErroreUso at the first one it
// can't accept. Drinks go to AggiungiBevanda, and options are matched, checked against the earlier
// ones and applied through their table row.
Opzioni AnalizzaArgomenti(std::span<const std::string> argomenti, const FormatSettings& fmt) {
    Opzioni opzioni;
    // Help and the version answer whatever else is given, help first.
    const auto data = [&](std::initializer_list<std::string_view> nomi) {
        return std::any_of(argomenti.begin(), argomenti.end(), [&](const std::string& a) {
            return std::find(nomi.begin(), nomi.end(), a) != nomi.end();
        });
    };
    // Looks at each argument by itself, even one in the place of a value, so "--peso --help" shows
    // the help. Returning early means that mistakes in the other arguments are not reported.
    opzioni.aiuto = data({"--help", "-h"});
    opzioni.versione = data({"--version"});
    if (opzioni.aiuto || opzioni.versione) {
        return opzioni;
    }
    std::array<bool, NumeroBevande> viste{};
    // Holds the table rows of the options met so far. The table is a constant that lives as long
    // as the program, so the pointers stay valid.
    std::vector<const Opzione*> date;
    for (std::size_t i = 0; i < argomenti.size(); ++i) {
        const std::string_view a = argomenti[i];
        const Opzione* opzione = OpzioneDi(a);
        if (opzione == nullptr) {
            // Tested before looking for '=', so "-1=2" is an unknown option and not a drink.
            if (a.starts_with("-")) {
                throw ErroreUso("unknown option " + Citato(a));
            }
            if (a.find('=') == std::string_view::npos) {
                throw ErroreUso("unexpected argument " + Citato(a) + ": drinks are given as DRINK=COUNT");
            }
            AggiungiBevanda(opzioni, a, viste, fmt);
            continue;
        }
        for (const Opzione* data : date) {
            // A shared group means either a repeat or two options that exclude each other, and
            // comparing the names picks the message: --uomo twice is given more than once, --uomo
            // with --donna exclude each other.
            if (data->gruppo == opzione->gruppo) {
                throw ErroreUso(data->nome == opzione->nome
                                    ? std::string(opzione->nome) + " is given more than once"
                                    : std::string(data->nome) + " and " + std::string(opzione->nome) +
                                          " exclude each other");
            }
        }
        date.push_back(opzione);
        std::string_view valore;
        // OpzioneDi has matched already, so an argument longer than the name must be of the form
        // --option=VALUE, and the extra 1 skips the '='. "--peso=" passes an empty value on and
        // does not take the next argument.
        if (a.size() > opzione->nome.size()) {
            valore = a.substr(opzione->nome.size() + 1);
        } else if (!opzione->valore.empty()) {
            if (i + 1 == argomenti.size()) {
                throw ErroreUso(std::string(opzione->nome) + " needs a value, " +
                                std::string(opzione->valore));
            }
            // Takes the next argument whatever it looks like, so "--peso --json" reads --json as
            // the weight. Advancing i keeps the loop from reading the value again as an option or
            // a drink.
            valore = argomenti[++i];
        }
        opzione->applica(opzioni, valore);
    }
    // Has to wait for the end of the loop, since options may come in any order.
    ControllaCombinazioni(opzioni);
    return opzioni;
}

namespace {

// Everything written reaches its destination, or the one line on standard error says it did not. The
// text goes out in one write, so that the reason of a failure is the last one the system gave.
int Consegna(const std::ostringstream& testo, std::ostream& out, std::ostream& err) {
    // Cleared first, so that an error left by some earlier call is not given as the reason for
    // this failure. If it is still 0 after a failed write, the message goes out without a reason.
    errno = 0;
    out << testo.view();
    // A buffered stream may accept the text and fail just when it is flushed, so the state is
    // tested after this.
    out.flush();
    if (out) {
        return EsitoOk;
    }
    const std::error_code motivo(errno, std::generic_category());
    ScriviErrore(err, "cannot write the output" + (motivo ? ": " + motivo.message() : ""));
    return EsitoErroreScrittura;
}

// Now: the moment of --adesso, or the system clock.
Momento AdessoDa(const Opzioni& opzioni, Momento sistema, const FusoOrario& fuso) {
    if (!opzioni.adesso) {
        return sistema;
    }
    const OraLocale ora =
        opzioni.adesso->giorno.value_or(std::chrono::floor<std::chrono::days>(fuso.Locale(sistema))) +
        opzioni.adesso->ora;
    const std::vector<Momento> candidati = fuso.Candidati(ora);
    // Checked before Istanti is asked, so a time outside the clock's range gets its own message
    // and not the one about a skipped time. front and back are read without a test, so Candidati
    // must give at least one moment, the earliest first.
    if (candidati.front() < PrimoMomentoDiSistema || candidati.back() > UltimoMomentoDiSistema) {
        throw ErroreUso("invalid time " + Citato(opzioni.adesso->testo) + " for " +
                        std::string(OpzioneAdesso) + ": the system clock holds only " +
                        TestoIso(PrimoMomentoDiSistema, fuso) + " to " +
                        TestoIso(UltimoMomentoDiSistema, fuso));
    }
    const std::vector<Momento> istanti = fuso.Istanti(ora);
    if (istanti.empty()) {
        throw ErroreUso("invalid time " + Citato(opzioni.adesso->testo) + " for " +
                        std::string(OpzioneAdesso) + ": the clock skips it that day");
    }
    // A time the clock shows twice gives two moments, and the first one is taken, as the usage
    // text says.
    return istanti.front();
}

// The last drink and now, when the last drink is given.
std::optional<Momenti> MomentiDa(const Opzioni& opzioni, Momento adesso, const FusoOrario& fuso) {
    if (!opzioni.ultimo) {
        return std::nullopt;
    }
    // Searches backwards from now: with 00:30 as the present time, 23:15 is the evening before.
    // None means that the time found fell in the hour skipped by a clock change.
    const std::optional<Momento> ultimo = OraPassata(opzioni.ultimo->ora, adesso, fuso);
    if (!ultimo) {
        throw ErroreUso("invalid time " + Citato(opzioni.ultimo->testo) + " for " +
                        std::string(OpzioneUltimo) + ": the clock skipped it when it was last set forward");
    }
    return Momenti{*ultimo, adesso, fuso};
}

} // namespace

// Runs the whole tool and returns its exit status. The caller may pass a clock and a time zone to
// fix the present moment, otherwise the system ones are used.
int Esegui(std::span<const std::string> argomenti, const FormatSettings& fmt, std::ostream& out,
           std::ostream& err, std::optional<Momento> orologio, std::optional<FusoOrario> fuso) {
    Opzioni opzioni;
    const FusoOrario& fusoUsato = fuso ? *fuso : FusoLocale();
    Momento adesso{};
    std::optional<Momenti> ore;
    // Collects the output until all the work has succeeded, so bad input leaves the output stream
    // empty.
    std::ostringstream testo;
    try {
        opzioni = AnalizzaArgomenti(argomenti, fmt);
        if (!opzioni.aiuto && !opzioni.versione) {
            // The present moment comes first because the last drink is searched backwards from it.
            // Both calls can throw ErroreUso, so they stay inside this try block. Help and version
            // skip them and need no clock.
            adesso = AdessoDa(opzioni, orologio ? *orologio : OrologioDiSistema(), fusoUsato);
            ore = MomentiDa(opzioni, adesso, fusoUsato);
        }
    } catch (const ErroreUso& e) {
        ScriviErrore(err, e.what(), ProvaAiuto);
        return EsitoInputErrato;
    }
    if (opzioni.aiuto) {
        testo << Uso(fmt.lingua);
        return Consegna(testo, out, err);
    }
    if (opzioni.versione) {
        testo << NomeProgramma << ' ' << BEVOMETRO_VERSION << '\n';
        return Consegna(testo, out, err);
    }
    std::string bevuto;
    EsitoCalcolo esito;
    try {
        const auto voci = VociDi(opzioni.quantita, fmt);
        esito = Calcola({opzioni.pesoTesto, opzioni.uomo, opzioni.pieno, voci, opzioni.limite}, fmt,
                        CaricaTestoIncorporato, bevuto);
    } catch (const PesoNonValido&) {
        // A weight refused this way is quoted as typed in an English message. Other exceptions
        // from the calculation are worded by MessaggioErrore in the user's language.
        ScriviErrore(err,
                     "invalid weight " + Citato(opzioni.pesoTesto) + ": whole kilograms above 0 are expected",
                     ProvaAiuto);
        return EsitoInputErrato;
    } catch (const Exception& e) {
        ScriviErrore(err, MessaggioErrore(e, fmt.lingua), ProvaAiuto);
        return EsitoInputErrato;
    }
    // Checked before anything is derived from the level, so an infinite or NaN estimate ends as
    // bad input and never reaches a writer.
    if (esito.livello && !std::isfinite(*esito.livello)) {
        ScriviErrore(err, "the drinks and the weight give no finite level", ProvaAiuto);
        return EsitoInputErrato;
    }
    const std::optional<Ancora> ancora =
        opzioni.ancora ? std::optional<Ancora>(Ancora{esito.unAltro, adesso, fusoUsato}) : std::nullopt;
    // With the last drink given, the result is told for now, as the result form tells it.
    const std::optional<EsitoCalcolo> esitoAdesso =
        ore ? std::optional<EsitoCalcolo>(
                  EsitoAdesso(esito, opzioni.limite, *ore, fmt, CaricaTestoIncorporato))
            : std::nullopt;
    if (opzioni.json) {
        // The JSON carries both the estimate and, with a last drink, the result for now under
        // separate keys.
        ScriviJson(testo, esito, esito.livello ? std::optional<std::string>(bevuto) : std::nullopt, ore,
                   opzioni.limite, ancora, esitoAdesso);
    } else {
        // Plain output shows a single result: the one for now when the last drink is known,
        // otherwise the estimate.
        ScriviSemplice(testo, esitoAdesso.value_or(esito));
        if (opzioni.quando && esito.livello) {
            testo << '\n';
            // Uses the level of the estimate and not the one fallen by now, because the waiting
            // times are counted from the last drink.
            ScriviTesto(testo, TestoQuando(*esito.livello, fmt, opzioni.limite, ore));
            testo << '\n';
        }
        // A calculation may give no rows, and ScriviAncora reads them without a test.
        if (ancora && ancora->righe) {
            ScriviAncora(testo, *ancora, fmt);
        }
    }
    return Consegna(testo, out, err);
}

// Reads the decimal separator from the user's environment. setlocale changes the whole process and
// may race with other threads that use the locale, so this belongs at startup, before any are
// started.
FormatSettings FormatoDelLocale() {
    FormatSettings fmt;
    // An unknown locale in the environment makes setlocale return null, and the default separator
    // of FormatSettings then stays in place.
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        // Has to be read before the locale is set back to "C" below, since that call may overwrite
        // what localeconv points to.
        const char* separatore = std::localeconv()->decimal_point;
        if (separatore != nullptr && *separatore != '\0') {
            fmt.decimalSeparator = separatore;
        }
    }
    // Nothing else in the process should see the user's numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    fmt.lingua = LinguaDellAmbiente(std::getenv);
    return fmt;
}

} // namespace bevometro::calc
