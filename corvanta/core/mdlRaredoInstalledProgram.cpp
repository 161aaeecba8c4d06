/*
 * Builds a small record of the program's name, its three version numbers and two of its files as
 * plain text, which a second function then saves under a fixed name in the per-user data folder.
 */
#include "mdlRaredoInstalledProgram.h"

#include "AppInfo.h"
#include "Module3.h"
#include "mdlFileFormat.h"

namespace mdlRaredo {

QString InstalledProgramRecordText()
{
    using namespace mdlFileFormat;
    // The writer's depth outlives a call, so it is reset first; a depth left behind by an earlier
    // record would otherwise carry over into these lines.
    ResetDepth();
    QString t = FieldLine(QStringLiteral("program"), QStringLiteral("Kinvale"));
    t += FieldLine(QStringLiteral("version1"), QString::number(App::Major()));
    t += FieldLine(QStringLiteral("version2"), QString::number(App::Minor()));
    t += FieldLine(QStringLiteral("version3"), QString::number(App::Revision()));
    t += BeginObject(QStringLiteral("Special File"));
    t += FieldLine(QStringLiteral("filename"), QStringLiteral("corvanta.exe"));
    t += FieldLine(QStringLiteral("title"), App::Title() + QStringLiteral(" program"));
    t += EndObject(QStringLiteral("Special File"));
    // Both objects have the same name, so only their fields tell them apart.
    t += BeginObject(QStringLiteral("Special File"));
    t += FieldLine(QStringLiteral("filename"), QStringLiteral("Help.chm"));
    t += FieldLine(QStringLiteral("title"), App::Title() + QStringLiteral(" Help"));
    t += EndObject(QStringLiteral("Special File"));
    return t;
}

bool WriteInstalledProgramFile()
{
    // The save replaces an old or read-only file in one step.
    return mdlFileFormat::SaveFile(Module3::GetDataFolder(1) + QStringLiteral("currentpgm.knvl"),
                                   InstalledProgramRecordText());
}

}  // namespace mdlRaredo
