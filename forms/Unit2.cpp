/*
 * Builds the guide window: a table of fixed lines is translated, joined into one text and put in a
 * read-only memo. The constructor creates the controls at their designed sizes and hooks up the
 * handlers; FormCreate then stretches the form and the memo to the usable area. The one menu
 * entry, which is also the form's cancel item, brings the application's main form forward.
 */
#include "forms/Unit2.h"

#include "forms/comuni.h"
#include "forms/formato.h"

#include <array>
#include <string>
#include <string_view>

namespace bevometro {

using namespace platform;

// Starts null, and neither the constructor nor the handlers set it: whoever creates the form has
// to store the pointer here.
Tguida* guida = nullptr;

namespace {

// The guide's lines as shown, blanks included (start-up puts the title line in front of them); a language
// puts its own words on each line, the rules and the address staying as they are.
constexpr std::array<std::string_view, 41> TestoGuida = {
    DaTradurre("La presente applicazione effettua la"),
    DaTradurre("stima del  tasso alcolemico teorico in"),
    DaTradurre("base al D.M.  30/07/2008. "),
    "------ ",
    DaTradurre("Aggiornato alle disposizioni introdotte "),
    DaTradurre("con la Legge n. 120 del 29 Luglio 2010"),
    "------",
    DaTradurre("I valori di alcolemia, calcolati in base"),
    DaTradurre("al sesso,  al peso corporeo e all'essere"),
    DaTradurre("a stomaco vuoto  o pieno, sono solo"),
    DaTradurre("indicativi e si riferiscono ad "),
    DaTradurre("un'assunzione entro i 60-100 minuti "),
    DaTradurre("precedenti."),
    "",
    DaTradurre("Il limite del tasso alcolemico legale"),
    DaTradurre("per   la  guida in stato d'ebbrezza è"),
    DaTradurre("pari a 0.5  grammi  per  litro. (D.L."),
    DaTradurre("117/2007 convertito  nella Legge  "),
    DaTradurre("2 ott 2007, n. 160) "),
    "----- ",
    DaTradurre("Unità alcolica diriferimento "),
    DaTradurre("Birra 330 cc "),
    DaTradurre("Vino 125 cc"),
    DaTradurre("Vini liquorosi aperitivi 80 cc "),
    DaTradurre("Digestivi 40 cc "),
    DaTradurre("Superalcolici 40 cc"),
    DaTradurre("Champagne/Spumante 100 cc "),
    DaTradurre("Ready to drink 150 cc "),
    "----- ",
    DaTradurre("Se si assumono più unità"),
    DaTradurre("alcoliche, per  conoscere il valore di"),
    DaTradurre("alcolemia raggiunto è  necessario"),
    DaTradurre("sommare i valori restituiti per ciascuna "),
    DaTradurre("unità alcolica oppure indicarne"),
    DaTradurre("il  numero utilizzando le frecce. "),
    DaTradurre("Con il tasto RESET si riportano a zero "),
    DaTradurre("le unità alcoliche consumate per ogni "),
    DaTradurre("bevanda."),
    "-----",
    DaTradurre("Autore: il gruppo di sviluppo di Bevometro"),
    "https://example.org/bevometro",
};

// Height left free below the memo: with a usable height of 300 the memo gets 280. The designed
// sizes keep the same gap, 190 in a form of 210.
constexpr int SpazioSottoMemo = 20;

// Puts CR LF between the lines and none after the last, so the 41 entries give 40 breaks and the
// memo does not end on an empty line.
std::string UnisciRighe() {
    std::string testo;
    for (std::size_t i = 0; i < TestoGuida.size(); ++i) {
        testo += i > 0 ? "\r\n" : "";
        testo += Tradotto(TestoGuida[i]);
    }
    return testo;
}

} // namespace

// The texts are translated here, once, in the language in force while the form is built; the
// handlers do not set them again. The sizes hold only until FormCreate runs.
Tguida::Tguida() {
    MainMenu1 = new TMainMenu(this);

    Memo1 = new TMemo(this);
    Memo1->SetBounds(0, 0, 240, 190);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssVertical);
    // There is only a vertical scroll bar, so a translated line wider than the memo has to wrap to
    // be read in full.
    Memo1->SetWordWrap(true);
    Memo1->SetColor(14680063);
    Memo1->SetAccessibleName(Tradotto("guida"));
    Memo1->Font()->SetName("MS Sans Serif");
    Memo1->Font()->SetHeight(-12);
    Memo1->Font()->SetColor(clBlack);
    Memo1->SetText(UnisciRighe());

    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption(Tradotto("back"));
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };

    SetWidth(240);
    SetHeight(210);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption(Tradotto("guida"));
    SetMenu(MainMenu1);
    SetCancelItem(MenuItem1);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

void Tguida::FormCreate(TObject*) {
    Memo1->SetTop(0);
    Memo1->SetLeft(0);
    SetWidth(LarghezzaUtile());
    SetHeight(AltezzaUtile());
    Memo1->SetWidth(LarghezzaUtile());
    Memo1->SetHeight(AltezzaUtile() - SpazioSottoMemo);
}

void Tguida::MenuItem1Click(TObject*) {
    MostraInPrimoPiano(Application->MainForm());
}

} // namespace bevometro
