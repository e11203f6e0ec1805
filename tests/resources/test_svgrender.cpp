/*
 * Runs the svgrender program as a separate process and judges it by its exit code, its error
 * output and the file it writes. The fixture writes the input files to a temporary directory,
 * starts the program and keeps the error text of the last run for the checks that follow. The
 * tests cover the "bitmap" command, which turns an SVG into a BMP, and the "translate" command,
 * which replaces words in an SVG from a compiled catalogue. A refused run must also leave no
 * output file behind.
 */
#include "tools/svgrender/bmpheader.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Two flat halves, red for x from 0 to 9 and blue from 10 to 19, so the picture needs very few
// palette entries.
constexpr auto DueColori =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
<rect width="10" height="10" fill="#ff0000"/><rect x="10" width="10" height="10" fill="#0000ff"/></svg>)svg";

// A gradient inside a circle gives many shades, the opposite case to the flat picture for an 8-bit
// palette.
constexpr auto Sfumato =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
<defs><linearGradient id="g"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/>
</linearGradient></defs><circle cx="10" cy="5" r="4.7" fill="url(#g)"/></svg>)svg";

class Svgrender : public ::testing::Test {
protected:
    // The file is closed when f goes out of scope, so its content is written out before a later
    // run of the program reads it.
    QString Scrivi(const QString& nome, const QByteArray& testo) {
        const QString percorso = dir_.filePath(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
        return percorso;
    }

    // Returns the exit code, or -1 if the program crashed, so that a crash is not mistaken for a
    // refusal, which exits with 1. Each run replaces the text in errori_.
    int Esegui(const QStringList& argomenti) {
        QProcess p;
        p.start(SVGRENDER_PATH, argomenti);
        EXPECT_TRUE(p.waitForFinished(60000));
        errori_ = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    std::optional<svgrender::IntestazioneBmp> Intestazione(const QString& percorso) {
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return svgrender::LeggiIntestazioneBmp(f.readAll());
    }

    // Removed with its content when the fixture is destroyed. Each test has its own fixture, so
    // names such as a.svg can be used again without clashing.
    QTemporaryDir dir_;
    QString errori_;
};

TEST_F(Svgrender, WritesTheSizeAndDepthAskedForEvenWithFewColours) {
    // The flat picture at 24 and at 8 bits is the telling case: a writer that picked the depth
    // from the number of colours would ignore the one asked for.
    const struct {
        const char* svg;
        const char* profondita;
        int bit;
    } casi[] = {{DueColori, "8", 8}, {DueColori, "24", 24}, {Sfumato, "8", 8}, {Sfumato, "24", 24}};
    for (const auto& c : casi) {
        // This compares pointers, not text, which works because the table holds the very pointer
        // DueColori.
        SCOPED_TRACE(std::string(c.profondita) + (c.svg == DueColori ? " flat" : " shaded"));
        const QString svg = Scrivi("a.svg", c.svg), bmp = dir_.filePath("a.bmp");
        ASSERT_EQ(Esegui({"bitmap", bmp, "20x10", c.profondita, svg}), 0) << errori_.toStdString();
        const auto h = Intestazione(bmp);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->larghezza, 20);
        EXPECT_EQ(h->altezza, 10);
        EXPECT_EQ(h->bitPerPixel, c.bit);
        EXPECT_EQ(h->compressione, 0);
    }
}

TEST_F(Svgrender, FlatColoursSurviveThePaletteExactly) {
    const QString svg = Scrivi("a.svg", DueColori), bmp = dir_.filePath("a.bmp");
    ASSERT_EQ(Esegui({"bitmap", bmp, "20x10", "8", svg}), 0);
    const QImage img(bmp);
    // Both points lie well away from the colour change at x = 10, so smoothing there cannot affect
    // them.
    EXPECT_EQ(img.pixel(2, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(17, 5), qRgb(0, 0, 255));
}

TEST_F(Svgrender, RefusesWhatWouldNotComeOutRight) {
    const QString buono = Scrivi("a.svg", DueColori);
    const QString rotto = Scrivi("b.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    const QString bmp = dir_.filePath("x.bmp");
    // The first five rows each spoil one argument of a call that otherwise succeeds, so the
    // message can be traced to that argument. In the first, 20x20 is square while the drawing is
    // twice as wide as high. The last two break the form of the command line and must get the
    // usage text.
    const struct {
        const char* caso;
        QStringList argomenti;
        const char* messaggio;
    } casi[] = {
        {"other proportions", {"bitmap", bmp, "20x20", "8", buono}, "proportions"},
        {"broken SVG", {"bitmap", bmp, "20x10", "8", rotto}, "not a valid SVG"},
        {"missing SVG", {"bitmap", bmp, "20x10", "8", dir_.filePath("none.svg")}, "not a valid SVG"},
        {"depth", {"bitmap", bmp, "20x10", "16", buono}, "depth"},
        {"size", {"bitmap", bmp, "20by10", "8", buono}, "size"},
        {"no input", {"bitmap", bmp, "20x10", "8"}, "usage"},
        {"command", {"png", bmp}, "usage"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Esegui(c.argomenti), 1);
        EXPECT_TRUE(errori_.contains(c.messaggio)) << errori_.toStdString();
        // The rows share one output path, so a file left by one row would also make the later ones
        // fail.
        EXPECT_FALSE(QFile::exists(bmp));
    }
}

// Holds one word to translate, "oppure", next to a quantity with its unit and a word that must
// stay as it is.
constexpr auto ConParole = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
<text x="1" y="5">oppure</text><text x="9" y="5">330 cc</text><text x="15" y="5">dopo</text></svg>)svg";

QString Testo(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A picture's words take the catalogue's translation; numbers, units and words that no picture marks stay.
TEST_F(Svgrender, PutsTheCataloguesWordsIntoAPicture) {
    const QString svg = Scrivi("a.svg", ConParole), tradotto = dir_.filePath("en.svg");
    ASSERT_EQ(Esegui({"translate", svg, tradotto, CATALOGO_EN_PATH}), 0) << errori_.toStdString();
    // The rest of the file must come out unchanged, character for character. The angle brackets
    // limit the replacement to the content of the text element.
    EXPECT_EQ(Testo(tradotto), QString::fromUtf8(ConParole).replace(">oppure<", ">or<"));
}

// A catalogue without the picture's word fails the build rather than leave the designed word in it.
TEST_F(Svgrender, RefusesACatalogueWithoutThePicturesWord) {
    // A compiled catalogue with no text: its header alone, the tables starting where it ends.
    QByteArray vuoto(28, '\0');
    const unsigned char intestazione[] = {0xde, 0x12, 0x04, 0x95, 0, 0, 0,  0, 0, 0,
                                          0,    0,    28,   0,    0, 0, 28, 0, 0, 0};
    // Fills the first 20 of the 28 bytes; the others stay zero. Both table positions are 28, the
    // length of the header.
    std::copy(std::begin(intestazione), std::end(intestazione), vuoto.begin());
    const QString svg = Scrivi("a.svg", ConParole), mo = Scrivi("vuoto.mo", vuoto);
    const QString tradotto = dir_.filePath("en.svg");
    EXPECT_EQ(Esegui({"translate", svg, tradotto, mo}), 1);
    // The message must name the missing word, so that whoever runs the build can tell what to add
    // to the catalogue.
    EXPECT_TRUE(errori_.contains("oppure")) << errori_.toStdString();
    EXPECT_FALSE(QFile::exists(tradotto));
}

} // namespace
