#include "forms/Unit2.h"

#include "forms/comuni.h"

#include <array>
#include <string>
#include <string_view>

namespace bevometro {

using namespace platform;

Tguida* guida = nullptr;

namespace {

// The guide's lines as shown, blanks included (start-up puts the title line in front of them).
constexpr std::array<std::string_view, 41> TestoGuida = {
    "La presente applicazione effettua la",
    "stima del  tasso alcolemico teorico in",
    "base al D.M.  30/07/2008. ",
    "------ ",
    "Aggiornato alle disposizioni introdotte ",
    "con la Legge n. 120 del 29 Luglio 2010",
    "------",
    "I valori di alcolemia, calcolati in base",
    "al sesso,  al peso corporeo e all'essere",
    "a stomaco vuoto  o pieno, sono solo",
    "indicativi e si riferiscono ad ",
    "un'assunzione entro i 60-100 minuti ",
    "precedenti.",
    "",
    "Il limite del tasso alcolemico legale",
    "per   la  guida in stato d'ebbrezza è",
    "pari a 0.5  grammi  per  litro. (D.L.",
    "117/2007 convertito  nella Legge  ",
    "2 ott 2007, n. 160) ",
    "----- ",
    "Unità alcolica diriferimento ",
    "Birra 330 cc ",
    "Vino 125 cc",
    "Vini liquorosi aperitivi 80 cc ",
    "Digestivi 40 cc ",
    "Superalcolici 40 cc",
    "Champagne/Spumante 100 cc ",
    "Ready to drink 150 cc ",
    "----- ",
    "Se si assumono più unità",
    "alcoliche, per  conoscere il valore di",
    "alcolemia raggiunto è  necessario",
    "sommare i valori restituiti per ciascuna ",
    "unità alcolica oppure indicarne",
    "il  numero utilizzando le frecce. ",
    "Con il tasto RESET si riportano a zero ",
    "le unità alcoliche consumate per ogni ",
    "bevanda.",
    "-----",
    "Autore: il gruppo di sviluppo di Bevometro",
    "https://example.org/bevometro",
};

constexpr int SpazioSottoMemo = 20;

std::string UnisciRighe() {
    std::string testo;
    for (std::size_t i = 0; i < TestoGuida.size(); ++i) {
        testo += i > 0 ? "\r\n" : "";
        testo += TestoGuida[i];
    }
    return testo;
}

} // namespace

Tguida::Tguida() {
    MainMenu1 = new TMainMenu(this);

    Memo1 = new TMemo(this);
    Memo1->SetBounds(0, 0, 240, 190);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssVertical);
    Memo1->SetWordWrap(true);
    Memo1->SetColor(14680063);
    Memo1->SetAccessibleName("guida");
    Memo1->Font()->SetName("MS Sans Serif");
    Memo1->Font()->SetHeight(-12);
    Memo1->Font()->SetColor(clBlack);
    Memo1->SetText(UnisciRighe());

    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption("back");
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };

    SetWidth(240);
    SetHeight(210);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption("guida");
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
