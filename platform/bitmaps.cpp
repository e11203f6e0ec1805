#include "platform/handles.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImageReader>

namespace platform {

namespace {

const QString kBitmapDirectory = QStringLiteral(":/bitmaps");
const QString kBitmapSuffix = QStringLiteral(".bmp");
constexpr int kBitCountOffset = 28;
constexpr int kDirectColourBits = 24;

QString lookupKey(const QString& name) {
    return name.toCaseFolded();
}

// Embedded bitmaps by case-folded name, read once: the names never change while the program runs. Only
// the GUI thread loads bitmaps.
QString bitmapPath(const QString& name) {
    static QHash<QString, QString> paths;
    if (paths.isEmpty()) {
        // A suffix test rather than a name filter, which would compile a regular expression.
        QDirIterator entries(kBitmapDirectory, QDir::Files);
        while (entries.hasNext()) {
            entries.next();
            const QString file = entries.fileName();
            if (file.endsWith(kBitmapSuffix, Qt::CaseInsensitive)) {
                paths.insert(lookupKey(file.chopped(kBitmapSuffix.size())), entries.filePath());
            }
        }
    }
    return paths.value(lookupKey(name));
}

QImage readBmp(QIODevice* device) {
    QImageReader reader(device, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Qt reads a 24-bit bitmap into 32-bit pixels; keep the depth the file has.
int storedBitCount(const QByteArray& header) {
    if (header.size() < kBitCountOffset + 2)
        return 0;
    return static_cast<unsigned char>(header[kBitCountOffset]) |
           (static_cast<unsigned char>(header[kBitCountOffset + 1]) << 8);
}

} // namespace

QImage readBmp(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? readBmp(&file) : QImage();
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    if (!name || !*name)
        return nullptr;
    const QString path = bitmapPath(QString::fromUtf16(name));
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray header = file.peek(kBitCountOffset + 2);
    QImage image = readBmp(&file);
    if (image.isNull())
        return nullptr;
    if (storedBitCount(header) == kDirectColourBits)
        image.convertTo(QImage::Format_RGB888);
    return bitmapFromImage(std::move(image));
}

} // namespace platform
