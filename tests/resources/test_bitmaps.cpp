/*
 * Checks the bitmaps embedded as Qt resources against a table of paths, sizes and depths. One test
 * reads the header of each listed file and also decodes it, and another compares the table with
 * the resource folders, so a picture added or removed without its row fails. The remaining tests
 * sample pixels to check what the pictures show: the frame around released buttons and the lit
 * lamp of each traffic light.
 */
#include "tools/svgrender/bmpheader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Expected header values for one resource. The depth is the one stored in the file, and it also
// decides whether the palette is checked.
struct Voce {
    const char* percorso;
    int larghezza;
    int altezza;
    int bit;
};

// Every picture that the program loads, at the size and depth that its forms are laid out for.
constexpr Voce Catalogo[] = {
    {":/bitmaps/CLOSE.bmp", 57, 57, 8},
    {":/bitmaps/CLOSE_UP.bmp", 57, 57, 8},
    {":/bitmaps/BOOK.bmp", 57, 57, 8},
    {":/bitmaps/BOOK_UP.bmp", 57, 57, 8},
    {":/bitmaps/QUESTION.bmp", 57, 57, 8},
    {":/bitmaps/QUESTION_UP.bmp", 57, 57, 8},
    {":/bitmaps/CALC.bmp", 48, 53, 24},
    {":/bitmaps/CALC_UP.bmp", 48, 53, 8},
    {":/bitmaps/CALC_ZERO.bmp", 48, 53, 24},
    {":/bitmaps/CALC_ZERO_UP.bmp", 48, 53, 8},
    {":/bitmaps/birraanalcolica.bmp", 38, 38, 8},
    {":/bitmaps/birraLeggera.bmp", 38, 38, 8},
    {":/bitmaps/birraNormale.bmp", 38, 38, 8},
    {":/bitmaps/birraSpeciale.bmp", 38, 38, 8},
    {":/bitmaps/birraDoppiomalto.bmp", 38, 38, 8},
    {":/bitmaps/Vino.bmp", 38, 38, 8},
    {":/bitmaps/viniLiquorosi.bmp", 38, 38, 8},
    {":/bitmaps/digestivi.bmp", 38, 38, 8},
    {":/bitmaps/SuperDigestivi.bmp", 38, 38, 8},
    {":/bitmaps/superalcoliciLeggeri.bmp", 38, 38, 8},
    {":/bitmaps/superalcoliciMedi.bmp", 38, 38, 8},
    {":/bitmaps/superalcoliciForti.bmp", 38, 38, 8},
    {":/bitmaps/champagne.bmp", 38, 38, 8},
    {":/bitmaps/readytodrinkLeggeri.bmp", 38, 38, 8},
    {":/bitmaps/readytodrinkForti.bmp", 38, 38, 8},
    {":/bitmaps/ROSSO.bmp", 52, 82, 8},
    {":/bitmaps/VERDE.bmp", 52, 82, 8},
    {":/bitmaps/io.bmp", 52, 82, 24},
    {":/bitmaps/Gradobanda.bmp", 52, 82, 24},
    {":/bitmaps/zarlo.bmp", 52, 81, 24},
    {":/bitmaps/zorvik.bmp", 52, 81, 24},
    {":/pictures/unita.bmp", 300, 113, 8},
};

// A file that cannot be opened gives an empty array, so the caller's check for emptiness covers
// missing and empty files alike.
QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Bitmaps, EveryCataloguePictureIsAnUncompressedBitmapOfItsSizeAndDepth) {
    for (const Voce& v : Catalogo) {
        SCOPED_TRACE(v.percorso);
        const QByteArray file = Leggi(v.percorso);
        ASSERT_FALSE(file.isEmpty());
        const auto h = svgrender::LeggiIntestazioneBmp(file);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->larghezza, v.larghezza);
        EXPECT_EQ(h->altezza, v.altezza);
        EXPECT_EQ(h->bitPerPixel, v.bit);
        // 0 is the BMP code for uncompressed pixel rows.
        EXPECT_EQ(h->compressione, 0);
        // Pictures of 8 bits must carry the full palette of 256 entries, even if they use fewer
        // colours.
        if (v.bit == 8) {
            EXPECT_EQ(h->coloriPalette, 256);
        }

        // The header alone could be right over damaged data, so the file is also decoded; naming
        // the format keeps Qt from guessing it.
        const QImage img = QImage::fromData(file, "BMP");
        EXPECT_EQ(img.size(), QSize(v.larghezza, v.altezza));
    }
}

TEST(Bitmaps, NothingIsEmbeddedBesideTheCatalogue) {
    // Both lists are sorted before they are compared, so the order of the table and of the folder
    // listing does not matter. The comparison works both ways: an unlisted file fails, and so does
    // a row without a file.
    QStringList attesi, trovati;
    for (const Voce& v : Catalogo)
        attesi << v.percorso;
    for (const QString cartella : {":/bitmaps", ":/pictures"})
        for (const QString& nome : QDir(cartella).entryList(QDir::Files))
            trovati << cartella + "/" + nome;
    attesi.sort();
    trovati.sort();
    EXPECT_EQ(trovati, attesi);
}

// Sum of the three channels, from 0 for black to 765 for white; the thresholds in the tests below
// are on this scale.
int Luminosita(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

// Pressing a button must show: the released face is the pressed picture with a raised frame, light on
// the top and left, dark on the bottom and right, and the same picture inside.
TEST(Bitmaps, ReleasedFacesAddARaisedFrameToThePressedPicture) {
    for (const char* nome : {"CLOSE", "BOOK", "QUESTION", "CALC", "CALC_ZERO"}) {
        SCOPED_TRACE(nome);
        // The two faces of a button may differ in depth, as CALC with 24 bits and CALC_UP with 8
        // do, so both are converted to one format before their pixels are compared.
        const QImage premuto =
            QImage(QString(":/bitmaps/%1.bmp").arg(nome)).convertToFormat(QImage::Format_RGB32);
        const QImage rilasciato =
            QImage(QString(":/bitmaps/%1_UP.bmp").arg(nome)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(premuto.size(), rilasciato.size());
        const int w = premuto.width(), h = premuto.height();

        // Samples the middle of each edge. The lit side must lead by more than 200 of 765, so a
        // faint frame does not pass.
        EXPECT_GT(Luminosita(rilasciato.pixel(w / 2, 0)), Luminosita(rilasciato.pixel(w / 2, h - 1)) + 200);
        EXPECT_GT(Luminosita(rilasciato.pixel(0, h / 2)), Luminosita(rilasciato.pixel(w - 1, h / 2)) + 200);
        // The pressed face must not already have the dark bottom edge, or pressing would change
        // nothing there.
        EXPECT_NE(premuto.pixel(w / 2, h - 1), rilasciato.pixel(w / 2, h - 1));

        // Skips a border of two pixels, where the frame may lie, and ignores brightness changes of
        // up to 24. Fewer than one pixel in a hundred may differ by more: for a 57 by 57 face, 53
        // * 53 / 100 gives 28, so at most 27.
        int diversi = 0;
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x)
                if (std::abs(Luminosita(premuto.pixel(x, y)) - Luminosita(rilasciato.pixel(x, y))) > 24)
                    ++diversi;
        EXPECT_LT(diversi, (w - 4) * (h - 4) / 100);
    }
}

TEST(Bitmaps, TheTrafficLightsLightTheirOwnLamp) {
    const QImage rosso(":/bitmaps/ROSSO.bmp");
    const QImage verde(":/bitmaps/VERDE.bmp");
    // Centres of the upper and lower lamp, in the middle column of pictures 52 pixels wide.
    const QPoint alto(26, 15), basso(26, 54);

    const QRgb rossoAlto = rosso.pixel(alto), verdeBasso = verde.pixel(basso);
    EXPECT_GT(qRed(rossoAlto), 200);
    EXPECT_GT(qRed(rossoAlto), 2 * qGreen(rossoAlto));
    EXPECT_GT(qGreen(verdeBasso), 180);
    EXPECT_GT(qGreen(verdeBasso), 2 * qRed(verdeBasso));

    // Compares the same spot in both pictures: an unlit lamp must have less than half the
    // brightness it has when lit.
    EXPECT_LT(Luminosita(rosso.pixel(basso)), Luminosita(verde.pixel(basso)) / 2);
    EXPECT_LT(Luminosita(verde.pixel(alto)), Luminosita(rosso.pixel(alto)) / 2);
}

} // namespace
