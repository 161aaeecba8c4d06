// The file pack: entries back to back, each behind a text header with its
// name, data position and length as ten-digit numbers.
#include "mdlFileFormat.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "TextCodec.h"

#include <QBuffer>

namespace mdlFileFormat {

namespace {
// Both marks are three bytes long, and the fixed offsets and the count of 45 used below depend on
// that.
const QByteArray kEdge = QByteArrayLiteral("~@~");
const QByteArray kSep = QByteArrayLiteral("~!~");
// The largest number a ten-digit header field can hold; a larger one would widen the header and
// shift what follows it.
constexpr qint64 kMaxTenDigits = 9999999999LL;

// Pads with zeros on the left, so 52 becomes 0000000052. A longer number is not cut, so the caller
// must keep the value within kMaxTenDigits.
QByteArray TenDigits(qint64 v) { return QByteArray::number(v).rightJustified(10, '0'); }

bool IsSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// A name that may stand alone in a folder: no separator, no "..", no drive.
bool IsBareName(const QString& name)
{
    // The test for ".." looks anywhere in the name, so "a..b" is refused as well as "..\a".
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (IsSeparator(c) || c == QLatin1Char(':') || c.unicode() < 32)
            return false;
    }
    return true;
}

// Exactly ten digits, with no sign or blank, so a field that passes converts to a non-negative
// number that fits 64 bits.
bool AllDigits(const QByteArray& s)
{
    if (s.size() != 10)
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}
}  // namespace

// Walks back from the end to the last separator, then on to the one before it:
// "C:\Pics\Cats\a.jpg" gives "Cats". With fewer than two separators the result is "".
QString GetParentFolderName(const QString& path)
{
    qsizetype last = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) {
            last = i;
            break;
        }
    }
    if (last < 0)
        return QString();
    for (qsizetype i = last - 1; i >= 0; --i) {
        if (IsSeparator(path[i]))
            return path.mid(i + 1, last - i - 1);
    }
    return QString();
}

QByteArray PackEntryHeader(const QByteArray& name, qint64 dataPosition, qint64 length)
{
    // The 45 is two edges (6), three separators (9) and three ten-digit numbers (30). A five-byte
    // name makes h 50.
    const qint64 h = name.size() + 45;
    QByteArray header;
    header.reserve(h);
    header += kEdge + TenDigits(h) + kSep + name + kSep + TenDigits(dataPosition) + kSep + TenDigits(length) + kEdge;
    return header;
}

bool AddFileToPack(const QString& sourcePath, const QString& entryName, QIODevice& pack,
                   const QString& folderPrefix)
{
    const QString name = folderPrefix.isEmpty() ? entryName : folderPrefix + QLatin1Char('\\') + entryName;
    QByteArray data;
    // The source is read whole before the pack is touched, so an unreadable file leaves no half
    // entry behind.
    if (!cv::fs::ReadWholeFile(sourcePath, data).ok)
        return false;
    // The length is taken from the encoded bytes, not from the characters of the name, because the
    // header counts bytes.
    const QByteArray storedName = cv::TextCodec::EncodeStored(name);
    const qint64 h = storedName.size() + 45;
    // The stored position counts from 1. At the start of a pack with a five-byte name, p is 0 + 1
    // + 50 = 51, while the data begins at offset 50.
    const qint64 p = pack.pos() + 1 + h;
    // Checked before anything is written; p and the data length then both fit their ten digits.
    if (p + data.size() > kMaxTenDigits)
        return false;
    const QByteArray header = PackEntryHeader(storedName, p, data.size());
    return pack.write(header) == header.size() && pack.write(data) == data.size();
}

bool PackFiles(const QString& fileList, const QString& packPath, bool keepFolderNames, QStringList* notAdded)
{
    if (notAdded)
        notAdded->clear();
    // A read-only pack is not replaced; an existing one in other capitals is.
    const cv::fs::Info existing = cv::fs::Stat(packPath);
    if (existing.path.isEmpty())
        return false;
    if (existing.kind != cv::fs::Kind::Missing && (existing.kind != cv::fs::Kind::File || existing.readOnly))
        return false;

    // The whole pack is built in memory, so the old pack stays in use until every source has been
    // read. This also means that memory must hold all the files together.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool allAdded = true;
    const QStringList paths = fileList.split(QStringLiteral("~!~"));
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        // Entry and folder names as the disk spells them.
        const cv::fs::Info info = cv::fs::Stat(path);
        // The name stays empty for a folder or a missing path, which the test below then counts as
        // left out.
        const QString name =
            info.kind == cv::fs::Kind::File ? info.path.mid(info.path.lastIndexOf(QLatin1Char('/')) + 1) : QString();
        const QString prefix = keepFolderNames ? GetParentFolderName(name.isEmpty() ? path : info.path) : QString();
        if (name.isEmpty() || !AddFileToPack(info.path, name, buffer, prefix)) {
            allAdded = false;
            if (notAdded)
                notAdded->append(path);
        }
    }
    buffer.close();
    // The pack is written even when some files were left out. A caller tells the two failures
    // apart by notAdded, which lists only the files and says nothing of a failed write.
    if (!cv::ReplaceFileContents(existing.path, bytes).ok)
        return false;
    return allAdded;
}

PackReadResult ReadPack(const QByteArray& bytes, PackNames names)
{
    PackReadResult result;
    const qint64 size = bytes.size();
    qint64 pos = 0;
    // Captures by reference, so the message gives the start of the entry at fault, and the entries
    // read before it stay in the result.
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.error = QStringLiteral("Damaged pack at byte %1: %2").arg(pos).arg(why);
        return result;
    };
    while (pos < size) {
        // 45 bytes is the shortest header, one with an empty name; with that many left, the fixed
        // offsets below lie inside the data.
        if (size - pos < 45)
            return fail(QStringLiteral("a header is cut short"));
        if (bytes.mid(pos, 3) != kEdge || !AllDigits(bytes.mid(pos + 3, 10)) || bytes.mid(pos + 13, 3) != kSep)
            return fail(QStringLiteral("no entry header"));
        const qint64 h = bytes.mid(pos + 3, 10).toLongLong();
        // h comes from the file, so it is held against the bytes that remain before it is used to
        // cut out the header.
        if (h < 45 || h > size - pos)
            return fail(QStringLiteral("the header length is wrong"));
        const QByteArray header = bytes.mid(pos, h);
        if (!header.endsWith(kEdge))
            return fail(QStringLiteral("the header does not end"));
        // Split at "~!~" by hand: the name must not hold it.
        const QByteArray inner = header.mid(3, h - 6);
        // The four parts in order: header length, name, data position, data length.
        QList<QByteArray> fields;
        qsizetype from = 0;
        while (true) {
            const qsizetype at = inner.indexOf(kSep, from);
            if (at < 0) {
                fields.append(inner.mid(from));
                break;
            }
            fields.append(inner.mid(from, at - from));
            from = at + 3;
        }
        if (fields.size() != 4 || !AllDigits(fields[2]) || !AllDigits(fields[3]) ||
            fields[0].toLongLong() != h)
            return fail(QStringLiteral("the header fields are wrong"));
        // The data follows its header directly; the stored position is not needed.
        const qint64 l = fields[3].toLongLong();
        // Written as a subtraction, which cannot go below zero because h was checked above. A
        // length of 0 is a valid empty file.
        if (l > size - pos - h)
            return fail(QStringLiteral("the data length runs past the end"));
        const QString name = cv::TextCodec::DecodeStored(fields[1]);
        bool nameOk = IsBareName(name);
        if (!nameOk && names == PackNames::WithFolder) {
            // Cuts at the first "\" only; a second one stays in the right part, where IsBareName
            // refuses it. So "Cats\a.jpg" passes and "x\Cats\a.jpg" does not.
            const qsizetype slash = name.indexOf(QLatin1Char('\\'));
            nameOk = slash > 0 && IsBareName(name.left(slash)) && IsBareName(name.mid(slash + 1));
        }
        if (!nameOk)
            return fail(QStringLiteral("the entry name \"%1\" is not allowed").arg(name));
        result.entries.append(PackEntry{name, bytes.mid(pos + h, l)});
        // Moves to the next header: an entry with h 50 and 10 data bytes takes pos from 0 to 60.
        pos += h + l;
    }
    // Reached only when the entries end exactly at the last byte; an empty pack also ends here, ok
    // and without entries.
    result.ok = true;
    return result;
}

PackReadResult ReadPackFile(const QString& path, PackNames names)
{
    QByteArray bytes;
    if (!cv::fs::ReadWholeFile(path, bytes).ok) {
        PackReadResult r;
        r.error = QStringLiteral("Cannot open the pack %1").arg(path);
        return r;
    }
    return ReadPack(bytes, names);
}

}  // namespace mdlFileFormat
