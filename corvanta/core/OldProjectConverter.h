#pragma once

#include "OldProjectConversion.h"

// The conversion of a project of the old layout, in place, at its first
// opening: the content folders move under "Files" with record item lists,
// the folder list gains the type roots and the old folders, the pictures get
// their thumbnails, the old menu page becomes the current page file, and
// "newFormat.knvl" marks the project as converted. A conversion that stopped
// part-way is finished by the next opening. Every opening then removes the
// old disc's files.
namespace mdlRaredo {

class OldProjectConverter final : public OldProjectConversion {
public:
    // Raises cv::RaisedError ("ConvertOldProject") when a folder cannot be
    // moved or a list or marker cannot be written; what was done stays.
    void ConvertOldProject() override;
    void DeleteOldFormatFiles() override;

    // The same on a project folder (ending with "/").
    static void ConvertProjectFolder(const QString& projectFolder);
    static void DeleteOldFormatFilesIn(const QString& projectFolder);
};

} // namespace mdlRaredo
