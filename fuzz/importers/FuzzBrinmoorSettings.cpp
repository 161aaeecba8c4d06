// Any bytes as Brinmoor's settings file "Brinmoor.usr", which Pull Brinmoor
// reads for the default picture folders (its lines 344, 345 and 385), then
// each folder looked in for a picture as the preview looks: through the
// folder listings, which must answer as a look at the path does.
#include "../FuzzHome.h"

#include "BrinmoorImport.h"
#include "FileSystem.h"
#include "MediaFileProbe.h"

#include <cstdint>

namespace {

// No installation is registered: every key tried falls back to the Windows
// program's folder, C:\brinmoor, which the drive map puts in the home.
const QString& DriveC()
{
    static const QString c = [] {
        const QString folder = fuzzhome::Home() + QStringLiteral("/c");
        fuzzhome::Write(folder + QStringLiteral("/pictures/anna.jpg"), "a picture", 9);
        fuzzhome::Write(folder + QStringLiteral("/Pictures/Olof.JPG"), "another one", 11);
        cv::fs::SetDriveMap({{QLatin1Char('C'), folder}});
        return folder;
    }();
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzzhome::Write(DriveC() + QStringLiteral("/brinmoor/Brinmoor.usr"), reinterpret_cast<const char*>(data), size))
        return 0;
    cv::importers::BrinmoorImport import;
    import.FindBrinmoorPaths();
    // Three lines for each of the six places an installation is looked for.
    if (import.defaultFolders.size() > 18)
        __builtin_trap();
    cv::importers::MediaFileProbe probe;
    for (const QString& folder : import.defaultFolders) {
        if (folder.isEmpty() || !cv::fs::IsSeparator(folder.back()))
            __builtin_trap(); // a folder to put a name after
        for (const QString& name : {QStringLiteral("anna.jpg"), QStringLiteral("olof.jpg")}) {
            if (probe.Probe(folder + name) != cv::importers::MediaFileProbe::Look(folder + name))
                __builtin_trap();
        }
    }
    return 0;
}
