#pragma once

#include "platform/components/forms.h"

#include <string>

namespace bevometro {

// The size every form takes: the work area less the borders (and, for the height, the menu bar).
// Both ask the system afresh on each call.
int AltezzaUtile();
int LarghezzaUtile();

// The colours that say over the driver's limit and within it, on white and on a selected row alike
// dark enough to read (4.5:1).
inline constexpr platform::TColor ColoreOltre = 0x0000B0;
inline constexpr platform::TColor ColoreEntro = 0x006B00;

// Shows `form` on top and makes it the foreground window: how the forms bring each other up.
void MostraInPrimoPiano(platform::TForm* form);

// A control's font as the designer gives it: black text in the face `nome`, `altezza` high (negative: in
// pixels), in `stile` when one is given.
void Carattere(platform::TControl* control, const char* nome, int altezza, platform::TFontStyles stile = 0);

// A control whose caption, in the user's language, is wider than the designed control widens to it, up to
// `larghezzaMassima`; a caption that fits keeps the designed width.
void AllargaAlTesto(platform::TControl* control, int larghezzaMassima);

// The text of the program's string table with that number, as the effects report reads it.
std::string TestoDaTabella(int numero);

// Loads the named bitmap resource into `image`'s picture; the picture releases the one it held.
void CaricaFigura(platform::TImage* image, const char16_t* nome);

// The two faces of a picture button, by bitmap resource name.
struct FacceBottone {
    const char16_t* premuta;
    const char16_t* rilasciata;
};

// What a picture button's MouseDown and MouseUp handlers do: the pressed face while it is held, the
// released one when it is let go.
void MostraFaccia(platform::TImage* image, const FacceBottone& facce, bool premuto);

} // namespace bevometro
