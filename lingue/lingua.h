#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bevometro {

// Marks a designed Italian text for the catalogues where it is written (in a table or a constant); it is
// translated where it is shown, through a Lingua.
consteval std::string_view DaTradurre(std::string_view italiano) {
    return italiano;
}

// The texts of one compiled catalogue: a gettext .mo image held in memory, whose original texts are the
// designed Italian ones, sorted as msgfmt sorts them. Nothing is copied: the image must outlive it.
class TraduzioniMo {
public:
    // Throws std::invalid_argument for an image that is not a whole .mo file.
    explicit TraduzioniMo(std::span<const unsigned char> immagine);

    // The translation of `originale`, or none when the catalogue lacks it or leaves it untranslated.
    std::optional<std::string_view> Cerca(std::string_view originale) const;

    std::size_t Voci() const { return voci_; }

private:
    std::string_view Testo(std::size_t tabella, std::size_t indice) const;

    std::span<const unsigned char> immagine_;
    bool invertito_ = false;
    std::size_t voci_ = 0;
    std::size_t originali_ = 0;
    std::size_t traduzioni_ = 0;
};

// The language in which the program speaks to its user: Italian, the design's own texts, or a language
// whose texts come from a compiled catalogue. Core takes it as it takes the number format.
class Lingua {
public:
    Lingua() = default;
    // `codice` is a literal: it is kept, not copied.
    Lingua(std::string_view codice, TraduzioniMo traduzioni);

    // "it", "en": the language's code, as the catalogues are named.
    std::string_view Codice() const { return codice_; }
    bool Italiano() const { return !traduzioni_; }

    // The text in this language: the catalogue's translation, or the designed text where there is none.
    std::string_view Traduci(std::string_view italiano) const;

private:
    std::string_view codice_ = "it";
    std::optional<TraduzioniMo> traduzioni_;
};

// `modello` with each of "%1" to "%9" replaced by the value of that number, so that a translation can
// place the values where its language puts them. A number with no value stays as it is written.
std::string Componi(std::string_view modello, std::initializer_list<std::string_view> valori);

} // namespace bevometro
