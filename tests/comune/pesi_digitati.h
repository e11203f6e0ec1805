#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bevometro::test {

using namespace std::string_literals;

// What a user can type into the weight, or a settings file can hold, and the whole number it stands
// for: blanks and control characters (codes up to 32) around it are ignored, a leading + or - is read,
// and nothing else: no other base, no other digits, no decimals, nothing outside 32 bits.
struct PesoDigitato {
    const char* nome;
    std::string testo;
    std::optional<std::string> comeSeFosse; // the plain weight it reads as; none: an invalid integer
};

inline std::vector<PesoDigitato> PesiDigitati() {
    return {
        {"Semplice", "75", "75"},
        {"PiuDavanti", "+75", "75"},
        {"MenoZero", "-0", "0"},
        {"BlankDavanti", " 75", "75"},
        {"BlankDietro", "75 ", "75"},
        {"TabERitornoACapo", "\t75\r\n", "75"},
        {"ControlloDietro", "75\x01", "75"},
        {"NulDietro", "75\0"s, "75"},
        {"DiecimilaBlankDavanti", std::string(9998, ' ') + "75", "75"},
        {"ZeriDavanti", "0000000075", "75"},
        {"MassimoIntero", "2147483647", "2147483647"},
        {"MinimoIntero", "-2147483648", "-2147483648"},
        {"Vuoto", "", std::nullopt},
        {"SoloBlank", " \t ", std::nullopt},
        {"Decimale", "72.5", std::nullopt},
        {"DecimaleVirgola", "72,5", std::nullopt},
        {"Lettere", "abc", std::nullopt},
        {"Esadecimale", "0x4B", std::nullopt},
        {"Esponente", "7e1", std::nullopt},
        {"UnitaDiMisura", "75kg", std::nullopt},
        {"BlankInMezzo", "7 5", std::nullopt},
        {"DueSegni", "+-75", std::nullopt},
        {"SoloSegno", "+", std::nullopt},
        {"OltreIlMassimo", "2147483648", std::nullopt},
        {"OltreIlMinimo", "-2147483649", std::nullopt},
        {"DiecimilaCifre", std::string(10000, '7'), std::nullopt},
        {"DiecimilaLettere", std::string(10000, 'x'), std::nullopt},
        {"CifreArabeIndiane", "\u0667\u0665", std::nullopt},
        {"CifreLarghe", "\uFF17\uFF15", std::nullopt},
        {"SpazioNonSeparabile", "\u00A075", std::nullopt},
        {"Canc", "75\x7F", std::nullopt},
        {"ControlloInMezzo",
         "7\x01"
         "5",
         std::nullopt},
        {"NulInMezzo",
         "7\0"
         "5"s,
         std::nullopt},
        {"ByteNonUtf8", "75\xFF", std::nullopt},
    };
}

// The message that the calculate command shows for a weight that is not a whole number.
inline std::string MessaggioPesoErrato(const std::string& testo) {
    return "EConvertError error raised, with message : \"" + testo + "\" is an invalid integer";
}

} // namespace bevometro::test
