/*
 * Unpacks a single named entry of a zip archive into a file and holds it to the size the caller
 * expects. The name, the archive, the entry's recorded size and its encryption are checked before
 * the output is opened; the bytes are then counted while they are inflated. Each refusal goes
 * through one helper, which removes the output file.
 */
#include "ZipEntry.h"

#include "FileSystem.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace freshen {

bool UnpackOneEntry(const QString& archive, const QString& name, qint64 expectedSize, const QString& outFile,
    QString* error)
{
    // Also runs before the output is opened, so a file already standing at outFile is gone after
    // any failure.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        QFile::remove(outFile);
        return false;
    };
    if (!cv::fs::IsBareName(name))
        return fail(QStringLiteral("The update names an unsafe file: ") + name);
    int code = 0;
    // The archive is only read, so it is released with zip_discard, which writes nothing back.
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(
        zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), &zip_discard);
    if (!zip)
        return fail(QStringLiteral("The update archive is damaged."));
    const QByteArray wanted = name.toUtf8();
    // Without a no-case flag the lookup respects capitals: "A.dll" does not find "a.dll".
    const zip_int64_t index = zip_name_locate(zip.get(), wanted.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return fail(QStringLiteral("The update archive does not hold ") + name + QLatin1Char('.'));
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The valid bits tell which fields libzip filled in; size and encryption method mean nothing
    // without theirs.
    if (zip_stat_index(zip.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || qint64(stat.size) != expectedSize
        || ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE))
        return fail(QStringLiteral("The update archive's ") + name + QStringLiteral(" is not the expected file."));
    // Declared after zip and so destroyed before it, which closes the entry while its archive is
    // still open.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(zip.get(), zip_uint64_t(index), 0), &zip_fclose);
    if (!entry)
        return fail(QStringLiteral("The update archive is damaged."));
    QFile out(outFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("The unpacked update could not be written."));
    qint64 total = 0;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0) {
            out.close();
            return fail(QStringLiteral("The update archive is damaged."));
        }
        if (n == 0)
            break;
        total += n;
        // Never more than the item's own size, whatever the archive claims.
        if (total > expectedSize || out.write(buffer, n) != n) {
            out.close();
            return fail(QStringLiteral("The update archive's ") + name + QStringLiteral(" is not the expected file."));
        }
    }
    out.close();
    // The loop catches an entry that is too long; this catches one that ends early, such as 90
    // bytes where 100 were expected.
    if (total != expectedSize)
        return fail(QStringLiteral("The update archive's ") + name + QStringLiteral(" is not the expected file."));
    return true;
}

} // namespace freshen
