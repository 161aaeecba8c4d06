/*
 * Decides whether an update list and the files it names may be installed, and where those files
 * go. VerifiedManifest checks the signature over the raw list bytes before ParseManifest turns
 * them into entries, and a failure at either step yields a Manifest with ok false and a message.
 * Callers then compare the list's release with the stored record through ReleaseRefusal, and files
 * with their entries through FileMatches or FileOnDiskMatches, which hand their digest to
 * DigestMatches. KeepInstalledRelease writes the record that ReadInstalledRelease reads back, so
 * both must agree on its two-line format.
 */
#include "UpdateManifest.h"

#include "FileSystem.h"

#include <QFile>
#include <QSet>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace freshen {

namespace {

// Accepts the digits and both a-f and A-F. Empty text passes as well, so callers must make sure of
// the 64 characters themselves.
bool IsLowerHex(const QByteArray& text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// A decimal number from 1 without leading zeros; 0 when the text is not one.
qint64 ReleaseNumber(const QByteArray& text)
{
    // Fifteen digits stay far below the qint64 limit, so the conversion at the end cannot
    // overflow. "0" and "007" are turned down here, which leaves 0 free to mean "no number".
    if (text.isEmpty() || text.size() > 15 || text.startsWith('0'))
        return 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
    }
    return text.toLongLong();
}

// Starts from a fresh Manifest, so a refused list never carries the entries that were read before
// the bad line.
Manifest Refused(const QString& why)
{
    Manifest m;
    m.error = why;
    return m;
}

} // namespace

// The pointer leads into entries and holds only as long as that list is neither changed nor
// destroyed. After ParseManifest the first match is also the only one, because it refuses paths
// that differ just in case.
const ManifestEntry* Manifest::Find(const QString& path) const
{
    for (const ManifestEntry& e : entries) {
        if (e.path.compare(path, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

bool IsSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    // split keeps empty parts, so "help//a" or a trailing "/" hands an empty part to the name
    // check instead of hiding it.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (!cv::fs::IsBareName(part))
            return false;
    }
    return true;
}

Manifest ParseManifest(const QByteArray& bytes)
{
    if (bytes.size() > kManifestCap)
        return Refused(QStringLiteral("The update list is too large."));
    Manifest m;
    QSet<QString> seen;
    QList<QByteArray> lines = bytes.split('\n');
    // A closing line feed leaves one empty piece after the split, which is no line. Just one is
    // dropped: a second blank line at the end is refused below as malformed.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int number = 0;
    for (QByteArray line : lines) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (number == 1 && line.startsWith("release ")) {
            m.release = ReleaseNumber(line.mid(8));
            if (m.release <= 0)
                return Refused(QStringLiteral("Line 1 of the update list is not \"release number\"."));
            continue;
        }
        // Only the first two spaces separate fields, so a path may contain spaces. The hash is 64
        // characters long, so the first space must stand at index 64; a size of "1200" then puts
        // the second one at 69.
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        if (first != 64 || second < 0)
            return Refused(QStringLiteral("Line %1 of the update list is not \"hash size path\".").arg(number));
        const QByteArray hex = line.left(64);
        const QByteArray sizeText = line.mid(first + 1, second - first - 1);
        const QString path = QString::fromUtf8(line.mid(second + 1));
        bool sizeOk = !sizeText.isEmpty();
        for (const char c : sizeText)
            sizeOk = sizeOk && c >= '0' && c <= '9';
        // More than 15 digits give -1 with sizeOk still true, which is why the next check also
        // asks for size < 0. The digit loop above has already kept out signs and blanks.
        const qint64 size = sizeOk && sizeText.size() <= 15 ? sizeText.toLongLong(&sizeOk) : -1;
        if (!IsLowerHex(hex) || !sizeOk || size < 0)
            return Refused(QStringLiteral("Line %1 of the update list is not \"hash size path\".").arg(number));
        // Bytes that are not valid UTF-8 are replaced while decoding, so encoding the path again
        // gives other bytes. Comparing both ways makes sure the path used is exactly the one that
        // was signed.
        if (!IsSafeRelativePath(path) || path.toUtf8() != line.mid(second + 1))
            return Refused(QStringLiteral("Line %1 of the update list names an unsafe path.").arg(number));
        // The record lies beside the programs, where a top-level file of an update would go, so a
        // list naming it could overwrite the installed release number.
        if (path.compare(QLatin1String(kInstalledReleaseName), Qt::CaseInsensitive) == 0)
            return Refused(QStringLiteral("The update list names the installation's own record %1.").arg(path));
        // Lower case is used because Find ignores case: "Help/a" and "help/a" would otherwise be
        // two entries, of which Find would only ever return the first.
        if (seen.contains(path.toLower()))
            return Refused(QStringLiteral("The update list names %1 twice.").arg(path));
        seen.insert(path.toLower());
        m.entries.append({QByteArray::fromHex(hex), size, path});
    }
    m.ok = true;
    return m;
}

bool VerifySignature(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKeyPem,
    QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Ed25519 signatures have a fixed length of 64 bytes, so any other length is settled before
    // the key is read.
    if (signature.size() != 64)
        return fail(QStringLiteral("The update list's signature is missing or damaged."));
    // The BIO reads straight from publicKeyPem without copying it, so that array must stay alive
    // and unchanged until the key has been parsed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), &BIO_free);
    if (!bio)
        return fail(QStringLiteral("The update key could not be read."));
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    // The key type is checked because the PEM text may hold another kind of public key, for which
    // this digest-less verification is not meant.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return fail(QStringLiteral("The update key could not be read."));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument must stay null, and the message has to
    // go through the one-shot EVP_DigestVerify rather than in pieces.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return fail(QStringLiteral("The update list's signature could not be checked."));
    const int verdict = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
        size_t(signature.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    // Only 1 means a match. 0 is a mismatch and negative values are errors, so testing for
    // non-zero would accept a failed check.
    if (verdict != 1)
        return fail(QStringLiteral("The update list's signature does not match: the update was refused."));
    return true;
}

Manifest VerifiedManifest(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    QString why;
    if (!VerifySignature(bytes, signature, publicKeyPem, &why))
        return Refused(why);
    return ParseManifest(bytes);
}

InstalledRelease ReadInstalledRelease(const QString& programFolder)
{
    QByteArray bytes;
    if (!cv::fs::ReadWholeFile(programFolder + QLatin1String(kInstalledReleaseName), bytes).ok)
        return {};
    const QList<QByteArray> lines = bytes.split('\n');
    // KeepInstalledRelease ends both lines with a line feed, so a whole record splits into three
    // pieces, the last one empty. Two are enough here, which lets a record without the final line
    // feed through.
    if (lines.size() < 2 || !lines[0].startsWith("release ") || !lines[1].startsWith("list "))
        return {};
    const QByteArray hex = lines[1].mid(5).trimmed();
    const qint64 release = ReleaseNumber(lines[0].mid(8).trimmed());
    if (release <= 0 || hex.size() != 64 || !IsLowerHex(hex))
        return {};
    return {release, QByteArray::fromHex(hex)};
}

bool KeepInstalledRelease(const QString& programFolder, const Manifest& manifest, const QByteArray& listBytes)
{
    // A list without a number leaves the existing record alone and counts as success.
    if (manifest.release <= 0)
        return true;
    return cv::fs::WriteWholeFile(programFolder + QLatin1String(kInstalledReleaseName),
        "release " + QByteArray::number(manifest.release) + "\nlist " + Sha256::Of(listBytes).toHex() + '\n')
        .ok;
}

QString ReleaseRefusal(const Manifest& manifest, const QByteArray& listBytes, const InstalledRelease& installed)
{
    // With release 12 installed, 13 passes here, and 12 passes below only if the list's hash
    // equals the recorded one. 11 is refused, and so is a list without a number, whose release is
    // 0.
    if (installed.release <= 0 || manifest.release > installed.release)
        return {};
    if (manifest.release == installed.release && Sha256::Of(listBytes) == installed.listSha256)
        return {};
    if (manifest.release <= 0)
        return QStringLiteral("The update list has no release number, but release %1 is installed: an update "
                              "never goes back.")
            .arg(installed.release);
    if (manifest.release == installed.release)
        return QStringLiteral("The update is release %1, which is installed already, but with other files.")
            .arg(manifest.release);
    return QStringLiteral("The update is release %1, but release %2 is installed: an update never goes back.")
        .arg(manifest.release)
        .arg(installed.release);
}

struct Sha256::State {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx {EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    // True only between a successful start and the first failure or Result; Add and Result do
    // nothing useful once it is false.
    bool ok = false;
};

Sha256::Sha256() : m_state(std::make_unique<State>())
{
    m_state->ok = m_state->ctx && EVP_DigestInit_ex(m_state->ctx.get(), EVP_sha256(), nullptr) == 1;
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
Sha256::~Sha256() = default;

void Sha256::Add(const char* data, qint64 size)
{
    if (m_state->ok && size > 0)
        m_state->ok = EVP_DigestUpdate(m_state->ctx.get(), data, size_t(size)) == 1;
}

// Clears ok on both ways out, so a second call returns an empty array instead of finalizing the
// context again.
QByteArray Sha256::Result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_state->ok || EVP_DigestFinal_ex(m_state->ctx.get(), digest, &length) != 1 || length != 32) {
        m_state->ok = false;
        return {}; // matches no line
    }
    m_state->ok = false;
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

QByteArray Sha256::Of(const QByteArray& bytes)
{
    Sha256 hash;
    hash.Add(bytes.constData(), bytes.size());
    return hash.Result();
}

bool DigestMatches(const Manifest& manifest, const QString& path, qint64 size, const QByteArray& sha256,
    QString* error)
{
    const ManifestEntry* entry = manifest.ok ? manifest.Find(path) : nullptr;
    if (!entry) {
        if (error)
            *error = QStringLiteral("%1 is not in the signed update list.").arg(path);
        return false;
    }
    // A failed hash arrives as an empty array; asking for 32 bytes refuses it whatever the entry
    // holds.
    if (size != entry->size || sha256.size() != 32 || sha256 != entry->sha256) {
        if (error)
            *error = QStringLiteral("%1 does not match the signed update list.").arg(path);
        return false;
    }
    return true;
}

bool FileMatches(const Manifest& manifest, const QString& path, const QByteArray& contents, QString* error)
{
    const ManifestEntry* entry = manifest.ok ? manifest.Find(path) : nullptr;
    // The size first: a file of the wrong size is not hashed.
    const QByteArray digest = entry && contents.size() == entry->size ? Sha256::Of(contents) : QByteArray();
    return DigestMatches(manifest, path, contents.size(), digest, error);
}

bool FileOnDiskMatches(const Manifest& manifest, const QString& path, const QString& filePath, QString* error)
{
    const ManifestEntry* entry = manifest.ok ? manifest.Find(path) : nullptr;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!entry)
        return fail(QStringLiteral("%1 is not in the signed update list.").arg(path));
    const cv::fs::Info info = cv::fs::Stat(filePath);
    // Kind and size are compared before opening, so a file of the wrong size costs no reading.
    if (info.kind != cv::fs::Kind::File || info.size != entry->size)
        return fail(QStringLiteral("%1 does not match the signed update list.").arg(path));
    QFile file(info.path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 could not be read.").arg(path));
    Sha256 hash;
    // Blocks are at most 1 MiB, or the file's size if that is smaller. A file of 2500000 bytes
    // takes full reads of 1048576, 1048576 and 402848 bytes.
    QByteArray block(int(std::min<qint64>(entry->size, 1 << 20)), Qt::Uninitialized);
    qint64 left = entry->size;
    while (left > 0) {
        const qint64 n = file.read(block.data(), std::min<qint64>(left, block.size()));
        if (n <= 0)
            break;
        hash.Add(block.constData(), n);
        left -= n;
    }
    // left above 0 means the file ended early or a read failed; not being at the end means it grew
    // after the size was taken. An empty file skips the loop and is still checked here.
    if (left != 0 || !file.atEnd())
        return fail(QStringLiteral("%1 does not match the signed update list.").arg(path));
    return DigestMatches(manifest, path, entry->size, hash.Result(), error);
}

bool GoesToProgramFolder(const QString& relative)
{
    return !relative.contains(QLatin1Char('/')) || relative.startsWith(QLatin1String("help/"), Qt::CaseInsensitive);
}

QString InstalledPath(const QString& relative, const QString& programFolder, const QString& localFolder)
{
    // The folders are joined without a separator, so both must end in "/". "tool" and
    // "help/a.html" go below programFolder, "forms/a.txt" below localFolder.
    return (GoesToProgramFolder(relative) ? programFolder : localFolder) + relative;
}

} // namespace freshen
