/*
 * Draws the alcohol level over the hours after the last drink, with three lines of times
 * underneath. Aggiorna() writes those lines and asks for a repaint; the paint handler then works
 * out level, times and scale again from serata_, so the two agree without a stored copy. "prima",
 * "dopo" and the arrow keys move the last drink in serata_ and go through Aggiorna() again. The
 * drawing steps share one canvas, so each sets the pen it needs, and their order decides what lies
 * on top.
 */
#include "forms/Unit5.h"

#include "forms/comuni.h"
#include "forms/formato.h"

#include <algorithm>
#include <cmath>

namespace bevometro {

using namespace platform;

Tgrafico* grafico = nullptr;

namespace {

// The level with the dashed line across the chart; the mark for getting under the limit also
// starts at this height.
constexpr double LivelloSegnato = 0.5;
constexpr int AltezzaRiga = 15;
constexpr int MargineRighe = 4;
// Room around the chart's area for the labels of the levels, the hours and the "ora" line.
constexpr int SpazioSinistro = 26;
constexpr int SpazioDestro = 10;
constexpr int SpazioAlto = 14;
constexpr int SpazioBasso = 14;
// Length of a tick below the time axis, and so also the distance of the hour labels from it.
constexpr int Tacca = 3;
// Room at the right edge for a clock time whose glyphs come out wider at a zoom than measured.
constexpr int MargineDestroTesto = 3;
// The level's scale reaches the level rounded up to a tenth, from its whole milligrams as the display
// shows them (so 0.6 stays 0.6), and at least a tenth above the marked level, whose line and label then
// stay clear of the top.
constexpr std::int64_t MilligrammiPerDecimo = 100;
// Together with the constant above it makes 1000 milligrams to the gram; ScalaGrafico() multiplies
// by both to get whole milligrams.
constexpr std::int64_t DecimiPerGrammo = 10;
constexpr double CimaMinima = 0.6;
// Hour labels stand at least this far apart; every whole hour gets a tick when they are this far.
constexpr int DistanzaEtichette = 20;
constexpr int DistanzaTacche = 4;
// Must stay in ascending order, since PassoOre() takes the first step wide enough. Each one
// divides 24.
constexpr int PassiOre[] = {1, 2, 3, 4, 6, 12, 24};
constexpr TColor GrigioScuro = 0x505050;

void FontGrafico(TFont* font, TColor colore) {
    font->SetName("Tahoma");
    font->SetHeight(-10);
    font->SetColor(colore);
}

void Linea(TCanvas* canvas, int x1, int y1, int x2, int y2) {
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

// The text with its middle at x, kept inside 0..larghezza.
void TestoCentrato(TCanvas* canvas, int x, int y, const std::string& testo, int larghezza) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
    // text wider than the room then starts at 0. A text 14 wide centred at x = 5 would start at -2
    // and is moved to 0.
    const int w = canvas->TextWidth(testo);
    canvas->TextOut(std::clamp(x - w / 2, 0, std::max(0, larghezza - w)), y, testo);
}

// The smallest step whose labels stand far enough apart. At 20.2 pixels an hour every hour is
// labelled; at 10.1 one hour is too tight and two give 20.2, so the step is 2.
int PassoOre(double pixelOra) {
    for (const int passo : PassiOre) {
        if (passo * pixelOra >= DistanzaEtichette) {
            return passo;
        }
    }
    // On a span so long that even a whole day is narrower than the wanted distance, the widest
    // step is used all the same.
    return PassiOre[std::size(PassiOre) - 1];
}

} // namespace

// `risultato` is kept as a plain pointer and used when "back" is chosen, so that form must still
// exist then.
Tgrafico::Tgrafico(Serata& serata, Orologio orologio, TForm* risultato)
    : serata_(serata)
    , orologio_(std::move(orologio))
    , risultato_(risultato) {
    PaintBox1 = new TPaintBox(this);
    PaintBox1->SetBounds(0, 0, 238, 221);
    PaintBox1->SetColor(clWhite);
    // Lets the keyboard focus reach the chart, whose accessible description carries the same lines
    // as the labels.
    PaintBox1->SetTabStop(true);
    PaintBox1->SetAccessibleName("grafico del tasso");
    PaintBox1->OnPaint = [this](TObject* sender) { PaintBox1Paint(sender); };

    Label1 = new TLabel(this);
    Label1->SetBounds(MargineRighe, 222, 230, AltezzaRiga);
    Label2 = new TLabel(this);
    Label2->SetBounds(MargineRighe, 222 + AltezzaRiga, 230, AltezzaRiga);
    Label3 = new TLabel(this);
    Label3->SetBounds(MargineRighe, 222 + 2 * AltezzaRiga, 230, AltezzaRiga);
    for (TLabel* label : {Label1, Label2, Label3}) {
        label->Font()->SetName("Tahoma");
        label->Font()->SetHeight(-11);
        label->Font()->SetColor(clBlack);
    }

    MainMenu1 = new TMainMenu(this);
    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption("back");
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };
    MenuItem2 = new TMenuItem(MainMenu1);
    MenuItem2->SetCaption("prima");
    MenuItem2->OnClick = [this](TObject* sender) { MenuItem2Click(sender); };
    MenuItem3 = new TMenuItem(MainMenu1);
    MenuItem3->SetCaption("dopo");
    MenuItem3->OnClick = [this](TObject* sender) { MenuItem3Click(sender); };

    SetWidth(240);
    SetHeight(294);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption("grafico");
    SetMenu(MainMenu1);
    SetCancelItem(MenuItem1);
    SetMenuTabStop(true);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    // The arguments are taken by reference so that the 0 FormKeyDown() writes into Key gets back
    // to the caller.
    OnKeyDown = [this](auto&&... evento) { FormKeyDown(evento...); };
}

Tgrafico::~Tgrafico() {
    // Only the instance the global points to clears it. The result form tests this pointer to
    // decide whether to create the chart again.
    if (grafico == this) {
        grafico = nullptr;
    }
}

void Tgrafico::FormCreate(TObject*) {
    const int larghezza = LarghezzaUtile();
    const int altezza = AltezzaUtile();
    SetWidth(larghezza);
    SetHeight(altezza);
    // The three text lines and a margin under them, 49 in all. In a usable height of 268 the chart
    // takes 219 and the lines start at 219, 234 and 249, leaving 4 at the bottom.
    const int righe = 3 * AltezzaRiga + MargineRighe;
    PaintBox1->SetBounds(0, 0, larghezza, altezza - righe);
    int top = altezza - righe;
    for (TLabel* label : {Label1, Label2, Label3}) {
        label->SetBounds(MargineRighe, top, larghezza - 2 * MargineRighe, AltezzaRiga);
        top += AltezzaRiga;
    }
}

void Tgrafico::FormKeyDown(TObject* Sender, WORD& Key, TShiftState) {
    if (Key == VK_LEFT) {
        MenuItem2Click(Sender);
        // A zeroed key counts as handled, so the arrow does nothing further; other keys pass
        // through untouched.
        Key = 0;
    } else if (Key == VK_RIGHT) {
        MenuItem3Click(Sender);
        Key = 0;
    }
}

void Tgrafico::MenuItem1Click(TObject*) {
    // The result is brought up before this window closes, so the foreground passes directly from
    // one to the other.
    MostraInPrimoPiano(risultato_);
    Close();
}

void Tgrafico::MenuItem2Click(TObject*) {
    SpostaUltimoBicchiere(-1);
}

void Tgrafico::MenuItem3Click(TObject*) {
    SpostaUltimoBicchiere(1);
}

// The lines are rewritten before the window appears, since time has passed and the level or limit
// may have changed while it was hidden.
void Tgrafico::setVisible(bool visible) {
    if (visible) {
        Aggiorna();
    }
    TForm::setVisible(visible);
}

// Negative steps move the last drink earlier, positive ones later. The refresh comes last and
// reads the moment back from serata_, so it shows what serata_ made of the move.
void Tgrafico::SpostaUltimoBicchiere(int passi) {
    serata_.SpostaBicchiere(passi, orologio_(), FusoLocale());
    serata_.Salva();
    Aggiorna();
}

// Reads the clock at each call. Callers keep the result in a local, so that one refresh or one
// painting works with a single "now".
Momenti Tgrafico::Ore() const {
    return serata_.Ore(orologio_(), FusoLocale());
}

std::optional<double> Tgrafico::LivelloDisegnato() const {
    return serata_.Livello();
}

void Tgrafico::Aggiorna() {
    const Momenti ore = Ore();
    const std::optional<double> livello = LivelloDisegnato();
    // Empty without a level, and also when TempiScritti() has no times for it; both cases end in
    // "Nessuna stima" below.
    const std::optional<RigheTempi> tempi = livello ? TempiScritti(*livello, Formato(), ore) : std::nullopt;
    Label1->SetCaption(RigaUltimoBicchiere(ore));
    // The time of the driver's own limit first, as "quando" gives it.
    const bool zero = serata_.LimiteScelto() == Limite::Zero;
    Label2->SetCaption(tempi ? (zero ? tempi->aZero : tempi->sottoLimite) : "Nessuna stima");
    Label3->SetCaption(tempi ? (zero ? tempi->sottoLimite : tempi->aZero) : "");
    std::string descrizione = Label1->Caption() + "\n" + Label2->Caption();
    if (tempi) {
        // Added only when there are times, so that the description does not end in an empty line.
        descrizione += "\n" + Label3->Caption();
    }
    PaintBox1->SetAccessibleDescription(descrizione);
    // The labels alone would not update the curve: the paint handler has to run again to read the
    // new values.
    PaintBox1->Invalidate();
}

Tgrafico::Scala Tgrafico::ScalaGrafico() const {
    const std::optional<double> livello = LivelloDisegnato();
    const std::optional<TempiGuida> tempi = livello ? QuandoGuidare(*livello) : std::nullopt;
    // Rounded to whole milligrams before rounding up to a tenth, so that a tiny binary excess
    // cannot add a tenth. 0.6 gives 600 and (600 + 99) / 100 = 6, a top of 0.6; 0.61 gives 610 and
    // 709 / 100 = 7, a top of 0.7.
    const std::int64_t mg = tempi ? std::llround(*livello * MilligrammiPerDecimo * DecimiPerGrammo) : 0;
    const std::int64_t decimi = (mg + MilligrammiPerDecimo - 1) / MilligrammiPerDecimo;
    // Without times the span is that of an empty TempiGuida and the top is CimaMinima, so a scale
    // exists even with nothing to draw. The top is at least 0.6, so Y() does not divide by zero.
    return Scala{Rect(SpazioSinistro, SpazioAlto, PaintBox1->Width() - SpazioDestro,
                      PaintBox1->Height() - SpazioBasso),
                 double(tempi ? FineGrafico(*tempi) : FineGrafico(TempiGuida{})),
                 std::max(double(decimi) / DecimiPerGrammo, CimaMinima)};
}

// Builds the scale afresh, so the answer matches the painted chart as long as neither the level
// nor the size of the box has changed since.
int Tgrafico::XMinuti(double minuti) const {
    return ScalaGrafico().X(minuti);
}

int Tgrafico::YLivello(double livello) const {
    return ScalaGrafico().Y(livello);
}

int Tgrafico::Scala::X(double minuti) const {
    // Minutes after the last drink to pixels. In a box 238 wide the area runs from 26 to 228; over
    // 600 minutes, minute 300 falls at 26 + 101 = 127.
    return area.Left + int(std::lround(minuti * area.Width() / fine));
}

int Tgrafico::Scala::Y(double livello) const {
    // Subtracted from the bottom because pixels grow downwards. In a box 221 high the area runs
    // from 14 to 207; with a top of 1.0, level 0.5 gives 96.5, rounded to 97, and lands at 110.
    return area.Bottom - int(std::lround(livello * area.Height() / massimo));
}

void Tgrafico::PaintBox1Paint(TObject*) {
    TCanvas* canvas = PaintBox1->Canvas();
    // Texts are then drawn without a filled background, which would blot out the lines behind
    // them.
    canvas->Brush()->SetStyle(bsClear);
    const std::optional<double> livello = LivelloDisegnato();
    const std::optional<TempiGuida> tempi = livello ? QuandoGuidare(*livello) : std::nullopt;
    if (!tempi) {
        FontGrafico(canvas->Font(), clBlack);
        TestoCentrato(canvas, PaintBox1->Width() / 2, PaintBox1->Height() / 2, "Nessuna stima",
                      PaintBox1->Width());
        return;
    }
    const Scala scala = ScalaGrafico();
    const Momenti ore = Ore();
    // Later steps cover earlier ones: the line of the present moment goes over the axes, the
    // level's line over both, and the clock times come last.
    DisegnaOre(canvas, scala, ore);
    DisegnaAssi(canvas, scala);
    DisegnaAdesso(canvas, scala, ore);
    DisegnaLinea(canvas, scala, *livello);
    DisegnaSegni(canvas, scala, *tempi, ore);
}

void Tgrafico::DisegnaOre(TCanvas* canvas, const Scala& scala, const Momenti& ore) {
    // Pixels taken by one hour; it decides both the labels and the bare ticks. With 202 pixels for
    // 3000 minutes it is 4.04: every hour still gets a tick, while labels need a step of 6 hours
    // (24.2 pixels), as 4 hours give only 16.2.
    const double pixelOra = scala.area.Width() * 60.0 / scala.fine;
    const int passo = PassoOre(pixelOra);
    const auto fine = std::int64_t(scala.fine);
    FontGrafico(canvas->Font(), GrigioScuro);
    canvas->Pen()->SetColor(GrigioScuro);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    if (pixelOra >= DistanzaTacche) {
        for (const std::int64_t minuti : OreIntere(ore.ultimoBicchiere, fine, 1, ore.fuso)) {
            const int x = scala.X(double(minuti));
            Linea(canvas, x, scala.area.Bottom, x, scala.area.Bottom + Tacca);
        }
    }
    for (const std::int64_t minuti : OreIntere(ore.ultimoBicchiere, fine, passo, ore.fuso)) {
        const int x = scala.X(double(minuti));
        // Drawn again here because the hourly ticks above are skipped when they would be too
        // dense.
        Linea(canvas, x, scala.area.Bottom, x, scala.area.Bottom + Tacca);
        // Keeps the first two characters, the hour: "21:00" becomes "21". This relies on
        // TestoOra() writing the hour with two digits.
        const std::string ora =
            TestoOra(ore.ultimoBicchiere + std::chrono::minutes(minuti), ore.fuso).substr(0, 2);
        TestoCentrato(canvas, x, scala.area.Bottom + Tacca, ora, PaintBox1->Width());
    }
}

// Over the axes: now may be the moment of the last drink, where the level's axis stands.
void Tgrafico::DisegnaAdesso(TCanvas* canvas, const Scala& scala, const Momenti& ore) {
    // Minutes since the last drink, the same unit as the scale. A present moment before the last
    // drink or past the end of the chart draws no line, as it would fall outside the area.
    const std::int64_t adesso = (ore.adesso - ore.ultimoBicchiere).count();
    if (adesso >= 0 && adesso <= std::int64_t(scala.fine)) {
        const int x = scala.X(double(adesso));
        canvas->Pen()->SetColor(clBlue);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psSolid);
        Linea(canvas, x, scala.area.Top, x, scala.area.Bottom);
        FontGrafico(canvas->Font(), clBlue);
        TestoCentrato(canvas, x, 0, "ora", PaintBox1->Width());
    }
}

void Tgrafico::DisegnaAssi(TCanvas* canvas, const Scala& scala) {
    const TRect& area = scala.area;
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    Linea(canvas, area.Left, area.Top, area.Left, area.Bottom);
    Linea(canvas, area.Left, area.Bottom, area.Right, area.Bottom);
    FontGrafico(canvas->Font(), clBlack);
    canvas->TextOut(2, 0, "g/L");
    // Half a line of text, taken off the height so that each number is centred on the line it
    // names. The numbers end 3 pixels left of the axis.
    const int mezzaRiga = canvas->TextHeight("0") / 2;
    const std::string zero = "0";
    canvas->TextOut(area.Left - 3 - canvas->TextWidth(zero), area.Bottom - mezzaRiga, zero);

    const int y = scala.Y(LivelloSegnato);
    // The pen stays dashed after this function; the steps that follow choose their own style.
    canvas->Pen()->SetStyle(psDash);
    Linea(canvas, area.Left, y, area.Right, y);
    const std::string segnato = FloatToStr(LivelloSegnato, Formato());
    canvas->TextOut(area.Left - 3 - canvas->TextWidth(segnato), y - mezzaRiga, segnato);
}

void Tgrafico::DisegnaLinea(TCanvas* canvas, const Scala& scala, double livello) {
    constexpr int Spessore = 2;
    canvas->Pen()->SetWidth(Spessore);
    canvas->Pen()->SetStyle(psSolid);
    // Each stretch carries its own side of the driver's limit, so the colour can change along the
    // line. The limit is read from serata_ here, separately from the fixed marked level.
    for (const TrattoLivello& tratto : LineaLivello(livello, serata_.LimiteScelto(), scala.fine)) {
        canvas->Pen()->SetColor(tratto.sopraLimite ? clRed : clGreen);
        Linea(canvas, scala.X(tratto.da.minuti), scala.Y(tratto.da.livello), scala.X(tratto.a.minuti),
              scala.Y(tratto.a.livello));
    }
}

// Each moment of the times below the chart: a dashed drop to the time axis and its clock time.
void Tgrafico::DisegnaSegni(TCanvas* canvas, const Scala& scala, const TempiGuida& tempi,
                            const Momenti& ore) {
    const struct {
        // Each mark starts on the level's line: at the marked level when the driver gets under it,
        // on the axis at zero.
        std::int64_t minuti;
        double livello;
    } segni[] = {{tempi.minutiSottoLimite, LivelloSegnato}, {tempi.minutiAZero, 0}};
    const int fondo = scala.Y(0);
    canvas->Pen()->SetColor(GrigioScuro);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psDash);
    FontGrafico(canvas->Font(), clBlack);
    const int riga = canvas->TextHeight("0");
    for (const auto& segno : segni) {
        // Zero minutes means the level was already reached at the last drink, so there is no later
        // moment to mark.
        if (segno.minuti == 0) {
            continue;
        }
        const int x = scala.X(double(segno.minuti));
        const int y = scala.Y(segno.livello);
        Linea(canvas, x, y, x, fondo);
        const std::string ora = TestoOra(ore.ultimoBicchiere + std::chrono::minutes(segno.minuti), ore.fuso);
        // The furthest left edge at which the time still fits. In a box 238 wide a text 28 wide
        // may start at 207 at most: a mark at 220 has its time pulled back to 207, one at 100
        // keeps it at 102.
        const int ultimaX = PaintBox1->Width() - MargineDestroTesto - canvas->TextWidth(ora);
        canvas->TextOut(std::min(x + 2, ultimaX), y - riga - 1, ora);
    }
}

} // namespace bevometro
