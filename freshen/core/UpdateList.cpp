/*
 * Turns the server's answer into the list of files to offer, grouped by category with their sizes.
 * ProcessUpdateInfo drives the work in two passes over the parsed objects: features and
 * announcements first, then files, whose names, folders and sizes go through the checking helpers
 * before they are compared with what is on disk. The accepted items are then summed into entries,
 * which the text and size functions turn into display strings. Processing also has lasting
 * effects: it opens announcement addresses, records them in the settings and creates folders under
 * Updates.
 */
#include "UpdateList.h"
#include "UpdateManifest.h"

#include "SettingsStore.h"
#include "WhatsNew.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace freshen {

namespace {

const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Update");

QString MegabyteText(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" MB");
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    }
    return false;
}

bool IsWebAddress(const QString& url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

// The path stays below its base once resolved.
bool StaysUnder(const QString& base, const QString& relative)
{
    // cleanPath drops the trailing slash, so one is added back for the comparison. Without it,
    // "/d/Updates2/x" would count as lying under "/d/Updates".
    const QString cleanBase = QDir::cleanPath(base);
    const QString full = QDir::cleanPath(base + relative);
    return full.startsWith(cleanBase + QLatin1Char('/'));
}

qint64 FileLength(const QString& path)
{
    // The -1 keeps a missing file apart from an empty one, whose length is 0.
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

} // namespace

QString UpdateEntry::Text() const
{
    return category + QStringLiteral("   (") + EntrySizeText(bytes) + QLatin1Char(')');
}

QString EntrySizeText(qint64 bytes)
{
    // Counts in units of 1048576 bytes and adds 0.1, so a small file never shows as "0.0 MB";
    // 1048576 bytes give "1.1 MB".
    return MegabyteText(static_cast<double>(bytes) / 1048576.0 + 0.1);
}

QString TotalSizeText(qint64 bytes)
{
    // Unlike a single entry, the total counts in millions of bytes, and nothing ticked stays "0.0
    // MB"; 2500000 bytes give "2.6 MB".
    return MegabyteText(static_cast<double>(bytes) / 1000000.0 + (bytes > 0 ? 0.1 : 0.0));
}

qint64 TickedBytes(const QList<UpdateEntry>& entries)
{
    qint64 total = 0;
    for (const UpdateEntry& e : entries) {
        if (e.ticked)
            total += e.bytes;
    }
    return total;
}

// Reads the number at the start of the text and ignores what follows: " 12.5abc" gives 12, as
// halves go to the even number, and "abc" gives 0.
qint64 LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    const double rounded = std::nearbyint(value);
    // Such a value would not fit the cast. The results returned instead still fail the callers'
    // limits: one is just above MaxItemBytes, the other is negative.
    if (rounded > 9.0e18 || rounded < -9.0e18)
        return rounded > 0 ? MaxItemBytes + 1 : -1;
    return static_cast<qint64>(rounded);
}

// Brings a server folder into the form the path building relies on, either empty or ending in "/":
// "docs\img//x" becomes "docs/img/x/". On false, out is left unchanged.
bool CleanServerFolder(const QString& folder, QString* out)
{
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) {
        *out = QString();
        return true;
    }
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')) || HasControlCharacter(path))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString& part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    *out = parts.join(QLatin1Char('/')) + QLatin1Char('/');
    return true;
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
        && !HasControlCharacter(name);
}

UpdateAnswer ProcessUpdateInfo(const QString& answerText, const AnswerContext& context)
{
    UpdateAnswer answer;
    const ParsedRecord record = mdlFileFormat::ParseRecord(answerText);
    if (record.ObjectCount == 0)
        return answer;
    // There is one slot per object of any kind; slots that end up without an offered file keep an
    // empty name, which the grouping loop skips.
    answer.items.resize(record.ObjectCount);

    // Features must be collected before the file pass, which asks HasFeatures when it judges a
    // waiting .EXE.
    WhatsNewBuilder whatsNew;
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        const QString& kind = record.ObjectNames.at(i);
        if (kind != QLatin1String("Feature") && kind != QLatin1String("Announcement"))
            continue;
        const ParsedRecord object = mdlFileFormat::ParseRecord(record.ObjectBodies.at(i));
        if (kind == QLatin1String("Feature")) {
            whatsNew.Add(mdlFileFormat::GetField(object, QStringLiteral("whenReleased"), QString()),
                mdlFileFormat::GetField(object, QStringLiteral("description"), QString()));
            continue;
        }
        const QString url = mdlFileFormat::GetField(object, QStringLiteral("url"), QString());
        // The announcement's number makes the settings key, so number 7 is kept as
        // "7announcement".
        const QString key = mdlFileFormat::GetField(object, QStringLiteral("number"), QString())
            + QStringLiteral("announcement");
        // Only web addresses are opened: anything else could run a program.
        if (url.isEmpty() || !IsWebAddress(url) || !cv::Settings().read(kApp, kSection, key).value_or(QString()).isEmpty())
            continue;
        if (context.openAddress)
            context.openAddress(url.trimmed());
        // Once this is stored, the test above skips the same announcement on later checks.
        cv::Settings().write(kApp, kSection, key, QStringLiteral("1"));
    }
    answer.whatsNewText = whatsNew.Text();

    const UpdateFolders& f = context.folders;
    const QString updates = f.appData + QStringLiteral("Updates/");
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        if (record.ObjectNames.at(i) != QLatin1String("File"))
            continue;
        const ParsedRecord object = mdlFileFormat::ParseRecord(record.ObjectBodies.at(i));
        const auto field = [&](const char* name, const QString& fallback = QString()) {
            return mdlFileFormat::GetField(object, QLatin1String(name), fallback);
        };
        QString folder;
        const QString name = field("name");
        // A folder or name that could reach outside its base is never offered.
        if (!CleanServerFolder(field("folder"), &folder) || !IsPlainFileName(name))
            continue;
        const QString installedBase = GoesToProgramFolder(folder + name) ? f.program : f.local;
        if (!StaysUnder(installedBase, folder + name) || !StaysUnder(updates, folder + name))
            continue;
        const qint64 size = LeadingNumber(field("size"));
        const qint64 installed = FileLength(installedBase + folder + name);
        // Only existence and length are compared, so an installed file of the listed size counts
        // as current unless "force" is exactly "True".
        bool needed = installed < 0 || installed != size;
        if (field("force", QStringLiteral("False")) == QLatin1String("True"))
            needed = true;
        if (needed) {
            const qint64 waiting = FileLength(updates + folder + name);
            // A copy of the right size already in Updates cancels the need, even for a forced
            // file. With 100 bytes installed, 120 listed and 120 waiting, nothing is offered.
            needed = waiting < 0 || waiting != size;
            // The exception is a needed .EXE in the top folder: when the answer carries features,
            // it is offered again despite a matching waiting copy.
            if (folder.isEmpty() && name.endsWith(QLatin1String(".EXE"), Qt::CaseInsensitive)
                && whatsNew.HasFeatures())
                needed = true;
        }
        // A size of 0 or less means no file; one beyond the cap is refused.
        if (!needed || size <= 0 || size > MaxItemBytes)
            continue;
        UpdateItem& item = answer.items[i];
        item.name = name;
        item.folder = folder;
        item.size = size;
        item.category = field("category");
        item.url = field("url");
        item.canUseChunks = field("canUseChunks", QStringLiteral("0")) == QLatin1String("1");
        item.launchAfterDownload = field("launchAfterDownload", QStringLiteral("0")) == QLatin1String("1");
        if (context.canDoZip) {
            item.zipFile = field("zipFile");
            item.zipFileSize = LeadingNumber(field("zipFileSize", QStringLiteral("0")));
            item.zipurl = field("zipurl");
            // An unusable archive does not cost the item its offer: the three fields are cleared
            // together and the plain file remains. A missing archive name ends here too.
            if (item.zipFileSize > MaxItemBytes || !IsPlainFileName(item.zipFile)) {
                item.zipFile.clear();
                item.zipFileSize = 0;
                item.zipurl.clear();
            }
        }
        mdlKNVL::MakeAllFolders(updates + folder);
    }

    for (const UpdateItem& item : answer.items) {
        if (item.name.isEmpty())
            continue;
        UpdateEntry* entry = nullptr;
        for (UpdateEntry& e : answer.entries) {
            if (e.category == item.category) {
                entry = &e;
                break;
            }
        }
        if (!entry) {
            answer.entries.append(UpdateEntry {item.category});
            // The pointer is taken after the append, which may move the list's elements; entries
            // thus stand in the order their categories first appear.
            entry = &answer.entries.back();
        }
        // Counts what will be transferred: a 1000-byte file with a 400-byte archive adds 400.
        entry->bytes += item.zipFileSize >= 1 ? item.zipFileSize : item.size;
    }
    answer.outcome = answer.entries.isEmpty() ? AnswerOutcome::UpToDate : AnswerOutcome::Offering;
    // Features without any file to offer do not count here, though whatsNewText still holds their
    // text.
    answer.hasFeatures = whatsNew.HasFeatures() && answer.outcome == AnswerOutcome::Offering;
    return answer;
}

} // namespace freshen
