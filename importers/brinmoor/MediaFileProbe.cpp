#include "MediaFileProbe.h"

#include "FileSystem.h"
#include "mdlKNVL.h"

#include <QDir>

namespace cv::importers {

namespace {

// Names that a look treats in its own way (a folder, wildcards, a hidden
// file), and names a listing never holds.
bool LookedAtDirectly(const QString& path, const QString& name)
{
    return path.isEmpty() || cv::fs::IsSeparator(path.back()) || cv::fs::HasWildcards(name)
        || cv::fs::IsHiddenName(name) || name == QLatin1String(".") || name == QLatin1String("..");
}

} // namespace

MediaFileProbe::Answer MediaFileProbe::Look(const QString& path)
{
    const QString name = mdlKNVL::GetFileNamePart(path);
    if (path.isEmpty() || cv::fs::IsSeparator(path.back()) || cv::fs::HasWildcards(name)
        || cv::fs::IsHiddenName(name)) {
        const bool there = mdlKNVL::FileExists(path);
        return {there, there ? cv::fs::Stat(path).size : 0};
    }
    const cv::fs::Info info = cv::fs::Stat(path);
    const bool there = info.kind == cv::fs::Kind::File;
    return {there, there ? info.size : 0};
}

const MediaFileProbe::Folder& MediaFileProbe::FolderOf(const QString& folder)
{
    if (const auto it = m_folders.constFind(folder); it != m_folders.cend())
        return *it;
    Folder f;
    const cv::fs::Info info = cv::fs::Stat(folder);
    // A path through a file or through nothing names nothing.
    if (info.kind == cv::fs::Kind::Folder) {
        const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"),
            cv::fs::ListFlags(cv::fs::ListFlag::Files) | cv::fs::ListFlag::Folders | cv::fs::ListFlag::Hidden);
        f.Kind = listing.ok ? Folder::State::Listed : Folder::State::Unlisted;
        f.Resolved = QDir::cleanPath(listing.folder);
        for (const cv::fs::Entry& e : listing.entries) {
            const bool file = e.kind == cv::fs::Kind::File;
            f.Exact.insert(e.name, Answer {file, file ? e.size : 0});
            f.Folded.insert(e.name.toCaseFolded());
        }
    }
    return *m_folders.insert(folder, std::move(f));
}

MediaFileProbe::Answer MediaFileProbe::LookOnce(const QString& path)
{
    if (const auto it = m_looked.constFind(path); it != m_looked.cend())
        return *it;
    return *m_looked.insert(path, Look(path));
}

MediaFileProbe::Answer MediaFileProbe::Probe(const QString& path)
{
    const QString name = mdlKNVL::GetFileNamePart(path);
    // A bare name is looked for in the current folder.
    if (LookedAtDirectly(path, name) || name.size() == path.size())
        return LookOnce(path);
    const Folder& folder = FolderOf(path.left(path.size() - name.size()));
    switch (folder.Kind) {
    case Folder::State::Missing:
        return {};
    case Folder::State::Unlisted:
        return LookOnce(path);
    case Folder::State::Listed:
        break;
    }
    if (const auto it = folder.Exact.constFind(name); it != folder.Exact.cend())
        return *it;
    // Which of several names alike but for case a look takes, and what it
    // finds there, is the look's to say; a listing leaves out what is no
    // file or folder.
    if (folder.Folded.contains(name.toCaseFolded()))
        return LookOnce(path);
    return {};
}

void MediaFileProbe::ForgetFolder(const QString& folder)
{
    m_looked.clear();
    const QString written = QDir::cleanPath(folder);
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        const bool below = it->Resolved.startsWith(written)
            && (it->Resolved.size() == written.size() || it->Resolved[written.size()] == QLatin1Char('/')
                || written.endsWith(QLatin1Char('/')));
        if (it->Kind == Folder::State::Missing || below)
            it = m_folders.erase(it);
        else
            ++it;
    }
}

} // namespace cv::importers
