#pragma once

#include <QString>

// The conversion of projects made in the old layout, run on the current
// project each time a project is opened. The converter is installed by the
// program; until one is, the stand-in below is used: it opens projects of
// the current layout as the converter would (their "Files" folder is made
// when missing), and refuses a project that still holds old-layout content
// with an error, so that such a project is never half opened and nothing of
// it is changed.
namespace mdlRaredo {

class OldProjectConversion {
public:
    virtual ~OldProjectConversion() = default;
    // Converts the current project unless it is marked as converted; makes
    // its "Files" folder when missing. Errors are raised (cv::RaisedError).
    virtual void ConvertOldProject() = 0;
    // Removes the old disc's files and emptied old folders; reports nothing.
    virtual void DeleteOldFormatFiles() = 0;
    // False for the stand-in: old-layout content cannot be converted.
    virtual bool Available() const { return true; }
};

// nullptr restores the stand-in.
void SetOldProjectConversion(OldProjectConversion* conversion);
OldProjectConversion& CurrentOldProjectConversion();

// Whether the project folder still holds content folders of the old layout
// ("History/HST*", "Media/MED*", "Misc/MSC*", "Pictures/PCT*") and is not
// marked as converted ("newFormat.knvl").
bool HasOldLayoutContent(const QString& projectFolder);

void ConvertOldProject();
void DeleteOldFormatFiles();
// Raises the stand-in's error when the project folder holds old-layout
// content that no installed converter can take; checked before a project is
// opened, so that nothing of such a project is written.
void RefuseUnconvertibleProject(const QString& projectFolder);

// The error number the stand-in raises for an old-layout project.
constexpr long kConversionUnavailable = 5;

} // namespace mdlRaredo
