/*
 * Checks the conversions between text and numbers with tables of cases. The decimal separator
 * travels in a FormatSettings given to the float conversions, and the tables mix the full stop and
 * the comma to show where it matters. Rejected text is checked through the exact message of the
 * exception, so its wording is part of what callers can rely on. FormatFloat000 and
 * MillesimiMostrati share many values because one writes the thousandths that the other counts.
 */
#include "core/conversioni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace bevometro {
namespace {

const FormatSettings Punto{"."};
const FormatSettings Virgola{","};

// Runs f and returns the message of the EConvertError it throws. Without a throw it returns a
// marker that matches no expected message, so a parser that accepts bad text fails the comparison.
// An exception of another type is not caught here and fails the test.
template <typename F> std::string MessaggioDi(F&& f) {
    try {
        f();
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "(no EConvertError)";
}

// Both ends of the 32-bit range must parse; the values one step beyond, 2147483648 and
// -2147483649, are in the table of rejected texts. Leading zeros stay decimal, so 007 is 7.
TEST(StrToInt, AcceptsSignedDecimalWithBlanksAround) {
    const struct {
        std::string testo;
        std::int32_t atteso;
    } casi[] = {
        {"75", 75},
        {"-5", -5},
        {"+75", 75},
        {" 75", 75},
        {"75 ", 75},
        {"\t75\r\n", 75},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"900", 900},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(StrToInt(c.testo), c.atteso) << '"' << c.testo << '"';
    }
}

TEST(StrToInt, RejectsAnythingElseWithTheTextInQuotes) {
    const std::string casi[] = {
        "72.5",     "",     "abc", " ",    "+",          "-",           "+-5",
        "7 5",      "0x10", "1e3", "75kg", "2147483648", "-2147483649", "99999999999999999999999",
        "\xd9\xa3", "- 5",  "72,5"};
    for (const auto& testo : casi) {
        EXPECT_EQ(MessaggioDi([&] { StrToInt(testo); }), '"' + testo + "\" is an invalid integer");
    }
}

// Blanks around a number are accepted, yet the message must quote the text as it came, so it
// cannot be built from a trimmed copy.
TEST(StrToInt, KeepsTheBlanksOfTheTextInItsMessage) {
    EXPECT_EQ(MessaggioDi([] { StrToInt(" 7.5 "); }), "\" 7.5 \" is an invalid integer");
}

// The full stop is read under either setting, but the comma only when it is the separator: "2,5"
// with Punto is among the rejected texts below.
TEST(StrToFloat, ReadsTheSeparatorAndTheFullStop) {
    const struct {
        std::string testo;
        FormatSettings fmt;
        double atteso;
    } casi[] = {
        {"2.5", Punto, 2.5},    {"2.5", Virgola, 2.5},        {"2,5", Virgola, 2.5},
        {"0.25 ", Punto, 0.25}, {" \t-1.5\x1f", Punto, -1.5}, {"+3", Punto, 3},
        {".5", Punto, 0.5},     {",5", Virgola, 0.5},         {"5.", Punto, 5},
        {"1e3", Punto, 1000},   {"1.5E-2", Virgola, 0.015},   {"0", Punto, 0},
        {"1E15", Punto, 1e15},
    };
    for (const auto& c : casi) {
        // The comparison has no tolerance: the parser must reach the same double as the literal in
        // the table.
        EXPECT_EQ(StrToFloat(c.testo, c.fmt), c.atteso)
            << '"' << c.testo << "\" with " << c.fmt.decimalSeparator;
    }
}

// A second separator is refused even when the two differ, as in "1,5.3". 1e999 does not fit a
// double and is an error, not infinity; "inf", "nan" and hexadecimal are refused too.
TEST(StrToFloat, RejectsWhatIsNotANumber) {
    const struct {
        std::string testo;
        FormatSettings fmt;
    } casi[] = {
        {"", Punto},        {" ", Punto},       {"abc", Punto},      {"2,5", Punto}, {"1.2.3", Punto},
        {"1,5.3", Virgola}, {"1.5,3", Virgola}, {"1e", Punto},       {"e5", Punto},  {"inf", Punto},
        {"nan", Punto},     {"1e999", Punto},   {"0x1p3", Punto},    {"1 2", Punto}, {"--1", Punto},
        {".", Punto},       {"-", Punto},       {"\xff\xfe", Punto},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(MessaggioDi([&] { StrToFloat(c.testo, c.fmt); }), '"' + c.testo + "\" is an invalid float");
    }
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is written 0.3. The exponent form starts
// at 1E15 and, for small values, below 0.00001, so 0.0000015 becomes 1,5E-6 with the comma.
// Negative zero loses its sign.
TEST(FloatToStr, GeneralFormatWithoutTrailingZeros) {
    const struct {
        double valore;
        FormatSettings fmt;
        std::string atteso;
    } casi[] = {
        {0, Punto, "0"},
        {-0.0, Punto, "0"},
        {1, Punto, "1"},
        {12, Punto, "12"},
        {0.5, Punto, "0.5"},
        {2.5, Punto, "2.5"},
        {2.5, Virgola, "2,5"},
        {-1.5, Punto, "-1.5"},
        {0.1 + 0.2, Punto, "0.3"},
        {1.0 / 3, Punto, "0.333333333333333"},
        {123456789012345, Punto, "123456789012345"},
        {1e15, Punto, "1E15"},
        {2.5e20, Virgola, "2,5E20"},
        {0.0001, Punto, "0.0001"},
        {0.00001, Punto, "0.00001"},
        {0.0000015, Virgola, "1,5E-6"},
        {1000000.5, Punto, "1000000.5"},
        {std::numeric_limits<double>::infinity(), Punto, "INF"},
        {std::nan(""), Punto, "NAN"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(FloatToStr(c.valore, c.fmt), c.atteso);
    }
}

TEST(FormatFloat000, ThreeDecimalsRoundedHalfAwayFromZero) {
    const struct {
        double valore;
        FormatSettings fmt;
        std::string atteso;
    } casi[] = {
        {0.58, Punto, "0.580"},     {0.29 * 2, Punto, "0.580"},
        {0.58, Virgola, "0,580"},   {0, Punto, "0.000"},
        {0.5, Punto, "0.500"},      {0.32 + (0.27 - 0.32) * 0.9, Punto, "0.275"},
        {0.0004, Punto, "0.000"},   {0.0005, Punto, "0.001"},
        {0.1565, Punto, "0.157"},   {(0.39 + (0.32 - 0.39) * 0.1) * 1.5, Punto, "0.575"},
        {0.9995, Punto, "1.000"},   {9.9996, Punto, "10.000"},
        {12.3456, Punto, "12.346"}, {1234.5, Punto, "1234.500"},
        {-0.0004, Punto, "0.000"},  {-0.0006, Punto, "-0.001"},
        {-2.25, Punto, "-2.250"},   {1e20, Punto, "100000000000000000000.000"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(FormatFloat000(c.valore, c.fmt), c.atteso) << c.valore;
    }
}

// The result is empty for infinity, for NaN and from 1e15 on, so a caller must test it before use;
// 999999999999999 still gives a count.
TEST(MillesimiMostrati, TheThousandthsThatTheDisplayShows) {
    const struct {
        double valore;
        std::optional<std::int64_t> atteso;
    } casi[] = {
        {0.58, 580},
        {0.29 * 2, 580},
        {0, 0},
        {0.0004, 0},
        {0.0005, 1},
        {0.1565, 157},
        {(0.39 + (0.32 - 0.39) * 0.1) * 1.5, 575},
        {0.9995, 1000},
        {9.9996, 10000},
        {1234.5, 1234500},
        {-0.0004, 0},
        {-0.0006, -1},
        {-2.25, -2250},
        {999999999999999.0, 999999999999999000},
        {1e15, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(MillesimiMostrati(c.valore), c.atteso) << c.valore;
    }
}

// Only an exact half goes to the even side: 2.5 gives 2, 2.5000001 gives 3. 1e300 must come back
// unchanged, which rules out a detour through an integer type. Zero and negative zero compare
// equal, so the sign of the result for -0.5 is not checked.
TEST(ArrotondaPari, ExactHalvesGoToTheEvenNeighbour) {
    const struct {
        double valore;
        double atteso;
    } casi[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2},       {3.5, 4},       {-0.5, 0}, {-1.5, -2},     {-2.5, -2},
        {2.4, 2}, {2.6, 3}, {2.5000001, 3}, {2.4999999, 2}, {0, 0},    {1e300, 1e300},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ArrotondaPari(c.valore), c.atteso) << c.valore;
    }
}

} // namespace
} // namespace bevometro
