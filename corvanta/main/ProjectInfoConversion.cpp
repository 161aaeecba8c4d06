/*
 * Keeps one replaceable conversion function for the whole process and runs it on a folder that has
 * an old information file but no record yet.
 */
#include "ProjectInfoConversion.h"

#include "FileSystem.h"

namespace mdlProjects {

namespace {
// Created on first use, so other static initialisers may install a converter.
ProjectInfoConverter& Converter()
{
    static ProjectInfoConverter converter;
    return converter;
}
} // namespace

void SetProjectInfoConverter(ProjectInfoConverter converter)
{
    Converter() = std::move(converter);
}

void ConvertOldInfoFileIfAlone(const QString& projectFolder)
{
    if (!Converter())
        return;
    if (cv::fs::IsFile(projectFolder + kOldInfoFile) && !cv::fs::IsFile(projectFolder + kRecordFile))
        Converter()(projectFolder);
}

} // namespace mdlProjects
