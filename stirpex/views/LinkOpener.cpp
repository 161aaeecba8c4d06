/*
 * Checks an address by its scheme and passes it to one shared opener, which is the installed hook
 * or else the desktop.
 */
#include "LinkOpener.h"

#include <QDesktopServices>

namespace sx {

namespace {

LinkOpenHook& Hook()
{
    static LinkOpenHook hook;
    return hook;
}

bool Open(const QUrl& url)
{
    // An empty hook means the desktop's opener, so setting an empty one restores it.
    if (Hook())
        return Hook()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool IsMailAddress(const QString& address)
{
    const QUrl url(address.trimmed());
    return url.isValid() && url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0
        && url.host().isEmpty();
}

bool OpenWebLink(const QString& address)
{
    if (!IsWebAddress(address))
        return false;
    // Parsed exactly as in the check, so the URL opened is the one that was tested.
    return Open(QUrl(address.trimmed(), QUrl::StrictMode));
}

bool OpenMailLink(const QString& address)
{
    if (!IsMailAddress(address))
        return false;
    return Open(QUrl(address.trimmed()));
}

LinkOpenHook SetLinkOpenHook(LinkOpenHook hook)
{
    LinkOpenHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

} // namespace sx
