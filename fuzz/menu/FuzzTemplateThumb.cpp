// A template file from outside: the thumbnail entry that leads it read as
// the copy dialog reads it, whatever the bytes and the length they claim;
// then the whole pack read as importing the template reads it, and imported
// as the designer imports it: unpacked into the per-user temporary folder
// and nowhere else.
#include "../project/ProjectFuzzSetup.h"

#include "FileSystem.h"
#include "HeadlessPage.h"
#include "frmCopyFrontPageCandidates.h"
#include "mdlFileFormat.h"

#include <QBuffer>
#include <QSet>

#include <cstdint>

namespace {

// Imported into a fresh temporary folder; each entry whose name no later
// entry repeats (names are found without regard to case) lies there as it
// was packed (an empty one as a line end), and nothing else does.
void Import(const QByteArray& bytes, const mdlFileFormat::PackReadResult& pack)
{
    projectfuzz::Reset();
    const QString temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
    QDir(temp).removeRecursively();
    const QString file = fuzzhome::Home() + QStringLiteral("/template.fim");
    if (!fuzzhome::Write(file, bytes))
        return;
    cv::menu::HeadlessPage page(fuzzhome::Home() + QStringLiteral("/working/"));
    const bool imported = page.ImportTemplate(file);
    QSet<QString> names;
    for (const QString& name : QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!QFileInfo(temp + name).isFile())
            __builtin_trap(); // only files, at the top
        names.insert(name.toCaseFolded());
    }
    if (!imported)
        return;
    for (qsizetype i = 0; i < pack.entries.size(); ++i) {
        const QString folded = pack.entries[i].name.toCaseFolded();
        bool repeated = false;
        for (qsizetype j = i + 1; j < pack.entries.size() && !repeated; ++j)
            repeated = pack.entries[j].name.toCaseFolded() == folded;
        if (repeated)
            continue;
        const QByteArray& packed = pack.entries[i].data;
        if (!names.contains(folded)
            || fuzzhome::Read(cv::fs::ResolvePath(temp + pack.entries[i].name))
                != (packed.isEmpty() ? QByteArray("\r\n") : packed))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const cv::menu::TemplateThumbRead read = cv::menu::ReadTemplateThumb(buffer, static_cast<qint64>(size));
    using O = cv::menu::TemplateThumbRead::Outcome;
    // Never more than the file holds after the entry's header; a failure names itself.
    if (read.outcome == O::Read && read.jpeg.size() + 63 > bytes.size())
        __builtin_trap();
    if (read.outcome != O::Read && !read.jpeg.isEmpty())
        __builtin_trap();
    if (read.outcome == O::Failed && read.error.isEmpty())
        __builtin_trap();
    const mdlFileFormat::PackReadResult pack = mdlFileFormat::ReadPack(bytes, mdlFileFormat::PackNames::Bare);
    qsizetype held = 0;
    for (const mdlFileFormat::PackEntry& e : pack.entries) {
        // Bare names only: nothing a template names may leave the folder it is unpacked into.
        if (e.name.isEmpty() || e.name.contains(QLatin1Char('/')) || e.name.contains(QLatin1Char('\\'))
            || e.name == QLatin1String("..") || e.name == QLatin1String("."))
            __builtin_trap();
        held += e.data.size();
    }
    if (held > bytes.size() || (!pack.ok && pack.error.isEmpty()))
        __builtin_trap();
    // The thumbnail the dialog read is the pack's first entry.
    if (pack.ok && read.outcome == O::Read && !pack.entries.isEmpty() && pack.entries.first().data != read.jpeg)
        __builtin_trap();
    Import(bytes, pack);
    return 0;
}
