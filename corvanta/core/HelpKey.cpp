/*
 * Binds F1 to a window through one child shortcut that looks up the context id in a window
 * property when pressed, so a repeated call need only change the property.
 */
#include "HelpKey.h"

#include "mdlRaredoErrorLog.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVariant>

namespace mdlRaredo {

void AddHelpKey(QObject* window, qint32 helpContextId)
{
    if (!window)
        return;
    window->setProperty("helpContextId", helpContextId);
    // Direct children only: a helpKey deeper inside the window does not count as its own.
    if (window->findChild<QShortcut*>(QStringLiteral("helpKey"), Qt::FindDirectChildrenOnly))
        return;
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName(QStringLiteral("helpKey"));
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, [window] {
        ShowHelp(window->property("helpContextId").toInt(), kOwnHelpContext);
    });
}

}  // namespace mdlRaredo
