#include "platform/handles.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>

namespace platform {

namespace {

const QString kBitmapDirectory = QStringLiteral(":/bitmaps");
const QString kBitmapSuffix = QStringLiteral(".bmp");
constexpr int kBitCountOffset = 28;
constexpr int kDirectColourBits = 24;

QString lookupKey(const QString& name) {
    return name.toCaseFolded();
}

// Embedded bitmaps by case-folded name, read once: the names never change while the program runs.
QString bitmapPath(const QString& name) {
    static QMutex mutex;
    static QHash<QString, QString> paths;
    QMutexLocker lock(&mutex);
    if (paths.isEmpty()) {
        QDirIterator entries(kBitmapDirectory, {QStringLiteral("*.bmp")}, QDir::Files);
        while (entries.hasNext()) {
            entries.next();
            const QString file = entries.fileName();
            paths.insert(lookupKey(file.chopped(kBitmapSuffix.size())), entries.filePath());
        }
    }
    return paths.value(lookupKey(name));
}

// Qt reads a 24-bit bitmap into 32-bit pixels; keep the depth the file has.
int storedBitCount(const QByteArray& file) {
    if (file.size() < kBitCountOffset + 2)
        return 0;
    return static_cast<unsigned char>(file[kBitCountOffset]) |
           (static_cast<unsigned char>(file[kBitCountOffset + 1]) << 8);
}

} // namespace

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    if (!name || !*name)
        return nullptr;
    const QString path = bitmapPath(QString::fromUtf16(name));
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull())
        return nullptr;
    if (storedBitCount(bytes) == kDirectColourBits)
        image.convertTo(QImage::Format_RGB888);
    return bitmapFromImage(std::move(image));
}

} // namespace platform
