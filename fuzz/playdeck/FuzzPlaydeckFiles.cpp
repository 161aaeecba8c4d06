// The player's readers of outside files: the menu page file, the project
// record and the reader list, each fed the same bytes.
#include "PageFile.h"
#include "ReaderTable.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cv::TextCodec::DecodeStored(bytes);
    const PageFileReading page = ReadPageFile(text);
    for (const PageButton& button : page.Buttons)
        (void)button.Tooltip.trimmed();
    (void)mdlFileFormat::GetField(mdlFileFormat::ParseRecord(text), QStringLiteral("title"), QString());

    // The reader list from a folder that also holds programs it may name.
    static QTemporaryDir folder;
    static const bool made = [] {
        for (const char* name : {"r", "StirpexLite"}) {
            QFile program(folder.path() + QLatin1Char('/') + QLatin1String(name));
            if (program.open(QIODevice::WriteOnly))
                program.write("#!/bin/sh\n");
        }
        return true;
    }();
    (void)made;
    QFile list(folder.path() + QStringLiteral("/readers.knvl"));
    if (list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        list.write(bytes);
        list.close();
        mdlPlaydeck2::LoadReaderList(list.fileName());
        for (int i = 1; i <= mdlPlaydeck2::kReaderRows; ++i)
            (void)mdlPlaydeck2::FindReaderIndex(mdlPlaydeck2::ReaderTable[i].Extension);
    }
    return 0;
}
