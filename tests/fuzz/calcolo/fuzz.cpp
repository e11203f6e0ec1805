// The calculate command on any weight text and any drink list: a result or an EConvertError, a finite
// level for counts that cannot overflow, and texts that stay valid UTF-8 when the input is.
#include "core/calcolo.h"
#include "core/catalogo.h"
#include "core/stima.h"
#include "tests/fuzz/comune/utf8.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace bevometro;

// Below this every count times any per-unit value, summed fifteen times, stays finite.
constexpr double QuantitaSicura = 1e300;
// Bounds the weights drawn as numbers, on both sides of zero; larger ones can still arrive as free
// text.
constexpr std::int64_t PesoEstremo = 100000;

// Aborting makes the fuzzer report a crash and keep the input that broke the rule.
void Verifica(bool condizione, const char* cosa) {
    if (!condizione) {
        std::fprintf(stderr, "calcolo fuzz: %s\n", cosa);
        std::abort();
    }
}

// ConsumeEnum needs kMaxValue to equal the last value, and the values to run from 0 without gaps;
// a new kind added at the end must move it.
enum class Voce { Iniziale, MetaUnita, QualsiasiNumero, QualsiasiTesto, kMaxValue = QualsiasiTesto };

std::string VoceDa(FuzzedDataProvider& dati, std::size_t indice, const FormatSettings& fmt) {
    const std::string iniziale(Catalogo[indice].voceIniziale);
    switch (dati.ConsumeEnum<Voce>()) {
    case Voce::Iniziale:
        return iniziale;
    case Voce::MetaUnita:
        // Any 32-bit number halved, such as 3 giving 1.5; a double holds each of these exactly.
        return ComponiVoce(iniziale, dati.ConsumeIntegral<std::uint32_t>() / 2.0, fmt);
    case Voce::QualsiasiNumero:
        // Covers the whole finite range of double, negative numbers included, but not NaN or
        // infinity.
        return ComponiVoce(iniziale, dati.ConsumeFloatingPoint<double>(), fmt);
    case Voce::QualsiasiTesto:
        // May hold no readable count at all, which is how the invalid float outcome is reached.
        return dati.ConsumeRandomLengthString(64);
    }
    return iniziale;
}

// Half of the choices give a well-formed whole number, so that many inputs get past the weight;
// the others try arbitrary text.
std::string PesoDa(FuzzedDataProvider& dati) {
    if (dati.ConsumeBool()) {
        return std::to_string(dati.ConsumeIntegralInRange<std::int64_t>(-PesoEstremo, PesoEstremo));
    }
    return dati.ConsumeRandomLengthString(32);
}

// Reads the weight apart from Calcola, so the entry point knows which outcome to demand.
std::optional<std::int32_t> PesoIntero(const std::string& peso) {
    try {
        return StrToInt(peso);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// Every count is a number that cannot overflow the sum.
bool QuantitaFinite(const std::array<std::string, NumeroBevande>& voci, const FormatSettings& fmt) {
    for (const std::string& voce : voci) {
        try {
            // Written as a negated "less than" so that NaN, for which every comparison is false,
            // also counts as not finite.
            if (!(std::fabs(LeggiQuantita(voce, fmt)) < QuantitaSicura)) {
                return false;
            }
        } catch (const EConvertError&) {
            // An unreadable count only withdraws the promise of a finite level; whether Calcola
            // should fail is judged elsewhere.
            return false;
        }
    }
    return true;
}

// Result texts are held to valid UTF-8 only when this is true, since they may repeat parts of the
// input.
bool TuttoUtf8(const std::string& peso, const std::array<std::string, NumeroBevande>& voci) {
    if (!fuzz::Utf8Valido(peso)) {
        return false;
    }
    for (const std::string& voce : voci) {
        if (!fuzz::Utf8Valido(voce)) {
            return false;
        }
    }
    return true;
}

void VerificaEsito(const EsitoCalcolo& esito, std::int32_t peso, bool quantitaFinite, bool utf8,
                   const std::string& bevuto) {
    Verifica(!esito.livelloTesto.empty(), "no level display");
    if (peso >= PesoSpeciale) {
        // A special weight must give no level, show "..." and also empty the text of what was
        // drunk.
        Verifica(!esito.livello && esito.livelloTesto == "..." && bevuto.empty(),
                 "a special weight estimated a level");
    } else {
        Verifica(esito.livello && !esito.immagine.empty() && !esito.verdetto.empty() && !esito.testo.empty(),
                 "a result was left out");
        Verifica(!quantitaFinite || std::isfinite(*esito.livello), "finite counts gave a level that is not");
        // Infinity and NaN pass here because huge counts may produce them; the check above rules
        // them out for counts within bounds.
        Verifica(!std::isfinite(*esito.livello) || *esito.livello >= 0, "negative level from counts >= 0");
    }
    if (utf8) {
        Verifica(fuzz::Utf8Valido(esito.livelloTesto) && fuzz::Utf8Valido(esito.immagine) &&
                     fuzz::Utf8Valido(esito.verdetto) && fuzz::Utf8Valido(esito.testo) &&
                     fuzz::Utf8Valido(bevuto),
                 "a result text is not valid UTF-8");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The order of the Consume calls decides what each input byte means, so changing it gives
    // saved inputs another meaning.
    FuzzedDataProvider dati(data, size);
    const FormatSettings fmt{dati.ConsumeBool() ? "," : "."};
    const bool uomo = dati.ConsumeBool();
    const bool pieno = dati.ConsumeBool();
    const std::string peso = PesoDa(dati);
    std::array<std::string, NumeroBevande> voci;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        voci[i] = VoceDa(dati, i, fmt);
    }

    const std::optional<std::int32_t> intero = PesoIntero(peso);
    // Starts with leftover text, so a special weight that fails to clear it is noticed.
    std::string bevuto = "dal calcolo di prima\r\n";
    try {
        // Three endings are accepted: a result, an EConvertError or a PesoNonValido. Any other
        // exception escapes and ends the run as a failure.
        const EsitoCalcolo esito = Calcola({peso, uomo, pieno, voci}, fmt, CaricaTestoIncorporato, bevuto);
        Verifica(intero.has_value(), "a weight that is not a whole number was accepted");
        VerificaEsito(esito, *intero, QuantitaFinite(voci, fmt), TuttoUtf8(peso, voci), bevuto);
    } catch (const EConvertError& e) {
        const std::string messaggio = MessaggioErrore(e, fmt.lingua);
        if (!intero) {
            Verifica(messaggio ==
                         "EConvertError error raised, with message : \"" + peso + "\" is an invalid integer",
                     "the weight's message does not quote the weight");
        } else {
            // With a readable weight only a count can fail to convert, and a special weight must
            // not fail even then. A weight of zero or less together with a bad count may end here
            // or in the next handler.
            Verifica(*intero < PesoSpeciale && messaggio.ends_with("\" is an invalid float"),
                     "a failure other than an unreadable count");
        }
    } catch (const PesoNonValido&) {
        Verifica(intero && *intero <= 0, "a weight above zero was refused as not a weight");
    }
    return 0;
}
