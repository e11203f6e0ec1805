#pragma once

#include "core/catalogo.h"
#include "core/conversioni.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bevometro {

// g/L per reference unit: [sex: 0 woman, 1 man][stomach: 0 empty, 1 full][drink][weight column].
extern const double TabellaAlcolemia[2][2][NumeroBevande][6];

inline constexpr std::int32_t PesoSpeciale = 900; // weights from here on show no level

struct Soggetto {
    bool uomo = false;
    bool pieno = true;
    std::int32_t pesoKg = 75;
};

// A weight of 0 kg or less: no level belongs to it. The message is the whole sentence for the user, in
// Italian: MessaggioErrore gives it in the user's language.
class PesoNonValido : public Exception {
public:
    PesoNonValido();
    const char* ClassName() const noexcept override { return "PesoNonValido"; }
};

// Level that one reference unit of drink `bevanda` (0 to 14) yields, interpolated between the
// tabulated weights of the sex. Under the lightest tabulated weight the level grows as 1/weight from
// the lightest column, as the tables themselves fall; from the heaviest on (and above 500 kg) the
// heaviest column holds. Not a number for a weight of 0 kg or less; 0 for a drink index outside 0 to 14.
double TassoPerUnita(bool uomo, bool pieno, std::int32_t pesoKg, int bevanda);

// Level of the drinks counted in `quantita` (counts of 0 or less count nothing). Throws PesoNonValido for
// a weight of 0 kg or less.
double LivelloBevande(const Soggetto& soggetto, const Conteggi& quantita);

// The counts held in `voci` (the fifteen entry texts in list order). Appends each counted entry text and
// CR LF to `bevuto`; lines appended before an entry that cannot be read (EConvertError) stay.
Conteggi LeggiConteggi(std::span<const std::string> voci, const FormatSettings& fmt, std::string& bevuto);

// The person of a weight as typed, when that weight gives a level: none for a text that is not a whole
// number, a weight of 0 kg or less, or a special weight that shows no level.
std::optional<Soggetto> SoggettoConLivello(std::string_view pesoTesto, bool uomo, bool pieno);

// Level of all drinks counted in `voci`, read as LeggiConteggi reads them. Throws PesoNonValido for a
// weight of 0 kg or less, before anything is appended.
double CalcolaTasso(const Soggetto& soggetto, std::span<const std::string> voci, const FormatSettings& fmt,
                    std::string& bevuto);

} // namespace bevometro
