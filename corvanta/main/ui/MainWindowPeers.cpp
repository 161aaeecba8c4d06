/*
 * Keeps the one shared set of openers and the two peer windows for the main window, and reads the
 * support address from the installation settings.
 */
#include "MainWindowPeers.h"

#include "InstallConfig.h"

#include <QSettings>
#include <QUrl>

namespace MainWindowPeers {

namespace {
// Not owned: the setters just store the pointer, so the object must outlive its use here.
MenuDesigner* g_designer = nullptr;
VideoDvd* g_videoDvd = nullptr;
} // namespace

Openers& Installed()
{
    static Openers openers;
    return openers;
}

void SetMenuDesigner(MenuDesigner* designer)
{
    g_designer = designer;
}

MenuDesigner* CurrentMenuDesigner()
{
    return g_designer;
}

void SetVideoDvd(VideoDvd* dvd)
{
    g_videoDvd = dvd;
}

VideoDvd* CurrentVideoDvd()
{
    return g_videoDvd;
}

QString SupportAddress()
{
    const QSettings install(cv::InstallConfig::Path(), QSettings::IniFormat);
    return install.value(QStringLiteral("Support/Address")).toString().trimmed();
}

QString SupportHost()
{
    const QString address = SupportAddress();
    const QString host = QUrl(address).host();
    // QUrl finds no host in an address without a scheme, so that is shown whole.
    return host.isEmpty() ? address : host;
}

} // namespace MainWindowPeers
