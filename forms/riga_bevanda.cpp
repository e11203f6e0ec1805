/*
 * Paints a list row in layers, from background to text, on the caller's canvas. The brush and font
 * stay changed afterwards, so a caller that goes on drawing has to set its own.
 */
#include "forms/riga_bevanda.h"

#include "core/catalogo.h"
#include "platform/screen/zoom.h"
#include "platform/system/system.h"

#include <QString>

namespace bevometro {

using namespace platform;

namespace {

// DT_EDITCONTROL leaves out a last line that would show only in part.
constexpr UINT FormatoRiga = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
constexpr int SpessoreLinea = 2;
constexpr int MarginePicture = 1;
constexpr int InizioTesto = 40;
constexpr int MargineAltoTesto = 3;
// Zoomed, a text drawn to the last device pixel of the row reads as touching the scroll bar beside it.
constexpr int MargineDestroIngrandito = 2;

// The wide drawing and resource calls take UTF-16, while the program's strings are UTF-8.
std::u16string Utf16(const std::string& testo) {
    return QString::fromStdString(testo).toStdU16String();
}

} // namespace

void DisegnaRigaBevanda(TCanvas* canvas, const TRect& rettangolo, int numero, const std::string& testo,
                        TColor colore, TBitmap* immagine) {
    // Must come before the brush is recoloured, as it uses the colour the list prepared.
    canvas->FillRect(rettangolo);
    canvas->Brush()->SetColor(clBlack);
    canvas->FillRect(Rect(rettangolo.Left, rettangolo.Top, rettangolo.Right, rettangolo.Top + SpessoreLinea));
    canvas->Brush()->SetColor(clSilver);
    canvas->FillRect(
        Rect(rettangolo.Left, rettangolo.Bottom - SpessoreLinea, rettangolo.Right, rettangolo.Bottom));
    immagine->SetHandle(LoadBitmapW(HInstance(), Utf16(NomeImmagine(numero)).c_str()));
    canvas->Draw(rettangolo.Left + MarginePicture, rettangolo.Top + SpessoreLinea, immagine);
    canvas->Font()->SetHeight(-12);
    canvas->Font()->SetName("MS Sans Serif");
    canvas->Font()->SetSize(9);
    canvas->Font()->SetColor(colore);
    // A clear brush keeps the text from painting a box behind itself; set earlier, it would affect
    // the fills.
    canvas->Brush()->SetStyle(bsClear);
    const std::u16string testo16 = Utf16(testo);
    const int margineDestro = Zoom() > 1 ? MargineDestroIngrandito : 0;
    // A row 50 high leaves the text 50 - 3 - 2 = 45 pixels, above the silver line.
    RECT area{rettangolo.Left + InizioTesto, rettangolo.Top + MargineAltoTesto,
              rettangolo.Right - margineDestro, rettangolo.Bottom - SpessoreLinea};
    DrawTextW(canvas->Handle(), testo16.c_str(), int(testo16.size()), &area, FormatoRiga);
}

} // namespace bevometro
