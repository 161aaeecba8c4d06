/*
 * Turns plain inputs such as sizes, key codes, folder paths and file times into answers the main
 * window can act on. The thumbnail steps chain: FitThumbnail gives a size, ThumbnailBox places it
 * and ShadowPieces lays the shadow around that box. ButtonLooks is the one part that keeps state
 * between calls: MouseMove changes looks through Set, and TakeChanged hands over and clears what
 * Set noted. CheckVideoDvdBurn only reads the disk, and BurnCheckWarning turns its refusals into
 * text.
 */
#include "MainWindowRules.h"

#include "FileSystem.h"
#include "ParsedRecord.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QFileInfo>

#include <cmath>

namespace MainWindowRules {

namespace {
// Nearest whole number, halves to the even one.
int RoundHalfEven(double v)
{
    // Works from the floor, so the fraction lies from 0 up to 1 for negative values too.
    const double down = std::floor(v);
    const double frac = v - down;
    if (frac > 0.5)
        return static_cast<int>(down) + 1;
    if (frac < 0.5)
        return static_cast<int>(down);
    // An exact half goes to the even neighbour: 2.5 has floor 2 and stays 2, 3.5 has floor 3 and
    // becomes 4.
    const int d = static_cast<int>(down);
    return (d % 2 == 0) ? d : d + 1;
}

// The file's modification time with its capitals on disk; an invalid time
// when it is not there.
QDateTime ModifiedTime(const QString& path)
{
    // When the path can't be resolved, the path as given is tried instead.
    const QString real = cv::fs::ResolvePath(path);
    const QFileInfo fi(real.isEmpty() ? path : real);
    return fi.exists() ? fi.lastModified() : QDateTime();
}

bool Newer(const QDateTime& file, const QDateTime& stamp)
{
    // A missing file is never newer; the caller tests for missing files itself. A missing stamp
    // makes every existing file newer, and equal times do not count as newer.
    if (!file.isValid())
        return false;
    return !stamp.isValid() || file > stamp;
}
} // namespace

QSize FitThumbnail(QSize page)
{
    // Width first, then height from the already reduced size. 600 x 800 becomes 260 x 347 (346.67
    // rounded), then 195 x 260 (194.8 rounded). Each division runs only when its divisor is above
    // 260, so a zero side can't divide by zero.
    double w = page.width();
    double h = page.height();
    if (w > kThumbBox) {
        h = RoundHalfEven(h / w * kThumbBox);
        w = kThumbBox;
    }
    if (h > kThumbBox) {
        w = RoundHalfEven(w / h * kThumbBox);
        h = kThumbBox;
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

QRect ThumbnailBox(QSize fitted)
{
    // Halving drops the remainder: a width of 195 puts the left side at 515 - 97 = 418.
    return QRect(
        kThumbCentreX - fitted.width() / 2, kThumbCentreY - fitted.height() / 2, fitted.width(), fitted.height());
}

std::array<QSize, 8> ShadowPieceSizes()
{
    return {QSize(31, 32), QSize(36, 33), QSize(31, 31), QSize(22, 36), QSize(33, 30), QSize(36, 24), QSize(24, 31),
        QSize(22, 36)};
}

std::array<QRect, 8> ShadowPieces(const QRect& box)
{
    // Width and height are used because QRect's right() and bottom() lie one pixel inside the true
    // edge.
    const int L = box.left(), T = box.top(), W = box.width(), H = box.height();
    const std::array<QSize, 8> s = ShadowPieceSizes();
    // Each offset is tied to its neighbour: the top edge starts at L + 8 and is W - 25 wide, so it
    // ends at L + W - 17, just where the top-right corner begins. The edges need a box wider than
    // 25 and higher than 31 to keep a positive size.
    return {
        QRect(L - 12, T - 14, s[0].width(), s[0].height()),
        QRect(L + 8, T - 14, W - 25, s[1].height()),
        QRect(L + W - 17, T - 14, s[2].width(), s[2].height()),
        QRect(L + W - 8, T + 14, s[3].width(), H - 31),
        QRect(L + W - 19, T + H - 17, s[4].width(), s[4].height()),
        QRect(L + 10, T + H - 11, W - 22, s[5].height()),
        QRect(L - 12, T + H - 18, s[6].width(), s[6].height()),
        QRect(L - 12, T + 18, s[7].width(), H - 23),
    };
}

ThumbPage ChooseThumbPage(int preferred, const std::function<QString(int mode)>& folderOf,
    const std::function<bool(const QString& path)>& exists)
{
    const QString thumb = QStringLiteral("FrontPageThumb.jpg");
    const QString page = QStringLiteral("FrontPage.jpg");
    // The preferred mode wins only when its folder has the small picture; the path returned is
    // still that of the full page.
    for (int mode : {0, 2, 3})
        if (preferred == mode && exists(folderOf(mode) + thumb))
            return {mode, folderOf(mode) + page};
    // Otherwise the first folder with a page wins in the order 0, 2, 3, whatever was preferred:
    // with pages in 2 and 3 and no small picture, a preference for 3 gives 2.
    for (int mode : {0, 2, 3})
        if (exists(folderOf(mode) + page))
            return {mode, folderOf(mode) + page};
    return {0, QString()};
}

bool ButtonLooks::MouseMove(Button b, bool panelOpen, bool hideTimerRunning)
{
    const bool startTimer = panelOpen && !hideTimerRunning && b != MoreOptions;
    // NoButton is -1 and equals no index, so moving onto the background resets every highlighted
    // button. The same value must not index the arrays, hence the test before the highlight below.
    for (int i = 0; i < ButtonCount; ++i)
        if (m_hi[i] && i != b) {
            Set(static_cast<Button>(i), Look::Normal);
            m_hi[i] = false;
        }
    // A button already tagged is left alone, so moving within a pressed button keeps its Down
    // look.
    if (b != NoButton && !m_hi[b]) {
        Set(b, Look::Hi);
        m_hi[b] = true;
    }
    return startTimer;
}

void ButtonLooks::Set(Button b, Look look)
{
    // The comparison must come before the new look is stored, or no change would be seen.
    if (m_looks[b] != look)
        m_changed[b] = true;
    m_looks[b] = look;
}

std::array<bool, ButtonCount> ButtonLooks::TakeChanged()
{
    const auto changed = m_changed;
    m_changed = {};
    return changed;
}

KeyAction KeyActionFor(int key, bool shift, bool ctrl, bool alt)
{
    // Tested before the modifiers, because Esc must act with any of them held.
    if (key == Qt::Key_Escape)
        return KeyAction::AskExit;
    const bool shiftOnly = shift && !ctrl && !alt;
    const bool ctrlShift = shift && ctrl && !alt;
    if (shiftOnly && key == Qt::Key_F6)
        return KeyAction::ShowProjectNumber;
    if (!ctrlShift)
        return KeyAction::None;
    switch (key) {
    case Qt::Key_F7:
        return KeyAction::ExploreProject;
    case Qt::Key_F10:
        return KeyAction::ShowCommandLine;
    case Qt::Key_F9:
        return KeyAction::ToggleLogging;
    case Qt::Key_F3:
        return KeyAction::OpenErrorLog;
    case Qt::Key_F12:
        return KeyAction::ToggleDebug;
    case Qt::Key_F:
        return KeyAction::Fonts;
    case Qt::Key_I:
        return KeyAction::ImageLibrary;
    default:
        return KeyAction::None;
    }
}

bool ShowsSilentUpdateEntry(const QString& commandLine)
{
    return commandLine == kDeveloperWord;
}

bool ShowsDeveloperButton(const QString& commandLine)
{
    return commandLine.contains(kDeveloperWord);
}

BurnCheck CheckVideoDvdBurn(const BurnCheckInputs& in)
{
    const QString stampPath = in.dataFolder + QStringLiteral("DVDBurned.stamp");
    const QString menuMovie = in.projectFolder + QStringLiteral("DVDMenu/Movie/DVDMenu.mpg");
    const QString buttonList = in.projectFolder + QStringLiteral("DVDMenu/Movie/ButtonInfo.knvl");

    const QDateTime stampTime = ModifiedTime(stampPath);
    // Without a stamp file this stays true. A stamp counts only when its text names this project's
    // folder, ignoring case and surrounding blanks, so authoring another project makes this one
    // stale.
    bool stale = true;
    if (mdlKNVL::FileExists(stampPath)) {
        const QString stamp = mdlFileFormat::TrimWS(mdlFileFormat::LoadFile(stampPath)).toUpper();
        stale = stamp != in.projectFolder.toUpper();
    }
    if (Newer(ModifiedTime(menuMovie), stampTime) || Newer(ModifiedTime(buttonList), stampTime))
        stale = true;

    // Refusals come after the time checks but outrank them: a missing file is reported even when
    // the disc is already known to be stale.
    if (!mdlKNVL::FileExists(menuMovie))
        return BurnCheck::NoMenuMovie;
    if (!mdlKNVL::FileExists(buttonList))
        return BurnCheck::NoButtonList;

    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(buttonList));
    for (qsizetype i = 0; i < list.ObjectCount; ++i) {
        if (list.ObjectNames[i].toUpper() != QLatin1String("BUTTON"))
            continue;
        const ParsedRecord button = mdlFileFormat::ParseRecord(list.ObjectBodies[i]);
        QString name = mdlFileFormat::GetField(button, QStringLiteral("filename"), QString());
        // Names stored with backslashes must match the "/" paths used here.
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString movie = in.filesFolder + name;
        // An empty name would leave only the folder path, so it counts as a missing movie. The
        // first missing one ends the check.
        if (name.isEmpty() || !mdlKNVL::FileExists(movie))
            return BurnCheck::MissingMovie;
        if (Newer(ModifiedTime(movie), stampTime))
            stale = true;
    }
    return stale ? BurnCheck::Stale : BurnCheck::Fresh;
}

QString BurnCheckWarning(BurnCheck check)
{
    switch (check) {
    case BurnCheck::NoMenuMovie:
        return QStringLiteral("You must first prepare your DVD menu before burning a disc.");
    case BurnCheck::NoButtonList:
        return QStringLiteral("DVD menu button file missing.");
    case BurnCheck::MissingMovie:
        return QStringLiteral("At least one of your DVD Menu buttons points to a movie that can't be found.");
    default:
        return QString();
    }
}

} // namespace MainWindowRules
