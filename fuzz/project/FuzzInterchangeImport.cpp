// An interchange file (".cvimport") from another program, imported into a
// project as the import window runs it: its general part, media list and
// people become folders, copied items and item lists. "@HOME@" in the input
// stands for the folder it lies in, where a family file and a few media
// files wait, so seeds can name them by full path as exports do.
#include "ProjectFuzzSetup.h"

#include "FakePrompt.h"
#include "GenericImportRun.h"

namespace {

const QString& ImportFolder()
{
    static const QString folder = [] {
        const QString f = fuzzhome::Home() + QStringLiteral("/export/");
        fuzzhome::Write(f + QStringLiteral("tree.ftw"), "family data", 11);
        fuzzhome::Write(f + QStringLiteral("media/wedding.jpg"), "\xff\xd8 not a picture", 16);
        fuzzhome::Write(f + QStringLiteral("media/letter.txt"), "Dear all", 8);
        fuzzhome::Write(f + QStringLiteral("media/voice.wav"), "RIFF", 4);
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    projectfuzz::Reset();
    const QString file = ImportFolder() + QStringLiteral("family.cvimport");
    const QString project = projectfuzz::Folder(1);
    QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    text.replace("@HOME@", QFile::encodeName(ImportFolder().chopped(1)));
    if (!fuzzhome::Write(file, text)
        || !QDir().mkpath(project + QStringLiteral("Files")))
        return 0;
    cv::FakePrompt prompt; // a file that cannot be copied is skipped when asked
    GenericImportRun run(file, project);
    run.createThumbnail = [](const QString&) {};
    run.Run();
    if (!run.Done() || mdlFileFormat::RecordDepth != 0)
        std::abort();
    projectfuzz::CheckWrittenRecords(project, {});
    return 0;
}
