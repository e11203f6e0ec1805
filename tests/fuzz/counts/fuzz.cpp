// Entry texts and numbers as they could come from anywhere: every conversion either gives a value or
// an EConvertError, and a count written into an entry reads back unchanged with the label kept.
#include "core/catalogo.h"
#include "core/conversioni.h"
#include "tests/fuzz/comune/utf8.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace bevometro;

// Each input is tried with both decimal separators.
const FormatSettings Separatori[] = {{"."}, {","}};

// Counts up to this many halves round-trip exactly through the text and the rounding to tenths.
constexpr std::uint32_t MetaMassime = 1u << 31;

// Larger counts may be written rounded up beyond the largest double.
constexpr double QuantitaMassimaScritta = 1e308;

void Verifica(bool condizione, const char* cosa) {
    if (!condizione) {
        std::fprintf(stderr, "counts fuzz: %s\n", cosa);
        std::abort();
    }
}

// The quoted text of a conversion message; what() would stop at a NUL byte, so the whole message is read.
std::optional<std::string_view> TestoCitato(const EConvertError& e, std::string_view tipo) {
    const std::string_view m = e.Messaggio();
    const std::string coda = "\" is an invalid " + std::string(tipo);
    // The length is checked because the ending itself begins with a quote: a message made of the
    // ending alone would pass the other two tests and make the subtraction below wrap around.
    if (m.size() < 1 + coda.size() || m.front() != '"' || !m.ends_with(coda)) {
        return std::nullopt;
    }
    // Cuts by length from both ends, so quotes inside the text do no harm: "12x" is an invalid
    // integer gives 12x.
    return m.substr(1, m.size() - 1 - coda.size());
}

// The value of `conversione`, or nothing when it raised EConvertError quoting `testo` (any quoted text
// when `testo` is not given); any other failure escapes.
template <typename F>
auto ValoreOErrore(F conversione, std::string_view tipo, std::optional<std::string_view> testo = std::nullopt)
    -> std::optional<decltype(conversione())> {
    try {
        return conversione();
    } catch (const EConvertError& e) {
        const auto citato = TestoCitato(e, tipo);
        // Verifica aborts on an empty value, so the next line may dereference citato.
        Verifica(citato.has_value(), "conversion message not in the program's form");
        Verifica(!testo || *citato == *testo, "conversion message does not quote the whole text");
        return std::nullopt;
    }
}

// Copies the bytes, since the input need not be aligned for T. Too few bytes give zero: an input
// of 5 fills a 32-bit number but leaves a double at 0.
template <typename T> T Leggi(std::string_view dati, std::size_t da) {
    T valore{};
    if (dati.size() >= da + sizeof valore) {
        std::memcpy(&valore, dati.data() + da, sizeof valore);
    }
    return valore;
}

// A sign alone is not enough: "-12" passes, while "+", "" and "1 2" do not.
bool SoloSegnoECifre(std::string_view t) {
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        t.remove_prefix(1);
    }
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

void ProvaStrToInt(std::string_view testo) {
    const auto valore = ValoreOErrore([&] { return StrToInt(testo); }, "integer", testo);
    const std::string_view t = SenzaBlank(testo);
    Verifica(!valore || SoloSegnoECifre(t), "StrToInt accepted a text that is not a sign and digits");
    // Nine characters hold at most 999999999, which fits 32 bits, so such a text must be accepted.
    // Longer ones may overflow and can go either way.
    Verifica(valore || !SoloSegnoECifre(t) || t.size() > 9, "StrToInt rejected a small whole number");
    if (valore) {
        Verifica(StrToInt(std::to_string(*valore)) == *valore, "StrToInt does not read its own value back");
    }
}

// Makes no claim about which texts are numbers, only that a refusal quotes the whole text and an
// accepted value is finite.
void ProvaStrToFloat(std::string_view testo, const FormatSettings& fmt) {
    const auto valore = ValoreOErrore([&] { return StrToFloat(testo, fmt); }, "float", testo);
    if (valore) {
        Verifica(std::isfinite(*valore), "StrToFloat gave a value that is not finite");
    }
}

void ProvaFormati(double d, const FormatSettings& fmt) {
    // Both writers also run on NaN and infinity, to show that they return; the checks on their
    // texts apply to finite numbers only.
    const std::string generale = FloatToStr(d, fmt);
    const std::string display = FormatFloat000(d, fmt);
    if (!std::isfinite(d)) {
        return;
    }
    Verifica(generale.find(' ') == std::string::npos, "FloatToStr wrote a blank");
    const std::size_t sep = display.find(fmt.decimalSeparator);
    // For "1.234" the separator is at 1, so the size must be 1 + 1 + 3 = 5.
    Verifica(sep != std::string::npos && display.size() == sep + fmt.decimalSeparator.size() + 3,
             "FormatFloat000 did not write exactly three decimals");
    // Leaves out the ends of double's range, where rounding the text could overflow or lose
    // digits. Zero is let in by name because it fails the lower bound.
    if (std::fabs(d) < 1e300 && (d == 0 || std::fabs(d) > 1e-300)) {
        const auto letto = ValoreOErrore([&] { return StrToFloat(generale, fmt); }, "float");
        Verifica(letto.has_value(), "FloatToStr wrote a text that StrToFloat rejects");
        // Fifteen significant digits are off by at most 5e-15 of the value, so 1e-14 leaves a
        // little room for reading back.
        Verifica(std::fabs(*letto - d) <= std::fabs(d) * 1e-14, "FloatToStr lost more than 15 digits");
    }
    // Below 1e12 the whole part has at most 12 digits, which with three decimals makes the 15 that
    // a double can carry.
    if (std::fabs(d) < 1e12) {
        const auto letto = ValoreOErrore([&] { return StrToFloat(display, fmt); }, "float");
        Verifica(letto.has_value(), "FormatFloat000 wrote a text that StrToFloat rejects");
        Verifica(std::fabs(*letto - d) <= 0.0005 + std::fabs(d) * 1e-14,
                 "FormatFloat000 is off by more than half");
    }
}

// The label that ComponiVoce wrote behind "n. " + count + " ".
std::string_view Etichetta(std::string_view voce, const std::string& conteggio) {
    // The result is a view into voce, which must outlive it.
    const std::string inizio = "n. " + conteggio + " ";
    Verifica(voce.starts_with(inizio), "ComponiVoce did not start with n., the count and a blank");
    return voce.substr(inizio.size());
}

void ProvaVoce(std::string_view testo, double quantita, const FormatSettings& fmt) {
    // The old entry may be unreadable or give infinity; only NaN is ruled out.
    const auto letta = ValoreOErrore([&] { return LeggiQuantita(testo, fmt); }, "float");
    if (letta) {
        Verifica(!std::isnan(*letta), "LeggiQuantita gave NaN");
    }

    const std::string voce = ComponiVoce(testo, quantita, fmt);
    const std::string_view etichetta = Etichetta(voce, FloatToStr(quantita, fmt));
    // An empty label is found in any text, so an entry without one passes.
    Verifica(testo.find(etichetta) != std::string_view::npos, "the label is not taken from the old entry");
    Verifica(SenzaBlank(etichetta) == etichetta, "the label keeps blanks at its ends");
    Verifica(!fuzz::Utf8Valido(testo) || fuzz::Utf8Valido(voce), "ComponiVoce broke valid UTF-8");
    // Both sides get a count of 0, so any difference can only come from the label: writing an
    // entry twice must not trim or shift it further.
    Verifica(ComponiVoce(voce, 0, fmt) == ComponiVoce(testo, 0, fmt), "a second count changed the label");

    if (std::isfinite(quantita) && std::fabs(quantita) < QuantitaMassimaScritta) {
        const auto riletta = ValoreOErrore([&] { return LeggiQuantita(voce, fmt); }, "float");
        Verifica(riletta.has_value() && std::isfinite(*riletta), "a finite count does not read back as one");
        // Reading rounds to tenths, so half a tenth may be lost: 2.34 may come back as 2.3.
        Verifica(std::fabs(*riletta - quantita) <= 0.05 + std::fabs(quantita) * 1e-14,
                 "a count reads back as another");
    }
    const double meta = quantita * 2;
    // Whole halves must come back exactly: 2.5 doubled is 5, equal to its floor, while 2.3 gives
    // 4.6 and is skipped. NaN fails the comparisons and is skipped too.
    if (quantita >= 0 && meta < MetaMassime && std::floor(meta) == meta) {
        const auto riletta = ValoreOErrore([&] { return LeggiQuantita(voce, fmt); }, "float");
        Verifica(riletta.has_value() && *riletta == quantita, "a written count does not read back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view testo(reinterpret_cast<const char*>(data), size);
    // The same leading bytes serve as count, as double and as part of the text. The remainder
    // keeps the number of halves under MetaMassime, as the exact check in ProvaVoce requires.
    const double meta = static_cast<double>(Leggi<std::uint32_t>(testo, 0) % MetaMassime);
    const double qualsiasi = Leggi<double>(testo, 0);

    ProvaStrToInt(testo);
    for (const FormatSettings& fmt : Separatori) {
        ProvaStrToFloat(testo, fmt);
        ProvaFormati(qualsiasi, fmt);
        // Dividing by two gives a count in whole halves, so this call reaches the exact check; the
        // next one mostly tests the tolerant one.
        ProvaVoce(testo, meta / 2, fmt);
        ProvaVoce(testo, qualsiasi, fmt);
    }
    return 0;
}
