// Any bytes as a published disc's project: its record "project.knvl" and the
// old layout's information file "project.kvb", read for the title that
// Import offers and, when the user says Yes, copied into a new project of
// the projects folder, made writable; then the copy duplicated, which marks
// its title. Bytes before the first form feed are the record, the rest the
// information file; an empty part leaves that file off the disc.
#include "ProjectFuzzSetup.h"

#include "FakeDiscDrives.h"
#include "FakePrompt.h"
#include "ProjectCopy.h"

#include <cstdint>

namespace {

QString Disc()
{
    return fuzzhome::Home() + QStringLiteral("/disc");
}

// Owner write permission back on every folder, so the disc can go.
void Clear(const QString& folder)
{
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(folder).removeRecursively();
}

// The disc's files and folders read-only, as a disc's are.
void MakeReadOnly(const QString& folder)
{
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        QFile::setPermissions(files.next(), QFile::ReadOwner);
    QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        QFile::setPermissions(dirs.next(), QFile::ReadOwner | QFile::ExeOwner);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    projectfuzz::Reset();
    mdlSettings::SaveLongSetting(QStringLiteral("KVP"), 0); // the copies are projects 1 and 2
    const QString disc = Disc();
    Clear(disc);
    const QList<QByteArray> parts = fuzzhome::Parts(data, size, 2);
    if ((!parts[0].isEmpty() && !fuzzhome::Write(disc + QStringLiteral("/project.knvl"), parts[0]))
        || (!parts[1].isEmpty() && !fuzzhome::Write(disc + QStringLiteral("/project.kvb"), parts[1]))
        || !fuzzhome::Write(disc + QStringLiteral("/Files/FILES00000001/photo.jpg"), "jpeg", 4))
        return 0;
    MakeReadOnly(disc);
    QString title;
    const bool offered = mdlProjects::DiscProjectTitle(disc + QLatin1Char('/'), title);
    if (offered && title.isEmpty())
        __builtin_trap(); // a project on a disc has a title to offer
    cv::FakeDiscDrives drives;
    drives.AddDisc(disc);
    cv::FakePrompt prompt;
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Yes});
    mdlProjects::ImportProject(ProjectState.ProjectsFolder, [] { return QString(); });
    if (!offered) {
        if (QFileInfo::exists(projectfuzz::Folder(1)))
            __builtin_trap(); // nothing to offer, nothing copied
        return 0;
    }
    const QString copy = projectfuzz::Folder(1);
    if (fuzzhome::Read(copy + QStringLiteral("project.knvl")) != parts[0]
        || !(QFileInfo(copy + QStringLiteral("Files")).permissions() & QFile::WriteOwner))
        __builtin_trap(); // copied as it is, and writable
    mdlProjects::DuplicateProject(ProjectState.ProjectsFolder, 1, title);
    const QString twice = projectfuzz::Folder(2);
    if (parts[0].isEmpty())
        return 0;
    // The duplicate's record is the copy's with its title marked, saved with
    // a line end, or the copy's as it is when it has no title line to mark.
    const QString text = mdlFileFormat::LoadFile(copy + QStringLiteral("project.knvl"));
    const QString marked = mdlProjects::MarkCopyTitle(text);
    if (mdlFileFormat::LoadFile(twice + QStringLiteral("project.knvl"))
        != (marked == text ? text : marked + QStringLiteral("\r\n")))
        __builtin_trap();
    return 0;
}
