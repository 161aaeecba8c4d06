#pragma once

#include "UpdateManifest.h"

#include <QString>
#include <QStringList>

// The steps around the item downloads of one update: the signed update list
// first, then, with the files, the list and its signature into Updates for
// the installer, and the report after the installer.
namespace freshen {

class DownloadTransport;

struct ManifestFetch {
    Manifest manifest; // ok only when fetched, signed by the trusted key and well formed
    QByteArray bytes;
    QByteArray signature;
};

// Fetches "update-manifest.txt" and "update-manifest.sig" from the base
// address (each capped) into the working folder and verifies them against the
// public key; the working copies are removed again.
ManifestFetch FetchManifest(const QString& base, const QString& workFolder, const QByteArray& publicKeyPem,
    DownloadTransport& transport);

// Puts the list and its signature into the Updates folder beside the files.
bool PlaceManifest(const QString& updatesFolder, const ManifestFetch& fetch);

// The files waiting in the Updates folder (below it, relative with "/"),
// the list and its signature not counted.
QStringList WaitingFiles(const QString& updatesFolder);

// What the window says once the installer has returned.
QString InstallReport(int waitingBefore, int waitingAfter);

} // namespace freshen
