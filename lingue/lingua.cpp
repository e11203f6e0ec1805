/*
 * Looks up Italian texts in a gettext .mo image and fills the numbered places of a text. The
 * constructor settles the byte order from the magic number, then checks both tables; Cerca runs a
 * binary search over the originals, reading each length and offset from the image as it goes.
 * Traduci turns a failed search into the Italian text itself. Componi uses no catalogue: it works
 * on whatever text it is handed.
 */
#include "lingue/lingua.h"

#include <cstdint>
#include <stdexcept>

namespace bevometro {

namespace {

constexpr std::uint32_t MagicoMo = 0x950412de;
constexpr std::uint32_t MagicoMoInvertito = 0xde120495;
constexpr std::size_t IntestazioneMo = 28;
// A table entry is two 32-bit numbers: the text's length, then its offset from the start of the
// image.
constexpr std::size_t VoceTabella = 8;

std::uint32_t Leggi32(std::span<const unsigned char> immagine, std::size_t posizione, bool invertito) {
    // The first test keeps the subtraction from wrapping, and subtracting avoids a `posizione + 4`
    // that could itself overflow.
    if (posizione > immagine.size() || immagine.size() - posizione < 4) {
        throw std::invalid_argument("the catalogue ends inside a number");
    }
    const unsigned char* b = immagine.data() + posizione;
    const std::uint32_t little = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                 std::uint32_t{b[3]} << 24;
    const std::uint32_t big = std::uint32_t{b[3]} | std::uint32_t{b[2]} << 8 | std::uint32_t{b[1]} << 16 |
                              std::uint32_t{b[0]} << 24;
    return invertito ? big : little;
}

} // namespace

TraduzioniMo::TraduzioniMo(std::span<const unsigned char> immagine)
    : immagine_(immagine) {
    if (immagine.size() < IntestazioneMo) {
        throw std::invalid_argument("the catalogue is shorter than its header");
    }
    // Read as little-endian whatever the host, so a big-endian catalogue shows the magic number
    // with its bytes reversed. This must come before the other header reads, which depend on
    // `invertito_`.
    const std::uint32_t magico = Leggi32(immagine, 0, false);
    if (magico != MagicoMo && magico != MagicoMoInvertito) {
        throw std::invalid_argument("the catalogue is not a compiled gettext catalogue");
    }
    invertito_ = magico == MagicoMoInvertito;
    voci_ = Leggi32(immagine, 8, invertito_);
    originali_ = Leggi32(immagine, 12, invertito_);
    traduzioni_ = Leggi32(immagine, 16, invertito_);
    // Every text is checked once here, so that a lookup never reads outside the image.
    for (std::size_t i = 0; i < voci_; ++i) {
        Testo(originali_, i);
        Testo(traduzioni_, i);
    }
}

std::string_view TraduzioniMo::Testo(std::size_t tabella, std::size_t indice) const {
    // Entry 3 of a table at 28 starts at 28 + 3 * 8 = 52, with its length at 52 and its offset at
    // 56.
    const std::size_t voce = tabella + indice * VoceTabella;
    const std::size_t lunghezza = Leggi32(immagine_, voce, invertito_);
    const std::size_t inizio = Leggi32(immagine_, voce + 4, invertito_);
    // `<=` leaves room for the NUL that follows each text and is not counted in its length: in an
    // image of 100 bytes, a text at 90 may have 9 bytes but not 10.
    if (inizio > immagine_.size() || immagine_.size() - inizio <= lunghezza) {
        throw std::invalid_argument("a text of the catalogue lies outside it");
    }
    return {reinterpret_cast<const char*>(immagine_.data() + inizio), lunghezza};
}

std::optional<std::string_view> TraduzioniMo::Cerca(std::string_view originale) const {
    std::size_t basso = 0;
    std::size_t alto = voci_;
    while (basso < alto) {
        // The range still to search is [basso, alto), so an empty catalogue never enters the loop.
        const std::size_t mezzo = basso + (alto - basso) / 2;
        const std::string_view candidato = Testo(originali_, mezzo);
        // msgfmt sorts the originals by their bytes, as unsigned chars: so does std::string_view.
        const int confronto = candidato.compare(originale);
        if (confronto == 0) {
            const std::string_view traduzione = Testo(traduzioni_, mezzo);
            return traduzione.empty() ? std::nullopt : std::optional(traduzione);
        }
        if (confronto < 0) {
            basso = mezzo + 1;
        } else {
            alto = mezzo;
        }
    }
    return std::nullopt;
}

Lingua::Lingua(std::string_view codice, TraduzioniMo traduzioni)
    : codice_(codice)
    , traduzioni_(std::move(traduzioni)) {}

std::string_view Lingua::Traduci(std::string_view italiano) const {
    // In a gettext catalogue the empty original holds the catalogue's own header, which must not
    // be shown as a translation.
    if (!traduzioni_ || italiano.empty()) {
        return italiano;
    }
    return traduzioni_->Cerca(italiano).value_or(italiano);
}

std::string Componi(std::string_view modello, std::initializer_list<std::string_view> valori) {
    std::string testo;
    testo.reserve(modello.size());
    for (std::size_t i = 0; i < modello.size(); ++i) {
        const char dopo = i + 1 < modello.size() ? modello[i + 1] : '\0';
        // "%2 di %1" with the values "a" and "b" gives "b di a", while "%3" stays as written
        // because 2 is not below 2. Only one digit is read, so "%10" is the first value followed
        // by "0".
        if (modello[i] == '%' && dopo >= '1' && dopo <= '9' &&
            static_cast<std::size_t>(dopo - '1') < valori.size()) {
            // The value goes straight to the result and is not scanned again, so a "%1" inside it
            // stays as text.
            testo += *(valori.begin() + (dopo - '1'));
            ++i;
        } else {
            testo += modello[i];
        }
    }
    return testo;
}

} // namespace bevometro
