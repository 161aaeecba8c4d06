// Any bytes as a dBase table and its memo file: the header parse, every
// value of every record, the live list and id index, and memos named by the
// table's values must stay inside their files.
//
// Input: the table's bytes, then optionally "FPT!" and the memo file's
// bytes; without the marker the memo file holds the same bytes as the table.
#include "DbaseError.h"
#include "WDBFFile.h"
#include "WFPTFile.h"
#include "WTMGDBF.h"
#include "WTMGFPT.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// Bounds both walks, by record in ReadTable and by live position in WalkIndex, so that a count
// taken from a damaged file cannot keep one input running for long.
constexpr qint64 kMaxRecords = 4096;

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// files. The folder is made on the first call only and stays for later inputs.
const QString& FuzzFolder()
{
    static const QString folder = [] {
        const QString f = QDir::tempPath() + QStringLiteral("/fuzz-dbase-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(f);
        return f;
    }();
    return folder;
}

// Truncate matters because a shorter input would otherwise keep the tail of a longer file. A short
// write counts as failure; empty bytes succeed, as 0 equals 0.
bool Save(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Asks on purpose for numbers just outside the table at both ends: with 3 fields, i runs from 0 to
// 4. The sum only gives each read a use.
qint64 ReadTable(const WTMGDBF& t, const WFPTFile& memo)
{
    qint64 sink = t.FileSize() + t.DataStart() + t.RecordLength() + t.StoredRecordCount();
    for (qint32 i = 0; i <= t.FieldCount() + 1; ++i) {
        if (const WDBFFile::FieldEntry* f = t.Field(i))
            sink += f->Offset + f->Length + f->Type + f->Value + t.FieldIndex(f->Name);
    }
    // One past the last record, then the cap: 10 records are read as 0 to 11, 5000 as 0 to 4096.
    const qint64 records = std::min(t.RecordCount() + 1, kMaxRecords);
    for (qint64 r = 0; r <= records; ++r) {
        sink += t.IsDeleted(r);
        for (qint32 i = 0; i <= t.FieldCount() + 1; ++i) {
            // The qualified calls pick the base class's versions, which are given the record
            // number r; WalkIndex calls the unqualified ones with a live position instead.
            sink += t.WDBFFile::FieldValue(r, i).size() + t.WDBFFile::FieldFirstChar(r, i);
            const qint32 n = t.WDBFFile::FieldInteger(r, i);
            sink += n;
            const WDBFFile::FieldEntry* f = t.Field(i);
            // A field of type M holds the number of a memo, so n comes straight from the file and
            // may be any integer.
            if (f && f->Type == 'M')
                sink += memo.MemoText(n).size();
        }
    }
    return sink;
}

qint64 WalkIndex(WTMGDBF& t, QByteArrayView idField)
{
    t.BuildIndex(idField);
    qint64 sink = t.LiveCount() + t.HasIdIndex();
    // The minimum is taken in 64 bits before the cast, so the narrowing cannot overflow.
    const qint32 live = static_cast<qint32>(std::min<qint64>(t.LiveCount() + 1, kMaxRecords));
    for (qint32 p = 0; p <= live; ++p) {
        const qint32 id = t.IdOf(p);
        sink += t.RecordOf(p) + id + t.NumberOfId(id) + t.PositionAt(p);
        sink += t.FieldValue(p, 1).size() + t.FieldInteger(p, 1) + t.FieldFirstChar(p, 1);
    }
    if (const WTMGIDtoIndex* index = t.IdIndex()) {
        const qint32 first = index->FindFirst(t.IdOf(1));
        // Walks the run of entries sharing one id: if three start at 5, k takes 5, 6 and 7 and
        // stops at 8. The range tests must stay ahead of IdAt, which would otherwise be asked for
        // an entry outside the index.
        for (qint32 k = first; k > 0 && k <= index->Count() && index->IdAt(k) == t.IdOf(1); ++k)
            sink += index->PositionAt(k);
    }
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first marker splits: "ABCFPT!XY" gives the table "ABC" and, 4 bytes after the marker's
    // start, the memo "XY".
    const qsizetype marker = input.indexOf("FPT!");
    const QByteArray table = marker < 0 ? input : input.left(marker);
    const QByteArray memoBytes = marker < 0 ? input : input.mid(marker + 4);
    const QString folder = FuzzFolder();
    const QString tablePath = folder + QStringLiteral("/fz_____T.dbf");
    const QString memoPath = folder + QStringLiteral("/fz_____T.fpt");
    if (!Save(tablePath, table) || !Save(memoPath, memoBytes))
        return 0;

    volatile qint64 sink = 0;
    try {
        WTMGDBF t(folder, u'T', QStringLiteral("fz"));
        WTMGFPT memo(folder, u'T', QStringLiteral("fz"));
        sink = sink + ReadTable(t, memo);
        for (qint64 block : {qint64(-1), qint64(0), qint64(1), qint64(16), qint64(0x7FFFFFFF)})
            sink = sink + memo.MemoText(block).size();
        const WDBFFile::FieldEntry* first = t.Field(1);
        // Without a first field the index is built on an empty name, as in the second walk.
        sink = sink + WalkIndex(t, first ? QByteArrayView(first->Name) : QByteArrayView());
        sink = sink + WalkIndex(t, QByteArrayView());
    } catch (const dbase::OpenError&) {
        // An empty table cannot be mapped.
    }
    // The readers ended with the try block, so nothing of theirs holds the files any more. An
    // OpenError also leads here, so a refused input leaves no files behind.
    QFile::remove(tablePath);
    QFile::remove(memoPath);
    (void)sink;
    return 0;
}
