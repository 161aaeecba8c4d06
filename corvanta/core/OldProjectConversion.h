#pragma once

#include <QString>

// The conversion of projects made in the old layout, run on the current
// project each time a project is opened. OldProjectConverter does it unless
// another conversion is installed (tests install failing ones).
namespace mdlRaredo {

class OldProjectConversion {
public:
    virtual ~OldProjectConversion() = default;
    // Converts the current project unless it is marked as converted; makes
    // its "Files" folder when missing. Errors are raised (cv::RaisedError).
    virtual void ConvertOldProject() = 0;
    // Removes the old disc's files and emptied old folders; reports nothing.
    virtual void DeleteOldFormatFiles() = 0;
};

// nullptr restores the converter.
void SetOldProjectConversion(OldProjectConversion* conversion);
OldProjectConversion& CurrentOldProjectConversion();

void ConvertOldProject();
void DeleteOldFormatFiles();

} // namespace mdlRaredo
