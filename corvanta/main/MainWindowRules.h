#pragma once

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

// The main window's decisions that need no window: the big thumbnail's size
// and page, its drop shadow, the picture buttons' looks, the hidden keys and
// whether a Video DVD must be authored again before it is burned.
namespace MainWindowRules {

// --- Thumbnails ---------------------------------------------------------------

constexpr int kThumbBox = 260;
// The big thumbnail's centre in the window.
constexpr int kThumbCentreX = 515;
constexpr int kThumbCentreY = 300;

// w x h fitted into 260 x 260 keeping the aspect ratio, each side taken to
// the nearest whole number with halves to the even one; never enlarged.
QSize FitThumbnail(QSize page);
// The box of a fitted thumbnail centred on the window's thumbnail centre.
QRect ThumbnailBox(QSize fitted);

// The eight shadow pieces around a thumbnail box, in the order top-left,
// top, top-right, right, bottom-right, bottom, bottom-left, left. Corners
// keep their picture's size; edges stretch along the box's side.
std::array<QRect, 8> ShadowPieces(const QRect& box);
// The pictures' own sizes, in the same order.
std::array<QSize, 8> ShadowPieceSizes();

// The page folders by designer mode: 0 the presentation menu, 2 the DVD
// menu, 3 the disc label.
struct ThumbPage {
    int mode = 0; // ShownThumbMode
    QString file; // the page's "FrontPage.jpg", "" when there is none
};
// Which page the big thumbnail shows. folderOf gives the folder of a mode
// (ending with "/"); exists says whether a file is there.
ThumbPage ChooseThumbPage(int preferred, const std::function<QString(int mode)>& folderOf,
    const std::function<bool(const QString& path)>& exists);

// --- Picture buttons ----------------------------------------------------------

// The nine picture buttons, in the order the window returns highlighted
// buttons to normal.
enum Button : int {
    Exit,
    New,
    ImportMedia,
    Open,
    Build,
    DesignMenu,
    Publish,
    TestProject,
    MoreOptions,
    ButtonCount,
    NoButton = -1,
};
enum class Look { Normal, Hi, Down };

// Each button's look and tag ("hi" while it shows its highlighted picture).
class ButtonLooks {
public:
    Look LookOf(Button b) const { return m_looks[b]; }
    bool IsHi(Button b) const { return m_hi[b]; }
    // A mouse move over a button (or NoButton: the background, the bars and
    // the title labels). Returns true when the More Options panel's hide timer
    // must start: the panel is open, its timer not running and the pointer is
    // not on More Options.
    bool MouseMove(Button b, bool panelOpen, bool hideTimerRunning);
    void MouseDown(Button b) { m_looks[b] = Look::Down; }
    void MouseUp(Button b) { m_looks[b] = Look::Hi; }
    // Buttons whose look changed since the last call (a redraw is due).
    std::array<bool, ButtonCount> TakeChanged();

private:
    void Set(Button b, Look look);
    std::array<Look, ButtonCount> m_looks {};
    std::array<bool, ButtonCount> m_hi {};
    std::array<bool, ButtonCount> m_changed {};
};

// --- Hidden keys ----------------------------------------------------------------

enum class KeyAction {
    None,
    ShowProjectNumber, // Shift+F6
    ExploreProject, // Ctrl+Shift+F7
    ShowCommandLine, // Ctrl+Shift+F10
    ToggleLogging, // Ctrl+Shift+F9
    OpenErrorLog, // Ctrl+Shift+F3
    ToggleDebug, // Ctrl+Shift+F12
    Fonts, // Ctrl+Shift+F
    ImageLibrary, // Ctrl+Shift+I
    AskExit, // Esc with any modifiers
};
// The key table: the modifiers must match exactly (Shift alone, or Ctrl
// and Shift without Alt); Esc acts whatever is held. key is a Qt::Key.
KeyAction KeyActionFor(int key, bool shift, bool ctrl, bool alt);

// The developer word of the command line.
inline const QString kDeveloperWord = QStringLiteral("OpenUpWide");
// The silent update check's entry: only when the whole command line is the word.
bool ShowsSilentUpdateEntry(const QString& commandLine);
// The developer test button: the word anywhere on the command line.
bool ShowsDeveloperButton(const QString& commandLine);

// --- Video DVD burn -------------------------------------------------------------

struct BurnCheckInputs {
    QString projectFolder; // the current project's folder, ending with "/"
    QString filesFolder; // the project's Files folder, ending with "/"
    QString dataFolder; // the per-user data folder, ending with "/"
};
enum class BurnCheck {
    Fresh, // burn at once
    Stale, // author the DVD first
    NoMenuMovie, // "You must first prepare your DVD menu before burning a disc."
    NoButtonList, // "DVD menu button file missing."
    MissingMovie, // "At least one of your DVD Menu buttons points to a movie that can't be found."
};
// Decides from the menu movie, the button list and its movies and the stamp
// "DVDBurned.stamp" of the last authoring.
BurnCheck CheckVideoDvdBurn(const BurnCheckInputs& in);
// The warning of a refusal, "" for Fresh and Stale.
QString BurnCheckWarning(BurnCheck check);

} // namespace MainWindowRules
