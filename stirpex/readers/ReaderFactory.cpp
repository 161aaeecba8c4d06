/*
 * Turns a path into a reader in two steps: the extension, or a kind given by the caller, selects a
 * branch, and the branch decides whether the file is accepted. Branches test the file before they
 * construct its reader, except for .fdb files, where the reader itself reports its version. A
 * refusal is a null pointer with the text left in message; a damaged file is the one case that
 * gives a reader and a message together. Nothing is loaded here, so the caller still has to call
 * Load.
 */
#include "ReaderFactory.h"

#include "FtwFileCheck.h"
#include "ModelTypes.h"
#include "WBRNCollection.h"
#include "WFTWCollection.h"
#include "WGEDCollection.h"
#include "WPAF3Collection.h"
#include "WPAF4Collection.h"
#include "WPAF5Collection.h"
#include "WTMGCollection.h"

#include <QFile>
#include <QFileInfo>

namespace sx {

namespace {

// One branch per kind of file: each runs the tests that decide whether the
// file can be read at all and creates its reader, or refuses with a message.

std::unique_ptr<WABSCollection> OpenGedcom(const QString& path, QString& message)
{
    // A file that cannot be opened gives 1, passes this test, and fails in the reader's
    // constructor with an exception instead of a message.
    if (IsUnicodeGedcom(path) == 2) {
        message = QStringLiteral("Error: Cannot read unicode GEDCOM file") + QLatin1Char('\r') + path;
        return nullptr;
    }
    return std::make_unique<WGEDCollection>(path);
}

std::unique_ptr<WABSCollection> OpenPaf(const QString& path, QString& message)
{
    // Here a file that cannot be opened also gives 1, but it ends in the default branch: the user
    // sees the unknown-format message and no exception is raised.
    switch (PafVersion(path)) {
    case 300:
        return std::make_unique<WPAF3Collection>(path);
    case 400:
        return std::make_unique<WPAF4Collection>(path);
    case 500:
        return std::make_unique<WPAF5Collection>(path);
    default:
        message = UnknownPafFormatMessage();
        return nullptr;
    }
}

std::unique_ptr<WABSCollection> OpenBrinmoor(const QString& path, QString& message)
{
    // The reader must exist before its version can be asked for, so an error from opening the file
    // leaves as an exception and is not turned into a message.
    return CheckBrinmoorVersion(std::make_unique<WBRNCollection>(path), message);
}

std::unique_ptr<WABSCollection> OpenRaredoTreeMaker(const QString& path, QString& message)
{
    // The checks Pull Raredo Tree Maker makes; a damaged file is still read
    // as far as it goes.
    const ftw::FileCheck check = ftw::CheckFile(path);
    if (check.verdict == ftw::Verdict::NotRaredoTreeMaker) {
        message = NotRaredoTreeMakerMessage(path);
        return nullptr;
    }
    // No return here: the message is set and the reader is still created below, so callers must
    // not take a non-empty message for a refusal.
    if (check.verdict == ftw::Verdict::Damaged)
        message = DamagedRaredoTreeMakerMessage(ftw::DamagedText(path, check.damage));
    return std::make_unique<WFTWCollection>(path);
}

std::unique_ptr<WABSCollection> OpenTmg(const QString& path, QString& message)
{
    // A project file that does not exist is refused here too, with the version message.
    if (!IsSupportedTmgVersion(WTMGCollection::ReadVersion(path))) {
        message = UnsupportedTmgVersionMessage();
        return nullptr;
    }
    return std::make_unique<WTMGCollection>(path);
}

} // namespace

quint8 FileKindFromExtension(const QString& extension)
{
    // The dot takes part in the comparison: ".FBK" becomes ".fbk" and matches, while "ged" matches
    // nothing.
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
    // A file shorter than two bytes gives a shorter array, which equals neither mark and so counts
    // as not Unicode.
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
    // Cuts a four-byte field at its first NUL, so "500\0" compares equal to "500". In a short file
    // mid gives fewer bytes or none, and the comparisons below fail without a length check.
    auto field = [&head](int offset) {
        const QByteArray bytes = head.mid(offset, 4);
        const qsizetype nul = bytes.indexOf('\0');
        return nul < 0 ? bytes : bytes.left(nul);
    };
    const QByteArray a = field(4);
    const QByteArray b = field(8);
    // The field at 8 decides alone for 300 and 400. Only when it holds "PAF" does the field at 4
    // count, and then just "500" is accepted: "400" followed by "PAF" gives 1.
    if (b == "300")
        return 300;
    if (b == "400")
        return 400;
    if (b != "PAF")
        return 1;
    return a == "500" ? 500 : 1;
}

bool IsSupportedTmgVersion(const QString& version)
{
    return version == QLatin1String("4.0") || version == QLatin1String("4.0a") || version == QLatin1String("4.0c")
        || version == QLatin1String("4.0d");
}

QString UnknownFileFormatMessage()
{
    return QStringLiteral("Unknown file format");
}

QString UnknownPafFormatMessage()
{
    return QStringLiteral("Unknown PAF file format");
}

QString UnsupportedTmgVersionMessage()
{
    return QStringLiteral("Unsupported TMG database version");
}

// Takes ownership of the reader. A null reader is refused like an old one, and message is left
// untouched on success.
std::unique_ptr<WABSCollection> CheckBrinmoorVersion(std::unique_ptr<WBRNCollection> reader, QString& message)
{
    if (reader && reader->IsCurrentVersion())
        return reader;
    message = BrinmoorTooOldMessage();
    return nullptr;
}

QString NotRaredoTreeMakerMessage(const QString& path)
{
    return QStringLiteral("The file %1 is not a Raredo Tree Maker file.").arg(path);
}

QString DamagedRaredoTreeMakerMessage(const QString& damagedText)
{
    // The added sentence starts with a space because damagedText already ends with a full stop.
    return damagedText + QStringLiteral(" What could be read of it is shown.");
}

QString BrinmoorTooOldMessage()
{
    return QStringLiteral("Error: The version of this Brinmoor file is too old.\rPlease download the latest version of "
                          "Brinmoor and\ropen this Brinmoor file to update it.");
}

std::unique_ptr<WABSCollection> OpenGenealogyFile(const QString& path, QString& message, quint8 kind)
{
    // Cleared first, so a caller can reuse one string for several files and never sees the text of
    // an earlier call.
    message.clear();
    if (kind == 0) {
        // suffix() gives the part after the last dot without the dot, which is put back for the
        // lookup: "FAMILY.GED" gives "GED", then ".GED", then GedcomFile. A name without a suffix
        // stays empty and finds no kind.
        const QString suffix = QFileInfo(path).suffix();
        kind = FileKindFromExtension(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    switch (kind) {
    case GedcomFile:
        return OpenGedcom(path, message);
    case PafFile:
        return OpenPaf(path, message);
    case BrinmoorFile:
        return OpenBrinmoor(path, message);
    case RaredoTreeMakerFile:
        return OpenRaredoTreeMaker(path, message);
    case TmgFile:
        return OpenTmg(path, message);
    default:
        // The file has not been touched at this point, so even a path that does not exist gets
        // this message when its extension is unknown.
        message = UnknownFileFormatMessage();
        return nullptr;
    }
}

} // namespace sx
