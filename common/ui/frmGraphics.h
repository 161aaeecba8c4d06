#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>

class QAction;
class QMenu;
class QTextEdit;

// The hidden resource window of every program: the pictures of the common
// look, the template of the sound panel and the shared popup menus. It loads
// itself on first use and is never shown.
class frmGraphics final : public QWidget {
    Q_OBJECT
public:
    // The one instance, loaded on first use.
    static frmGraphics& Get();
    static bool IsLoaded();
    // Unloads it (programs without other windows unload it at the end).
    static void Unload();

    QPixmap Image1; // background tile, 64 x 64
    QPixmap pctHand; // hand cursor, hot spot (13, 6)
    QCursor HandCursor() const;
    QPixmap imgFancyBulletOnGreen;
    QPixmap imgHelpSmall, imgHelpSmallGreen, imgHelpSmallBlue;
    // Drop-shadow pieces.
    QPixmap imgRight, imgBottom, imgTopRight, imgBottomLeft, imgBottomRight;

    // Sound panel pictures: 0 play, 1 record, 2 stop, 3 pause; source
    // buttons 0 sound library, 1 CD track, 2 file, 3 options.
    QPixmap pctStereoPicture, imgSmallStereo, imgVolumeOn, pctVolumePicture, imgVolumeControl, imgStereoVolume;
    std::array<QPixmap, 4> imgSoundPlayUp, imgSoundPlayDown, imgSoundPlayDisabled;
    std::array<QPixmap, 4> imgSoundButtonUp, imgSoundButtonDown;
    QPixmap imgMoviePlayUp, imgMoviePlayDown;
    QPixmap imgBigClock, imgLoadingThumb, imgCantFindThumb, imgSmallBox;
    QPixmap imgNoFrontPage, imgNoFrontPageHi, pctTabHi, pctTabLow, pctColorDisabled;
    QPixmap pctTransition1, pctTransition2; // 102 x 102
    // The plain progress pieces, for the programs that paint them from here.
    QPixmap pctFullProgress, pctEmptyProgress;

    // The large sound panel's template: its controls with places and sizes
    // in twips relative to the panel, and their tool tips.
    struct StereoPart {
        const char* name;
        int index; // -1 for a single control
        QRect twips;
        const char* toolTip;
    };
    static const std::array<StereoPart, 19>& pctStereo();

    // Shared popup menus and their items.
    QMenu* mnuSoundOptions = nullptr;
    QMenu* mnuAddSound = nullptr;
    QAction* mnuAddFile = nullptr;
    QAction* mnuSoundLibrary = nullptr;
    QAction* mnuAddProject = nullptr;
    QAction* mnuAddCD = nullptr;
    QAction* mnuRecordMic = nullptr;
    QAction* mnuErase = nullptr;
    QAction* mnuAddToSoundLibrary = nullptr;
    QMenu* mnuRichText = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuSelectAll = nullptr;

    // The rich-text box that the rich-text menu acts on.
    QPointer<QTextEdit> rt;

    // The rich-text actions, each on rt; failures are ignored.
    void mnuCopy_Click();
    void mnuCut_Click();
    void mnuPaste_Click();
    void mnuDelete_Click();
    void mnuSelectAll_Click();

private:
    frmGraphics();
    ~frmGraphics() override;
    void LoadPictures();
    void BuildMenus();
};
