/*
 * Fetches the update file and decides between the fresh answer, the copy kept from an earlier
 * fetch, and giving up. RefreshUpdateFile sorts each answer into not found, failed or fetched, and
 * only a fetched one reaches Keep and replaces the copy. The other two end in FromKeptCopy when a
 * copy exists.
 */
#include "UpdateCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace sx {

namespace {

const QString kDefaultName = QStringLiteral("stirpexlite.inf");

// A file that cannot be opened gives an empty list, like an empty file.
QStringList ReadLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return UpdateFile::SplitLines(f.readAll());
}

// QSaveFile writes to a temporary file and swaps it in on commit, so a short or failed write
// leaves the previous copy whole.
bool Keep(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

UpdateRefresh FromKeptCopy(const QString& path, const QString& status)
{
    UpdateRefresh r;
    r.status = status;
    r.hasFile = true;
    r.file = UpdateFile(ReadLines(path));
    return r;
}

} // namespace

QString UpdateCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/stirpexlite");
}

QString KeptCopyName(const QString& url)
{
    const QString name = QUrl(url.trimmed()).fileName();
    // The name is joined to the cache folder, so names that mean a folder or contain a backslash
    // are replaced. QUrl leaves the query out of the file name and decodes percent signs, so
    // "%2e%2e" arrives here as "..".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('\\')))
        return kDefaultName;
    return name;
}

UpdateRefresh RefreshUpdateFile(
    const QString& url, const QString& cacheFolder, const HttpFetch& fetch, const StatusSink& showStatus)
{
    const QString local = cacheFolder + QLatin1Char('/') + KeptCopyName(url);
    const bool hadCopy = QFileInfo::exists(local);

    if (showStatus)
        showStatus(QStringLiteral("Connecting to: ") + url);
    HttpResult answer;
    // A blank address is never fetched; the untouched answer then counts as a connection error
    // below.
    if (!url.trimmed().isEmpty())
        answer = fetch ? fetch(url) : HttpGet(url);
    if (showStatus)
        showStatus(QString());

    const QStringList lines = UpdateFile::SplitLines(answer.body);
    // Checked ahead of the fetched case, because a "not found" page sent with status 200 would
    // otherwise overwrite the kept copy.
    const bool notFound = answer.answered && (answer.status == 404 || IsNotFoundAnswer(lines));
    // An empty body with a good status is not taken as a file either.
    const bool fetched = answer.answered && answer.status >= 200 && answer.status < 300 && !lines.isEmpty();

    if (notFound) {
        if (!hadCopy)
            return {QStringLiteral("Remote server \"Not Found\" error, request aborted"), false, {}};
        return FromKeptCopy(local, QStringLiteral("Remote server \"Not Found\" error, using previous update"));
    }
    if (!fetched) {
        if (!hadCopy)
            return {QStringLiteral("Connection error, request aborted"), false, {}};
        return FromKeptCopy(local, QStringLiteral("Connection error, using previous update"));
    }
    // The fresh file replaces the kept copy; when the cache cannot be
    // written it is still shown.
    Keep(local, answer.body);
    UpdateRefresh r;
    r.hasFile = true;
    r.file = UpdateFile(lines);
    return r;
}

} // namespace sx
