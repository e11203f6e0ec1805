#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace bevometro::test {

// One screen of Qt's offscreen platform, `width` x `height` physical pixels at `ratio` of them per
// logical pixel, placed at `x` logical pixels. The platform takes the screen's size in logical pixels.
inline QJsonObject OffscreenScreen(const QString& name, int x, int width, int height, int ratio = 1) {
    return QJsonObject{{"name", name},
                       {"x", x},
                       {"y", 0},
                       {"width", width / ratio},
                       {"height", height / ratio},
                       {"logicalDpi", 96},
                       {"logicalBaseDpi", 96},
                       {"dpr", ratio}};
}

// Makes the offscreen platform show `screens` (the first is the primary) with windows without frames,
// as a phone shell shows them. Call before the QApplication is made; the configuration is written into
// `folder`, which must outlive it. False when the file cannot be written.
inline bool UseOffscreenScreens(const QJsonArray& screens, const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    const QByteArray configuration =
        QJsonDocument(QJsonObject{{"windowFrameMargins", false}, {"screens", screens}}).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration) != configuration.size()) {
        return false;
    }
    file.close();
    const QByteArray platformName = "offscreen:configfile=" + path.toLocal8Bit();
    return setenv("QT_QPA_PLATFORM", platformName.constData(), 1) == 0;
}

} // namespace bevometro::test
