/*
 * Turns a list of paths into clipboard data and back. Writing puts the same addresses in both
 * formats. Reading takes the URI list first and looks at the copied-files text only when that
 * format is absent; either way LocalPaths drops what is not a local file.
 */
#include "ClipboardFileList.h"

#include <QList>
#include <QMimeData>
#include <QUrl>

namespace cv {

namespace {

QStringList LocalPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

QMimeData* NewFileListMimeData(const QStringList& paths)
{
    QList<QUrl> urls;
    QByteArray copied("copy");
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        urls << url;
        // The newline goes before each address, so the text ends without one: two files give
        // "copy" and then two lines.
        copied += '\n' + url.toEncoded();
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    // setUrls leaves no entry for an empty list; an empty list is still a list.
    if (urls.isEmpty())
        data->setData(QString::fromLatin1(kUriListMimeType), QByteArray());
    data->setData(QString::fromLatin1(kCopiedFilesMimeType), copied);
    return data;
}

std::optional<QStringList> FileListFromMimeData(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    // The presence of the format decides, not its content: a URI list without addresses gives an
    // empty list, not nullopt.
    if (data->hasFormat(QString::fromLatin1(kUriListMimeType)))
        return LocalPaths(data->urls());
    if (data->hasFormat(QString::fromLatin1(kCopiedFilesMimeType))) {
        QList<QUrl> urls;
        const QList<QByteArray> lines = data->data(QString::fromLatin1(kCopiedFilesMimeType)).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Trimming also removes the carriage return of a CRLF line end.
            const QByteArray line = lines.at(i).trimmed();
            // The first line says whether the files were copied or cut.
            if (line.isEmpty() || (i == 0 && (line == "copy" || line == "cut")))
                continue;
            urls << QUrl::fromEncoded(line);
        }
        return LocalPaths(urls);
    }
    return std::nullopt;
}

} // namespace cv
