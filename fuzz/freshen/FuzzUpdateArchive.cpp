// Any bytes as a downloaded update archive: unpacking yields the one named
// file at exactly its signed size, or nothing at all.
#include "ZipEntry.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir root;
    if (!root.isValid())
        std::abort();
    const QString archive = root.filePath(QStringLiteral("update.temp"));
    const QString out = root.filePath(QStringLiteral("unpacked.temp"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // The seeds hold "Playdeck" of 4096 bytes; other sizes test the bound.
    for (const qint64 expected : {qint64(4096), qint64(16), qint64(0)}) {
        QString why;
        const bool ok = freshen::UnpackOneEntry(archive, QStringLiteral("Playdeck"), expected, out, &why);
        if (ok != QFileInfo::exists(out) || (ok && QFileInfo(out).size() != expected) || (!ok && why.isEmpty()))
            std::abort();
        QFile::remove(out);
    }
    return 0;
}
