// Any bytes as an answer of the Jet reader program: its first answer (the
// table names) and an OpenTable answer, parsed as the table source parses
// them; a table that parses is walked as the readers walk one, in stored
// order and by each of its indexes, with seeks on each index.
// Seeds are the reader's own answers for the seed databases.
#include "JetError.h"
#include "JetTable.h"
#include "MdbTableSource.h"

#include <cstddef>
#include <cstdint>

namespace {

qsizetype ReadRow(jet::JetTable& t)
{
    qsizetype sink = 0;
    for (int c = 0; c < t.ColumnNames().size(); ++c) {
        sink += t.Text(c).size() + t.Integer(c);
        try {
            if (const std::optional<QByteArray> bytes = t.Bytes(t.ColumnNames()[c], 1 << 20))
                sink += bytes->size();
        } catch (const jet::JetError&) {
            // A long value: no reader is behind the answer.
        }
    }
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QStringList> names = jet::MdbTableSource::TableNamesFromAnswer(answer))
        if (names->size() > answer.size() / 4)
            __builtin_trap(); // each name takes at least its length
    std::unique_ptr<jet::JetTable> t = jet::MdbTableSource::TableFromAnswer(answer);
    if (!t)
        return 0;
    // Every cell takes at least its length in the answer.
    if (qint64(t->RowCount()) * t->ColumnNames().size() > answer.size() / 4)
        __builtin_trap();
    volatile qsizetype sink = 0;
    int rows = 0;
    for (t->MoveFirst(); !t->AtEnd() && rows < 256; t->MoveNext(), ++rows)
        sink = sink + ReadRow(*t);
    for (const jet::JetIndex& index : t->Indexes()) {
        try {
            t->SetIndex(index.Name);
        } catch (const jet::JetError&) {
            continue; // an index naming a column the table lacks
        }
        QVariant first;
        rows = 0;
        for (t->MoveFirst(); !t->AtEnd() && rows < 256; t->MoveNext(), ++rows) {
            if (rows == 0 && !index.Columns.isEmpty())
                first = t->Text(index.Columns.first());
            sink = sink + ReadRow(*t);
        }
        if (first.isValid() && t->Seek(first))
            sink = sink + ReadRow(*t);
        t->Seek(jet::JetTable::SeekKind::AtLeast, {qint64(0), qint64(1)});
        if (!t->AtEnd())
            sink = sink + ReadRow(*t);
    }
    return 0;
}
