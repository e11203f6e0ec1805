#include "tests/forms/lettore.h"

#include <QGuiApplication>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace bevometro::test {

namespace {

Lettore* attivo = nullptr;

// The offscreen platform has no bridge to a desktop's screen reader: the test stands in for one, and
// turns accessibility on as a bridge does when a reader connects, so that Qt raises its events too.
void Accessibilita(bool accesa) {
    if (QPlatformAccessibility* accessibilita =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        accessibilita->setActive(accesa);
    }
}

} // namespace

Lettore::Lettore() {
    attivo = this;
    QAccessible::installUpdateHandler(Ascolta);
    Accessibilita(true);
}

Lettore::~Lettore() {
    Accessibilita(false);
    QAccessible::installUpdateHandler(nullptr);
    attivo = nullptr;
}

const Lettore::Evento* Lettore::Ultimo(QAccessible::Event tipo) const {
    for (auto evento = eventi_.rbegin(); evento != eventi_.rend(); ++evento) {
        if (evento->tipo == tipo) {
            return &*evento;
        }
    }
    return nullptr;
}

void Lettore::Ascolta(QAccessibleEvent* evento) {
    if (!attivo) {
        return;
    }
    QAccessibleInterface* elemento = evento->accessibleInterface();
    attivo->eventi_.push_back({evento->type(), elemento ? elemento->role() : QAccessible::NoRole,
                               elemento ? elemento->text(QAccessible::Name).toStdString() : std::string(),
                               elemento, evento->object()});
}

namespace {

void AggiungiDiscendenti(QAccessibleInterface* elemento, std::vector<QAccessibleInterface*>& trovati) {
    for (int i = 0; i < elemento->childCount(); ++i) {
        QAccessibleInterface* figlio = elemento->child(i);
        trovati.push_back(figlio);
        AggiungiDiscendenti(figlio, trovati);
    }
}

} // namespace

std::vector<QAccessibleInterface*> Discendenti(QObject* radice) {
    std::vector<QAccessibleInterface*> trovati;
    AggiungiDiscendenti(QAccessible::queryAccessibleInterface(radice), trovati);
    return trovati;
}

} // namespace bevometro::test
