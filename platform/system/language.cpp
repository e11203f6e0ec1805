#include "platform/system/language.h"

namespace platform {

namespace {

bevometro::Lingua& Current() {
    static bevometro::Lingua language;
    return language;
}

} // namespace

void SetLanguage(bevometro::Lingua language) {
    Current() = std::move(language);
}

const bevometro::Lingua& Language() {
    return Current();
}

QString Translate(std::string_view italian) {
    const std::string_view text = Current().Traduci(italian);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace platform
