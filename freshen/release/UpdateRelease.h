#pragma once

#include "UpdateManifest.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a publisher does to ship an update: make the release key once, then
// sign each update folder, which is copied as it stands to the web server.
// The folder is laid out as the installed files are: a file at its top goes
// to the program folder, one below a folder to that folder of the per-user
// local data folder. Signing writes "update-manifest.txt" and
// "update-manifest.sig" (read by the update checker and the installer) and
// "UpdateFile.php", the answer the update query reads.
namespace freshen::release {

inline constexpr char kPrivateKeyName[] = "update-private-key.pem";
inline constexpr char kUpdateListName[] = "UpdateFile.php";
// Beside the private key: the number of the last release signed with it.
inline constexpr char kLastReleaseName[] = "update-last-release.txt";

struct Outcome {
    bool ok = false;
    QString message; // what was done, or why not
};

// Makes an Ed25519 pair in the folder: the private half (readable by its
// owner only) and the public half, "update-public-key.pem". Refuses to
// overwrite either.
Outcome MakeKeyPair(const QString& folder);

struct FolderFiles {
    bool ok = false;
    QString error;
    QList<ManifestEntry> entries; // sorted by path
};

// Every file of the update folder with its size and SHA-256, the files that
// signing writes left out. Refused: a link, anything that is neither a file
// nor a folder, and a name that is not a plain relative path.
FolderFiles ListUpdateFolder(const QString& folder);

// The manifest's bytes: "release <n>" (left out for 0), then one
// "<sha256 hex> <size> <path>" line per file.
QByteArray ManifestText(const QList<ManifestEntry>& entries, qint64 release = 0);

// The update list of the files for the update query: one "File" object per
// file, addressed below base (the update base address, ending with "/").
QByteArray UpdateListText(const QList<ManifestEntry>& entries, const QString& base, const QString& category);

// Signs the folder with the private key (PEM) as the next release of that
// key (one more than the last one signed with it, counted beside it), or as
// release when given, which must be above the last one. The key must not lie
// in the folder, which is published as a whole.
Outcome SignUpdate(const QString& folder, const QString& privateKeyPath, const QString& base, const QString& category,
    qint64 release = 0);

// The publisher's own check: the signature under the public key, every
// listed file's size and hash, and no file the manifest leaves out.
Outcome VerifyUpdate(const QString& folder, const QString& publicKeyPath);

} // namespace freshen::release
