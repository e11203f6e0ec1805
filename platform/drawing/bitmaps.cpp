#include "platform/system/handles.h"

#include "platform/drawing/bmp.h"
#include "platform/system/language.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include <algorithm>
#include <deque>

namespace platform {

namespace {

const QString BitmapDirectory = QStringLiteral(":/bitmaps");
const QString BitmapSuffix = QStringLiteral(".bmp");
constexpr int BitCountOffset = 28;
constexpr int DirectColourBits = 24;
// The build renders every picture at these device-pixel ratios besides its exact 1x bitmap.
constexpr int RenderScales[] = {2, 3};
const QString RenderSuffix = QStringLiteral(".png");

QString LookupKey(const QString& name) {
    return name.toCaseFolded();
}

// Embedded bitmaps by case-folded name, read once: the names never change while the program runs. Only
// the GUI thread loads bitmaps.
const QHash<QString, QString>& FoldedPaths() {
    static QHash<QString, QString> paths;
    if (paths.isEmpty()) {
        // A suffix test rather than a name filter, which would compile a regular expression.
        QDirIterator entries(BitmapDirectory, QDir::Files);
        while (entries.hasNext()) {
            entries.next();
            const QString file = entries.fileName();
            if (file.endsWith(BitmapSuffix, Qt::CaseInsensitive)) {
                paths.insert(LookupKey(file.chopped(BitmapSuffix.size())), entries.filePath());
            }
        }
    }
    return paths;
}

bool IsPlainName(const QString& name) {
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

// The forms ask for the files' own names, found without listing the folder; any other letter case is
// looked up among all of them.
QString BitmapPath(const QString& name) {
    if (IsPlainName(name)) {
        const QString exact = BitmapDirectory + u'/' + name + BitmapSuffix;
        if (QResource(exact).isValid())
            return exact;
    }
    return FoldedPaths().value(LookupKey(name));
}

// A picture with words in it is embedded once more in each language that translates them, under the
// language's code: ":/pictures/unita.bmp" in English is ":/en/pictures/unita.bmp".
QString InProgramLanguage(const QString& path) {
    const bevometro::Lingua& language = Language();
    if (language.Italiano() || !path.startsWith(u':')) {
        return path;
    }
    const std::string_view code = language.Codice();
    const QString own =
        QStringLiteral(":/") + QString::fromUtf8(code.data(), qsizetype(code.size())) + path.mid(1);
    return QResource(own).isValid() ? own : path;
}

// Qt reads a bitmap of any other kind.
QImage ReadBmp(QByteArray bytes) {
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Qt reads a 24-bit bitmap into 32-bit pixels; keep the depth the file has.
int StoredBitCount(const QByteArray& header) {
    if (header.size() < BitCountOffset + 2)
        return 0;
    return static_cast<unsigned char>(header[BitCountOffset]) |
           (static_cast<unsigned char>(header[BitCountOffset + 1]) << 8);
}

// The smallest render scale not below `ratio`, or the largest there is; 1 for the exact bitmap.
int RenderScale(qreal ratio) {
    if (ratio <= 1.0)
        return 1;
    for (const int scale : RenderScales) {
        if (ratio <= scale)
            return scale;
    }
    return std::end(RenderScales)[-1];
}

// ":/bitmaps/CLOSE.bmp" is rendered at 3x as ":/3x/bitmaps/CLOSE.png".
QString RenderPath(const QString& source, int scale) {
    const int slash = source.lastIndexOf(u'/');
    const QString name = source.mid(slash + 1);
    return QStringLiteral(":/%1x").arg(scale) + source.mid(1, slash) + name.chopped(BitmapSuffix.size()) +
           RenderSuffix;
}

// Renders by path, read when first drawn: most runs never draw at a ratio above 1.
QImage Render(const QString& source, int scale) {
    static QHash<QString, QImage> renders;
    const QString path = RenderPath(source, scale);
    auto found = renders.find(path);
    if (found == renders.end()) {
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        found = renders.insert(path, reader.read());
    }
    return *found;
}

// How many stretched copies are kept: the forms stretch one picture, and a zoomed screen draws renders.
constexpr std::size_t ScaledCopiesKept = 4;
// A picture stretched larger than any screen is painted scaled, not copied at that size.
constexpr int LargestScaledCopySide = 4096;

bool KeepsScaledCopy(const QSize& size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= LargestScaledCopySide &&
           size.height() <= LargestScaledCopySide;
}

// A stretched picture is scaled once per size, averaging the pixels it covers, and kept. Drawing it
// scaled on every paint would sample it anew each time and hand its rows to a pool of threads.
QImage ScaledSmoothly(const QImage& image, const QSize& size) {
    struct Copy {
        qint64 source;
        QSize size;
        QImage scaled;
    };
    static std::deque<Copy> copies;
    const auto found = std::find_if(copies.begin(), copies.end(), [&](const Copy& copy) {
        return copy.source == image.cacheKey() && copy.size == size;
    });
    if (found != copies.end())
        return found->scaled;
    if (copies.size() == ScaledCopiesKept)
        copies.pop_front();
    // Scaled from 32 bits: Qt would scale a palette image by painting it, spread over a pool of threads.
    const QImage full = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                      : QImage::Format_RGB32);
    copies.push_back(
        {image.cacheKey(), size, full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
    return copies.back().scaled;
}

} // namespace

HBITMAP LoadBitmapResource(const QString& designed) {
    const QString path = InProgramLanguage(designed);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // The embedded files are stored uncompressed, so mapping one reads it in place.
    const uchar* mapped = file.map(0, file.size());
    const QByteArray bytes =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()) : file.readAll();
    QImage image = DecodeBmp({bytes.constData(), std::size_t(bytes.size())});
    if (image.isNull()) {
        image = ReadBmp(bytes);
        if (image.isNull())
            return nullptr;
        if (StoredBitCount(bytes) == DirectColourBits)
            image.convertTo(QImage::Format_RGB888);
    }
    return BitmapFromImage(std::move(image), path);
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    if (!name || !*name)
        return nullptr;
    const QString path = BitmapPath(QString::fromUtf16(name));
    return path.isEmpty() ? nullptr : LoadBitmapResource(path);
}

void DrawBitmap(QPainter* painter, const QRect& target, HBITMAP bitmap, bool smooth) {
    const QImage* image = ImageFromBitmap(bitmap);
    if (!image || image->isNull())
        return;
    // A painter scaled up (a zoomed device screen) needs the sharper render as a denser device does.
    const qreal ratio =
        (painter->device() ? painter->device()->devicePixelRatioF() : 1.0) * painter->worldTransform().m11();
    const int scale = RenderScale(ratio);
    const QString source = BitmapSource(bitmap);
    QImage sharp = scale > 1 && !source.isEmpty() ? Render(source, scale) : QImage();
    if (sharp.isNull()) {
        if (smooth && ratio == 1.0 && target.size() != image->size() && KeepsScaledCopy(target.size())) {
            painter->drawImage(target.topLeft(), ScaledSmoothly(*image, target.size()));
            return;
        }
        if (smooth)
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, *image);
        return;
    }
    if (ratio == scale && target.size() == image->size()) {
        sharp.setDevicePixelRatio(scale);
        painter->drawImage(target.topLeft(), sharp);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, sharp);
    painter->restore();
}

} // namespace platform
