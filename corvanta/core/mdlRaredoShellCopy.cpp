/*
 * Copies in two phases: the sources are first expanded into a Plan of folders, files and a byte
 * total, then the plan is carried out. Refusals such as copying a folder into itself, and errors
 * while listing, therefore come up before anything has been created. In the second phase all
 * folders are made first, then each file is announced to the progress window, checked against what
 * already stands at its target, and copied. Errors travel as cv::RaisedError, while a cancel or
 * refusal is a plain false; neither undoes what has been copied.
 */
#include "mdlRaredoShellCopy.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlKNVL.h"

#include <QList>

namespace mdlRaredo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// Hidden files are copied too, as the desktop's copy does.
const cv::fs::ListFlags kEverything = cv::fs::ListFlag::Files | cv::fs::ListFlag::Folders | cv::fs::ListFlag::Hidden;

// The factory lives inside a function so that it is built at first use, whatever order static
// objects are initialised in. It is empty until SetShellCopyProgressFactory is called.
ShellCopyProgressFactory& Factory()
{
    static ShellCopyProgressFactory factory;
    return factory;
}

// Gives paths one form, so that later joins with "/" and comparisons work: "C:\a\b\\" becomes
// "C:/a/b". A lone "/" stays, as removing it would leave an empty path.
QString Clean(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The work list of one copy. bytes is the sum over files and gives the progress window its total.
struct Plan {
    QStringList folders; // to make, parents first
    QList<QPair<QString, QString>> files; // from, to
    qint64 bytes = 0;
};

// Adds a folder and everything below it to the plan without touching the disk at the destination.
// The folder itself is appended before its contents, which keeps parents ahead of children and
// also carries empty folders over.
void AddFolder(const QString& from, const QString& to, Plan& plan, int depth)
{
    // The item named by the caller has depth 0, so level 256 is still accepted and 257 raises.
    if (depth > 256)
        throw cv::RaisedError(
            cv::ErrPathFileAccess, QStringLiteral("ShellCopy"), QStringLiteral("Folders nested too deep: ") + from);
    plan.folders.append(to);
    const cv::fs::Listing l = cv::fs::List(from, QStringLiteral("*"), kEverything);
    if (!l.ok)
        throw cv::RaisedError(l.errorNumber, QStringLiteral("ShellCopy"), l.message + QStringLiteral(": ") + from);
    for (const cv::fs::Entry& e : l.entries) {
        const QString f = l.folder + QLatin1Char('/') + e.name;
        const QString t = to + QLatin1Char('/') + e.name;
        if (e.kind == cv::fs::Kind::Folder) {
            // A link to a folder is left out altogether, which also keeps a link pointing back to
            // a parent from causing endless recursion.
            if (!e.isLink)
                AddFolder(f, t, plan, depth + 1);
        } else if (e.kind == cv::fs::Kind::File) {
            plan.files.append({f, t});
            plan.bytes += e.size;
        }
    }
}

// True when inner is outer or lies below it.
bool IsWithin(const QString& inner, const QString& outer)
{
    // The added "/" keeps siblings apart: "/a/bc" is not within "/a/b", but "/a/b/c" is. Letter
    // case is ignored, so "/a/B" counts as the same entry as "/a/b".
    return inner.compare(outer, Qt::CaseInsensitive) == 0
        || inner.startsWith(outer + QLatin1Char('/'), Qt::CaseInsensitive);
}

enum class Replace { Yes, No, Cancel };

Replace AskReplace(const QString& target)
{
    const QString text = QStringLiteral("This folder already contains a file named '")
        + mdlKNVL::GetFileNamePart(target) + QStringLiteral("'.") + kCrLf + kCrLf
        + QStringLiteral("Would you like to replace the existing file?");
    switch (cv::Ask(
        text, cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question, QStringLiteral("Confirm File Replace"))) {
    case cv::PromptAnswer::Yes:
        return Replace::Yes;
    case cv::PromptAnswer::No:
        return Replace::No;
    // Any answer other than Yes or No ends the whole copy.
    default:
        return Replace::Cancel;
    }
}

void Raise(const cv::fs::Result& r)
{
    throw cv::RaisedError(r.errorNumber, QStringLiteral("ShellCopy"), r.message + QStringLiteral(": ") + r.path);
}

// Ends the progress window whichever way the copy leaves.
struct ProgressScope {
    std::unique_ptr<ShellCopyProgress> progress;
    ~ProgressScope()
    {
        if (progress)
            progress->End();
    }
};
} // namespace

void SetShellCopyProgressFactory(ShellCopyProgressFactory factory)
{
    Factory() = std::move(factory);
}

bool ShellCopy(const QString& source, const QString& destination)
{
    const QString src = Clean(source);
    const QString dst = Clean(destination);
    if (src.isEmpty() || dst.isEmpty())
        return false;

    // What to copy: the matches of a pattern, or the one entry named.
    QList<cv::fs::Entry> items;
    QString sourceFolder;
    bool many = false;
    const QString lastName = mdlKNVL::GetFileNamePart(src);
    if (cv::fs::HasWildcards(lastName)) {
        const cv::fs::Listing l = cv::fs::List(mdlKNVL::GetFolderPart(src), lastName, kEverything);
        if (!l.ok || l.entries.isEmpty())
            return false;
        sourceFolder = l.folder;
        items = l.entries;
        // A pattern makes the destination a folder even when it has just one match.
        many = true;
    } else {
        const cv::fs::Info info = cv::fs::Stat(src);
        if (info.kind != cv::fs::Kind::File && info.kind != cv::fs::Kind::Folder)
            return false;
        const qsizetype slash = info.path.lastIndexOf(QLatin1Char('/'));
        sourceFolder = info.path.left(slash);
        cv::fs::Entry e;
        e.name = info.path.mid(slash + 1);
        e.kind = info.kind;
        e.size = info.size;
        items.append(e);
    }

    const QString target = cv::fs::ResolvePath(dst);
    if (target.isEmpty())
        return false;
    const bool intoFolder = many || cv::fs::IsFolder(target);

    Plan plan;
    // The destination folder, or the parent of a single target, goes in first so that it exists
    // before any file is copied. Copying one file to "/x/new/b.txt" puts "/x/new" here.
    if (intoFolder)
        plan.folders.append(target);
    else if (const QString parent = Clean(mdlKNVL::GetFolderPart(target)); !parent.isEmpty())
        plan.folders.append(parent);
    for (const cv::fs::Entry& e : items) {
        const QString from = sourceFolder + QLatin1Char('/') + e.name;
        const QString to = intoFolder ? target + QLatin1Char('/') + e.name : target;
        // Copying "/a/b" into the existing folder "/a" gives "/a/b" again, and into "/a/b/c" gives
        // "/a/b/c/b"; both are refused here, before AddFolder could list a folder that is about to
        // grow.
        if (IsWithin(to, from))
            return false; // onto itself, or a folder into itself
        if (e.kind == cv::fs::Kind::Folder) {
            AddFolder(from, to, plan, 0);
        } else if (e.kind == cv::fs::Kind::File) {
            plan.files.append({from, to});
            plan.bytes += e.size;
        }
    }

    ProgressScope scope;
    // The first call fetches the stored function, the second runs it. A factory may also answer
    // null, hence the separate test before Begin.
    if (Factory())
        scope.progress = Factory()();
    if (scope.progress)
        scope.progress->Begin(plan.files.size(), plan.bytes);

    for (const QString& folder : std::as_const(plan.folders)) {
        const cv::fs::Result r = cv::fs::MakeFolders(folder);
        if (!r.ok)
            Raise(r);
    }
    qint64 done = 0;
    for (const auto& [from, to] : std::as_const(plan.files)) {
        // Step gets the bytes of the files before this one, so the first file reports 0.
        if (scope.progress && !scope.progress->Step(from, to, done))
            return false;
        const cv::fs::Info existing = cv::fs::Stat(to);
        if (existing.kind == cv::fs::Kind::Folder)
            throw cv::RaisedError(cv::ErrFileAlreadyExists, QStringLiteral("ShellCopy"),
                QStringLiteral("A folder of that name is in the way: ") + to);
        bool copy = true;
        if (existing.kind != cv::fs::Kind::Missing) {
            switch (AskReplace(to)) {
            case Replace::Yes:
                break;
            case Replace::No:
                copy = false;
                break;
            case Replace::Cancel:
                return false;
            }
        }
        if (copy) {
            const cv::fs::Result r = cv::fs::CopyFile(from, to);
            if (!r.ok)
                Raise(r);
        }
        // Skipped files count too, so the progress still moves towards the total given to Begin.
        done += cv::fs::Stat(from).size;
    }
    return true;
}

} // namespace mdlRaredo
