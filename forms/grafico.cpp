#include "forms/grafico.h"

#include "core/calcolo.h"
#include "core/scritte_grafico.h"
#include "forms/comuni.h"
#include "forms/formato.h"

#include <algorithm>
#include <cmath>

namespace bevometro {

using namespace platform;

Tgrafico* grafico = nullptr;

namespace {

constexpr double LivelloSegnato = 0.5;
constexpr int AltezzaRiga = 15;
constexpr int MargineRighe = 4;
// Room around the chart's area for the labels of the levels, the hours and the "ora" line; the hours
// stand under their ticks, clear of the focus ring along the chart's edge.
constexpr int AnelloFuoco = 2;
constexpr int Tacca = 3;
constexpr int SpazioSinistro = 26;
constexpr int SpazioDestro = 10;
constexpr int SpazioAlto = 14;
constexpr int SpazioBasso = 19;
constexpr int SottoTacca = Tacca + 2;
// Room at the right edge for a clock time whose glyphs come out wider at a zoom than measured.
constexpr int MargineDestroTesto = 3;
// The least room between two texts, and between two hour labels.
constexpr int DistaccoTesti = 2;
constexpr int DistaccoOre = 6;
constexpr const char* UnitaAsse = "g/L";
constexpr std::string_view NessunaStima = DaTradurre("Nessuna stima");
constexpr std::string_view TassoOra = DaTradurre("Tasso ora: %1");
// The word over the line of the present moment.
constexpr std::string_view Adesso = DaTradurre("ora");
// The level's scale reaches the level rounded up to a tenth as the display shows it, and at least a
// tenth above the marked level, whose line and label then stay clear of the top.
constexpr double CimaMinima = 0.6;
// Every whole hour gets a tick when they are this far apart.
constexpr int DistanzaTacche = 4;
constexpr int OreGiorno = 24;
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
    const int w = canvas->TextWidth(testo);
    canvas->TextOut(std::clamp(x - w / 2, 0, std::max(0, larghezza - w)), y, testo);
}

} // namespace

// The texts of the chart, each of a rank from the most important down: one that would touch a text of an
// earlier rank, or one given before it in its own, is left out.
class Tgrafico::Testi {
public:
    Testi(TCanvas* canvas, int larghezza)
        : canvas_(canvas)
        , larghezza_(larghezza) {}

    enum Rango { Incroci, Unita, Adesso, Livelli, Ore };

    void A(Rango rango, int x, int y, const std::string& testo, TColor colore) {
        const int w = canvas_->TextWidth(testo);
        const int sinistra = std::clamp(x, AnelloFuoco, std::max(AnelloFuoco, larghezza_ - AnelloFuoco - w));
        testi_.push_back({testo, colore, rango, {sinistra, y, sinistra + w, y + canvas_->TextHeight(testo)}});
    }
    void CentratoA(Rango rango, int x, int y, const std::string& testo, TColor colore) {
        A(rango, x - canvas_->TextWidth(testo) / 2, y, testo, colore);
    }
    // Right-aligned before x, its middle on y, never higher than `cima`.
    void PrimaDi(Rango rango, int x, int y, const std::string& testo, TColor colore, int cima = 0) {
        A(rango, x - canvas_->TextWidth(testo), std::max(y - canvas_->TextHeight(testo) / 2, cima), testo,
          colore);
    }

    void Disegna() {
        std::stable_sort(testi_.begin(), testi_.end(),
                         [](const Testo& a, const Testo& b) { return a.rango < b.rango; });
        std::vector<Riquadro> riquadri;
        for (const Testo& testo : testi_) {
            riquadri.push_back(testo.riquadro);
        }
        const std::vector<bool> liberi = RiquadriLiberi(riquadri, DistaccoTesti);
        for (std::size_t i = 0; i < testi_.size(); ++i) {
            if (liberi[i]) {
                canvas_->Font()->SetColor(testi_[i].colore);
                canvas_->TextOut(riquadri[i].sinistra, riquadri[i].alto, testi_[i].testo);
            }
        }
    }

private:
    struct Testo {
        std::string testo;
        TColor colore;
        Rango rango;
        Riquadro riquadro;
    };
    TCanvas* canvas_;
    int larghezza_;
    std::vector<Testo> testi_;
};

Tgrafico::Tgrafico(Serata& serata, Orologio orologio, TForm* risultato)
    : serata_(serata)
    , orologio_(std::move(orologio))
    , risultato_(risultato) {
    PaintBox1 = new TPaintBox(this);
    PaintBox1->SetBounds(0, 0, 238, 221);
    PaintBox1->SetColor(clWhite);
    PaintBox1->SetTabStop(true);
    PaintBox1->SetAccessibleName(Tradotto("grafico del tasso"));
    PaintBox1->OnPaint = [this](TObject* sender) { PaintBox1Paint(sender); };

    Label1 = new TLabel(this);
    Label1->SetBounds(MargineRighe, 222, 230, AltezzaRiga);
    Label2 = new TLabel(this);
    Label2->SetBounds(MargineRighe, 222 + AltezzaRiga, 230, AltezzaRiga);
    Label3 = new TLabel(this);
    Label3->SetBounds(MargineRighe, 222 + 2 * AltezzaRiga, 230, AltezzaRiga);
    for (TLabel* label : {Label1, Label2, Label3}) {
        Carattere(label, "Tahoma", -11);
    }

    MainMenu1 = new TMainMenu(this);
    MenuItem1 = new TMenuItem(MainMenu1);
    MenuItem1->SetCaption(Tradotto("back"));
    MenuItem1->OnClick = [this](TObject* sender) { MenuItem1Click(sender); };
    MenuItem2 = new TMenuItem(MainMenu1);
    MenuItem2->SetCaption(Tradotto("prima"));
    MenuItem2->OnClick = [this](TObject* sender) { MenuItem2Click(sender); };
    MenuItem3 = new TMenuItem(MainMenu1);
    MenuItem3->SetCaption(Tradotto("dopo"));
    MenuItem3->OnClick = [this](TObject* sender) { MenuItem3Click(sender); };

    SetWidth(240);
    SetHeight(294);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetCaption(Tradotto("grafico"));
    SetMenu(MainMenu1);
    SetCancelItem(MenuItem1);
    SetMenuTabStop(true);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnKeyDown = [this](auto&&... evento) { FormKeyDown(evento...); };
}

Tgrafico::~Tgrafico() {
    if (grafico == this) {
        grafico = nullptr;
    }
}

void Tgrafico::FormCreate(TObject*) {
    const int larghezza = LarghezzaUtile();
    const int altezza = AltezzaUtile();
    SetWidth(larghezza);
    SetHeight(altezza);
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
        Key = 0;
    } else if (Key == VK_RIGHT) {
        MenuItem3Click(Sender);
        Key = 0;
    }
}

void Tgrafico::MenuItem1Click(TObject*) {
    MostraInPrimoPiano(risultato_);
    Close();
}

void Tgrafico::MenuItem2Click(TObject*) {
    SpostaUltimoBicchiere(-1);
}

void Tgrafico::MenuItem3Click(TObject*) {
    SpostaUltimoBicchiere(1);
}

void Tgrafico::setVisible(bool visible) {
    if (visible) {
        Aggiorna();
    }
    TForm::setVisible(visible);
}

void Tgrafico::SpostaUltimoBicchiere(int passi) {
    serata_.SpostaBicchiere(passi, orologio_(), FusoLocale());
    Aggiorna();
}

Momenti Tgrafico::Ore() const {
    return serata_.Ore(orologio_(), FusoLocale());
}

std::optional<double> Tgrafico::LivelloDisegnato() const {
    return serata_.Livello();
}

void Tgrafico::Aggiorna() {
    const Momenti ore = Ore();
    const std::optional<double> livello = LivelloDisegnato();
    const std::optional<RigheTempi> tempi = livello ? TempiScritti(*livello, Formato(), ore) : std::nullopt;
    Label1->SetCaption(RigaUltimoBicchiere(ore, platform::Language()));
    // The time of the driver's own limit first, as "quando" gives it.
    const bool zero = serata_.LimiteScelto() == Limite::Zero;
    Label2->SetCaption(tempi ? (zero ? tempi->aZero : tempi->sottoLimite) : Tradotto(NessunaStima));
    Label3->SetCaption(tempi ? (zero ? tempi->sottoLimite : tempi->aZero) : "");
    // What the line shows now comes first, heard again whenever the last drink moves.
    const std::optional<double> adesso =
        livello && QuandoGuidare(*livello)
            ? std::optional<double>(LivelloDopo(*livello, (ore.adesso - ore.ultimoBicchiere).count()))
            : std::nullopt;
    std::string descrizione =
        adesso ? Componi(Tradotto(TassoOra), {TestoLivello(*adesso, Formato())}) + "\n" : "";
    descrizione += Label1->Caption() + "\n" + Label2->Caption();
    if (tempi) {
        descrizione += "\n" + Label3->Caption();
    }
    PaintBox1->SetAccessibleDescription(descrizione);
    PaintBox1->Invalidate();
}

Tgrafico::Scala Tgrafico::ScalaGrafico() const {
    const std::optional<double> livello = LivelloDisegnato();
    const std::optional<TempiGuida> tempi = livello ? QuandoGuidare(*livello) : std::nullopt;
    return Scala{Rect(SpazioSinistro, SpazioAlto, PaintBox1->Width() - SpazioDestro,
                      PaintBox1->Height() - SpazioBasso),
                 double(tempi ? FineGrafico(*tempi) : FineGrafico(TempiGuida{})),
                 std::max(tempi ? DecimoSopra(*livello) : 0.0, CimaMinima)};
}

int Tgrafico::XMinuti(double minuti) const {
    return ScalaGrafico().X(minuti);
}

int Tgrafico::YLivello(double livello) const {
    return ScalaGrafico().Y(livello);
}

int Tgrafico::Scala::X(double minuti) const {
    return area.Left + int(std::lround(minuti * area.Width() / fine));
}

int Tgrafico::Scala::Y(double livello) const {
    return area.Bottom - int(std::lround(livello * area.Height() / massimo));
}

void Tgrafico::PaintBox1Paint(TObject*) {
    TCanvas* canvas = PaintBox1->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    const std::optional<double> livello = LivelloDisegnato();
    const std::optional<TempiGuida> tempi = livello ? QuandoGuidare(*livello) : std::nullopt;
    if (!tempi) {
        FontGrafico(canvas->Font(), clBlack);
        TestoCentrato(canvas, PaintBox1->Width() / 2, PaintBox1->Height() / 2, Tradotto(NessunaStima),
                      PaintBox1->Width());
        return;
    }
    const Scala scala = ScalaGrafico();
    const Momenti ore = Ore();
    FontGrafico(canvas->Font(), clBlack);
    Testi testi(canvas, PaintBox1->Width());
    testi.A(Testi::Unita, AnelloFuoco, AnelloFuoco, UnitaAsse, clBlack);
    DisegnaOre(canvas, scala, ore, testi);
    DisegnaAssi(canvas, scala, *livello, testi);
    DisegnaAdesso(canvas, scala, ore, testi);
    DisegnaLinea(canvas, scala, *livello);
    DisegnaSegni(canvas, scala, *tempi, ore, testi);
    testi.Disegna();
}

// The step of the labelled ticks follows the span: hours while their labels fit, then days.
void Tgrafico::DisegnaOre(TCanvas* canvas, const Scala& scala, const Momenti& ore, Testi& testi) {
    const double pixelOra = scala.area.Width() * 60.0 / scala.fine;
    const auto fine = std::int64_t(scala.fine);
    int passo = PassoOre(fine, scala.area.Width(), canvas->TextWidth("00"), DistaccoOre);
    if (passo >= OreGiorno) {
        passo = PassoOre(fine, scala.area.Width(), canvas->TextWidth("00/00"), DistaccoOre);
    }
    canvas->Pen()->SetColor(GrigioScuro);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    if (pixelOra >= DistanzaTacche) {
        for (const std::int64_t minuti : OreIntere(ore.ultimoBicchiere, fine, 1, ore.fuso)) {
            const int x = scala.X(double(minuti));
            Linea(canvas, x, scala.area.Bottom, x, scala.area.Bottom + Tacca);
        }
    }
    for (const std::int64_t minuti : TaccheOre(ore.ultimoBicchiere, fine, passo, ore.fuso)) {
        const int x = scala.X(double(minuti));
        Linea(canvas, x, scala.area.Bottom, x, scala.area.Bottom + Tacca);
        testi.CentratoA(Testi::Ore, x, scala.area.Bottom + SottoTacca,
                        EtichettaOra(ore.ultimoBicchiere + std::chrono::minutes(minuti), passo, ore.fuso),
                        GrigioScuro);
    }
}

// Over the axes: now may be the moment of the last drink, where the level's axis stands.
void Tgrafico::DisegnaAdesso(TCanvas* canvas, const Scala& scala, const Momenti& ore, Testi& testi) {
    const std::int64_t adesso = (ore.adesso - ore.ultimoBicchiere).count();
    if (adesso >= 0 && adesso <= std::int64_t(scala.fine)) {
        const int x = scala.X(double(adesso));
        canvas->Pen()->SetColor(clBlue);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psSolid);
        Linea(canvas, x, scala.area.Top, x, scala.area.Bottom);
        // Beside the unit when now is at the start of the chart, a space after it so that the two read apart.
        const std::string testo = Tradotto(Adesso);
        const int dopoUnita =
            AnelloFuoco + canvas->TextWidth(std::string(UnitaAsse) + " ") + DistaccoTesti + 1;
        testi.A(Testi::Adesso, std::max(x - canvas->TextWidth(testo) / 2, dopoUnita), AnelloFuoco, testo,
                clBlue);
    }
}

// The level's own value at the height of the line's top (under the unit when that is near the top),
// then the marked level and 0.
void Tgrafico::DisegnaAssi(TCanvas* canvas, const Scala& scala, double livello, Testi& testi) {
    const TRect& area = scala.area;
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    Linea(canvas, area.Left, area.Top, area.Left, area.Bottom);
    Linea(canvas, area.Left, area.Bottom, area.Right, area.Bottom);
    const int testoAsse = area.Left - 3;
    const int sottoUnita = AnelloFuoco + canvas->TextHeight(UnitaAsse) + DistaccoTesti + 1;
    testi.PrimaDi(Testi::Livelli, testoAsse, scala.Y(livello), TestoLivelloAsse(livello, Formato()), clBlack,
                  sottoUnita);

    const int y = scala.Y(LivelloSegnato);
    canvas->Pen()->SetStyle(psDash);
    Linea(canvas, area.Left, y, area.Right, y);
    testi.PrimaDi(Testi::Livelli, testoAsse, y, FloatToStr(LivelloSegnato, Formato()), clBlack);
    testi.PrimaDi(Testi::Livelli, testoAsse, area.Bottom, "0", clBlack);
}

void Tgrafico::DisegnaLinea(TCanvas* canvas, const Scala& scala, double livello) {
    constexpr int Spessore = 2;
    canvas->Pen()->SetWidth(Spessore);
    canvas->Pen()->SetStyle(psSolid);
    for (const TrattoLivello& tratto : LineaLivello(livello, serata_.LimiteScelto(), scala.fine)) {
        canvas->Pen()->SetColor(tratto.sopraLimite ? ColoreOltre : ColoreEntro);
        Linea(canvas, scala.X(tratto.da.minuti), scala.Y(tratto.da.livello), scala.X(tratto.a.minuti),
              scala.Y(tratto.a.livello));
    }
}

// Each moment of the times below the chart: a dashed drop to the time axis and its clock time, that of
// the driver's own limit first.
void Tgrafico::DisegnaSegni(TCanvas* canvas, const Scala& scala, const TempiGuida& tempi, const Momenti& ore,
                            Testi& testi) {
    struct Segno {
        std::int64_t minuti;
        double livello;
    };
    const Segno sottoLimite{tempi.minutiSottoLimite, LivelloSegnato};
    const Segno aZero{tempi.minutiAZero, 0};
    const bool zero = serata_.LimiteScelto() == Limite::Zero;
    const int fondo = scala.Y(0);
    canvas->Pen()->SetColor(GrigioScuro);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psDash);
    const int riga = canvas->TextHeight("0");
    const int xSottoLimite = scala.X(double(sottoLimite.minuti));
    for (const Segno& segno : {zero ? aZero : sottoLimite, zero ? sottoLimite : aZero}) {
        if (segno.minuti == 0) {
            continue;
        }
        const int x = scala.X(double(segno.minuti));
        const int y = scala.Y(segno.livello);
        Linea(canvas, x, y, x, fondo);
        const std::string ora = TestoOra(ore.ultimoBicchiere + std::chrono::minutes(segno.minuti), ore.fuso);
        const int w = canvas->TextWidth(ora);
        const int sinistra = std::min(x + 2, PaintBox1->Width() - MargineDestroTesto - w);
        // Over the dashed lines of the marked level, not across them.
        const int sopraSegnato = scala.Y(LivelloSegnato) - riga - 1;
        const bool sottoSegnato = y - riga - 1 > sopraSegnato;
        const bool attraversaLinea = y - riga - 1 <= scala.Y(LivelloSegnato);
        const bool attraversaCaduta =
            sottoLimite.minuti > 0 && sinistra <= xSottoLimite && xSottoLimite < sinistra + w;
        testi.A(Testi::Incroci, sinistra,
                sottoSegnato && (attraversaLinea || attraversaCaduta) ? sopraSegnato : y - riga - 1, ora,
                clBlack);
    }
}

} // namespace bevometro
