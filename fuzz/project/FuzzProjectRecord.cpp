// A project's own record from outside, opened as the program opens a
// project: "project.knvl" read, a damaged one salvaged (its bytes kept
// beside it, what could be read written back, the user told once), an
// outdated one brought up to date; and an older project's "project.kvb"
// turned into the record first. Bytes before the first form feed are the
// record, the rest the older file.
#include "ProjectFuzzSetup.h"

#include "FakePrompt.h"
#include "mdlRaredoProject.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    projectfuzz::Reset();
    const QList<QByteArray> parts = fuzzhome::Parts(data, size, 2);
    const QString record = projectfuzz::Folder(1) + QStringLiteral("project.knvl");
    if (!QDir().mkpath(projectfuzz::Folder(1) + QStringLiteral("Files")) || !fuzzhome::Write(record, parts[0])
        || !QDir().mkpath(projectfuzz::Folder(2) + QStringLiteral("Files"))
        || !fuzzhome::Write(projectfuzz::Folder(2) + QStringLiteral("project.kvb"), parts[1]))
        return 0;
    cv::FakePrompt prompt;
    if (!mdlRaredo::SetProject(1))
        std::abort();
    // A damaged record loses nothing: its bytes are kept whole beside it.
    const QString kept = record + QStringLiteral(".damaged");
    if (QFile::exists(kept) && ReadAll(kept) != parts[0])
        std::abort();
    const QByteArray after = ReadAll(record);
    projectfuzz::CheckWrittenRecords(projectfuzz::Folder(1), after == parts[0] ? QStringList {record} : QStringList {});
    // What was written back opens without a word the second time.
    if (after != parts[0]) {
        prompt.Reset();
        mdlRaredo::WriteProjectLock(true);
        ProjectState.ProjectNumber = -1;
        if (!mdlRaredo::SetProject(1) || !prompt.Requests().isEmpty() || ReadAll(record) != after)
            std::abort();
    }
    mdlRaredo::SetProject(2);
    projectfuzz::CheckWrittenRecords(projectfuzz::Folder(2), {});
    return 0;
}
