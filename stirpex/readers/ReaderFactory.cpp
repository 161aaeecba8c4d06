#include "ReaderFactory.h"

#include "ModelTypes.h"
#include "WGEDCollection.h"
#include "WPAF3Collection.h"
#include "WPAF4Collection.h"
#include "WPAF5Collection.h"

#include <QFile>
#include <QFileInfo>

namespace sx {

quint8 FileKindFromExtension(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String(".ged") || e == QLatin1String(".sub") || e == QLatin1String(".xxx"))
        return GedcomFile;
    if (e == QLatin1String(".paf"))
        return PafFile;
    if (e == QLatin1String(".fdb"))
        return BrinmoorFile;
    if (e == QLatin1String(".ftw") || e == QLatin1String(".fbk"))
        return RaredoTreeMakerFile;
    if (e == QLatin1String(".tmg"))
        return TmgFile;
    return NoFileKind;
}

int IsUnicodeGedcom(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray head = f.read(2);
    // Both byte orders: a big-endian file would otherwise read as empty.
    return head == QByteArray("\xFF\xFE", 2) || head == QByteArray("\xFE\xFF", 2) ? 2 : 1;
}

int PafVersion(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray head = f.read(12);
    auto field = [&head](int offset) {
        const QByteArray bytes = head.mid(offset, 4);
        const qsizetype nul = bytes.indexOf('\0');
        return nul < 0 ? bytes : bytes.left(nul);
    };
    const QByteArray a = field(4);
    const QByteArray b = field(8);
    if (b == "300")
        return 300;
    if (b == "400")
        return 400;
    if (b != "PAF")
        return 1;
    return a == "500" ? 500 : 1;
}

std::unique_ptr<WABSCollection> OpenGenealogyFile(const QString& path, QString& message, quint8 kind)
{
    message.clear();
    if (kind == 0) {
        const QString suffix = QFileInfo(path).suffix();
        kind = FileKindFromExtension(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    switch (kind) {
    case GedcomFile:
        if (IsUnicodeGedcom(path) == 2) {
            message = QStringLiteral("Error: Cannot read unicode GEDCOM file") + QLatin1Char('\r') + path;
            return nullptr;
        }
        return std::make_unique<WGEDCollection>(path);
    case PafFile:
        switch (PafVersion(path)) {
        case 300:
            return std::make_unique<WPAF3Collection>(path);
        case 400:
            return std::make_unique<WPAF4Collection>(path);
        case 500:
            return std::make_unique<WPAF5Collection>(path);
        default:
            message = QStringLiteral("Unknown PAF file format");
            return nullptr;
        }
    default:
        message = QStringLiteral("Unknown file format");
        return nullptr;
    }
}

} // namespace sx
