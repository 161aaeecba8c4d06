#pragma once

#include "FileChooser.h"

namespace cv {

// The real open-file chooser: a file dialog over the owner, with the title
// as its caption, starting in the folder last used by a chooser of that
// title.
class FileDialogFileChooser final : public FileChooser {
public:
    QString ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter) override;
    QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter, const QString& defaultName) override;
    QStringList ChooseOpenFiles(QWidget* owner, const QString& title, const QString& filter) override;
};

} // namespace cv
