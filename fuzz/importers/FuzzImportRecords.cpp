// Names and texts from outside, as an importer writes them into a record:
// whatever they hold, the record reads back as one object whose file name is
// the name the copy was given.
#include "FileSystem.h"
#include "ImportRecords.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"

#include <cstdint>

// One decoded text serves as every outside value: cleaned for the file name, stripped for the
// title and date, and raw for the description, the original filename and the folder's two texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = cv::TextCodec::DecodeStored(bytes);
    const QString name = cv::importers::CleanFileName(text);
    // Must hold for empty input too, since nothing returns early.
    if (!cv::fs::IsBareName(name) || cv::fs::IsHiddenName(name))
        __builtin_trap();
    const QString stripped = mdlImportsError::StripControlChars(text);
    const QString record = cv::importers::RecordText(QStringLiteral("Picture"),
        {
            {QStringLiteral("filename"), name},
            {QStringLiteral("title"), stripped},
            {QStringLiteral("description"), text, mdlFileFormat::LineMode::MultiLine},
            {QStringLiteral("date"), stripped},
            {QStringLiteral("original filename"), text},
        });
    const QString list = record + mdlImportsError::FolderRecordText(QStringLiteral("FILES00000001"), text, text);
    const ParsedRecord parsed = mdlFileFormat::ParseRecord(list);
    // The counts are tested first, so indexes 0 and 1 exist when the names are compared. A field
    // at this level would mean that text had spilled outside both objects.
    if (parsed.ObjectCount != 2 || parsed.FieldCount != 0 || parsed.ObjectNames[0] != QLatin1String("Picture")
        || parsed.ObjectNames[1] != QLatin1String("Folder"))
        __builtin_trap();
    const ParsedRecord item = mdlFileFormat::ParseRecord(parsed.ObjectBodies[0]);
    // One field for each of the five written above; a raw text that ended its field early or
    // opened an object could change these counts.
    if (item.FieldCount != 5 || item.ObjectCount != 0
        || mdlFileFormat::GetField(item, QStringLiteral("filename"), QString()) != name)
        __builtin_trap();
    const ParsedRecord folder = mdlFileFormat::ParseRecord(parsed.ObjectBodies[1]);
    if (folder.FieldCount != 4
        || mdlFileFormat::GetField(folder, QStringLiteral("name"), QString()) != QLatin1String("FILES00000001"))
        __builtin_trap();
    return 0;
}
