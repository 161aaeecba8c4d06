#pragma once

#include "DesktopEntry.h"

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QPushButton;

namespace cv {

// The "Open With" list: the applications that open the file's type, then
// every other application of the desktop.
class OpenWithDialog final : public QDialog {
    Q_OBJECT
public:
    explicit OpenWithDialog(QWidget* parent = nullptr);

    void SetApplications(const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount);
    // Index into the applications of the selected one; -1 when none is.
    int SelectedIndex() const;

    QLabel* lblPrompt;
    QLabel* lblFile;
    QListWidget* lstPrograms;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void UpdateButtons();
};

} // namespace cv
