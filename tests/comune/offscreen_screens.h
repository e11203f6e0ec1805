#pragma once

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <qpa/qplatformnativeinterface.h>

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

// The running offscreen platform's configuration, through the hooks it offers its own tests (both take
// the interface they come from). False when the platform is another one.
inline bool ReadOffscreenConfiguration(QJsonObject& configuration) {
    using Read = QJsonObject (*)(QPlatformNativeInterface*);
    QPlatformNativeInterface* platform = QGuiApplication::platformNativeInterface();
    const auto read = reinterpret_cast<Read>(platform->nativeResourceForIntegration("configuration"));
    if (!read) {
        return false;
    }
    configuration = read(platform);
    return true;
}

inline bool WriteOffscreenConfiguration(const QJsonObject& configuration) {
    using Write = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    QPlatformNativeInterface* platform = QGuiApplication::platformNativeInterface();
    const auto write = reinterpret_cast<Write>(platform->nativeResourceForIntegration("setConfiguration"));
    if (!write) {
        return false;
    }
    write(configuration, platform);
    return true;
}

// The screens the running offscreen platform shows; none when the platform is another one.
inline QJsonArray OffscreenScreens() {
    QJsonObject configuration;
    return ReadOffscreenConfiguration(configuration) ? configuration["screens"].toArray() : QJsonArray();
}

// The running offscreen platform shows `screens` while this lives, as when a monitor is plugged in or a
// phone is turned, and its own screens again after. A screen keeps its identity, and its windows, by its
// name, and reports its new geometry as a real one does.
class ReshapedOffscreenScreens {
public:
    explicit ReshapedOffscreenScreens(const QJsonArray& screens) {
        QJsonObject configuration;
        if (!ReadOffscreenConfiguration(configuration)) {
            return;
        }
        before_ = configuration;
        configuration["screens"] = screens;
        reshaped_ = WriteOffscreenConfiguration(configuration);
        QGuiApplication::processEvents();
    }
    ~ReshapedOffscreenScreens() {
        if (reshaped_) {
            WriteOffscreenConfiguration(before_);
            QGuiApplication::processEvents();
        }
    }
    ReshapedOffscreenScreens(const ReshapedOffscreenScreens&) = delete;
    ReshapedOffscreenScreens& operator=(const ReshapedOffscreenScreens&) = delete;

    bool Reshaped() const { return reshaped_; }

private:
    QJsonObject before_;
    bool reshaped_ = false;
};

} // namespace bevometro::test
