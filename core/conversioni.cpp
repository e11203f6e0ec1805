/*
 * Converts between numbers and text using only the settings passed in, never the process locale.
 * StrToInt and StrToFloat trim the text, check it character by character and report failures
 * through Invalido. In the other direction Scomponi reduces a value to its significant decimal
 * digits, which FloatToStr and CifreMillesimi lay out. FormatFloat000 and MillesimiMostrati both
 * build on CifreMillesimi, so the text shown and the whole thousandths agree.
 */
#include "core/conversioni.h"

#include <algorithm>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace bevometro {

namespace {

// A double carries 15 decimal digits reliably; stopping there hides binary noise, so 0.1 + 0.2 is
// written as 0.3.
constexpr int CifreSignificative = 15;
constexpr int DecimaliDisplay = 3;

bool Blank(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // trimmed as blanks, cutting into UTF-8 characters.
    return static_cast<unsigned char>(c) <= 32;
}

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void Invalido(std::string_view text, const char* tipo) {
    std::string messaggio;
    // The 24 extra bytes hold the quotes, the fixed words and the longer type name, "integer".
    messaggio.reserve(text.size() + 24);
    messaggio += '"';
    messaggio += text;
    messaggio += "\" is an invalid ";
    messaggio += tipo;
    throw EConvertError(messaggio);
}

// The significant decimal digits of a finite, non-zero |value| rounded to 15 digits, with trailing
// zeros dropped, and the power of ten of the first digit.
struct Decimale {
    // For 0.58 the digits are "58" and the exponent is -1; for 1234.5 they are "12345" and 3.
    std::string cifre;
    int esponente = 0;
};

// Callers must deal with infinities and NaN first: their text has no 'e' to split at.
Decimale Scomponi(double value) {
    std::array<char, 40> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, CifreSignificative - 1);
    const std::string_view testo(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const auto e = testo.find('e');
    Decimale d;
    for (char c : testo.substr(0, e)) {
        if (Cifra(c)) {
            d.cifre += c;
        }
    }
    // from_chars accepts a leading minus but no plus, so the plus of "e+03" is stepped over.
    std::from_chars(testo.data() + e + 1 + (testo[e + 1] == '+' ? 1 : 0), testo.data() + testo.size(),
                    d.esponente);
    while (d.cifre.size() > 1 && d.cifre.back() == '0') {
        d.cifre.pop_back();
    }
    return d;
}

std::string NonFinito(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string_view SenzaBlank(std::string_view text) {
    while (!text.empty() && Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b) {
    // Bytes outside A to Z are compared as they are, so accented letters must match exactly.
    const auto minuscola = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return minuscola(x) == minuscola(y); });
}

std::int32_t StrToInt(std::string_view text) {
    const std::string_view t = SenzaBlank(text);
    std::size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negativo = t[i] == '-';
        ++i;
    }
    if (i == t.size()) {
        Invalido(text, "integer");
    }
    std::int64_t valore = 0;
    // One more than the largest 32-bit value, so that the digits of -2147483648 get through.
    // Testing after each digit also keeps the 64-bit sum from overflowing, however long the text
    // is.
    constexpr std::int64_t limite = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < t.size(); ++i) {
        if (!Cifra(t[i])) {
            Invalido(text, "integer");
        }
        valore = valore * 10 + (t[i] - '0');
        if (valore > limite) {
            Invalido(text, "integer");
        }
    }
    if (negativo) {
        valore = -valore;
    }
    // Catches 2147483648 without a minus, which the loop lets pass.
    if (valore > std::numeric_limits<std::int32_t>::max()) {
        Invalido(text, "integer");
    }
    return static_cast<std::int32_t>(valore);
}

double StrToFloat(std::string_view text, const FormatSettings& fmt) {
    const std::string_view t = SenzaBlank(text);
    // The number rewritten as from_chars expects it, with a full stop and no leading plus: with a
    // comma as separator, "+1,50" becomes "1.50".
    std::string normale;
    normale.reserve(t.size());
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') {
            normale += '-';
        }
        ++i;
    }
    // Only one decimal point is taken. In "1.234,5" the full stop uses it up, the comma ends the
    // loop, and the text is rejected: thousands separators are not supported.
    bool punto = false;
    bool cifre = false;
    while (i < t.size()) {
        if (Cifra(t[i])) {
            normale += t[i];
            cifre = true;
            ++i;
        } else if (!punto && !fmt.decimalSeparator.empty() && t.substr(i).starts_with(fmt.decimalSeparator)) {
            normale += '.';
            punto = true;
            i += fmt.decimalSeparator.size();
        } else if (!punto && t[i] == '.') {
            normale += '.';
            punto = true;
            ++i;
        } else {
            break;
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." are read, but "." alone is
    // not.
    if (!cifre) {
        Invalido(text, "float");
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        normale += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            normale += t[i];
            ++i;
        }
        const std::size_t inizio = i;
        while (i < t.size() && Cifra(t[i])) {
            normale += t[i];
            ++i;
        }
        if (i == inizio) {
            Invalido(text, "float");
        }
    }
    // Anything left over, such as the "x" of "12x", makes the whole text invalid.
    if (i != t.size()) {
        Invalido(text, "float");
    }
    double valore = 0;
    const auto res = std::from_chars(normale.data(), normale.data() + normale.size(), valore);
    // A well-formed number can still be too large for a double, such as 1e999.
    if (res.ec != std::errc{} || res.ptr != normale.data() + normale.size() || !std::isfinite(valore)) {
        Invalido(text, "float");
    }
    return valore;
}

std::string FloatToStr(double value, const FormatSettings& fmt) {
    if (!std::isfinite(value)) {
        return NonFinito(value);
    }
    // Negative zero also compares equal to 0 and so loses its sign.
    if (value == 0) {
        return "0";
    }
    const Decimale d = Scomponi(value);
    const int n = static_cast<int>(d.cifre.size());
    std::string out = value < 0 ? "-" : "";
    // Exponent form starts below 0.00001 and at 1e15: 0.000001 is written "1E-6", while 0.00001
    // stays in plain form.
    if (d.esponente < -5 || d.esponente >= CifreSignificative) {
        out += d.cifre[0];
        if (n > 1) {
            out += fmt.decimalSeparator;
            out += d.cifre.substr(1);
        }
        out += 'E';
        out += std::to_string(d.esponente);
    } else if (d.esponente < 0) {
        out += '0';
        out += fmt.decimalSeparator;
        // 0.05 has the digit "5" and exponent -2, so one zero goes between separator and digit.
        out.append(static_cast<std::size_t>(-d.esponente - 1), '0');
        out += d.cifre;
    } else {
        const int intere = d.esponente + 1;
        // Dropped trailing zeros are put back: 1200 has the digits "12" and needs four places.
        // 12.5 has "125" and two places, so it takes the other branch.
        if (n <= intere) {
            out += d.cifre;
            out.append(static_cast<std::size_t>(intere - n), '0');
        } else {
            out += d.cifre.substr(0, static_cast<std::size_t>(intere));
            out += fmt.decimalSeparator;
            out += d.cifre.substr(static_cast<std::size_t>(intere));
        }
    }
    return out;
}

namespace {

// The digits of a finite `value`'s magnitude with exactly three decimals and no separator ("580" for
// 0.58), rounded as the level display rounds them.
std::string CifreMillesimi(double value) {
    std::string intere = "0";
    // One digit more than is shown; the fourth decides the rounding.
    std::string decimali(DecimaliDisplay + 1, '0');
    if (value != 0) {
        const Decimale d = Scomponi(value);
        if (d.esponente >= 0) {
            const auto nIntere = static_cast<std::size_t>(d.esponente) + 1;
            intere = d.cifre.substr(0, std::min(nIntere, d.cifre.size()));
            intere.resize(nIntere, '0');
            if (d.cifre.size() > nIntere) {
                decimali = d.cifre.substr(nIntere);
            }
        } else {
            // Zeros that follow the decimal point are restored: 0.05 gives "05", padded to "0500"
            // below.
            decimali = std::string(static_cast<std::size_t>(-d.esponente - 1), '0') + d.cifre;
        }
        decimali.resize(DecimaliDisplay + 1, '0');
    }
    // The 15-digit decimal value is rounded half away from zero, so a level such as 0.1565 that the
    // sum only approximates still shows as 0.157.
    const bool suPerEccesso = decimali[DecimaliDisplay] >= '5';
    decimali.resize(DecimaliDisplay);
    std::string cifre = intere + decimali;
    if (suPerEccesso) {
        // Carries through trailing nines: 0.9996 starts as "0999" and becomes "1000". When every
        // digit is a nine, as for 9.9996, the number gains a digit and becomes "10000".
        std::size_t i = cifre.size();
        while (i > 0 && cifre[i - 1] == '9') {
            cifre[--i] = '0';
        }
        if (i == 0) {
            cifre.insert(cifre.begin(), '1');
        } else {
            ++cifre[i - 1];
        }
    }
    return cifre;
}

bool Negativo(double value, const std::string& cifre) {
    // A value that rounds to zero gets no minus: -0.0004 shows as 0.000.
    return value < 0 && cifre.find_first_not_of('0') != std::string::npos;
}

} // namespace

std::string FormatFloat000(double value, const FormatSettings& fmt) {
    if (!std::isfinite(value)) {
        return NonFinito(value);
    }
    const std::string cifre = CifreMillesimi(value);
    // The last three digits are the decimals, and at least one digit always precedes them: "0580"
    // splits into "0" and "580".
    const std::size_t nIntere = cifre.size() - DecimaliDisplay;
    std::string out;
    if (Negativo(value, cifre)) {
        out += '-';
    }
    out += cifre.substr(0, nIntere);
    out += fmt.decimalSeparator;
    out += cifre.substr(nIntere);
    return out;
}

std::optional<std::int64_t> MillesimiMostrati(double value) {
    // Below this bound the thousandths stay within about 1e18, which a signed 64-bit integer
    // holds.
    constexpr double Massimo = 1e15;
    // Written as a negated comparison so that NaN, for which every comparison is false, is turned
    // away too.
    if (!(std::fabs(value) < Massimo)) {
        return std::nullopt;
    }
    std::int64_t millesimi = 0;
    const std::string cifre = CifreMillesimi(value);
    for (const char c : cifre) {
        millesimi = millesimi * 10 + (c - '0');
    }
    return Negativo(value, cifre) ? -millesimi : millesimi;
}

double ArrotondaPari(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double sotto = std::floor(value);
    const double scarto = value - sotto;
    if (scarto < 0.5) {
        return sotto;
    }
    if (scarto > 0.5) {
        return sotto + 1;
    }
    // On an exact half the even neighbour wins: 2.5 gives 2 and 3.5 gives 4. Since floor goes
    // downwards, -2.5 starts from -3, which is odd, and gives -2.
    return std::fmod(sotto, 2.0) == 0 ? sotto : sotto + 1;
}

} // namespace bevometro
