#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// Every address the viewer hands to the desktop goes through here. Web links
// open only when they are http or https with a host; e-mail links only for
// the "mailto:" addresses the program builds itself from its settings.
namespace sx {

// An http or https address with a host.
bool IsWebAddress(const QString& address);
// A "mailto:" address with a recipient or, for a message to anyone, none.
bool IsMailAddress(const QString& address);

// Opens a web link in the user's browser; false (and nothing opened) for any
// other kind of address.
bool OpenWebLink(const QString& address);
// Starts a new e-mail; false for anything but a "mailto:" address.
bool OpenMailLink(const QString& address);

// The desktop's opener; tests replace it. Returns the previous one.
using LinkOpenHook = std::function<bool(const QUrl&)>;
LinkOpenHook SetLinkOpenHook(LinkOpenHook hook);

} // namespace sx
