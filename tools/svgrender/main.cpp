// Renders one SVG to a bitmap file of an exact size and colour depth, or to the application icon.
//
//   svgrender bitmap OUT.bmp WIDTHxHEIGHT 8|24 [--raised] [--hidpi OUT@2x.png OUT@3x.png] IN.svg
//   [OVER.svg...] svgrender icon IN.svg OUT.ico PNG-DIRECTORY
//   svgrender translate IN.svg OUT.svg CATALOGUE.mo
//
// Several SVGs are drawn one over the other, so that pictures can share a common part. "--raised" draws
// the released button's square frame over the picture's edge. "--hidpi" also renders the picture at
// twice and three times the size, in full colour, for high-density screens. The program exits with a
// non-zero code and a message when the SVG does not load cleanly or the file written back does not
// have the size and depth asked for. "translate" writes the SVG with each text that is one of the
// pictures' words replaced by its translation in the compiled catalogue, and fails when one has none.

#include "lingue/lingua.h"
#include "platform/drawing/picture_words.h"
#include "tools/svgrender/bmpheader.h"
#include "tools/svgrender/icofile.h"
#include "tools/svgrender/palette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int LatiIco[] = {256, 128, 64, 48, 32, 16};
constexpr int LatiDesktop[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr double TolleranzaProporzioni = 0.01;
const QString UsoBitmap = "svgrender bitmap OUT.bmp WIDTHxHEIGHT 8|24 [--raised] [--hidpi OUT@2x.png "
                          "OUT@3x.png] IN.svg [OVER.svg...]";
constexpr int ScaleHidpi[] = {2, 3};
const QString UsoIcona = "svgrender icon IN.svg OUT.ico PNG-DIRECTORY";
const QString UsoTraduzione = "svgrender translate IN.svg OUT.svg CATALOGUE.mo";

QStringList gAvvisiSvg;

void RaccogliAvvisi(QtMsgType tipo, const QMessageLogContext& contesto, const QString& messaggio) {
    const QByteArrayView categoria(contesto.category ? contesto.category : "");
    if (tipo != QtDebugMsg && categoria.startsWith("qt.svg"))
        gAvvisiSvg.push_back(messaggio);
    else if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(messaggio));
}

[[noreturn]] void Fallisci(const QString& messaggio) {
    std::fprintf(stderr, "svgrender: %s\n", qPrintable(messaggio));
    std::exit(1);
}

void CaricaSvg(QSvgRenderer& renderer, const QString& percorso) {
    if (!renderer.load(percorso) || !renderer.isValid())
        Fallisci(percorso + ": not a valid SVG file");
    if (!gAvvisiSvg.isEmpty())
        Fallisci(percorso + ": " + gAvvisiSvg.join("; "));
}

void ControllaProporzioni(const QSvgRenderer& renderer, QSize dimensione, const QString& percorso) {
    const QSizeF vista = renderer.viewBoxF().size();
    const double attese = double(dimensione.width()) / dimensione.height();
    if (vista.isEmpty() || std::abs(vista.width() / vista.height() / attese - 1.0) > TolleranzaProporzioni)
        Fallisci(QString("%1: view box %2 x %3 does not have the proportions of %4 x %5")
                     .arg(percorso)
                     .arg(vista.width())
                     .arg(vista.height())
                     .arg(dimensione.width())
                     .arg(dimensione.height()));
}

void Disegna(QSvgRenderer& renderer, QImage& img) {
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), img.size()));
}

QImage DisegnaIcona(QSvgRenderer& renderer, int lato) {
    QImage img(lato, lato, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    Disegna(renderer, img);
    return img.convertToFormat(QImage::Format_ARGB32);
}

// A raised square frame two pixels wide (at 1x): light on the top and left edges, dark on the bottom
// and right.
void DisegnaCornice(QImage& img, int scala) {
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    const struct {
        int rientro;
        QColor luce, ombra;
    } anelli[] = {{0, QColor(0xff, 0xff, 0xff), QColor(0x4a, 0x4a, 0x4a)},
                  {1, QColor(0xf2, 0xf2, 0xf2), QColor(0x8e, 0x8e, 0x8e)}};
    for (const auto& a : anelli) {
        const int r = a.rientro * scala;
        p.fillRect(r, r, w - 2 * r, scala, a.luce);
        p.fillRect(r, r, scala, h - 2 * r, a.luce);
        p.fillRect(r, h - scala - r, w - 2 * r, scala, a.ombra);
        p.fillRect(w - scala - r, r, scala, h - 2 * r, a.ombra);
    }
}

// The SVGs drawn one over the other on white at `scala` times `dimensione`.
QImage DisegnaFigura(const QStringList& ingressi, QSize dimensione, int scala, bool cornice) {
    QImage img(dimensione * scala, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    for (const QString& ingresso : ingressi) {
        QSvgRenderer renderer;
        CaricaSvg(renderer, ingresso);
        ControllaProporzioni(renderer, dimensione, ingresso);
        Disegna(renderer, img);
    }
    if (cornice)
        DisegnaCornice(img, scala);
    return img;
}

void ScriviRender(const QImage& img, const QString& percorso) {
    if (!img.convertToFormat(QImage::Format_RGB888).save(percorso, "PNG"))
        Fallisci(percorso + ": cannot write");
    const QImage rilettura(percorso, "PNG");
    if (rilettura.size() != img.size())
        Fallisci(percorso + ": the render read back is not " + QString::number(img.width()) + " x " +
                 QString::number(img.height()));
}

QSize LeggiDimensione(const QString& testo) {
    const auto m = QRegularExpression(R"(^(\d+)x(\d+)$)").match(testo);
    if (!m.hasMatch() || m.captured(1).toInt() <= 0 || m.captured(2).toInt() <= 0)
        Fallisci("size must be WIDTHxHEIGHT, not " + testo);
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

void Scrivi(const QString& percorso, const QByteArray& dati) {
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size() || !file.commit())
        Fallisci(percorso + ": cannot write: " + file.errorString());
}

QByteArray LeggiFile(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        Fallisci(percorso + ": cannot read back: " + file.errorString());
    return file.readAll();
}

void ControllaBmp(const QString& percorso, QSize dimensione, int profondita) {
    const QByteArray file = LeggiFile(percorso);
    const auto h = svgrender::LeggiIntestazioneBmp(file);
    const bool comeVoluta = h && h->larghezza == dimensione.width() && h->altezza == dimensione.height() &&
                            h->bitPerPixel == profondita && h->compressione == 0;
    // A wrong file must not be left behind for the build to embed.
    if (!comeVoluta)
        QFile::remove(percorso);
    if (!h)
        Fallisci(percorso + ": the file written is not a bitmap");
    if (!comeVoluta)
        Fallisci(QString("%1: came out %2 x %3 at %4 bits (compression %5), wanted %6 x %7 at %8 bits")
                     .arg(percorso)
                     .arg(h->larghezza)
                     .arg(h->altezza)
                     .arg(h->bitPerPixel)
                     .arg(h->compressione)
                     .arg(dimensione.width())
                     .arg(dimensione.height())
                     .arg(profondita));
}

int RenderBitmap(QStringList a) {
    if (a.size() < 4)
        Fallisci("usage: " + UsoBitmap);
    const QString uscita = a.takeFirst();
    const QSize dimensione = LeggiDimensione(a.takeFirst());
    const QString testoProfondita = a.takeFirst();
    const int profondita = testoProfondita.toInt();
    if (profondita != 8 && profondita != 24)
        Fallisci("depth must be 8 or 24, not " + testoProfondita);
    const bool cornice = a.front() == "--raised";
    if (cornice)
        a.removeFirst();
    QStringList usciteHidpi;
    if (!a.isEmpty() && a.front() == "--hidpi") {
        if (a.size() < 3)
            Fallisci("usage: " + UsoBitmap);
        usciteHidpi = a.mid(1, std::ssize(ScaleHidpi));
        a = a.mid(1 + std::ssize(ScaleHidpi));
    }
    if (a.isEmpty())
        Fallisci("usage: " + UsoBitmap);

    for (qsizetype i = 0; i < usciteHidpi.size(); ++i)
        ScriviRender(DisegnaFigura(a, dimensione, ScaleHidpi[i], cornice), usciteHidpi[i]);
    const QImage img = DisegnaFigura(a, dimensione, 1, cornice);
    const QImage finale =
        profondita == 8 ? svgrender::QuantizzaA8Bit(img) : img.convertToFormat(QImage::Format_RGB888);
    if (!finale.save(uscita, "BMP"))
        Fallisci(uscita + ": cannot write the bitmap");
    ControllaBmp(uscita, dimensione, profondita);
    return 0;
}

int RenderIcona(const QStringList& a) {
    if (a.size() != 3)
        Fallisci("usage: " + UsoIcona);
    QSvgRenderer renderer;
    CaricaSvg(renderer, a[0]);
    ControllaProporzioni(renderer, {1, 1}, a[0]);

    QList<QImage> immagini;
    for (int lato : LatiIco)
        immagini.push_back(DisegnaIcona(renderer, lato));
    Scrivi(a[1], svgrender::ComponiIco(immagini));
    const auto voci = svgrender::LeggiIco(LeggiFile(a[1]));
    if (!voci || voci->size() != std::ssize(LatiIco) || !voci->front().png)
        Fallisci(a[1] + ": the icon file read back is not the six-image icon");

    for (int lato : LatiDesktop) {
        const QString cartella = QString("%1/%2x%2/apps").arg(a[2]).arg(lato);
        if (!QDir().mkpath(cartella))
            Fallisci(cartella + ": cannot create");
        const QImage img = DisegnaIcona(renderer, lato);
        if (!img.save(cartella + "/bevometro.png", "PNG"))
            Fallisci(cartella + "/bevometro.png: cannot write");
    }
    return 0;
}

// The SVG's texts in the catalogue's language: only the pictures' own words are looked up, so that
// numbers and units stay as drawn.
QString TraduciTesti(const QString& svg, const bevometro::TraduzioniMo& catalogo, const QString& percorso) {
    static const QRegularExpression testo(R"((<text\b[^>]*>)([^<]*)(</text>))");
    QString tradotto;
    qsizetype dopo = 0;
    for (const QRegularExpressionMatch& m : testo.globalMatch(svg)) {
        const QByteArray parola = m.captured(2).toUtf8();
        const std::string_view originale(parola.constData(), std::size_t(parola.size()));
        QString sostituto = m.captured(2);
        if (std::ranges::find(platform::PictureWords, originale) != platform::PictureWords.end()) {
            const std::optional<std::string_view> traduzione = catalogo.Cerca(originale);
            if (!traduzione)
                Fallisci(percorso + ": the catalogue has no translation of \"" + m.captured(2) + "\"");
            sostituto = QString::fromUtf8(traduzione->data(), qsizetype(traduzione->size())).toHtmlEscaped();
        }
        tradotto += svg.mid(dopo, m.capturedStart(2) - dopo) + sostituto;
        dopo = m.capturedEnd(2);
    }
    return tradotto + svg.mid(dopo);
}

int TraduciSvg(const QStringList& a) {
    if (a.size() != 3)
        Fallisci("usage: " + UsoTraduzione);
    const QByteArray immagine = LeggiFile(a[2]);
    try {
        const bevometro::TraduzioniMo catalogo(
            {reinterpret_cast<const unsigned char*>(immagine.constData()), std::size_t(immagine.size())});
        Scrivi(a[1], TraduciTesti(QString::fromUtf8(LeggiFile(a[0])), catalogo, a[0]).toUtf8());
    } catch (const std::invalid_argument& e) {
        Fallisci(a[2] + ": " + e.what());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(RaccogliAvvisi);
    QGuiApplication app(argc, argv);

    QStringList argomenti = app.arguments().mid(1);
    const QString comando = argomenti.isEmpty() ? QString() : argomenti.takeFirst();
    if (comando == "bitmap")
        return RenderBitmap(argomenti);
    if (comando == "icon")
        return RenderIcona(argomenti);
    if (comando == "translate")
        return TraduciSvg(argomenti);
    Fallisci("usage: " + UsoBitmap + "\n       " + UsoIcona + "\n       " + UsoTraduzione);
}
