/*
 * Small helpers the forms share for window size, fonts, string-table texts, pictures and coming to
 * the foreground. They keep no state of their own: each works on the control it is given or asks
 * the system at the call.
 */
#include "forms/comuni.h"

#include "platform/screen/zoom.h"
#include "platform/system/system.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace bevometro {

using namespace platform;

namespace {

// Enough for the longest effect text of the string table.
constexpr int LunghezzaBufferTesto = 800;
// A text measured at one zoom may come out a little wider at another.
constexpr int MargineZoom = 2;

} // namespace

std::string TestoDaTabella(int numero) {
    std::array<char16_t, LunghezzaBufferTesto> buffer{};
    // The count excludes the terminator and is 0 for a number not in the table, which yields an
    // empty string. A longer text is cut to fit the buffer.
    const int copiati =
        LoadStringW(HInstance(), static_cast<UINT>(numero), buffer.data(), int(buffer.size()));
    return QString::fromUtf16(buffer.data(), copiati).toStdString();
}

void Carattere(TControl* control, const char* nome, int altezza, TFontStyles stile) {
    TFont* font = control->Font();
    font->SetName(nome);
    font->SetHeight(altezza);
    // Without a style the font keeps the one it has, so this call cannot turn bold off.
    if (stile != 0) {
        font->SetStyle(stile);
    }
    font->SetColor(clBlack);
}

void AllargaAlTesto(TControl* control, int larghezzaMassima) {
    // The widget measures in zoomed pixels and the control in designed ones. At a zoom of 1.5 a
    // hint of 151 is 100.7, so a control 90 wide becomes 101 + 2 = 103, if the maximum allows.
    const double voluta = control->Widget()->sizeHint().width() / Zoom();
    if (voluta > control->Width()) {
        control->SetWidth(std::min(int(std::ceil(voluta)) + MargineZoom, larghezzaMassima));
    }
}

int AltezzaUtile() {
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area.bottom - area.top - 2 * GetSystemMetrics(SM_CXBORDER) - GetSystemMetrics(SM_CYMENU);
}

int LarghezzaUtile() {
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area.right - area.left - 2 * GetSystemMetrics(SM_CXBORDER);
}

void MostraInPrimoPiano(TForm* form) {
    // Shown first, so that the window is visible when it is asked to take the foreground.
    form->Show();
    SetForegroundWindow(form->Handle());
}

void CaricaFigura(TImage* image, const char16_t* nome) {
    image->Picture()->Bitmap()->SetHandle(LoadBitmapW(HInstance(), nome));
}

void MostraFaccia(TImage* image, const FacceBottone& facce, bool premuto) {
    CaricaFigura(image, premuto ? facce.premuta : facce.rilasciata);
}

} // namespace bevometro
