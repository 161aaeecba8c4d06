// A project of the old layout from outside (an older installation's folder,
// an old disc copied back), converted in place at its first opening as the
// program does it: the type folders' "Folders.lst", the content folders'
// "Items.lst" (with face labels), "project.kvb" and the old menu page
// "FrontPage.dat". The input's form-feed parts are those four files in that
// order; without a form feed each file holds the whole input.
#include "ProjectFuzzSetup.h"

#include "FakePrompt.h"
#include "mdlRaredoProject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    projectfuzz::Reset();
    const QList<QByteArray> parts = fuzzhome::Parts(data, size, 4);
    const QString p = projectfuzz::Folder(1);
    const std::pair<const char*, int> files[] = {
        {"EnSetup/Setup.ini", -1},
        {"History/Folders.lst", 0},
        {"History/HST00001/Items.lst", 1},
        {"History/HST00001/letter.txt", -1},
        {"Pictures/Folders.lst", 0},
        {"Pictures/PCT00002/Items.lst", 1},
        {"project.kvb", 2},
        {"FrontPg/FrontPage.dat", 3},
    };
    for (const auto& [name, part] : files) {
        if (!fuzzhome::Write(p + QString::fromLatin1(name), part < 0 ? QByteArray("old") : parts[part]))
            return 0;
    }
    cv::FakePrompt prompt;
    prompt.QueueAnswer(cv::PromptAnswer::Yes); // convert it
    mdlRaredo::SetProject(1);
    projectfuzz::CheckWrittenRecords(p, {});
    return 0;
}
