/*
 * Holds the shared pictures, the sound panel template and two popup menus in a single hidden
 * window. The first Get builds it: the resources are registered, the pictures loaded, the menus
 * made, and the window is then reported to mdlKNVL. Unload destroys it, and a later Get builds a
 * new one. The rich-text menu items act on the box that rt points to, so rt has to be set before
 * that menu is of use; while it is null they do nothing.
 */
#include "frmGraphics.h"

#include "mdlKNVLForms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

// The pictures are built into the library; a static library needs its
// resources named once before use.
static void InitPictureResources()
{
    // Qt does not allow this macro inside a namespace, so the function around it stands at global
    // scope and is static instead of joining the unnamed namespace below.
    Q_INIT_RESOURCE(CorvantaPictures);
}

namespace {
// Null before the first Get and again after Unload; IsLoaded reports just this.
frmGraphics* g_instance = nullptr;

// Turns "hand" into :/pictures/theme/hand.png. A name without a file gives a null pixmap and no
// error, so a misspelt name shows up only where the picture is used.
QPixmap Theme(const char* name)
{
    return QPixmap(QStringLiteral(":/pictures/theme/") + QLatin1String(name) + QStringLiteral(".png"));
}
} // namespace

// The object is a widget holding pixmaps, so the application object must exist before the first
// call, and calls belong on the GUI thread. References and pointers taken from the instance, its
// menus included, end with Unload.
frmGraphics& frmGraphics::Get()
{
    if (!g_instance)
        g_instance = new frmGraphics();
    return *g_instance;
}

bool frmGraphics::IsLoaded()
{
    return g_instance != nullptr;
}

void frmGraphics::Unload()
{
    delete g_instance;
    g_instance = nullptr;
}

frmGraphics::frmGraphics() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("frmGraphics"));
    setAttribute(Qt::WA_DontShowOnScreen);
    InitPictureResources();
    LoadPictures();
    BuildMenus();
    // This comes last, when the pictures and menus are ready. The instance pointer is still null
    // until the constructor returns, so code run from here must use the window it is given; a call
    // to Get would start building another one.
    mdlKNVL::FormLoaded(this);
}

frmGraphics::~frmGraphics()
{
    // Reported while the members and menus still exist; they are destroyed after this body has
    // run.
    mdlKNVL::FormUnloaded(this);
}

QCursor frmGraphics::HandCursor() const
{
    return QCursor(pctHand, 13, 6);
}

void frmGraphics::LoadPictures()
{
    Image1 = Theme("background");
    pctHand = Theme("hand");
    imgFancyBulletOnGreen = Theme("bullet");
    imgHelpSmall = Theme("help");
    imgHelpSmallGreen = Theme("help_green");
    imgHelpSmallBlue = Theme("help_blue");
    imgRight = Theme("shadow_right");
    imgBottom = Theme("shadow_bottom");
    imgTopRight = Theme("shadow_top_right");
    imgBottomLeft = Theme("shadow_bottom_left");
    imgBottomRight = Theme("shadow_bottom_right");
    pctStereoPicture = Theme("stereo_panel");
    imgSmallStereo = Theme("small_stereo");
    imgVolumeOn = Theme("volume_on");
    pctVolumePicture = Theme("volume_off");
    imgVolumeControl = Theme("volume_knob");
    imgStereoVolume = Theme("speaker");
    // The index is both the file suffix and the array slot, so sound_play_up_2 lands in slot 2,
    // the stop button. Renumbering the files would move pictures to other buttons.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i);
        imgSoundPlayUp[i] = QPixmap(QStringLiteral(":/pictures/theme/sound_play_up_") + n + QStringLiteral(".png"));
        imgSoundPlayDown[i] = QPixmap(QStringLiteral(":/pictures/theme/sound_play_down_") + n + QStringLiteral(".png"));
        imgSoundPlayDisabled[i]
            = QPixmap(QStringLiteral(":/pictures/theme/sound_play_disabled_") + n + QStringLiteral(".png"));
        imgSoundButtonUp[i] = QPixmap(QStringLiteral(":/pictures/theme/sound_button_up_") + n + QStringLiteral(".png"));
        imgSoundButtonDown[i]
            = QPixmap(QStringLiteral(":/pictures/theme/sound_button_down_") + n + QStringLiteral(".png"));
    }
    imgMoviePlayUp = Theme("movie_play_up");
    imgMoviePlayDown = Theme("movie_play_down");
    imgBigClock = Theme("big_clock");
    imgLoadingThumb = Theme("loading_thumb");
    imgCantFindThumb = Theme("cant_find_thumb");
    imgSmallBox = Theme("small_box");
    imgNoFrontPage = Theme("no_front_page");
    imgNoFrontPageHi = Theme("no_front_page_hi");
    pctTabHi = Theme("tab_hi");
    pctTabLow = Theme("tab_low");
    pctColorDisabled = Theme("color_disabled");
    pctTransition1 = Theme("transition1");
    pctTransition2 = Theme("transition2");
    // These two come from the product folder, so Theme, which adds the theme folder, cannot load
    // them.
    pctFullProgress = QPixmap(QStringLiteral(":/pictures/product/progress_full.png"));
    pctEmptyProgress = QPixmap(QStringLiteral(":/pictures/product/progress_empty.png"));
}

const std::array<frmGraphics::StereoPart, 19>& frmGraphics::pctStereo()
{
    // Built once, on the first call, and kept to the end of the program, so callers may hold the
    // reference. The 19 must match the rows here and in the header: too many rows do not compile,
    // while too few leave zero-filled parts with a null name. In pixels, the 3570 x 1425 twips of
    // the first row are 238 x 95.
    static const std::array<StereoPart, 19> parts = {{
        {"pctStereo", -1, QRect(0, 0, 3570, 1425), ""},
        {"pctVolume", -1, QRect(2325, 855, 1035, 360), ""},
        {"imgVolumeControl", -1, QRect(360, 0, 240, 360), ""},
        {"pctASStatus", -1, QRect(1985, 690, 1315, 75), ""},
        {"shpASStatus", -1, QRect(0, 0, 615, 90), ""},
        {"ledASTime", -1, QRect(2000, 225, 1300, 400), ""},
        {"audioVis", -1, QRect(300, 795, 1590, 435), ""},
        {"imgStereoVolume", -1, QRect(2025, 915, 240, 240), ""},
        {"imgAS_SoundButton", 0, QRect(240, 840, 780, 390), " Click to choose from the Sound Library "},
        {"imgAS_SoundButton", 1, QRect(1040, 840, 780, 390), " Click to grab a CD track "},
        {"imgAS_SoundButton", 2, QRect(1840, 840, 780, 390), " Click to choose a sound file from your computer "},
        {"imgAS_SoundButton", 3, QRect(2640, 840, 780, 390), " Click for help and other sound options "},
        {"imgSoundPlayUp", 0, QRect(675, 300, 450, 405), " Play sound "},
        {"imgSoundPlayUp", 1, QRect(345, 330, 375, 360), " Record from microphone "},
        {"imgSoundPlayUp", 2, QRect(1105, 330, 375, 360), " Stop "},
        {"imgSoundPlayUp", 3, QRect(1460, 330, 375, 360), " Pause "},
        {"Line1", 11, QRect(260, 0, 0, 120), ""},
        {"Line1", 14, QRect(650, 0, 0, 120), ""},
        {"Line1", 15, QRect(950, 0, 0, 120), ""},
    }};
    return parts;
}

void frmGraphics::BuildMenus()
{
    // The sound options menu; the sound panel connects its own operations
    // to these items and prepares them before each popup.
    mnuSoundOptions = new QMenu(QStringLiteral("Sound Options"), this);
    mnuSoundOptions->setObjectName(QStringLiteral("mnuSoundOptions"));
    mnuAddSound = mnuSoundOptions->addMenu(QStringLiteral("&Add Sound"));
    mnuAddSound->setObjectName(QStringLiteral("mnuAddSound"));
    mnuAddFile = mnuAddSound->addAction(QStringLiteral("&Browse for file..."));
    mnuSoundLibrary = mnuAddSound->addAction(QStringLiteral("Choose from Sound &Library..."));
    mnuAddProject = mnuAddSound->addAction(QStringLiteral("Find sound already in &project..."));
    // The hidden item stays in the menu, so showing it later takes only setVisible(true) on the
    // member.
    mnuAddProject->setVisible(false);
    mnuAddCD = mnuAddSound->addAction(QStringLiteral("Grab Audio &CD track..."));
    mnuRecordMic = mnuSoundOptions->addAction(QStringLiteral("&Record from microphone"));
    mnuErase = mnuSoundOptions->addAction(QStringLiteral("&Erase Sound"));
    mnuAddToSoundLibrary = mnuSoundOptions->addAction(QStringLiteral("Add this sound to Sound &Library..."));

    mnuRichText = new QMenu(QStringLiteral("RichText Menu"), this);
    mnuRichText->setObjectName(QStringLiteral("mnuRichText"));
    mnuUndo = mnuRichText->addAction(QStringLiteral("&Undo"));
    mnuUndo->setVisible(false);
    // Hidden together with Undo above it, so that Cut is the first item seen.
    mnuRichText->addSeparator()->setVisible(false);
    mnuCut = mnuRichText->addAction(QStringLiteral("C&ut"), this, &frmGraphics::mnuCut_Click);
    mnuCopy = mnuRichText->addAction(QStringLiteral("C&opy"), this, &frmGraphics::mnuCopy_Click);
    mnuPaste = mnuRichText->addAction(QStringLiteral("&Paste"), this, &frmGraphics::mnuPaste_Click);
    mnuDelete = mnuRichText->addAction(QStringLiteral("&Delete"), this, &frmGraphics::mnuDelete_Click);
    mnuRichText->addSeparator();
    mnuSelectAll = mnuRichText->addAction(QStringLiteral("Select &All"), this, &frmGraphics::mnuSelectAll_Click);
    // addAction sets the caption but no object name. A new item needs a row here as well if it is
    // to be found by name.
    const std::pair<QAction*, const char*> names[]
        = {{mnuAddFile, "mnuAddFile"}, {mnuSoundLibrary, "mnuSoundLibrary"}, {mnuAddProject, "mnuAddProject"},
            {mnuAddCD, "mnuAddCD"}, {mnuRecordMic, "mnuRecordMic"}, {mnuErase, "mnuErase"},
            {mnuAddToSoundLibrary, "mnuAddToSoundLibrary"}, {mnuUndo, "mnuUndo"}, {mnuCut, "mnuCut"},
            {mnuCopy, "mnuCopy"}, {mnuPaste, "mnuPaste"}, {mnuDelete, "mnuDelete"}, {mnuSelectAll, "mnuSelectAll"}};
    for (const auto& [action, name] : names)
        action->setObjectName(QLatin1String(name));
}

void frmGraphics::mnuCopy_Click()
{
    // The selection goes to the clipboard as markup, so that formatting
    // survives a paste inside the program.
    if (!rt)
        return;
    const QTextCursor c = rt->textCursor();
    if (!c.hasSelection())
        return;
    // The markup is stored as the clipboard's plain text, not as a separate HTML format.
    // mnuPaste_Click depends on this: it reads the text back and recognises the markup in it.
    if (QClipboard* cb = QApplication::clipboard())
        cb->setText(c.selection().toHtml());
}

void frmGraphics::mnuCut_Click()
{
    // Copying has to come first, because deleting removes the selection that the copy reads. With
    // no box or no selection, both steps do nothing.
    mnuCopy_Click();
    mnuDelete_Click();
}

void frmGraphics::mnuPaste_Click()
{
    if (!rt)
        return;
    QClipboard* cb = QApplication::clipboard();
    if (!cb)
        return;
    const QString text = cb->text();
    QTextCursor c = rt->textCursor();
    // Qt guesses from the text whether it holds markup: a copied selection goes in with its
    // formatting, while a plain word goes in as it is. Either way it replaces the current
    // selection.
    if (Qt::mightBeRichText(text))
        c.insertHtml(text);
    else
        c.insertText(text);
    // textCursor returned a copy, so the box's own caret follows to the end of the pasted text
    // only when the cursor is set back.
    rt->setTextCursor(c);
}

void frmGraphics::mnuDelete_Click()
{
    if (!rt)
        return;
    QTextCursor c = rt->textCursor();
    // Without a selection this removes nothing, so Delete does not take the character after the
    // caret as the key would.
    c.removeSelectedText();
    rt->setTextCursor(c);
}

void frmGraphics::mnuSelectAll_Click()
{
    if (rt)
        rt->selectAll();
}
