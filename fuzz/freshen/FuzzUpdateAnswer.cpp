// Any bytes as what an update server sends before a file is fetched: the
// answer to the update query and the update list with its signature. No
// offered file may name a place outside its folders, and no unsigned list
// may be trusted.
#include "SettingsStore.h"
#include "UpdateList.h"
#include "UpdateManifest.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// A public key whose private half was thrown away: no input can carry a
// signature it accepts.
const QByteArray kKey = "-----BEGIN PUBLIC KEY-----\n"
                        "MCowBQYDK2VwAyEAtH5KBwNCVkEmDfUT6g8vnFI2fymVl8xBmMUFYNq06zI=\n"
                        "-----END PUBLIC KEY-----\n";

// Dots inside a name ("v1..2") stay in the folder; only a ".." or "."
// part, a root or a backslash could lead elsewhere.
bool Escapes(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return true;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir root;
    static const bool ready = [] {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        return root.isValid();
    }();
    if (!ready)
        std::abort();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    freshen::AnswerContext context;
    const QString base = root.path() + QLatin1Char('/');
    context.folders = {base + QStringLiteral("program/"), base + QStringLiteral("local/"), base + QStringLiteral("data/")};
    context.canDoZip = true;
    context.openAddress = [](const QString& url) {
        if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            std::abort();
    };
    const freshen::UpdateAnswer answer = freshen::ProcessUpdateInfo(QString::fromUtf8(bytes), context);
    for (const freshen::UpdateItem& item : answer.items) {
        if (item.name.isEmpty())
            continue;
        if (Escapes(item.folder + item.name) || item.name.contains(QLatin1Char('/')) || item.size <= 0
            || item.size > freshen::MaxItemBytes || Escapes(item.zipFile) || item.zipFile.contains(QLatin1Char('/')))
            std::abort();
    }

    // The same bytes as an update list: what parses names only safe paths,
    // and nothing is trusted without the key's signature.
    const freshen::Manifest parsed = freshen::ParseManifest(bytes);
    for (const freshen::ManifestEntry& e : parsed.entries) {
        if (!parsed.ok || !freshen::IsSafeRelativePath(e.path) || e.size < 0 || e.sha256.size() != 32)
            std::abort();
    }
    const QByteArray signature = bytes.left(64);
    if (freshen::VerifiedManifest(bytes.mid(64), signature, kKey).ok)
        std::abort();
    return 0;
}
