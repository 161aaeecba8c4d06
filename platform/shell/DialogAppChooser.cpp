#include "DialogAppChooser.h"

#include "OpenWithDialog.h"

#include <QApplication>

namespace cv {

int DialogAppChooser::ChooseApplication(
    const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount)
{
    OpenWithDialog dialog(QApplication::activeWindow());
    dialog.SetApplications(filePath, applications, recommendedCount);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.SelectedIndex();
}

} // namespace cv
