#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The desktop's open-file chooser, behind a seam so that a test can answer
// it. A program installs the real one (platform/shell FileDialogFileChooser);
// a test installs a FakeFileChooser.
namespace cv {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file the user chose, or "" when the user cancelled. The filter is
    // in the toolkit's form, "All files (*);;Applications (*.exe)": the first
    // one is preselected.
    virtual QString ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter) = 0;
    // The file to write, or "" when the user cancelled; the chooser starts
    // on defaultName and leaves the question about an existing file to the
    // caller. The default answers "" (as if cancelled).
    virtual QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter, const QString& defaultName);
    // One or more existing files, as full paths in the order the chooser
    // gives them; empty when the user cancelled. The default asks for one
    // file through ChooseOpenFile.
    virtual QStringList ChooseOpenFiles(QWidget* owner, const QString& title, const QString& filter);
};

// Installs the process-wide chooser; nullptr restores the default, which
// answers "" as if cancelled (for programs without windows).
void SetFileChooser(FileChooser* chooser);
FileChooser& CurrentFileChooser();

} // namespace cv
