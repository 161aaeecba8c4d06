#include "OldProjectConversion.h"

#include "FileSystem.h"
#include "ProjectState.h"
#include "RaisedError.h"
#include "mdlRaredoFolders.h"

namespace mdlRaredo {

namespace {

class StandIn final : public OldProjectConversion {
public:
    void ConvertOldProject() override
    {
        RefuseUnconvertibleProject(GetFolder(CurrentProjectFolderKind, CurrentProject));
        const QString files = GetFolder(FilesFolderKind, CurrentProject);
        if (!cv::fs::IsFolder(files)) {
            const cv::fs::Result r = cv::fs::MakeFolders(files);
            if (!r.ok)
                throw cv::RaisedError(
                    r.errorNumber, QStringLiteral("ConvertOldProject"), r.message + QStringLiteral(": ") + r.path);
        }
    }
    void DeleteOldFormatFiles() override { }
    bool Available() const override { return false; }
};

StandIn g_standIn;
OldProjectConversion* g_conversion = nullptr;

} // namespace

void SetOldProjectConversion(OldProjectConversion* conversion)
{
    g_conversion = conversion;
}

OldProjectConversion& CurrentOldProjectConversion()
{
    return g_conversion ? *g_conversion : g_standIn;
}

bool HasOldLayoutContent(const QString& folder)
{
    if (cv::fs::IsFile(folder + QStringLiteral("newFormat.knvl")))
        return false;
    const struct {
        const char* type;
        const char* pattern;
    } kinds[] = {{"History", "HST*"}, {"Media", "MED*"}, {"Misc", "MSC*"}, {"Pictures", "PCT*"}};
    for (const auto& k : kinds) {
        const cv::fs::Listing l = cv::fs::List(folder + QLatin1String(k.type), QLatin1String(k.pattern));
        if (l.ok && !l.entries.isEmpty())
            return true;
    }
    return false;
}

void RefuseUnconvertibleProject(const QString& projectFolder)
{
    if (!CurrentOldProjectConversion().Available() && HasOldLayoutContent(projectFolder))
        throw cv::RaisedError(kConversionUnavailable, QStringLiteral("ConvertOldProject"),
            QStringLiteral("This project holds files in the old format, which this version "
                           "cannot convert yet. The project was not changed."));
}

void ConvertOldProject()
{
    CurrentOldProjectConversion().ConvertOldProject();
}

void DeleteOldFormatFiles()
{
    CurrentOldProjectConversion().DeleteOldFormatFiles();
}

} // namespace mdlRaredo
