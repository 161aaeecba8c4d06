#include "DialogAppChooser.h"

#include "MessageBoxPrompt.h"
#include "OpenWithDialog.h"

namespace cv {

int DialogAppChooser::ChooseApplication(
    const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount)
{
    // Over a window that stays while the dialog waits (never a splash).
    OpenWithDialog dialog(MessageBoxPrompt::OwnerOfNextBox());
    dialog.SetApplications(filePath, applications, recommendedCount);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.SelectedIndex();
}

} // namespace cv
