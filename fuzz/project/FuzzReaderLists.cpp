// Any bytes as the reader-program descriptions of the Readers folder: the
// list "readers.knvl" and two "*.readerinfo.knvl" files dropped beside it,
// merged into the list at start as the main program merges them, then the
// list loaded as the settings window loads it and each reader's program
// looked up. Parts are split at form feeds: the list, then the two files.
#include "ProjectFuzzSetup.h"

#include "ReaderRecords.h"
#include "mdlRaredoReaderList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    projectfuzz::Reset();
    const QString folder = mdlRaredo::ReadersFolder();
    QDir(folder).removeRecursively();
    const QList<QByteArray> parts = fuzzhome::Parts(data, size, 3);
    const QString list = folder + QStringLiteral("readers.knvl");
    if (!fuzzhome::Write(list, parts[0]) || !fuzzhome::Write(folder + QStringLiteral("a.readerinfo.knvl"), parts[1])
        || !fuzzhome::Write(folder + QStringLiteral("B.ReaderInfo.knvl"), parts[2])
        || !fuzzhome::Write(folder + QStringLiteral("viewer"), "a program", 9))
        return 0;
    mdlRaredo::MergeReaderInfoFiles();
    // Each file's bytes and a line break after the list's, in name order, and
    // the files gone.
    if (fuzzhome::Read(list) != parts[0] + parts[1] + "\r\n" + parts[2] + "\r\n"
        || QFile::exists(folder + QStringLiteral("a.readerinfo.knvl"))
        || QFile::exists(folder + QStringLiteral("B.ReaderInfo.knvl")))
        __builtin_trap();
    const QList<mdlRaredo::ReaderRecord> readers = mdlRaredo::LoadReaderList();
    for (const mdlRaredo::ReaderRecord& r : readers) {
        const QString program = mdlRaredo::ReaderProgramPath(r.filename);
        // Only ever a file of the Readers folder itself.
        if (!program.isEmpty() && (!program.startsWith(folder) || program.mid(folder.size()).contains(QLatin1Char('/'))))
            __builtin_trap();
        (void)mdlRaredo::RecordFromFields(mdlRaredo::FieldsForReader(r));
    }
    // What was read, written and read again, stays as it is.
    const QList<mdlRaredo::ReaderRecord> once = mdlRaredo::ParseReaderList(mdlRaredo::ReaderListText(readers));
    if (mdlRaredo::ParseReaderList(mdlRaredo::ReaderListText(once)) != once)
        __builtin_trap();
    return 0;
}
