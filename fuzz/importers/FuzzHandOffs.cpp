// Any bytes as the hand-off files between the programs: the record the main
// program leaves for an importer (read once at the importer's start, then
// deleted) and the line a second start of the main program leaves for the
// running one. Bytes before the first form feed are the record, the rest
// the line. "@HOME@" in the record stands for the folder of a project with
// one folder, so seeds can name it as the main program does.
#include "../FuzzHome.h"

#include "FileSystem.h"
#include "HandOffFiles.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "Module3.h"
#include "TextCodec.h"

#include <cstdint>
#include <unistd.h>

namespace {

const QString& Project()
{
    static const QString project = [] {
        const QString p = fuzzhome::Home() + QStringLiteral("/project");
        QDir().mkpath(cv::importers::FilesFolder(p) + QStringLiteral("/FILES00000001"));
        QDir().mkpath(Module3::GetDataFolder(1));
        return p;
    }();
    return project;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString project = Project();
    QList<QByteArray> parts = fuzzhome::Parts(data, size, 2);
    parts[0].replace("@HOME@", QFile::encodeName(project));
    const QString program = QStringLiteral("Pull Folder");
    const QString record = cv::importers::HandOffPath(program);
    if (!fuzzhome::Write(record, parts[0]))
        return 0;
    const cv::importers::HandOff h = cv::importers::ReadHandOff(program);
    if (!h.found || QFile::exists(record))
        __builtin_trap(); // read once, then gone
    // The new top folder's parent is one of the project's folders or the top.
    if (h.RootFolder != cv::importers::kRootParent
        && (!cv::fs::IsFolderKey(h.RootFolder)
            || !cv::fs::IsFolder(cv::importers::FilesFolder(h.ProjectFolder) + QLatin1Char('/') + h.RootFolder)))
        __builtin_trap();
    (void)cv::importers::ProjectFolderExists(h);

    const QString line = Module3::GetDataFolder(1) + QStringLiteral("sendTo.dat");
    if (!fuzzhome::Write(line, parts[1]))
        return 0;
    const std::optional<QString> text = cv::ReadHandOffFile(line);
    if (!text || *text != cv::TextCodec::DecodeStored(parts[1]))
        __builtin_trap();
    // Another name for the same file is never read through.
    const QString link = Module3::GetDataFolder(1) + QStringLiteral("launchCVImport.dat");
    QFile::remove(link);
    if (::symlink(QFile::encodeName(line).constData(), QFile::encodeName(link).constData()) == 0
        && cv::ReadHandOffFile(link))
        __builtin_trap();
    return 0;
}
