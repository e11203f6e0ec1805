/*
 * Checks catalogue lookup, the language object built on it and the filling in of numbered values.
 * ImmagineMo builds the catalogue images in memory, in either byte order, so no compiled file is
 * needed. The damaged images are made from a good one by cutting it or overwriting a few bytes.
 */
#include "lingue/lingua.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bevometro {
namespace {

using Voci = std::vector<std::pair<std::string, std::string>>;

// Overwrites four bytes that must already exist, since the vector is not grown here. 0x950412de is
// stored as 95 04 12 de in big-endian order and as de 12 04 95 in little-endian order.
void Scrivi32(std::vector<unsigned char>& immagine, std::size_t posizione, std::uint32_t valore,
              bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int spostamento = bigEndian ? 24 - 8 * i : 8 * i;
        immagine[posizione + static_cast<std::size_t>(i)] = static_cast<unsigned char>(valore >> spostamento);
    }
}

// A compiled catalogue laid out as msgfmt lays it out: header, the two tables, then the texts.
std::vector<unsigned char> ImmagineMo(Voci voci, bool bigEndian = false) {
    // The format wants the originals in ascending order, which allows a binary search. The empty
    // original, whose translation is the header text, therefore comes first.
    std::sort(voci.begin(), voci.end());
    const std::size_t n = voci.size();
    const std::size_t originali = 28;
    const std::size_t traduzioni = originali + 8 * n;
    // Each table takes 8 bytes per entry, a length and an offset. With the six entries of Inglese
    // the tables start at 28 and 76 and the texts at 124. Header words not written below stay
    // zero.
    std::vector<unsigned char> immagine(traduzioni + 8 * n);
    Scrivi32(immagine, 0, 0x950412de, bigEndian);
    Scrivi32(immagine, 8, static_cast<std::uint32_t>(n), bigEndian);
    Scrivi32(immagine, 12, static_cast<std::uint32_t>(originali), bigEndian);
    Scrivi32(immagine, 16, static_cast<std::uint32_t>(traduzioni), bigEndian);
    // The offset is the image's size before the text is appended, and the length leaves out the
    // closing zero byte. The table entry is passed as a position because appending may move the
    // vector's storage.
    const auto aggiungi = [&](std::size_t voce, const std::string& testo) {
        Scrivi32(immagine, voce, static_cast<std::uint32_t>(testo.size()), bigEndian);
        Scrivi32(immagine, voce + 4, static_cast<std::uint32_t>(immagine.size()), bigEndian);
        immagine.insert(immagine.end(), testo.begin(), testo.end());
        immagine.push_back('\0');
    };
    for (std::size_t i = 0; i < n; ++i) {
        aggiungi(originali + 8 * i, voci[i].first);
    }
    for (std::size_t i = 0; i < n; ++i) {
        aggiungi(traduzioni + 8 * i, voci[i].second);
    }
    return immagine;
}

const Voci Inglese = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"}, {"SANZIONI", "SANCTIONS"}, {"Sotto ", "Under "},
    {"picco stimato %1 alle %2", "peak %1 at %2"},     {"unità", "units"},        {"non tradotto", ""},
};

TEST(TraduzioniMo, FindsEachTranslationInEitherByteOrderAndNothingElse) {
    for (const bool bigEndian : {false, true}) {
        const std::vector<unsigned char> immagine = ImmagineMo(Inglese, bigEndian);
        const TraduzioniMo traduzioni(immagine);
        // The count includes the header and the entry with an empty translation, though looking up
        // the latter finds nothing.
        EXPECT_EQ(traduzioni.Voci(), Inglese.size());
        EXPECT_EQ(traduzioni.Cerca("SANZIONI"), "SANCTIONS");
        EXPECT_EQ(traduzioni.Cerca("unità"), "units");
        EXPECT_EQ(traduzioni.Cerca("picco stimato %1 alle %2"), "peak %1 at %2");
        EXPECT_EQ(traduzioni.Cerca("Sotto"), std::nullopt) << "a text is found whole, not by its start";
        EXPECT_EQ(traduzioni.Cerca("sanzioni"), std::nullopt);
        EXPECT_EQ(traduzioni.Cerca("non tradotto"), std::nullopt);
        EXPECT_EQ(traduzioni.Cerca("zzz"), std::nullopt);
    }
}

TEST(TraduzioniMo, RefusesEveryImageCutShortAndOneWhoseTextsLieOutside) {
    const std::vector<unsigned char> intera = ImmagineMo(Inglese);
    // The last text ends the image, so even the longest cut, one byte short, loses that text's
    // closing zero.
    for (std::size_t lunghezza = 0; lunghezza < intera.size(); ++lunghezza) {
        const std::vector<unsigned char> tagliata(intera.begin(),
                                                  intera.begin() + static_cast<long>(lunghezza));
        EXPECT_THROW(TraduzioniMo{tagliata}, std::invalid_argument) << lunghezza;
    }
    std::vector<unsigned char> fuori = intera;
    // Position 28 starts the table of originals and 4 skips the length, so this replaces the first
    // text's offset with one far past the end.
    Scrivi32(fuori, 28 + 4, 0xfffffff0, false);
    EXPECT_THROW(TraduzioniMo{fuori}, std::invalid_argument);
    std::vector<unsigned char> altroFormato = intera;
    // Changes one byte of the magic number, which then matches neither byte order.
    altroFormato[0] = 'P';
    EXPECT_THROW(TraduzioniMo{altroFormato}, std::invalid_argument);
}

TEST(Lingua, ItalianGivesTheDesignedTextAndAnotherLanguageItsTranslationOrTheDesignedText) {
    const Lingua italiano;
    EXPECT_TRUE(italiano.Italiano());
    EXPECT_EQ(italiano.Codice(), "it");
    EXPECT_EQ(italiano.Traduci("SANZIONI"), "SANZIONI");

    const std::vector<unsigned char> immagine = ImmagineMo(Inglese);
    const Lingua inglese("en", TraduzioniMo(immagine));
    EXPECT_FALSE(inglese.Italiano());
    EXPECT_EQ(inglese.Codice(), "en");
    EXPECT_EQ(inglese.Traduci("SANZIONI"), "SANCTIONS");
    EXPECT_EQ(inglese.Traduci("non tradotto"), "non tradotto");
    EXPECT_EQ(inglese.Traduci(""), "") << "the empty text is not the catalogue's header";
}

TEST(Componi, PutsEachValueWhereTheTextNamesIt) {
    struct Caso {
        std::string_view modello;
        std::string atteso;
    };
    // Values may be swapped, repeated or adjacent. A percent sign with no digit after it stays as
    // it is, and so does %3, since only two values are passed.
    const Caso casi[] = {
        {"picco stimato %1 alle %2", "picco stimato 0.685 g/L alle 20:30"},
        {"at %2, peak %1", "at 20:30, peak 0.685 g/L"},
        {"%1%2", "0.685 g/L20:30"},
        {"%1 e %1", "0.685 g/L e 0.685 g/L"},
        {"al 5% e %3", "al 5% e %3"},
        {"%", "%"},
        {"100%", "100%"},
        {"", ""},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(Componi(caso.modello, {"0.685 g/L", "20:30"}), caso.atteso) << caso.modello;
    }
}

} // namespace
} // namespace bevometro
