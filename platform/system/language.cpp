#include "platform/system/language.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

namespace {

bevometro::Lingua& Current() {
    static bevometro::Lingua language;
    return language;
}

} // namespace

void SetLanguage(bevometro::Lingua language) {
    const bool changed = language.Codice() != Current().Codice();
    Current() = std::move(language);
    // Widgets that outlive a change (the device's screen) take their texts again, as Qt's own do.
    QCoreApplication* application = QCoreApplication::instance();
    if (changed && application) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(application, &change);
    }
}

const bevometro::Lingua& Language() {
    return Current();
}

QString Translate(std::string_view italian) {
    const std::string_view text = Current().Traduci(italian);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace platform
