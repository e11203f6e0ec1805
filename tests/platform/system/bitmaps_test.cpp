/*
 * Checks that LoadBitmapW finds pictures by name and gives them back at the expected size and
 * depth. The expected values come from one table, whose names are asked for as written and again
 * with their letter case swapped, and ImageFromBitmap opens the returned handle for inspection.
 * Further tests cover names that must give null and the independence of two loads of one picture.
 * The caller owns a loaded handle and gives it back with DeleteObject.
 */
#include "platform/handles.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace {

using namespace platform;

struct CatalogueBitmap {
    std::u16string name;
    int width;
    int height;
    int depth;
};

std::vector<CatalogueBitmap> Catalogue() {
    std::vector<CatalogueBitmap> bitmaps = {
        {u"CLOSE", 57, 57, 8},   {u"CLOSE_UP", 57, 57, 8}, {u"BOOK", 57, 57, 8},
        {u"BOOK_UP", 57, 57, 8}, {u"QUESTION", 57, 57, 8}, {u"QUESTION_UP", 57, 57, 8},
        {u"CALC", 48, 53, 24},   {u"CALC_UP", 48, 53, 8},  {u"ROSSO", 52, 82, 8},
        {u"VERDE", 52, 82, 8},   {u"io", 52, 82, 24},      {u"Gradobanda", 52, 82, 24},
        {u"zarlo", 52, 81, 24},  {u"zorvik", 52, 81, 24},
    };
    // These fifteen names share one size and depth, so they are appended in a loop.
    for (const char16_t* drink :
         {u"birraanalcolica", u"birraLeggera", u"birraNormale", u"birraSpeciale", u"birraDoppiomalto",
          u"Vino", u"viniLiquorosi", u"digestivi", u"SuperDigestivi", u"superalcoliciLeggeri",
          u"superalcoliciMedi", u"superalcoliciForti", u"champagne", u"readytodrinkLeggeri",
          u"readytodrinkForti"})
        bitmaps.push_back({drink, 38, 38, 8});
    return bitmaps;
}

// Swaps ASCII letters and leaves other units alone, working on its own copy: "CLOSE_UP" becomes
// "close_up" and "Vino" becomes "vINO".
std::u16string OtherCase(std::u16string name) {
    for (char16_t& unit : name) {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
        else if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return name;
}

TEST(LoadBitmap, EveryCatalogueBitmapInAnyLetterCase) {
    for (const CatalogueBitmap& entry : Catalogue()) {
        const std::string name = QString::fromStdU16String(entry.name).toStdString();
        for (const std::u16string& asked : {entry.name, OtherCase(entry.name)}) {
            HBITMAP bitmap = LoadBitmapW(HInstance(), asked.c_str());
            // Stops the test on null, because the image pointer obtained from the handle is
            // dereferenced just below.
            ASSERT_NE(bitmap, nullptr) << QString::fromStdU16String(asked).toStdString();
            const QImage* image = ImageFromBitmap(bitmap);
            EXPECT_EQ(image->width(), entry.width) << name;
            EXPECT_EQ(image->height(), entry.height) << name;
            EXPECT_EQ(image->depth(), entry.depth) << name;
            EXPECT_TRUE(DeleteObject(bitmap));
        }
    }
}

TEST(LoadBitmap, NamesAsTheMainMenuAsksForThem) {
    for (const char16_t* name : {u"Close", u"Close_up", u"Book_up", u"Question_up"}) {
        HBITMAP bitmap = LoadBitmapW(HInstance(), name);
        EXPECT_NE(bitmap, nullptr);
        DeleteObject(bitmap);
    }
}

TEST(LoadBitmap, UnknownOrEmptyNamesGiveNoBitmap) {
    // Near misses: "CLOSE_U" and "birra" are beginnings of real names, so a lookup that matched
    // prefixes would fail here, as would one that accepted a file extension or a path.
    for (const char16_t* name : {u"", u"CLOSE.bmp", u"CLOSE_U", u"../bitmaps/CLOSE", u"birra", u"MAINICON"})
        EXPECT_EQ(LoadBitmapW(HInstance(), name), nullptr) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(LoadBitmapW(HInstance(), nullptr), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(LoadBitmap, EachLoadIsANewBitmapOfItsOwn) {
    HBITMAP first = LoadBitmapW(HInstance(), u"VERDE");
    HBITMAP second = LoadBitmapW(HInstance(), u"verde");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(*ImageFromBitmap(first), *ImageFromBitmap(second));
    DeleteObject(first);
    // Read after the first handle is gone: two loads that shared one image would break here.
    EXPECT_EQ(ImageFromBitmap(second)->width(), 52);
    DeleteObject(second);
}

} // namespace
