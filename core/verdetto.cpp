/*
 * Turns a level and the driver's limit into a traffic light picture and an untranslated verdict
 * line. VerdettoGuida judges by the level, while VerdettoNelTempo takes the colour from
 * tempoVenuto and uses the level only to choose the red line.
 */
#include "core/verdetto.h"

#include "lingue/lingua.h"

namespace bevometro {

namespace {

constexpr std::string_view VerdettoEbbrezza = DaTradurre("Sei in stato di ebbrezza. Non puoi guidare");
constexpr std::string_view VerdettoLimiteZero = DaTradurre("Limite 0.0 g/L: non puoi guidare");
constexpr std::string_view VerdettoIdoneo = DaTradurre("Sei idoneo alla guida");

} // namespace

// Above 0.5 g/L every driver gets the same verdict; the 0.0 limit only adds the band up to 0.5 g/L.
Verdetto VerdettoGuida(double livello, Limite limite) {
    if (OltreIlLimite(livello, Limite::Ordinario)) {
        return {ImmagineRosso, VerdettoEbbrezza};
    }
    // Only levels up to 0.5 get here, so this holds just for Limite::Zero: 0.3 is red there and
    // green under Ordinario.
    if (OltreIlLimite(livello, limite)) {
        return {ImmagineRosso, VerdettoLimiteZero};
    }
    return {ImmagineVerde, VerdettoIdoneo};
}

Verdetto VerdettoNelTempo(double livello, Limite limite, bool tempoVenuto) {
    if (tempoVenuto) {
        return {ImmagineVerde, VerdettoIdoneo};
    }
    // Under Ordinario the other red line is used even at 0.5 or below, until the time comes.
    if (limite == Limite::Zero && !OltreIlLimite(livello, Limite::Ordinario)) {
        return {ImmagineRosso, VerdettoLimiteZero};
    }
    return {ImmagineRosso, VerdettoEbbrezza};
}

} // namespace bevometro
