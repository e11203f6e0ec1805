#pragma once

#include "core/calcolo.h"
#include "core/conversioni.h"
#include "core/orari.h"
#include "core/stima.h"

#include <string>
#include <string_view>
#include <vector>

namespace bevometro {

// The fifteen drinks in list order, each counted once more than in `quantita`, for `soggetto` under the
// driver's `limite`. Throws PesoNonValido as LivelloBevande does.
std::vector<UnAltroBicchiere> UnAltro(const Soggetto& soggetto, const Conteggi& quantita, Limite limite);

// The lines around the rows.
inline constexpr std::string_view TitoloUnAltro = DaTradurre("Con un altro bicchiere:");
inline constexpr std::string_view AvvisoUnAltro = DaTradurre("Stima prudente. Se devi guidare, non bere.");

// One drink's row in words: its label ("Vino 12%vol"), its level ("0.710 g/L") and, for a level over
// the limit, that it is ("oltre il limite") and when it would be under it again, the drink taken at
// `adesso`, on the clock of `fuso` ("sotto alle 02:30"); nothing of the limit for a level within it.
struct RigaUnAltro {
    std::string etichetta;
    std::string livello;
    std::string oltreLimite;
    std::string sotto;
    bool operator==(const RigaUnAltro&) const = default;
    // The row on one line: "Vino 12%vol: 0.710 g/L, oltre il limite: sotto alle 02:30".
    std::string Riga() const;
};
RigaUnAltro ScriviUnAltro(const UnAltroBicchiere& riga, const FormatSettings& fmt, Momento adesso,
                          const FusoOrario& fuso);

} // namespace bevometro
