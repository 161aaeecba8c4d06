/*
 * Makes the release keys, signs an update folder and checks a signed one. Signing and checking
 * both list the folder through ListUpdateFolder, which walks it, hashes each file and refuses
 * whatever an update may not hold. SignUpdate turns the entries into two texts: the manifest,
 * whose exact bytes are signed, and the update list that the web server gives out. The number of
 * the last release lives in a file beside the private key and ties successive signings together.
 * Functions report through an Outcome or an error text and stop at the first problem.
 */
#include "UpdateRelease.h"

#include "FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace freshen::release {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

Outcome Done(const QString& message)
{
    return {true, message};
}

Outcome Refused(const QString& message)
{
    return {false, message};
}

// The data pointer belongs to the BIO; the QByteArray copies the bytes, so the result may outlive
// it.
QByteArray MemoryBytes(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(n));
}

// Writes a new file that only its owner may read; an existing file is
// never replaced.
bool WriteNewPrivateFile(const QString& path, const QByteArray& bytes)
{
    // O_EXCL makes the call fail if anything stands at the path, even a link. The mode is given at
    // creation, so there is no moment at which others could read the key.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from what has been done.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            return false;
        }
        done += n;
    }
    const bool ok = ::fsync(fd) == 0 && ::close(fd) == 0;
    if (!ok)
        ::unlink(QFile::encodeName(path).constData());
    return ok;
}

// These are the files SignUpdate itself writes. Passing over them lets a folder be signed again
// and lets VerifyUpdate list a signed one. The whole relative path is compared, so the same name
// in a subfolder is an ordinary file.
bool IsPublishedName(const QString& relative)
{
    return relative == QLatin1String(kManifestName) || relative == QLatin1String(kSignatureName)
        || relative == QLatin1String(kUpdateListName);
}

bool IsInstallationRecord(const QString& relative)
{
    return relative.compare(QLatin1String(kInstalledReleaseName), Qt::CaseInsensitive) == 0;
}

// The size is the one noted when the folder was listed. A file that grew or shrank since then
// gives another total and is refused, so size and hash in an entry belong together.
bool HashFile(const QString& path, qint64 size, QByteArray& sha256)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    for (;;) {
        const QByteArray block = file.read(1 << 20);
        // An empty block means the end or a read error; the error check in the return tells the
        // two apart.
        if (block.isEmpty())
            break;
        hash.addData(block);
        total += block.size();
    }
    sha256 = hash.result();
    return total == size && file.error() == QFileDevice::NoError;
}

// Goes depth first and adds to one shared list. The root ends in "/" and the prefix is empty or
// ends in "/", so root + prefix + name is a valid path at every level. The first refusal ends the
// whole walk, with the reason in error and a partly filled list.
bool Walk(const QString& root, const QString& prefix, QList<ManifestEntry>& out, QString& error)
{
    const QDir dir(root + prefix);
    // Hidden and system entries are listed on purpose, so that they are refused with a message
    // instead of being silently left out of the update.
    const QFileInfoList infos
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos) {
        const QString relative = prefix + info.fileName();
        // Must come before the folder and file tests, because isDir and isFile follow links and
        // would accept the target.
        if (info.isSymLink()) {
            error = QStringLiteral("%1 is a link; an update holds only its own files.").arg(relative);
            return false;
        }
        if (!IsSafeRelativePath(relative)) {
            error = QStringLiteral("%1 is not a plain relative name.").arg(relative);
            return false;
        }
        if (info.fileName().startsWith(QLatin1Char('.'))) {
            error = QStringLiteral("%1 is hidden and would never be installed.").arg(relative);
            return false;
        }
        if (info.isDir()) {
            if (!Walk(root, relative + QLatin1Char('/'), out, error))
                return false;
            continue;
        }
        // What is left at this point could be a pipe, a socket or a device.
        if (!info.isFile()) {
            error = QStringLiteral("%1 is not a plain file.").arg(relative);
            return false;
        }
        // Comes after the tests above, so even a published name must be a plain file.
        if (IsPublishedName(relative))
            continue;
        // This name is compared without regard to case, and only at the top of the folder, since
        // the relative path is compared whole.
        if (IsInstallationRecord(relative)) {
            error = QStringLiteral("%1 is the installation's own record of its release.").arg(relative);
            return false;
        }
        ManifestEntry entry;
        entry.path = relative;
        entry.size = info.size();
        if (!HashFile(info.filePath(), entry.size, entry.sha256)) {
            error = QStringLiteral("%1 could not be read.").arg(relative);
            return false;
        }
        out.append(entry);
    }
    return true;
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Compares resolved paths, so ".." and linked folders on the way do not hide where the file
// stands. The slash at the end of both keeps "/a/update2/" from counting as inside "/a/update/",
// while a file directly in the folder does count.
bool Inside(const QString& folder, const QString& path)
{
    const QString root = WithSlash(QFileInfo(folder).canonicalFilePath());
    const QFileInfo info(path);
    const QString parent = WithSlash(QFileInfo(info.absolutePath()).canonicalFilePath());
    return parent.startsWith(root);
}

// FieldLine("size", "12") gives a tab, "size &{12}&" and a line end. The value is not escaped, so
// callers must refuse the markers beforehand.
QString FieldLine(const char* name, const QString& value)
{
    return QStringLiteral("\t") + QLatin1String(name) + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
}

// These markers open and close fields and records in the update list. A value holding "}&" would
// end its own field early.
bool HasRecordMarker(const QString& text)
{
    for (const char* marker : {"&{", "}&", "!~{", "}~!"}) {
        if (text.contains(QLatin1String(marker)))
            return true;
    }
    return false;
}

} // namespace

// Either both key files are written or, if the public one fails, the private one is removed again,
// so that the command can be repeated.
Outcome MakeKeyPair(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return Refused(QStringLiteral("The folder %1 does not exist.").arg(folder));
    const QString privatePath = WithSlash(folder) + QLatin1String(kPrivateKeyName);
    const QString publicPath = WithSlash(folder) + QLatin1String(kPublicKeyName);
    for (const QString& path : {privatePath, publicPath}) {
        // exists follows links and is false for a dangling one, so links are asked for separately.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            return Refused(QStringLiteral("%1 already exists; a release key is made once.").arg(path));
    }
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1)
        return Refused(QStringLiteral("The key pair could not be made."));
    // From here key owns what keygen made and frees it on each return.
    const KeyPtr key(made, &EVP_PKEY_free);
    const BioPtr privateBio(BIO_new(BIO_s_mem()), &BIO_free);
    const BioPtr publicBio(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher and no passphrase are given, so the PEM is unencrypted and SignUpdate can read it
    // without a prompt.
    if (!privateBio || !publicBio
        || PEM_write_bio_PrivateKey(privateBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_PUBKEY(publicBio.get(), key.get()) != 1)
        return Refused(QStringLiteral("The key pair could not be written."));
    QByteArray privatePem = MemoryBytes(privateBio.get());
    const bool written = WriteNewPrivateFile(privatePath, privatePem);
    // Overwrites this copy of the private key whether or not the file could be written.
    privatePem.fill('\0');
    if (!written)
        return Refused(QStringLiteral("%1 could not be written.").arg(privatePath));
    if (!cv::fs::WriteWholeFile(publicPath, MemoryBytes(publicBio.get())).ok) {
        QFile::remove(privatePath);
        return Refused(QStringLiteral("%1 could not be written.").arg(publicPath));
    }
    return Done(QStringLiteral("Wrote the private key %1 (keep it off the web server and out of the sources) and "
                               "the public key %2 (build with it: -DCV_UPDATE_PUBLIC_KEY=%2).")
                    .arg(privatePath, publicPath));
}

// The entries may be used only when ok is set; after an error the list can be partly filled.
FolderFiles ListUpdateFolder(const QString& folder)
{
    FolderFiles files;
    const QFileInfo root(folder);
    if (!root.isDir()) {
        files.error = QStringLiteral("The update folder %1 does not exist.").arg(folder);
        return files;
    }
    if (!Walk(WithSlash(root.absoluteFilePath()), QString(), files.entries, files.error))
        return files;
    // Sorting by path makes the order independent of the walk, so the same files give the same
    // manifest text.
    std::sort(files.entries.begin(), files.entries.end(),
        [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; });
    for (qsizetype i = 1; i < files.entries.size(); ++i) {
        // The programs find names without regard to case.
        if (files.entries[i].path.compare(files.entries[i - 1].path, Qt::CaseInsensitive) == 0) {
            files.error = QStringLiteral("%1 and %2 differ only in capitals.")
                              .arg(files.entries[i - 1].path, files.entries[i].path);
            return files;
        }
    }
    // A folder that holds only the published files counts as empty too, since the walk passes over
    // them.
    if (files.entries.isEmpty()) {
        files.error = QStringLiteral("The update folder %1 holds no file.").arg(folder);
        return files;
    }
    files.ok = true;
    return files;
}

// One line per file: the SHA-256 in hex, the size and the path, parted by blanks. The path comes
// last, so blanks inside it do not disturb the fields before it. The signature covers exactly
// these bytes, so any change to the format changes what is signed.
QByteArray ManifestText(const QList<ManifestEntry>& entries, qint64 release)
{
    // A release of 0 or below writes no release line.
    QByteArray text = release > 0 ? "release " + QByteArray::number(release) + '\n' : QByteArray();
    for (const ManifestEntry& e : entries)
        text += e.sha256.toHex() + ' ' + QByteArray::number(e.size) + ' ' + e.path.toUtf8() + '\n';
    return text;
}

QByteArray UpdateListText(const QList<ManifestEntry>& entries, const QString& base, const QString& category)
{
    QString text;
    for (const ManifestEntry& e : entries) {
        // For "data/x.dll" slash is 4, which gives the folder "data/" and the name "x.dll". For a
        // file at the top it is -1, so left(0) is empty and mid(0) is the whole name.
        const int slash = int(e.path.lastIndexOf(QLatin1Char('/')));
        QString address = base;
        // Each part is encoded by itself, because encoding the whole path would turn its "/" into
        // "%2F". "data/a b.txt" adds "data/a%20b.txt/" to the base.
        for (const QString& part : e.path.split(QLatin1Char('/')))
            address += QString::fromLatin1(QUrl::toPercentEncoding(part)) + QLatin1Char('/');
        // Takes off the slash the loop put after the last part.
        address.chop(1);
        // The update list names a folder the way the answer always has, with
        // backslashes.
        QString folder = e.path.left(slash + 1);
        folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
        text += QStringLiteral("!~{File\r\n") + FieldLine("folder", folder)
            + FieldLine("name", e.path.mid(slash + 1)) + FieldLine("size", QString::number(e.size))
            + FieldLine("category", category) + FieldLine("url", address) + FieldLine("canUseChunks", QStringLiteral("0"))
            + QStringLiteral("File}~!\r\n");
    }
    return text.toUtf8();
}

// The order matters: arguments, folder and key are checked first, then the release number is used
// up, and only then is anything signed and written into the folder. A refusal before the counter
// is written therefore costs no number and leaves the folder as it was.
Outcome SignUpdate(
    const QString& folder, const QString& privateKeyPath, const QString& base, const QString& category, qint64 release)
{
    const QUrl address(base, QUrl::StrictMode);
    // File paths are appended directly to the base, so it must end in "/", and it may have no
    // query, which would swallow them.
    if (!address.isValid() || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        || address.host().isEmpty() || !base.endsWith(QLatin1Char('/')) || address.hasQuery())
        return Refused(QStringLiteral("The update address must be an http or https address ending with \"/\": %1")
                           .arg(base));
    // The category goes unescaped into every record of the update list, so markers and line breaks
    // are refused.
    if (category.trimmed().isEmpty() || HasRecordMarker(category) || category.contains(QLatin1Char('\n'))
        || category.contains(QLatin1Char('\r')))
        return Refused(QStringLiteral("The category must be one line of plain text."));
    if (!QFileInfo(privateKeyPath).isFile())
        return Refused(QStringLiteral("The private key %1 does not exist.").arg(privateKeyPath));
    if (Inside(folder, privateKeyPath))
        return Refused(QStringLiteral("The private key lies in the update folder, which is published: move it out."));
    const FolderFiles files = ListUpdateFolder(folder);
    if (!files.ok)
        return Refused(files.error);
    // Folder and name go into the update list unescaped as well, so a path with a marker cannot be
    // published even though it is a valid file name.
    for (const ManifestEntry& e : files.entries) {
        if (HasRecordMarker(e.path))
            return Refused(QStringLiteral("%1 is not a plain relative name.").arg(e.path));
    }

    QByteArray pem;
    if (!cv::fs::ReadWholeFile(privateKeyPath, pem).ok)
        return Refused(QStringLiteral("The private key %1 could not be read.").arg(privateKeyPath));
    // The BIO reads pem in place without copying it, so pem may be wiped only after the key has
    // been parsed.
    const BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    // A failed BIO gives a null key, which the check below reports like a file that holds no key.
    const KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    pem.fill('\0');
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return Refused(QStringLiteral("%1 is not an Ed25519 private key.").arg(privateKeyPath));

    // The number goes up before anything is signed with it, so no two
    // releases can ever carry one number (a failure after it leaves a gap).
    const QString counter
        = QFileInfo(privateKeyPath).absolutePath() + QLatin1Char('/') + QLatin1String(kLastReleaseName);
    // Without a counter file last stays 0, and the key's first release is number 1.
    qint64 last = 0;
    if (QFileInfo::exists(counter)) {
        QByteArray text;
        // read serves twice: first for whether the file was read, then, through toLongLong, for
        // whether its text is a number.
        bool read = cv::fs::ReadWholeFile(counter, text).ok;
        last = read ? text.trimmed().toLongLong(&read) : 0;
        if (!read || last < 0)
            return Refused(QStringLiteral("%1 does not hold the number of the last release.").arg(counter));
    }
    // With 7 as the last release, no given number means 8, a given 7 is refused, and a given 12 is
    // taken and makes the next one 13.
    if (release <= 0)
        release = last + 1;
    else if (release <= last)
        return Refused(QStringLiteral("Release %1 is not above release %2, the last one signed with this key.")
                           .arg(release)
                           .arg(last));
    // Applies to the counted number as well as to a given one.
    if (release > 999999999999999)
        return Refused(QStringLiteral("The release number is too large."));
    if (!cv::fs::WriteWholeFile(counter, QByteArray::number(release) + '\n').ok)
        return Refused(QStringLiteral("%1 could not be written.").arg(counter));

    const QByteArray manifest = ManifestText(files.entries, release);
    // An Ed25519 signature is 64 bytes long. length goes in as the room available and comes back
    // as the bytes used.
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest stays null because Ed25519 does its own hashing; it also needs the whole message
    // in one EVP_DigestSign call.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
               reinterpret_cast<const unsigned char*>(manifest.constData()), size_t(manifest.size()))
            != 1
        || length != 64)
        return Refused(QStringLiteral("The update list could not be signed."));

    const QString root = WithSlash(folder);
    if (!cv::fs::WriteWholeFile(root + QLatin1String(kManifestName), manifest).ok
        || !cv::fs::WriteWholeFile(root + QLatin1String(kSignatureName), signature).ok
        || !cv::fs::WriteWholeFile(root + QLatin1String(kUpdateListName), UpdateListText(files.entries, base, category))
                .ok)
        return Refused(QStringLiteral("The signed files could not be written into %1.").arg(folder));
    return Done(QStringLiteral("Signed %1 files as release %2; copy the folder %3 as it stands to %4.")
                    .arg(files.entries.size())
                    .arg(release)
                    .arg(folder, base));
}

// Compares in both directions: each file in the folder must be in the list, which finds added
// files, and each entry of the list must match its file on disk, which finds missing or changed
// ones.
Outcome VerifyUpdate(const QString& folder, const QString& publicKeyPath)
{
    const QString root = WithSlash(folder);
    QByteArray manifestBytes;
    QByteArray signature;
    QByteArray key;
    if (!cv::fs::ReadWholeFile(root + QLatin1String(kManifestName), manifestBytes).ok)
        return Refused(QStringLiteral("The update folder has no update list."));
    if (!cv::fs::ReadWholeFile(root + QLatin1String(kSignatureName), signature).ok)
        return Refused(QStringLiteral("The update list's signature is missing or damaged."));
    if (!cv::fs::ReadWholeFile(publicKeyPath, key).ok)
        return Refused(QStringLiteral("The update key could not be read."));
    // The entries are used only once the signature over their bytes has been verified with the
    // given key.
    const Manifest manifest = VerifiedManifest(manifestBytes, signature, key);
    if (!manifest.ok)
        return Refused(manifest.error);
    // Applies the same rules as signing, so a link or hidden file added afterwards is refused here
    // too.
    const FolderFiles files = ListUpdateFolder(folder);
    if (!files.ok)
        return Refused(files.error);
    for (const ManifestEntry& e : files.entries) {
        if (!manifest.Find(e.path))
            return Refused(QStringLiteral("%1 is not in the signed update list.").arg(e.path));
    }
    for (const ManifestEntry& e : manifest.entries) {
        QString why;
        if (!FileOnDiskMatches(manifest, e.path, root + e.path, &why))
            return Refused(why);
    }
    return Done(QStringLiteral("The update's %1 files match their signed list%2.")
                    .arg(manifest.entries.size())
                    .arg(manifest.release > 0 ? QStringLiteral(" of release %1").arg(manifest.release)
                                              : QStringLiteral(", which has no release number")));
}

} // namespace freshen::release
