/*
 * Loads the embedded JSON version record into plain strings.
 */
#include "resources/version.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace bevometro {

RecordVersione LeggiRecordVersione() {
    QFile file(RisorsaVersione);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Unparsable JSON gives an empty object here, and below a missing or differently typed value
    // turns into an empty object or string.
    const QJsonObject radice = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject testi = radice.value("StringFileInfo").toObject().value("040904E4").toObject();
    return {radice.value("FileVersion").toString(), testi.value("ProductVersion").toString(),
            testi.value("ProductName").toString(), testi.value("CompanyName").toString(),
            testi.value("FileDescription").toString()};
}

} // namespace bevometro
