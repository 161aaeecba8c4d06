// A template file from outside: the thumbnail entry that leads it read as
// the copy dialog reads it, whatever the bytes and the length they claim;
// then the whole pack read as importing the template reads it.
#include "frmCopyFrontPageCandidates.h"
#include "mdlFileFormat.h"

#include <QBuffer>

#include <cstdint>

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
    return 0;
}
