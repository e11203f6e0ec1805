// Writes one PNG with every picture embedded in the program, each at its own size and three times
// larger (hard pixels), with its resource name; the main menu illustration also as the menu shows it.
//
//   contactsheet OUT.png

#include <QDirIterator>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int LarghezzaFoglio = 1260;
constexpr int Margine = 16;
constexpr int Spazio = 14;
constexpr int Ingrandimento = 3;
constexpr int AltezzaNome = 18;
constexpr int AltezzaTitolo = 30;
const QSize IllustrazioneSulMenu(230, 102);
const QColor Sfondo(0xd5, 0xda, 0xe0);

// A picture and its label. Pictures are keyed by file name without extension, so the 3x render has
// to share that name.
struct Voce {
    QString nome;
    QImage immagine;
    QImage render3x; // what a screen at 3x shows; null where the build makes none
};

struct Gruppo {
    QString titolo;
    QList<Voce> voci;
};

// Reads the files directly inside a resource folder, without going into subfolders. The folder
// must be given as ":/name".
QList<Voce> Leggi(const QString& cartella) {
    QList<Voce> voci;
    QDirIterator it(cartella);
    while (it.hasNext()) {
        it.next();
        const QString nome = it.fileInfo().completeBaseName();
        // Dropping the leading colon turns ":/bitmaps" into ":/3x/bitmaps/NAME.png". A missing
        // file gives a null image, which Cella takes as the sign to enlarge the 1x picture
        // instead.
        voci.push_back({nome, QImage(it.filePath()), QImage(":/3x" + cartella.mid(1) + "/" + nome + ".png")});
    }
    std::sort(voci.begin(), voci.end(),
              [](const Voce& a, const Voce& b) { return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0; });
    return voci;
}

// Sorts the pictures by size alone, keeping their order within each group. The width test comes
// first: 38 x 90 lands in "Drinks", 100 x 90 in "Result pictures" and 60 x 40 in "Button faces".
// The indices follow the order of the list above them.
QList<Gruppo> Raggruppa(const QList<Voce>& bitmap) {
    QList<Gruppo> gruppi{{"Button faces", {}}, {"Drinks", {}}, {"Result pictures", {}}};
    for (const Voce& v : bitmap) {
        const QSize s = v.immagine.size();
        gruppi[s.width() == 38 ? 1 : s.height() >= 80 ? 2 : 0].voci.push_back(v);
    }
    return gruppi;
}

// One entry for each size held in the icon, labelled by its width, such as "MAINICON 48".
QList<Voce> ImmaginiIcona() {
    QList<Voce> voci;
    QImageReader lettore(":/icons/MAINICON.ico");
    for (int i = 0; i < lettore.imageCount(); ++i) {
        lettore.jumpToImage(i);
        const QImage img = lettore.read();
        voci.push_back({QString("MAINICON %1").arg(img.width()), img, QImage()});
    }
    return voci;
}

// A sheet filled from left to right in rows. x_ and y_ are the top left corner of the next cell,
// and altezzaRiga_ is the tallest cell of the open row; x_ equal to Margine means the row is still
// empty.
class Foglio {
public:
    explicit Foglio(int altezza)
        : immagine_(LarghezzaFoglio, altezza, QImage::Format_RGB32) {
        immagine_.fill(Sfondo);
        p_.begin(&immagine_);
        p_.setRenderHint(QPainter::TextAntialiasing);
        x_ = y_ = Margine;
    }
    ~Foglio() { p_.end(); }

    void Titolo(const QString& testo) {
        APaCapo();
        QFont f("DejaVu Sans", 13, QFont::Bold);
        p_.setFont(f);
        p_.setPen(QColor(0x20, 0x28, 0x34));
        p_.drawText(QRect(Margine, y_, LarghezzaFoglio, AltezzaTitolo), Qt::AlignLeft | Qt::AlignVCenter,
                    testo);
        y_ += AltezzaTitolo;
    }

    // The picture at 1x beside its 3x render, the name underneath.
    void Cella(const Voce& v, int ingrandimento = Ingrandimento) {
        const QSize s = v.immagine.size();
        // A picture 38 wide at three times takes 38 + 7 + 114 = 159 pixels.
        const int larghezza =
            ingrandimento > 1 ? s.width() + Spazio / 2 + s.width() * ingrandimento : s.width();
        const int altezza = s.height() * ingrandimento + AltezzaNome;
        // A cell too wide even for an empty row is drawn anyway and clipped, since APaCapo does
        // not move down from an empty row.
        if (x_ + larghezza > LarghezzaFoglio - Margine)
            APaCapo();
        p_.drawImage(x_, y_, v.immagine);
        // Smooth scaling is off here, so enlarging the 1x picture keeps its pixels hard.
        if (ingrandimento > 1)
            p_.drawImage(QRect(QPoint(x_ + s.width() + Spazio / 2, y_), s * ingrandimento),
                         v.render3x.isNull() ? v.immagine : v.render3x);
        p_.setFont(QFont("DejaVu Sans", 8));
        p_.setPen(Qt::black);
        p_.drawText(QRect(x_, y_ + s.height() * ingrandimento + 2, std::max(larghezza, 120), AltezzaNome),
                    Qt::AlignLeft | Qt::AlignTop, v.nome);
        // The minimum step leaves small icons room for their names: one 16 wide still advances 60
        // + 28 = 88 pixels.
        x_ += std::max(larghezza, 60) + Spazio * 2;
        altezzaRiga_ = std::max(altezzaRiga_, altezza);
    }

    // The illustration as the main menu shows it: stretched to its picture control.
    void Stirata(const Voce& v, QSize dimensione) {
        if (x_ + dimensione.width() > LarghezzaFoglio - Margine)
            APaCapo();
        // Smoothing is on for this one drawing; left on, it would blur the enlarged pictures of
        // later Cella calls.
        p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p_.drawImage(QRect(QPoint(x_, y_), dimensione), v.immagine);
        p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The pen is not set here, so the label takes the colour left by the last call. Componi
        // calls Cella first, which leaves it black.
        p_.setFont(QFont("DejaVu Sans", 8));
        p_.drawText(QRect(x_, y_ + dimensione.height() + 2, dimensione.width() + 80, AltezzaNome),
                    Qt::AlignLeft | Qt::AlignTop,
                    QString("%1 on the main menu (%2 x %3)")
                        .arg(v.nome)
                        .arg(dimensione.width())
                        .arg(dimensione.height()));
        x_ += dimensione.width() + Spazio * 2;
        altezzaRiga_ = std::max(altezzaRiga_, dimensione.height() + AltezzaNome);
    }

    // Closes the open row. On an empty row y_ stays put, so repeated calls, or a title after an
    // empty group, add no extra gap.
    void APaCapo() {
        if (x_ > Margine)
            y_ += altezzaRiga_ + Spazio;
        x_ = Margine;
        altezzaRiga_ = 0;
    }

    // Call it after the last drawing: it closes the open row so that its height is counted, then
    // adds the bottom margin.
    int Altezza() {
        APaCapo();
        return y_ + Margine;
    }
    QImage Risultato() const { return immagine_; }

private:
    QImage immagine_;
    QPainter p_;
    int x_ = 0, y_ = 0, altezzaRiga_ = 0;
};

// Draws everything in a fixed order that depends only on the lists, so two sheets given the same
// lists get the same layout. The measuring in main relies on this.
void Componi(Foglio& f, const QList<Gruppo>& gruppi, const QList<Voce>& figure, const QList<Voce>& icona) {
    for (const Gruppo& g : gruppi) {
        f.Titolo(g.titolo);
        for (const Voce& v : g.voci)
            f.Cella(v);
    }
    f.Titolo("Main menu illustration");
    for (const Voce& v : figure) {
        f.Cella(v);
        f.Stirata(v, IllustrazioneSulMenu);
    }
    f.Titolo("Application icon");
    // The icon already comes in several sizes, so each is shown only at its own.
    for (const Voce& v : icona)
        f.Cella(v, 1);
}

} // namespace

int main(int argc, char** argv) {
    // Created before the argument count is tested, because Qt removes the options it recognises
    // from argc and argv. Drawing text needs it too.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: contactsheet OUT.png\n");
        return 2;
    }
    const QList<Gruppo> gruppi = Raggruppa(Leggi(":/bitmaps"));
    const QList<Voce> figure = Leggi(":/pictures");
    const QList<Voce> icona = ImmaginiIcona();

    // Lay out once on a tall scratch sheet to learn the height, then draw for real.
    int altezza = 0;
    {
        // The positions advance whatever the image's height, so content below 8000 pixels would be
        // clipped on this sheet but still measured.
        Foglio prova(8000);
        Componi(prova, gruppi, figure, icona);
        altezza = prova.Altezza();
    }
    Foglio foglio(altezza);
    Componi(foglio, gruppi, figure, icona);
    if (!foglio.Risultato().save(argv[1], "PNG")) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
