/*
 * Turns mouse, key and timer events on the menu page into view calls, sounds and button actions.
 * MouseMove looks the pointer up in Map and keeps the result in HoveredButton, which MouseDown,
 * ShowTooltipNow and Click rely on, so a move has to come before a click. Sounds go through the
 * players of frmMusicControls, which can be unloaded and loaded again, and work that follows a
 * fade waits in a callback. Actions that open the project viewer pass it the start folder through
 * a Playdeck global set beforehand.
 */
#include "FrontPageLogic.h"

#include "Clock.h"
#include "FileSystem.h"
#include "ItemOpening.h"
#include "MenuLinks.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "ProjectViewerHost.h"
#include "Prompt.h"
#include "ReaderTable.h"
#include "frmMusicControls.h"
#include "mdlKNVL.h"
#include "mdlKNVLShell.h"
#include "mdlPlaydeck2.h"

#include <QPointer>

#include <cmath>

FrontPageView::~FrontPageView() = default;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
FrontPageLogic* g_current = nullptr;

} // namespace

// On a 640 by 480 page, a 100 by 25 box for a pointer at (620, 470) starts at left 570 and top
// 500. Its right edge, 670, pulls left back to 540, and its bottom edge, 525, pulls top back to
// 455.
QRect TooltipBox(int mouseX, int mouseY, int boxWidth, int boxHeight, QSize page)
{
    int left = mouseX - boxWidth / 2;
    int top = mouseY + FrontPageLogic::kTooltipBelow;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left + boxWidth > page.width())
        left = page.width() - boxWidth;
    if (top + boxHeight > page.height())
        top = page.height() - boxHeight;
    return QRect(left, top, boxWidth, boxHeight);
}

int FrontPageLogic::TooltipHeight()
{
    // The floating-point division keeps the fraction for the rounding: 15 twips per pixel give 25
    // pixels, and 12 give 31.25, so 31.
    return int(std::nearbyint(375.0 / Playdeck::TwipsPerPixelY));
}

// The timer callbacks capture this, which holds because the page owns both timers. MouseMove
// enables the tooltip timer; the welcome timer is reached through tmrPlayWelcomeSound().
FrontPageLogic::FrontPageLogic(FrontPageView& view)
    : m_view(view)
    , m_tooltipTimer(cv::CurrentClock().CreateTimer())
    , m_welcomeTimer(cv::CurrentClock().CreateTimer())
{
    g_current = this;
    m_tooltipTimer->SetInterval(1000);
    m_tooltipTimer->OnTick([this] { ShowTooltipNow(); });
    m_welcomeTimer->SetInterval(2000);
    m_welcomeTimer->OnTick([this] {
        // Stopped before the sound, so one start of the timer plays the welcome once and not at
        // every tick.
        m_welcomeTimer->Stop();
        PlayWelcomeSound();
        m_welcomeTimer->Stop();
    });
}

FrontPageLogic::~FrontPageLogic()
{
    // When a newer page has already taken over, destroying the older one must not clear the newer
    // one's pointer.
    if (g_current == this)
        g_current = nullptr;
}

FrontPageLogic* FrontPageLogic::Current()
{
    return g_current;
}

// Null when multimedia is off, so callers test the result before they touch a player. Ask again
// for each use and don't keep the raw pointer across a fade, since StopAllSound unloads the
// window.
frmMusicControls* FrontPageLogic::Players()
{
    // Closed by StopAllSound, made again with fresh players on the next use.
    return Playdeck::NoMultimedia ? nullptr : frmMusicControls::Load();
}

// Gives the first match in the project's FrontPg folder, or an empty string when the listing fails
// or nothing matches. Callers take an empty result as "this page has no such sound".
QString FrontPageLogic::FirstPageFile(const QString& pattern)
{
    const QString folder = Playdeck::ProjectPath + QStringLiteral("FrontPg");
    const cv::fs::Listing listing = cv::fs::List(folder, pattern, cv::fs::ListFlag::Files);
    if (!listing.ok || listing.entries.isEmpty())
        return QString();
    return Playdeck::ProjectPath + QStringLiteral("FrontPg/") + listing.entries.first().name;
}

// --- Hover, tooltips, dragging ---------------------------------------------

void FrontPageLogic::LeaveButtons()
{
    // Back to -1, so that entering the same button again counts as a new hover, with its sound and
    // a fresh tooltip wait.
    HoveredButton = -1;
    m_view.SetHandPointer(false);
    m_tooltipTimer->Stop();
    m_view.HideTooltip();
}

void FrontPageLogic::MouseMove(int x, int y)
{
    // The press point stays fixed because x and y are relative to the page, which moves along.
    // Pressed at 50 and now at 60, the window moves by 10, which puts the pointer at 50 on the
    // page again.
    if (m_view.IsNormalState() && Dragging)
        m_view.MoveWindowBy(x - DragStartX, y - DragStartY);
    LastMouseX = x;
    LastMouseY = y;
    const int v = Map.ButtonAt(x, y);
    // 255 is the map's value for "no button", which is why button numbers end at 254.
    if (v == 255) {
        LeaveButtons();
        return;
    }
    m_view.SetHandPointer(true);
    // Only a change of button gets here. Moves within one button neither repeat the sound nor
    // restart the tooltip's wait.
    if (HoveredButton != v) {
        m_view.HideTooltip();
        m_tooltipTimer->Stop();
        m_tooltipTimer->SetEnabled(true);
        HoveredButton = qint16(v);
        PlayMouseOver(v, false);
    }
    HoveredButton = qint16(v);
}

void FrontPageLogic::MouseDown(bool leftButtonOnly, int x, int y)
{
    // A press on a button is left to Click; only the bare page picture drags the window.
    if (m_view.IsNormalState() && HoveredButton < 0 && leftButtonOnly) {
        Dragging = true;
        DragStartX = x;
        DragStartY = y;
    }
}

void FrontPageLogic::MouseUp()
{
    Dragging = false;
}

void FrontPageLogic::MouseMoveOutside()
{
    LeaveButtons();
}

void FrontPageLogic::ShowTooltipNow()
{
    m_view.HideTooltip();
    // One tooltip for each hover: the timer would otherwise tick on and show the box again.
    m_tooltipTimer->Stop();
    if (HoveredButton < 0)
        return;
    const QString tip = PageButtons[std::size_t(HoveredButton)].Tooltip;
    if (tip.trimmed().isEmpty())
        return;
    // The blanks are the label's side margins. They are added before the measuring, so the box
    // width includes them.
    const QString text = QStringLiteral("  ") + tip + QStringLiteral("  ");
    const int width = m_view.TooltipTextWidth(text);
    m_view.ShowTooltip(text, TooltipBox(LastMouseX, LastMouseY, width, TooltipHeight(), m_view.PictureSize()));
}

// Looks for a file such as ButtonOver12.* or ButtonClick12.*. The dot after the number keeps
// button 1 from picking up the sound of button 12. A file that is not of the NativeSound class is
// passed over.
void FrontPageLogic::PlayMouseOver(int index, bool clicked)
{
    if (Playdeck::NoMultimedia)
        return;
    const QString kind = clicked ? QStringLiteral("Click") : QStringLiteral("Over");
    const QString file = FirstPageFile(QStringLiteral("Button") + kind + QString::number(index) + QStringLiteral(".*"));
    if (file.isEmpty() || mdlKNVL::GetFileClass(file) != mdlKNVL::FileClass::NativeSound)
        return;
    frmMusicControls* players = Players();
    if (!players || !players->leadPlayButton)
        return;
    cv::PlayControl* control = players->leadPlayButton->Control();
    // All button sounds share one player, so a new sound cuts off the one before it.
    control->Stop();
    control->SetSourceFile(cv::fs::ResolvePath(file));
    control->Run();
}

// --- Music, welcome sound, keys, exit --------------------------------------

void FrontPageLogic::StartBackgroundMusic(const QString& requested)
{
    if (Playdeck::NoMultimedia)
        return;
    // Lowered before anything can fail, so every early return below leaves it false, even if
    // earlier music had started.
    BackgroundMusicStarted = false;
    QString file = requested;
    if (file.isEmpty()) {
        file = FirstPageFile(QStringLiteral("BackgroundMusic.*"));
        if (file.isEmpty())
            return;
    }
    BackgroundMusicFile = file;
    if (mdlKNVL::GetExtension(file).toUpper() == QLatin1String("MP3"))
        return;
    frmMusicControls* players = Players();
    if (!players || !players->leadPlayBackground)
        return;
    PlaydeckPlayer* music = players->leadPlayBackground;
    const QString onDisk = cv::fs::ResolvePath(file);
    cv::PlayControl* control = music->Control();
    // When the name cannot be resolved on disk, the control still gets the requested one, and the
    // state check below decides.
    control->SetSourceFile(onDisk.isEmpty() ? file : onDisk);
    // A control that could not open the file, or does not play it, has not
    // started the music: the flag stays down and the error is shown.
    if (control->State() == cv::PlayControl::StateNoMedia) {
        MusicFailed(QStringLiteral("The file \"") + file + QStringLiteral("\" could not be opened."));
        return;
    }
    // An earlier fade may have left this player at volume 0, so the volume is set before the music
    // runs.
    mdlPlaydeck2::SetLeadVolume(music, 100);
    control->Run();
    if (control->State() != cv::PlayControl::StateRunning) {
        MusicFailed(QStringLiteral("The file \"") + file + QStringLiteral("\" could not be played."));
        return;
    }
    if (Playdeck::ProjectViewerOpen)
        CurrentProjectViewer().SetIconEnabled(3, true);
    BackgroundMusicStarted = true;
}

void FrontPageLogic::MusicFailed(const QString& description)
{
    if (Playdeck::ErrorViewMode)
        cv::ShowMessage(QStringLiteral("Error starting background music: ") + description, cv::PromptIcon::Exclamation);
}

void FrontPageLogic::ToggleMusic(const std::function<void()>& then)
{
    // With no music to toggle there is nothing to wait for, but `then` still runs, so a caller may
    // chain on it.
    if (Playdeck::NoMultimedia || !Players() || !Players()->leadPlayBackground) {
        if (then)
            then();
        return;
    }
    // The fade's callback runs later, when StopAllSound may have closed the players. The guarded
    // pointer is then null, where a raw one would dangle.
    QPointer<PlaydeckPlayer> music = Players()->leadPlayBackground;
    if (music->IsRunning()) {
        mdlPlaydeck2::ChangeLeadVolume(music, 0, 0.2f, [music, then] {
            // Unless a later fade has taken the music meanwhile (it was
            // toggled back on).
            if (music && !mdlPlaydeck2::IsFading(music))
                music->Control()->Pause();
            if (Playdeck::ProjectViewerOpen)
                CurrentProjectViewer().SetMusicIcon(false);
            if (then)
                then();
        });
    } else {
        // The control has to run before the fade, or the volume would rise on paused music.
        music->Control()->Run();
        mdlPlaydeck2::ChangeLeadVolume(music, 100, 0.2f, then);
        if (Playdeck::ProjectViewerOpen)
            CurrentProjectViewer().SetMusicIcon(true);
    }
}

void FrontPageLogic::PlayWelcomeSound()
{
    if (Playdeck::NoMultimedia)
        return;
    const QString file = FirstPageFile(QStringLiteral("Welcome.*"));
    if (file.isEmpty() || mdlKNVL::GetFileClass(file) != mdlKNVL::FileClass::NativeSound)
        return;
    frmMusicControls* players = Players();
    if (!players)
        return;
    QPointer<PlaydeckPlayer> welcome = players->leadPlayWelcome;
    const QString onDisk = cv::fs::ResolvePath(file);
    // The welcome sound waits until the background music has gone down to 30, so that it is heard
    // over the music. Its player is guarded because the players may be gone by then.
    mdlPlaydeck2::ChangeLeadVolume(players->leadPlayBackground, 30, 1.0f, [welcome, onDisk] {
        if (welcome) {
            welcome->Control()->SetSourceFile(onDisk);
            welcome->Control()->Run();
        }
    });
}

// Fades all eight players, stops each one, and only then closes the players' window and the movie
// window. Closing earlier would cut the fade short. The callbacks do not use this, so they don't
// depend on the page outliving the fade.
void FrontPageLogic::StopAllSound(const std::function<void()>& then)
{
    const auto closeWindows = [then] {
        frmMusicControls::Unload();
        CurrentProjectViewer().UnloadMovieWindow();
        if (then)
            then();
    };
    // Instance and not Players(), which would load the window only for it to be closed again.
    frmMusicControls* players = frmMusicControls::Instance();
    if (Playdeck::NoMultimedia || !players) {
        closeWindows();
        return;
    }
    const QList<QPointer<PlaydeckPlayer>> order = {players->leadPlayerSlideshow1, players->leadPlayerSlideshow2,
        players->leadNarration, players->leadAudioPlayer, players->leadAudioTest, players->leadPlayBackground,
        players->leadPlayButton, players->leadPlayWelcome};
    mdlPlaydeck2::ChangeLeadVolumes(
        order, 0, 0.5f,
        [](PlaydeckPlayer* player) {
            if (player)
                player->Control()->Stop();
        },
        closeWindows);
}

void FrontPageLogic::GetOuttaHere()
{
    m_view.EndPlayer();
}

void FrontPageLogic::UnloadProjectFormIfOpen()
{
    ProjectViewerHost& viewer = CurrentProjectViewer();
    if (viewer.IsLoaded())
        viewer.Unload();
}

bool FrontPageLogic::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    // Esc is tested before the modifiers, so it ends the player whatever else is held down.
    if (key == 27) {
        GetOuttaHere();
        return true;
    }
    if (!(shift && ctrl && !alt))
        return false;
    if (key == 'P') {
        Playdeck::ViewerStartFolder = QStringLiteral("(root)");
        ShowViewer();
        return true;
    }
    if (key == 'E') {
        Playdeck::ErrorViewMode = !Playdeck::ErrorViewMode;
        cv::ShowMessage(QStringLiteral("\"View Error Mode\" is ")
                + (Playdeck::ErrorViewMode ? QStringLiteral("on") : QStringLiteral("off")),
            cv::PromptIcon::Information);
        return true;
    }
    return false;
}

// Uses the players only if they are already loaded. Without them a null player goes to
// ChangeLeadVolume, along with `then`.
void FrontPageLogic::FadeOutOnClose(const std::function<void()>& then)
{
    frmMusicControls* players = Playdeck::NoMultimedia ? nullptr : frmMusicControls::Instance();
    mdlPlaydeck2::ChangeLeadVolume(players ? players->leadPlayBackground.data() : nullptr, 0, 0.5f, then);
}

// --- Button actions ----------------------------------------------------------

void FrontPageLogic::ShowViewer()
{
    // An open viewer is unloaded first, so that Show begins anew with the start values just set.
    UnloadProjectFormIfOpen();
    CurrentProjectViewer().Show();
}

void FrontPageLogic::Click()
{
    // PageButtons has 256 entries, so this check keeps the index within the array.
    if (HoveredButton < 0 || HoveredButton > 255)
        return;
    const int index = HoveredButton;
    // A slideshow chosen by an earlier click must not start again with this one; OpenItem sets the
    // name anew when it needs to.
    Playdeck::ViewerStartSlideshow.clear();
    m_view.HideTooltip();
    m_tooltipTimer->Stop();
    PlayMouseOver(index, true);
    const PageButton button = PageButtons[std::size_t(index)];
    switch (button.Function) {
    case 1:
        Playdeck::ViewerStartFolder = QStringLiteral("(root)");
        ShowViewer();
        break;
    case 2:
        Playdeck::ViewerStartFolder = button.FunctionInfo;
        ShowViewer();
        break;
    case 3:
        OpenItem(button.FunctionInfo);
        break;
    case 4:
        Playdeck::ViewerStartFolder = QStringLiteral("(root)");
        ShowViewer();
        Playdeck::OpenSearchWhenLoaded = true;
        break;
    case 5:
        ToggleMusic();
        break;
    case 6: {
        const QString address = MenuLinks::WebAddressFor(button.FunctionInfo);
        if (!address.isEmpty())
            mdlKNVL::RunFile(address);
        break;
    }
    case 7:
        mdlKNVL::RunFile(MenuLinks::MailAddressFor(button.FunctionInfo));
        break;
    case 8:
        GetOuttaHere();
        break;
    case 10: {
        const QString installer = mdlPlaydeck2::ReaderProgramPath(button.FunctionInfo);
        if (!installer.isEmpty())
            mdlKNVL::RunFile(installer);
        else
            cv::ShowMessage(QStringLiteral("Couldn't find \"") + button.FunctionInfoCaption + QStringLiteral("\"."),
                cv::PromptIcon::Exclamation);
        break;
    }
    // Reached for every number without a case, 0 and 9 among them.
    default:
        cv::ShowMessage(QStringLiteral("This button doesn't have a function assigned to it yet.") + kCrLf + kCrLf
                + QStringLiteral("(You can exit by pressing ESC.)"),
            cv::PromptIcon::Information);
        break;
    }
}

// The info names a folder and a file: "Trip\Beach.jpg" becomes Files/Trip/Beach.jpg under the
// project path. Slideshows go to the project viewer, other items to ItemOpening.
void FrontPageLogic::OpenItem(const QString& functionInfo)
{
    QString key = functionInfo;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = Playdeck::ProjectPath + QStringLiteral("Files/") + key;
    // Only a name inside one of the project's folders is an item; anything
    // else ("..", a folder path) is as good as missing.
    const bool isItem = MenuLinks::IsItemKey(functionInfo);
    const mdlKNVL::FileClass kind = mdlKNVL::GetFileClass(path);
    if (isItem && kind == mdlKNVL::FileClass::Slideshow) {
        Playdeck::ViewerStartFolder = QStringLiteral("(root)");
        Playdeck::ViewerStartSlideshow = path;
        ShowViewer();
        return;
    }
    // Holds its own copy of the path because it may run after a fade, when functionInfo may no
    // longer exist. The file is looked for only at that point.
    const auto open = [path, isItem] {
        if (!isItem || !cv::fs::IsFile(path)) {
            cv::ShowMessage(QStringLiteral("The following file could not be found:") + kCrLf + kCrLf + path,
                cv::PromptIcon::Exclamation);
            return;
        }
        ItemOpening::OpenItemFile(path, ItemOpening::Opener::MenuPage);
    };
    // Video and sound items wait until the page's own sound has ended, or the two would play
    // together. Other items open at once and leave the music on.
    if (isItem
        && (kind == mdlKNVL::FileClass::Video || kind == mdlKNVL::FileClass::NativeSound
            || kind == mdlKNVL::FileClass::OtherSound))
        StopAllSound(open);
    else
        open();
}
