#pragma once

#include <QtGlobal>

class QObject;

namespace mdlRaredo {

// F1 in the window opens the help at its context id, as its help icon does.
// Called again, it changes the id (the designer has one per mode).
void AddHelpKey(QObject* window, qint32 helpContextId);

}  // namespace mdlRaredo
