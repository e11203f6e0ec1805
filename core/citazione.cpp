/*
 * Makes text fit on one line by replacing control characters with visible escapes. Both public
 * functions send their bytes one by one through AggiungiCarattere; Citato also adds the
 * surrounding quotes and the backslashes that quoting needs.
 */
#include "core/citazione.h"

namespace bevometro {
namespace {

constexpr unsigned char Canc = 0x7F;
constexpr unsigned char PrimoStampabile = 0x20;

void AggiungiCarattere(std::string& testo, char c) {
    constexpr char esadecimali[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '\n':
        testo += "\\n";
        break;
    case '\r':
        testo += "\\r";
        break;
    case '\t':
        testo += "\\t";
        break;
    default:
        // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable; 0x1B becomes \x1b.
        if (byte < PrimoStampabile || byte == Canc) {
            testo += "\\x";
            testo += esadecimali[byte >> 4];
            testo += esadecimali[byte & 0xF];
        } else {
            testo += c;
        }
    }
}

} // namespace

std::string SuUnaRiga(std::string_view testo) {
    std::string riga;
    riga.reserve(testo.size());
    for (const char c : testo) {
        AggiungiCarattere(riga, c);
    }
    return riga;
}

std::string Citato(std::string_view valore) {
    std::string citato = "\"";
    for (const char c : valore) {
        // Only the backslash is added here; the character itself follows through
        // AggiungiCarattere.
        if (c == '"' || c == '\\') {
            citato += '\\';
        }
        AggiungiCarattere(citato, c);
    }
    return citato + '"';
}

} // namespace bevometro
