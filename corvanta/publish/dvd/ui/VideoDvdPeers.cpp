/*
 * Connects the main window and the menu code to the Video DVD windows through two peer objects.
 * InstallVideoDvdWindows creates both and registers them as plain pointers, while this code keeps
 * the ownership. Calls then arrive through the peers, which open the authoring, burning or menu
 * preparation window. RemoveVideoDvdWindows has to run before the callers' pointers may go stale.
 */
#include "VideoDvdPeers.h"

#include "AppInfo.h"
#include "BurnWindowPeer.h"
#include "DvdMenuHandOff.h"
#include "MainWindowPeers.h"
#include "Prompt.h"
#include "frmPrepareDVD.h"
#include "frmPrepareDVDMenu.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

// The burn window has nothing of the publish wizard to read for a Video
// DVD: it burns the authored folder.
struct NoCollection final : PublishSource {
    const QStringList& CDROMFolders() const override { return empty; }
    const QStringList& CDROMFiles() const override { return empty; }
    bool IncludeMovies() const override { return false; }
    bool IncludeReaders() const override { return false; }
    const QStringList& JPEGFileList() const override { return empty; }
    bool IncludeFrontPage() const override { return false; }
    // The getters return references to this list, so it must live as long as the source is in use.
    QStringList empty;
};

class VideoDvdWindows final : public MainWindowPeers::VideoDvd {
public:
    // QPointer turns null when the widget is destroyed, so a later call opens its window without a
    // parent instead of using a dead one.
    QPointer<QWidget> owner;
    std::function<void()> alternate;

    bool Author() override { return AuthorVideoDvd(owner); }
    // A callback given at installation replaces the usual burn entirely; without one, the authored
    // DVD is burned.
    void BurnAlternate() override
    {
        if (alternate)
            alternate();
        else
            Burn(100, int(BurnKind::VideoDvd));
    }
    // The first argument is ignored. The second carries a BurnKind as an int and is cast back
    // below, so it must be a value of that enum.
    void Burn(int, int whatToBurn) override
    {
        BurnWindowPeer* burn = CurrentBurnWindowPeer();
        if (!burn) {
            cv::ShowMessage(QStringLiteral("Burning a Video DVD is not available in this version."),
                cv::PromptIcon::Exclamation, App::Title());
            return;
        }
        burn->Initialize_stuff();
        burn->SetupISOMode(false);
        burn->SetWhatToBurn(static_cast<BurnKind>(whatToBurn));
        burn->ShowModal(m_none);
    }

private:
    NoCollection m_none;
};

class MenuPreparerWindow final : public cv::menu::DvdMenuPreparer {
public:
    QPointer<QWidget> owner;
    bool PrepareDvdMenu(const cv::menu::DvdMenuHandOff& handOff) override
    {
        // The hand-off is set before exec, which returns only when the window has closed; Prepared
        // is then read while the window object still exists.
        frmPrepareDVDMenu window(owner);
        window.handOff = handOff;
        window.exec();
        return window.Prepared();
    }
};

std::unique_ptr<VideoDvdWindows> g_dvd;
std::unique_ptr<MenuPreparerWindow> g_menu;

} // namespace

void InstallVideoDvdWindows(QWidget* owner, std::function<void()> alternate)
{
    g_dvd = std::make_unique<VideoDvdWindows>();
    g_dvd->owner = owner;
    g_dvd->alternate = std::move(alternate);
    g_menu = std::make_unique<MenuPreparerWindow>();
    g_menu->owner = owner;
    MainWindowPeers::SetVideoDvd(g_dvd.get());
    cv::menu::SetDvdMenuPreparer(g_menu.get());
}

void RemoveVideoDvdWindows()
{
    // Both registrations are cleared before the objects are destroyed, so that neither caller is
    // left with a dangling pointer.
    MainWindowPeers::SetVideoDvd(nullptr);
    cv::menu::SetDvdMenuPreparer(nullptr);
    g_dvd.reset();
    g_menu.reset();
}
