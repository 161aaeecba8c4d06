#pragma once

#include <QList>
#include <QString>

#include <functional>

// The update server's answer turned into what the update window offers:
// the what's-new text, the announcements opened once, and the files that
// differ from the installed ones grouped by category.
namespace freshen {

// Larger files are not offered; the answer itself is capped as well.
constexpr qint64 MaxItemBytes = 1024LL * 1024 * 1024;
constexpr qint64 MaxAnswerBytes = 1024 * 1024;

struct UpdateItem {
    QString name; // empty: this object of the answer offers nothing
    QString folder; // "" for the program folder, else relative with "/" separators, ending in "/"
    qint64 size = 0;
    QString category;
    QString url;
    bool canUseChunks = false;
    QString zipFile;
    qint64 zipFileSize = 0;
    QString zipurl;
    bool launchAfterDownload = false;
};

struct UpdateEntry {
    QString category;
    qint64 bytes = 0;
    bool ticked = true;
    // The category, "   (" and the size text, ")".
    QString Text() const;
};

struct UpdateFolders {
    QString program; // each ending with "/"
    QString local;
    QString appData;
};

enum class AnswerOutcome { NoObjects, UpToDate, Offering };

struct UpdateAnswer {
    AnswerOutcome outcome = AnswerOutcome::NoObjects;
    QString whatsNewText;
    bool hasFeatures = false; // shows the " What's New?" link while offering
    QList<UpdateItem> items; // one per object of the answer, in file order
    QList<UpdateEntry> entries;
};

struct AnswerContext {
    UpdateFolders folders;
    bool canDoZip = false;
    // Opens an announcement's address; only http and https ones get here.
    std::function<void(const QString& url)> openAddress;
};

// "#0.0 MB" of bytes / 1048576 + 0.1.
QString EntrySizeText(qint64 bytes);
// "#0.0 MB" of bytes / 1000000, plus 0.1 when above 0.
QString TotalSizeText(qint64 bytes);
qint64 TickedBytes(const QList<UpdateEntry>& entries);

// The leading decimal number of the text, rounded (halves to even); 0 when
// it begins with none.
qint64 LeadingNumber(const QString& text);

// A server's "folder" as a relative path ending in "/" ("" for none), or
// false when it could leave its base (absolute, "..", a drive, a control
// character). A name must be one plain file name.
bool CleanServerFolder(const QString& folder, QString* out);
bool IsPlainFileName(const QString& name);

// Reads the answer; announcements are opened and remembered in the
// settings ("Update", number + "announcement"); the Updates folders for the
// offered files are created.
UpdateAnswer ProcessUpdateInfo(const QString& answerText, const AnswerContext& context);

} // namespace freshen
