#include "core/bicchiere.h"

#include "core/catalogo.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace bevometro {

namespace {

constexpr int DecimiPerUnita = 10;
// A glass and its count: the count of one unit has a model of its own, for the languages that say "unit"
// there and "units" elsewhere.
constexpr std::string_view BicchiereUnaUnita = DaTradurre("%1 cc al %2% = 1 unità");
constexpr std::string_view BicchiereUnita = DaTradurre("%1 cc al %2% = %3 unità");

// Beyond any valid value: digits past it only make a longer number that is out of range anyway.
constexpr int OltreGamma = 100000;

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

// The digits as a number, capped just beyond any range.
int ValoreCifre(std::string_view cifre) {
    int numero = 0;
    for (const char c : cifre) {
        numero = std::min(numero * 10 + (c - '0'), OltreGamma);
    }
    return numero;
}

bool SoloCifre(std::string_view testo) {
    return !testo.empty() && std::all_of(testo.begin(), testo.end(), Cifra);
}

Letto InGamma(int valore, int minimo, int massimo) {
    if (valore < minimo || valore > massimo) {
        return {Digitazione::FuoriGamma, 0};
    }
    return {Digitazione::Valida, valore};
}

bool Valido(const Bicchiere& b) {
    return b.cc >= VolumeMinimoCc && b.cc <= VolumeMassimoCc && b.decimiGrado >= GradoMinimo &&
           b.decimiGrado <= GradoMassimo;
}

} // namespace

Bicchiere BicchiereDiRiferimento(std::size_t bevanda) {
    const Bevanda& b = Catalogo.at(bevanda);
    return {b.servizio.unitaCc, b.decimiGrado};
}

double UnitaBicchiere(std::size_t bevanda, Bicchiere preso) {
    if (!Valido(preso)) {
        throw std::out_of_range("glass outside 10 to 2000 cc or 0.1 to 80 %vol");
    }
    const Bicchiere unita = BicchiereDiRiferimento(bevanda);
    // Alcohol in cc times tenths of %vol; the glass's is doubled so that the quotient counts halves.
    const std::int64_t alcolDoppio = std::int64_t{2} * preso.cc * preso.decimiGrado;
    const std::int64_t alcolUnita = std::int64_t{unita.cc} * unita.decimiGrado;
    const std::int64_t mezze = (alcolDoppio + alcolUnita - 1) / alcolUnita;
    return static_cast<double>(mezze) / 2;
}

Letto LeggiVolume(std::string_view testo) {
    const std::string_view cifre = SenzaBlank(testo);
    if (cifre.empty()) {
        return {Digitazione::Vuota, 0};
    }
    if (!SoloCifre(cifre)) {
        return {Digitazione::NonNumero, 0};
    }
    return InGamma(ValoreCifre(cifre), VolumeMinimoCc, VolumeMassimoCc);
}

Letto LeggiGrado(std::string_view testo) {
    const std::string_view numero = SenzaBlank(testo);
    if (numero.empty()) {
        return {Digitazione::Vuota, 0};
    }
    const std::size_t virgola = numero.find_first_of(".,");
    const std::string_view intera = numero.substr(0, virgola);
    const std::string_view decimali =
        virgola == std::string_view::npos ? std::string_view{} : numero.substr(virgola + 1);
    const bool decimaleValido =
        virgola == std::string_view::npos ||
        (SoloCifre(decimali) && decimali.find_first_not_of('0', 1) == std::string_view::npos);
    if (!SoloCifre(intera) || !decimaleValido) {
        return {Digitazione::NonNumero, 0};
    }
    const int decimo = decimali.empty() ? 0 : decimali[0] - '0';
    return InGamma(std::min(ValoreCifre(intera) * DecimiPerUnita + decimo, OltreGamma), GradoMinimo,
                   GradoMassimo);
}

std::string TestoGrado(int decimiGrado, const FormatSettings& fmt) {
    std::string testo = std::to_string(decimiGrado / DecimiPerUnita);
    if (decimiGrado % DecimiPerUnita != 0) {
        testo += fmt.decimalSeparator + std::to_string(decimiGrado % DecimiPerUnita);
    }
    return testo;
}

std::string TestoBicchiere(Bicchiere preso, double unita, const FormatSettings& fmt) {
    const std::string_view modello = unita == 1 ? BicchiereUnaUnita : BicchiereUnita;
    return Componi(fmt.lingua.Traduci(modello),
                   {std::to_string(preso.cc), TestoGrado(preso.decimiGrado, fmt), FloatToStr(unita, fmt)});
}

} // namespace bevometro
