/*
 * Keeps the one installed dialog pointer, null until SetProjectDetailsDialog is called; nothing
 * here deletes the dialog.
 */
#include "ProjectDetailsDialog.h"

#include "mdlSettings.h"

#include <QList>

namespace mdlRaredo {

namespace {
ProjectDetailsDialog* g_dialog = nullptr;
}

void SetProjectDetailsDialog(ProjectDetailsDialog* dialog)
{
    g_dialog = dialog;
}

ProjectDetailsDialog* CurrentProjectDetailsDialog()
{
    return g_dialog;
}

} // namespace mdlRaredo
