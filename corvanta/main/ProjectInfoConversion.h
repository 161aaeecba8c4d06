#pragma once

#include <QString>

#include <functional>

// Old projects keep their title, author and notes in "project.kvb"; the
// project lists have it turned into "project.knvl" before they read a title.
// The conversion itself belongs to the application core; the program installs
// it here. Until it does, nothing is converted, so such a project lists
// without a record.
namespace mdlProjects {

inline const QString kOldInfoFile = QStringLiteral("project.kvb");
inline const QString kRecordFile = QStringLiteral("project.knvl");

// Writes folder + "project.knvl" from folder + "project.kvb" (the folder ends
// with "/"); reports its own failures.
using ProjectInfoConverter = std::function<void(const QString& projectFolder)>;
// An empty converter restores the default, which converts nothing.
void SetProjectInfoConverter(ProjectInfoConverter converter);

// Converts the folder's old information file when it has one and no record.
void ConvertOldInfoFileIfAlone(const QString& projectFolder);

} // namespace mdlProjects
