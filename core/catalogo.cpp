/*
 * Holds the table of drinks and converts between counts and entry texts of the form "n. COUNT
 * label". ComponiVoce writes such a text; LeggiQuantita and Etichetta take it apart again, both
 * skipping the prefix with Resto and splitting at the first blank after it. The table keeps the
 * Italian texts, which are translated when an entry is composed or a label is asked for.
 */
#include "core/catalogo.h"

#include <cmath>

namespace bevometro {

namespace {

// The glasses each kind is usually served in: a small, a can, a "media" and a pint of beer; a glass of
// wine; a shot and a double; a flute; a bottle and a can of ready to drink.
constexpr int UsualiBirra[] = {200, 330, 400, 500};
constexpr int UsualiVino[] = {125, 150};
constexpr int UsualiLiquorosi[] = {50, 80, 100};
constexpr int UsualiDigestivi[] = {40, 60};
constexpr int UsualiSuperalcolici[] = {40, 60};
constexpr int UsualiSpumante[] = {100, 150};
constexpr int UsualiReadyToDrink[] = {150, 275, 330};

// The reference units, as the guide lists them.
constexpr Servizio Birra{330, UsualiBirra};
// Each Servizio holds a span onto one of the arrays above, not a copy; their static storage keeps
// the spans valid for the whole run.
constexpr Servizio Vino{125, UsualiVino};
constexpr Servizio Liquorosi{80, UsualiLiquorosi};
constexpr Servizio Digestivi{40, UsualiDigestivi};
constexpr Servizio Superalcolici{40, UsualiSuperalcolici};
constexpr Servizio Spumante{100, UsualiSpumante};
constexpr Servizio ReadyToDrink{150, UsualiReadyToDrink};

} // namespace

// The position ties a drink to its count in Conteggi and to its number, so reordering rows changes
// what existing counts mean. The strength stands twice in a row, in the label and in tenths
// (3.5%vol is 35), and the two must be changed together.
const std::array<Bevanda, NumeroBevande> Catalogo = {{
    {DaTradurre("n. 0 Birra analcolica 0.5%vol"), "birraanalcolica", 5, Birra},
    {DaTradurre("n. 0 Birra leggera -  3.5%vol"), "birraLeggera", 35, Birra},
    {DaTradurre("n. 0 Birra normale 5%vol"), "birraNormale", 50, Birra},
    {DaTradurre("n. 0 Birra speciale 8%vol"), "birraSpeciale", 80, Birra},
    {DaTradurre("n. 0 Birra doppio malto 10%vol"), "birraDoppiomalto", 100, Birra},
    {DaTradurre("n. 0 Vino 12%vol"), "Vino", 120, Vino},
    {DaTradurre("n. 0 Vini liquorosi  aperitivi 18%vol"), "viniLiquorosi", 180, Liquorosi},
    {DaTradurre("n. 0 Digestivi 25%vol"), "digestivi", 250, Digestivi},
    {DaTradurre("n. 0 Super digestivi 30%vol"), "SuperDigestivi", 300, Digestivi},
    {DaTradurre("n. 0 Superalcolici leggeri 35%vol"), "superalcoliciLeggeri", 350, Superalcolici},
    {DaTradurre("n. 0 Superalcolici medi 45%vol"), "superalcoliciMedi", 450, Superalcolici},
    {DaTradurre("n. 0 Superalcolici forti 60%vol"), "superalcoliciForti", 600, Superalcolici},
    {DaTradurre("n. 0 Champagne Spumante 11%vol"), "champagne", 110, Spumante},
    {DaTradurre("n. 0 Ready to drink leggeri 2.8%vol"), "readytodrinkLeggeri", 28, ReadyToDrink},
    {DaTradurre("n. 0 Ready to drink forti 5%vol"), "readytodrinkForti", 50, ReadyToDrink},
}};

namespace {

constexpr std::string_view Prefisso = "n. ";
constexpr std::size_t CaratteriPrefisso = Prefisso.size();
constexpr double SenzaFrazione = 4503599627370496.0; // 2^52

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool Continuazione(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The entry text behind its first three characters, counted as UTF-8 characters so that a stray
// multibyte character is never cut in half.
std::string_view Resto(std::string_view voce) {
    // The prefix is skipped without being compared: "n. 2,5 Vino" gives "2,5 Vino", and a text of
    // three characters or fewer gives an empty view.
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
        // Copied as stored, untranslated, unlike the entries that VociDi composes.
        voci[i] = std::string(Catalogo[i].voceIniziale);
    }
    return voci;
}

std::string_view EtichettaBevanda(std::size_t bevanda, const Lingua& lingua) {
    // A view into the translated text, not a copy; `at` throws std::out_of_range for an index past
    // the table.
    return Etichetta(lingua.Traduci(Catalogo.at(bevanda).voceIniziale));
}

std::array<std::string, NumeroBevande> VociDi(const Conteggi& quantita, const FormatSettings& fmt) {
    std::array<std::string, NumeroBevande> voci;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        voci[i] = ComponiVoce(Catalogo[i].voceIniziale, quantita[i], fmt);
    }
    return voci;
}

bool QuantitaAmmessa(double quantita) {
    // Dividing by a half is exact, so 1.5 gives 3 and passes, while 1.3 gives 2.6 and fails. NaN
    // fails the range comparisons.
    const double mezze = quantita / MezzaUnita;
    return quantita >= 0 && quantita <= QuantitaMassima && std::floor(mezze) == mezze;
}

double LeggiQuantita(std::string_view voce, const FormatSettings& fmt) {
    const std::string_view resto = Resto(voce);
    const std::size_t spazio = resto.find(' ');
    // Without a blank after the count the view is empty, and StrToFloat throws on it. Otherwise
    // the blank is included and trimmed there.
    const std::string_view conteggio =
        spazio == std::string_view::npos ? std::string_view{} : resto.substr(0, spazio + 1);
    const double quantita = StrToFloat(conteggio, fmt);
    // From 2^52 on a double holds no fraction to round, and ten times it may not be finite.
    if (std::fabs(quantita) >= SenzaFrazione) {
        return quantita;
    }
    // 1.26 becomes 12.6, then 13, then 1.3; the exact half 0.25 becomes 2.5, then 2, then 0.2.
    return ArrotondaPari(quantita * 10) / 10;
}

std::string_view Etichetta(std::string_view voce) {
    const std::string_view resto = Resto(voce);
    const std::size_t spazio = resto.find(' ');
    // The label may hold blanks of its own, so only the first one, behind the count, splits the
    // text.
    return spazio == std::string_view::npos ? resto : resto.substr(spazio + 1);
}

std::string ComponiVoce(std::string_view voce, double quantita, const FormatSettings& fmt) {
    std::string out(Prefisso);
    out += FloatToStr(quantita, fmt);
    out += ' ';
    // The whole entry text is looked up before its label is cut out, because the translatable
    // texts include the "n. 0 " part.
    out += SenzaBlank(Etichetta(fmt.lingua.Traduci(voce)));
    return out;
}

std::string NomeImmagine(int numero) {
    // Tested before the cast, since 0 would otherwise wrap round to a huge index.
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
