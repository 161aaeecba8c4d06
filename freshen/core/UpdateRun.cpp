/*
 * Carries out the steps before and after the item downloads of an update. FetchManifest downloads
 * the list and its signature and keeps the bytes it verified in a ManifestFetch; PlaceManifest
 * later writes those same bytes beside the downloaded files. WaitingFiles counts what lies in the
 * Updates folder, and InstallReport turns the counts from before and after the installer into a
 * sentence.
 */
#include "UpdateRun.h"

#include "FileSystem.h"
#include "ItemDownload.h"

namespace freshen {

ManifestFetch FetchManifest(const QString& base, const QString& workFolder, const QByteArray& publicKeyPem,
    DownloadTransport& transport)
{
    ManifestFetch fetch;
    cv::fs::MakeFolders(workFolder);
    const QString list = workFolder + QStringLiteral("update-manifest.temp");
    const QString sig = workFolder + QStringLiteral("update-signature.temp");
    // Leftovers of an earlier run go first, so what is read below can only come from this fetch.
    cv::fs::RemoveFile(list);
    cv::fs::RemoveFile(sig);
    // The chain stops at its first failure, so neither file is read unless both were downloaded.
    const bool got = transport.HttpGet(base + QLatin1String(kManifestName), list, kManifestCap)
        && transport.HttpGet(base + QLatin1String(kSignatureName), sig, kSignatureCap)
        && cv::fs::ReadWholeFile(list, fetch.bytes).ok && cv::fs::ReadWholeFile(sig, fetch.signature).ok;
    cv::fs::RemoveFile(list);
    cv::fs::RemoveFile(sig);
    if (!got) {
        fetch.manifest.error = QStringLiteral("The signed list of the update could not be fetched.");
        return fetch;
    }
    fetch.manifest = VerifiedManifest(fetch.bytes, fetch.signature, publicKeyPem);
    return fetch;
}

bool PlaceManifest(const QString& updatesFolder, const ManifestFetch& fetch)
{
    // A list that failed verification is never written into the Updates folder.
    if (!fetch.manifest.ok)
        return false;
    cv::fs::MakeFolders(updatesFolder);
    return cv::fs::WriteWholeFile(updatesFolder + QLatin1String(kManifestName), fetch.bytes).ok
        && cv::fs::WriteWholeFile(updatesFolder + QLatin1String(kSignatureName), fetch.signature).ok;
}

namespace {
void Walk(const QString& folder, const QString& prefix, QStringList& out)
{
    for (const cv::fs::Entry& e : cv::fs::List(folder).entries) {
        // Linked folders are not entered, so a link back to a parent cannot make the recursion
        // endless.
        if (e.kind == cv::fs::Kind::Folder && !e.isLink)
            Walk(folder + e.name + QLatin1Char('/'), prefix + e.name + QLatin1Char('/'), out);
        else if (e.kind == cv::fs::Kind::File)
            out << prefix + e.name;
    }
}
} // namespace

QStringList WaitingFiles(const QString& updatesFolder)
{
    QStringList files;
    Walk(updatesFolder, QString(), files);
    files.removeAll(QLatin1String(kManifestName));
    files.removeAll(QLatin1String(kSignatureName));
    return files;
}

QString InstallReport(int waitingBefore, int waitingAfter)
{
    if (waitingAfter == 0)
        return QStringLiteral("Software has been updated!");
    // With 5 files before and 2 after, 3 were installed. The lower bound of 0 covers more files
    // waiting afterwards than before.
    const int installed = std::max(0, waitingBefore - waitingAfter);
    return QStringLiteral("%1 of %2 updated files were installed; %3 still %4 to be installed.")
        .arg(installed)
        .arg(waitingBefore)
        .arg(waitingAfter)
        .arg(waitingAfter == 1 ? QStringLiteral("waits") : QStringLiteral("wait"));
}

} // namespace freshen
