#pragma once

#include "core/errori.h"
#include "lingue/lingua.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bevometro {

// A text that is not the number it should be. The message is the text in double quotes followed by
// " is an invalid integer" or " is an invalid float".
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// The regional settings that the conversions and the texts depend on; passed in, never read from the
// environment.
struct FormatSettings {
    FormatSettings() = default;
    // A separator alone keeps the designed Italian texts.
    FormatSettings(std::string separatore, Lingua lingua = {})
        : decimalSeparator(std::move(separatore))
        , lingua(std::move(lingua)) {}

    std::string decimalSeparator = "."; // UTF-8, one character
    Lingua lingua;                      // Italian unless the user's environment names another language
};

// `text` without the characters up to code 32 at either end.
std::string_view SenzaBlank(std::string_view text);

// The same text but for the case of the ASCII letters: how names typed by people are matched (INI
// sections and keys, drink names on the command line).
bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b);

// Whole number (the weight): optional sign and decimal digits; anything else, or a value outside the
// signed 32-bit range, is an EConvertError.
std::int32_t StrToInt(std::string_view text);

// Decimal number (a count): the first decimal separator of `fmt`, or a full stop, is the decimal point;
// characters up to code 32 at either end are ignored.
double StrToFloat(std::string_view text, const FormatSettings& fmt);

// General format: at most 15 significant digits, no trailing zeros, `fmt`'s decimal separator.
std::string FloatToStr(double value, const FormatSettings& fmt);

// The pattern "0.000": at least one digit before the separator, exactly three after it.
std::string FormatFloat000(double value, const FormatSettings& fmt);

// The whole thousandths that FormatFloat000 shows ("0.580" is 580); none for a value that is not finite
// or whose thousandths do not fit the count.
std::optional<std::int64_t> MillesimiMostrati(double value);

// Nearest whole number, exact halves to the even neighbour.
double ArrotondaPari(double value);

} // namespace bevometro
