#include "core/catalogo.h"

#include <cmath>

namespace bevometro {

// Reference units: beer 330 cc, wine 125 cc, fortified wines and aperitifs 80 cc, digestifs and spirits
// 40 cc, sparkling wine 100 cc, ready to drink 150 cc.
const std::array<Bevanda, NumeroBevande> Catalogo = {{
    {"n. 0 Birra analcolica 0.5%vol", "birraanalcolica"},
    {"n. 0 Birra leggera -  3.5%vol", "birraLeggera"},
    {"n. 0 Birra normale 5%vol", "birraNormale"},
    {"n. 0 Birra speciale 8%vol", "birraSpeciale"},
    {"n. 0 Birra doppio malto 10%vol", "birraDoppiomalto"},
    {"n. 0 Vino 12%vol", "Vino"},
    {"n. 0 Vini liquorosi  aperitivi 18%vol", "viniLiquorosi"},
    {"n. 0 Digestivi 25%vol", "digestivi"},
    {"n. 0 Super digestivi 30%vol", "SuperDigestivi"},
    {"n. 0 Superalcolici leggeri 35%vol", "superalcoliciLeggeri"},
    {"n. 0 Superalcolici medi 45%vol", "superalcoliciMedi"},
    {"n. 0 Superalcolici forti 60%vol", "superalcoliciForti"},
    {"n. 0 Champagne Spumante 11%vol", "champagne"},
    {"n. 0 Ready to drink leggeri 2.8%vol", "readytodrinkLeggeri"},
    {"n. 0 Ready to drink forti 5%vol", "readytodrinkForti"},
}};

namespace {

constexpr std::string_view Prefisso = "n. ";
constexpr std::size_t CaratteriPrefisso = Prefisso.size();
constexpr double SenzaFrazione = 4503599627370496.0; // 2^52

bool Continuazione(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The entry text behind its first three characters, counted as UTF-8 characters so that a stray
// multibyte character is never cut in half.
std::string_view Resto(std::string_view voce) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < CaratteriPrefisso && pos < voce.size(); ++n) {
        ++pos;
        while (pos < voce.size() && Continuazione(voce[pos])) {
            ++pos;
        }
    }
    return voce.substr(pos);
}

} // namespace

std::array<std::string, NumeroBevande> VociIniziali() {
    std::array<std::string, NumeroBevande> voci;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        voci[i] = std::string(Catalogo[i].voceIniziale);
    }
    return voci;
}

double LeggiQuantita(std::string_view voce, const FormatSettings& fmt) {
    const std::string_view resto = Resto(voce);
    const std::size_t spazio = resto.find(' ');
    const std::string_view conteggio =
        spazio == std::string_view::npos ? std::string_view{} : resto.substr(0, spazio + 1);
    const double quantita = StrToFloat(conteggio, fmt);
    // From 2^52 on a double holds no fraction to round, and ten times it may not be finite.
    if (std::fabs(quantita) >= SenzaFrazione) {
        return quantita;
    }
    return ArrotondaPari(quantita * 10) / 10;
}

std::string_view Etichetta(std::string_view voce) {
    const std::string_view resto = Resto(voce);
    const std::size_t spazio = resto.find(' ');
    return spazio == std::string_view::npos ? resto : resto.substr(spazio + 1);
}

std::string ComponiVoce(std::string_view voce, double quantita, const FormatSettings& fmt) {
    std::string out(Prefisso);
    out += FloatToStr(quantita, fmt);
    out += ' ';
    out += SenzaBlank(Etichetta(voce));
    return out;
}

std::string NomeImmagine(int numero) {
    if (numero < 1 || numero > NumeroBevande) {
        return {};
    }
    return std::string(Catalogo[static_cast<std::size_t>(numero - 1)].immagine);
}

void Azzera(std::span<std::string> voci, const FormatSettings& fmt) {
    for (std::string& voce : voci) {
        voce = ComponiVoce(voce, 0, fmt);
    }
}

} // namespace bevometro
