#pragma once

#include <QString>

#include <functional>

// The PAF readers tell the user why a database cannot be read ("Problem with
// first Block", "Invalid PAF 4 File") while they load. The window installs
// the hook that shows the message; without one nothing is shown, so the
// readers run the same in tests and tools.
namespace sx {

using PafMessageHook = std::function<void(const QString& message)>;

void SetPafMessageHook(PafMessageHook hook);
void ShowPafMessage(const QString& message);

} // namespace sx
