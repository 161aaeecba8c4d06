#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// The signed list of an update's files that the update checker and the
// installer both trust: "update-manifest.txt", a first line "release <n>"
// (the release's number, growing with each release; lists made before
// releases were numbered lack it), then one line per file
// "<sha256 hex> <size> <path>" (a relative path with "/", no "..", no drive),
// and "update-manifest.sig", the 64-byte Ed25519 signature of the manifest's
// bytes, made with the key whose public half ships beside the programs.
//
// An installation keeps the number of the release it installed last in
// "update-release.txt" beside the programs, with the SHA-256 of that list,
// and takes no list that is not newer.
namespace freshen {

inline constexpr char kManifestName[] = "update-manifest.txt";
inline constexpr char kSignatureName[] = "update-manifest.sig";
inline constexpr char kPublicKeyName[] = "update-public-key.pem";
inline constexpr char kInstalledReleaseName[] = "update-release.txt";
// Downloads of the manifest and its signature are cut at these sizes.
inline constexpr qint64 kManifestCap = 1 << 20;
inline constexpr qint64 kSignatureCap = 64;

struct ManifestEntry {
    QByteArray sha256; // 32 bytes
    qint64 size = 0;
    QString path; // relative, "/" separated
};

struct Manifest {
    bool ok = false;
    QString error; // why the manifest was refused
    qint64 release = 0; // 0: a list without a number
    QList<ManifestEntry> entries;
    // The entry of that path (compared without regard to case, as the
    // file layer finds names); nullptr when no line names it.
    const ManifestEntry* Find(const QString& path) const;
};

// A relative path of bare names joined by "/": no "..", ".", drive, leading
// separator, backslash, control character or empty part.
bool IsSafeRelativePath(const QString& path);

// Reads the manifest's lines (LF or CR LF; an empty last line is allowed).
// Any malformed line, a path named twice, a path that is the installation's
// own release record, or more than the cap refuses the whole manifest.
Manifest ParseManifest(const QByteArray& bytes);

// True only when signature is the 64-byte Ed25519 signature of the bytes under
// the PEM public key. error (when given) says why not.
bool VerifySignature(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKeyPem,
    QString* error = nullptr);

// The manifest's bytes, verified and parsed: refused (ok false) unless the
// signature holds.
Manifest VerifiedManifest(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKeyPem);

// The release an installation has installed last: 0 when none was
// numbered (nothing installed yet, or only lists without a number).
struct InstalledRelease {
    qint64 release = 0;
    QByteArray listSha256; // of that release's list
};

// Reads the record beside the programs; a missing or unreadable one is no
// release.
InstalledRelease ReadInstalledRelease(const QString& programFolder);
// Writes the record of a numbered list that is being installed; nothing for
// a list without a number.
bool KeepInstalledRelease(const QString& programFolder, const Manifest& manifest, const QByteArray& listBytes);
// "" when the verified list may be installed over what is installed: a
// newer release, or the very list installed last (its files left for the
// other program, or fetched again); else why not. With no numbered
// release installed, any verified list may.
QString ReleaseRefusal(const Manifest& manifest, const QByteArray& listBytes, const InstalledRelease& installed);

// SHA-256 over bytes handed in piece by piece, so a file can be hashed as
// it arrives instead of being read again.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void Add(const char* data, qint64 size);
    QByteArray Result(); // the 32-byte digest; ends the hashing
    static QByteArray Of(const QByteArray& bytes);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Whether a downloaded file may enter the Updates folder as path: a line
// names it and its size and SHA-256 match. error (when given) says why not.
bool FileMatches(const Manifest& manifest, const QString& path, const QByteArray& contents, QString* error = nullptr);
// The same for a file on disk, read in blocks (never more than its line's size).
bool FileOnDiskMatches(const Manifest& manifest, const QString& path, const QString& filePath, QString* error = nullptr);
// The same for a file whose size and SHA-256 were taken as it was written.
bool DigestMatches(const Manifest& manifest, const QString& path, qint64 size, const QByteArray& sha256,
    QString* error = nullptr);

// Where a file of an update is installed: one at the update's top beside
// the programs, one below a folder in that folder of the per-user local data
// folder, except the program's help pages ("help/..."), which live beside
// the programs too.
bool GoesToProgramFolder(const QString& relative);
QString InstalledPath(const QString& relative, const QString& programFolder, const QString& localFolder);

} // namespace freshen
