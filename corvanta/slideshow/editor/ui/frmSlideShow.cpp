/*
 * Builds the slideshow editor window and ties its controls to a SlideshowDocument, which holds the
 * rows, the options and the changed flag. User actions reach handlers through signals or through
 * eventFilter, the handlers change the document, and CheckPictureListEnables and RefreshTotals
 * then bring buttons, arrows and totals back in line. OpenSlideshow sets folder and file name and
 * runs Form_Load; closing goes through Form_QueryUnload, which may refuse, and then Form_Unload,
 * which hides the window for reuse. The organizer, dialogs and engine can be swapped, and
 * SetSlideshowPlayMode locks editing while a show runs or is paused.
 */
#include "frmSlideShow.h"

#include "mdlRaredoWindows.h"
#include "AudioFile.h"
#include "AudioLevelDisplay.h"
#include "AudioPlayer.h"
#include "ControlTag.h"
#include "EditorSeams.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageList.h"
#include "ItemGridView.h"
#include "MovieProgressDisplay.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "SlideshowCells.h"
#include "SlideshowListView.h"
#include "SlideshowSoundHost.h"
#include "ShowEngine.h"
#include "SoundPanel.h"
#include "TestRunDisplay.h"
#include "Twips.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "frmSilence.h"
#include "frmSoundLibrary.h"
#include "frmTextSlide.h"
#include "frmTransitions.h"
#include "frmWhichFolder.h"
#include "mdlCommonToPlaydeck.h"
#include "mdlFileFormat.h"
#include "mdlProgressPaint.h"
#include "ImageControl.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLFonts.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoWait.h"
#include "mdlSettings.h"
#include "mdlToolbar.h"
#include "HelpKey.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <cmath>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>

namespace {

constexpr int kHelpContext = 204;
const QColor kLinkColour(61, 94, 109);
const QColor kLinkHover(126, 165, 159);
const QColor kPanelColour(61, 94, 109);
// The name of the setting that can replace the built-in address below; lblTutorials_Click passes
// the built-in one as the fallback.
const QString kTutorialsSetting = QStringLiteral("Slideshow Tutorials Address");
const QString kTutorialsAddress = QStringLiteral("https://www.corvanta.example/tutorials/slideshows");

QRect Px(int left, int top, int width, int height)
{
    return {left, top, width, height};
}

// A plain child QWidget does not paint its palette's window colour by itself, so
// autoFillBackground has to be on for the colour to show.
QWidget* Panel(QWidget* parent, const char* name, const QRect& r, const QString& tag, const QColor& colour)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    cv::SetTag(w, tag);
    return w;
}

// Tag and style are applied only when given, so a label made without them keeps an unset tag and
// the look it inherits.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r, const QString& tag = QString(),
    const QString& style = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    if (!tag.isEmpty())
        cv::SetTag(l, tag);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& r, const QString& tag)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    cv::SetTag(b, tag);
    return b;
}

const QString kWhite = QStringLiteral("color: white; background: transparent;");

} // namespace

// The modal windows of the editor, as the document asks for them.
class frmSlideShow::WindowDialogs final : public SlideshowDialogs {
public:
    explicit WindowDialogs(frmSlideShow& w) : m_w(w) { }
    // The chooser's own Chosen() decides, not the result of exec(). No choice comes back as
    // nullopt, which the caller can tell apart from any folder string.
    std::optional<QString> ChooseFolder(
        const std::vector<SlideshowFolderNode>& nodes, const QString& preselected) override
    {
        frmWhichFolder chooser(nodes, preselected, &m_w);
        chooser.exec();
        if (!chooser.Chosen())
            return std::nullopt;
        return chooser.SlideshowFolder;
    }
    // The value goes in as the current choice and comes back changed only when the chooser is
    // accepted; on a cancel it is left exactly as it was. The slide's value and the slideshow's
    // default pass through the same conversion, so the chooser sees both in one form.
    bool ChooseTransition(
        SlideshowTransition& value, const SlideshowTransition& slideshowDefault, bool forSlide) override
    {
        auto toChoice = [](const SlideshowTransition& t) {
            TransitionChoiceValues v;
            v.TransitionChoice = t.number;
            v.TransitionChoiceTime = t.milliseconds;
            v.TransitionChoiceRate = t.rate;
            v.TransitionChoiceBounce = t.bounce;
            return v;
        };
        TransitionChoiceValues v = toChoice(value);
        if (!frmTransitions::Choose(v, toChoice(slideshowDefault), forSlide, &m_w))
            return false;
        value = SlideshowTransition {
            v.TransitionChoice, v.TransitionChoiceTime, v.TransitionChoiceRate, v.TransitionChoiceBounce};
        return true;
    }
    std::optional<QString> ChooseFont(const QString& current) override
    {
        // The font chooser is a replaceable function of the window. While none is set the answer
        // is nullopt, the same type of answer a chooser can give for no choice.
        return m_w.fontChooser ? m_w.fontChooser(current) : std::nullopt;
    }
    bool ChooseDefaultSeconds() override
    {
        frmSilence dialog(m_w.doc, &m_w);
        // This flag is what sends the dialog's OK to SetDefaultSlideSeconds instead of to a row of
        // the music list, so it must be set before exec().
        dialog.defaultSlideSecondsMode = true;
        dialog.SetSeconds(m_w.doc.SlideshowOfficialDefaultDuration);
        dialog.modifyingRow = m_w.doc.lstOptions.RowIndex(QStringLiteral("defaultDuration"));
        return dialog.exec() == QDialog::Accepted;
    }

private:
    frmSlideShow& m_w;
};

frmSlideShow::frmSlideShow(QWidget* parent)
        : QDialog(parent), m_windowDialogs(std::make_unique<WindowDialogs>(*this)),
          m_testRunDisplay(std::make_unique<TestRunDisplay>(*this)), m_organizer(&m_standInOrganizer),
          m_engine(&m_standInEngine)
{
    setObjectName(QStringLiteral("frmSlideShow"));
    setWindowTitle(QStringLiteral("Slideshow Creator"));
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    doc.dialogs = m_windowDialogs.get();
    // The order matters: BuildLists puts its views inside pctSlides, pctMusic and pctDetails[1],
    // which BuildControls creates.
    BuildControls();
    BuildLists();
    connect(&doc, &SlideshowDocument::displayChanged, this, &frmSlideShow::RefreshTotals);
    // The cells are drawn by this window from the document's values, so a repaint of the viewports
    // is enough to show a change. The options list is included because it draws the default
    // transition.
    connect(&doc, &SlideshowDocument::picturesRedrawNeeded, this, [this] {
        lstPictures->viewport()->update();
        lstOptions->viewport()->update();
    });
    connect(&doc, &SlideshowDocument::setTabRequested, this, &frmSlideShow::SetTab);
    // The first save gives the slideshow its item, and so its narration.
    connect(&doc, &SlideshowDocument::slideshowItemMade, this, [this] { ShowNarration(); });
    connect(&doc, &SlideshowDocument::thumbnailsWanted, this, [this] { thumbs.Start(); });
    connect(&doc, &SlideshowDocument::thumbnailsCleared, this, [this] { thumbs.Clear(); });
    connect(&doc, &SlideshowDocument::thumbnailReleased, this, [this](const QString& tag) { thumbs.Release(tag); });
    thumbs.rowDone = [this](int) { lstPictures->viewport()->update(); };
    // Turns a text slide's stored record into its thumbnail. Numbers are read through a helper
    // that trims them and supplies a fallback, such as -1 for a missing font size. Font name and
    // text are read directly and untrimmed, so spaces in the slide's text survive.
    thumbs.renderTextSlide = [](const ParsedRecord& data, int width, int height) {
        auto field = [&](const char* name, const char* fallback = "") {
            return mdlFileFormat::GetField(data, QString::fromLatin1(name), QString::fromLatin1(fallback)).trimmed();
        };
        bool back = false, fore = false;
        const int background = field("background color").toInt(&back);
        const int font = field("font color").toInt(&fore);
        // A missing or non-numeric colour makes toInt report failure, and either one failing gives
        // a null image.
        if (!back || !fore)
            return QImage(); // no colours: nothing to draw
        cv::ImageControl lead;
        mdlCommonToPlaydeck::GenerateTextSlide(lead, width, height, background, font,
            mdlFileFormat::GetField(data, QStringLiteral("font"), QString()),
            mdlFileFormat::GetField(data, QStringLiteral("text"), QString()), field("border lines").toInt() != 0,
            field("drop shadow").toInt() != 0, float(field("font size", "-1").toDouble()));
        return lead.ImageAsPicture();
    };
    // Rows, selection and current cell of either list all decide which buttons and arrows are on,
    // so the six signals lead to the one method that works the whole state out afresh.
    for (SlideshowList* list : {&doc.lstPictures, &doc.lstMusic}) {
        connect(list, &SlideshowList::rowsReset, this, &frmSlideShow::CheckPictureListEnables);
        connect(list, &SlideshowList::selectionChanged, this, &frmSlideShow::CheckPictureListEnables);
        connect(list, &SlideshowList::currentCellChanged, this, &frmSlideShow::CheckPictureListEnables);
    }
    SetTab(1);
    CheckPictureListEnables();
    RefreshTotals();
}

// An open window is unloaded first, while its players and engine are still connected. The players
// are then detached, because their callbacks capture this window, and the engine is detached
// because its display is owned by this window and goes away with it.
frmSlideShow::~frmSlideShow()
{
    if (m_open)
        Form_Unload();
    UsePreviewOutput(nullptr);
    UseTestRunPlayer(nullptr);
    // The program's engine outlives the window.
    if (m_showEngine) {
        m_showEngine->SetDisplay(nullptr);
        m_showEngine->SetAudioOutput(nullptr);
    }
}

void frmSlideShow::SetOrganizer(SlideshowOrganizer* organizer)
{
    m_organizer = organizer ? organizer : &m_standInOrganizer;
    doc.organizer = m_organizer;
}

void frmSlideShow::SetDialogs(SlideshowDialogs* dialogs)
{
    doc.dialogs = dialogs ? dialogs : m_windowDialogs.get();
}

void frmSlideShow::SetEngine(SlideshowEngine* engine)
{
    if (m_showEngine && engine != m_showEngine) {
        m_showEngine->SetDisplay(nullptr);
        m_showEngine->SetAudioOutput(nullptr);
        m_showEngine = nullptr;
    }
    m_engine = engine ? engine : &m_standInEngine;
    doc.engine = m_engine;
}

// A preview still playing is ended on the old output before the pointer changes, because
// AudioPlayerInList_EndPlay stops whatever m_previewOutput points at. The old output's callbacks
// are cleared as well; they capture this window and could otherwise call it after the switch or
// after its end.
void frmSlideShow::UsePreviewOutput(ShowAudioOutput* output)
{
    if (m_previewRow != 0)
        AudioPlayerInList_EndPlay();
    if (m_previewOutput) {
        m_previewOutput->bufferWanted = nullptr;
        m_previewOutput->playEnded = nullptr;
    }
    m_previewOutput = output;
    if (output) {
        output->bufferWanted = [this] { LoadPlayBufferInList(); };
        output->playEnded = [this] { AudioPlayerInList_EndPlay(); };
    }
}

// The earlier timer connection is cut first, so a replaced player no longer feeds the level
// display. Disconnecting a connection that was never made does nothing in Qt, which makes the
// first call fine. Null leaves the window without a player.
void frmSlideShow::UseTestRunPlayer(cv::AudioPlayer* player)
{
    QObject::disconnect(m_testRunTimer);
    m_testRunPlayer = player;
    if (player)
        m_testRunTimer = connect(player, &cv::AudioPlayer::Timer, this, [this] { AudioPlayerTestRun_Timer(); });
}

void frmSlideShow::AudioPlayerTestRun_Timer()
{
    try {
        if (!m_testRunPlayer)
            return;
        // The channel count is raised to at least 1, so the request below is never for zero
        // samples. It asks for 10024 samples per channel: a stereo player is asked for 2 x 10024 =
        // 20048.
        const int channels = std::max(1, m_testRunPlayer->ArrayChannels());
        // The display must know frequency and channels before it receives samples in that format.
        audioVisSlideshow->SetFormatArray(m_testRunPlayer->ArrayFrequency(), channels);
        audioVisSlideshow->SendArray(m_testRunPlayer->GetCurrentArray(qint64(channels) * 10024));
    } catch (...) {
        // A level display that cannot be fed stays as it is.
    }
}

// SetEngine comes first because it clears m_showEngine when the engine differs; the pointer is set
// again only afterwards. Display and output are then attached to the new engine. The same object
// is thus known twice, as the general m_engine and as the ShowEngine that takes a display.
void frmSlideShow::UseShowEngine(ShowEngine& engine, ShowAudioOutput* output)
{
    SetEngine(&engine);
    m_showEngine = &engine;
    engine.SetDisplay(m_testRunDisplay.get());
    engine.SetAudioOutput(output);
}

// --- Building -----------------------------------------------------------------

void frmSlideShow::BuildControls()
{
    // The fixed pixel positions below belong to this design size. At 15 twips a pixel it is 811 by
    // 527, which leaves 12 pixels to the right of the music panel (464 + 335 = 799), the same
    // margin as on the left.
    const int w = cv::TwipsToPixels(12165);
    const int h = cv::TwipsToPixels(7905);
    resize(w, h);
    SetDesignSize(w, h);

    pctToolbar = Panel(this, "pctToolbar", Px(0, 0, w, 42), QStringLiteral("AnchorL AnchorR"), QColor(42, 65, 70));
    pctSave = new cv::ToolbarPictureButton(QStringLiteral("pctSave"), pctToolbar);
    imgListToolbar().LoadFolder(QStringLiteral(":/pictures/toolbar/frmSlideShow/imgListToolbar"));
    // With the picture present the button takes its size and is centred in the 42-pixel bar: a
    // picture 30 high stands at (42 - 30) / 2 = 6. Without it the button falls back to a text
    // caption, so saving stays possible.
    if (imgListToolbar().Contains(QStringLiteral("pctSave_Normal"))) {
        const QPixmap& p = imgListToolbar().ItemPicture(QStringLiteral("pctSave_Normal"));
        pctSave->setPixmap(p);
        pctSave->setGeometry(6, (42 - p.height()) / 2, p.width(), p.height());
    } else {
        pctSave->setText(QStringLiteral("Save"));
        pctSave->setGeometry(6, 6, 60, 30);
    }
    pctSave->setToolTip(QStringLiteral(" Save "));
    cv::SetTag(pctSave, QStringLiteral("NeedHand"));
    connect(pctSave, &cv::ToolbarPictureButton::Click, this, &frmSlideShow::pctSave_Click);
    connect(pctSave, &cv::ToolbarPictureButton::MouseMove, this,
        [this] { mdlToolbar::HighlightToolbarButton(*this, *pctSave, false); });
    connect(pctSave, &cv::ToolbarPictureButton::MouseDown, this,
        [this] { mdlToolbar::PressToolbarButton(*this, *pctSave); });
    connect(pctSave, &cv::ToolbarPictureButton::MouseUp, this,
        [this] { mdlToolbar::HighlightToolbarButton(*this, *pctSave, true); });

    Label6 = Label(this, "Label6", QStringLiteral("Slideshow Title"), Px(12, 50, 200, 18), {},
        QStringLiteral("font-weight: bold; font-size: 11pt; background: transparent;"));
    Label3 = Label(
        this, "Label3", QStringLiteral("Title"), Px(12, 74, 40, 20), {}, QStringLiteral("background: transparent;"));
    txtTitle = new QLineEdit(QStringLiteral("(untitled)"), this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setGeometry(56, 72, 560, 22);
    cv::SetTag(txtTitle, QStringLiteral("AnchorL AnchorR"));
    txtTitle->installEventFilter(this);
    // The textEdited signal comes from the user's typing and not from setText. Form_Load and
    // OpenSlideshow can therefore fill the field without marking the slideshow as changed.
    connect(txtTitle, &QLineEdit::textEdited, this, [this](const QString& t) {
        doc.txtTitle = t;
        doc.StuffChanged = true;
    });
    Image1 = Label(this, "Image1", QString(), Px(w - 150, 46, 140, 48), QStringLiteral("AnchorR"));
    Image1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The slide list panel.
    pctSlides = Panel(this, "pctSlides", Px(12, 104, 440, 330),
        QStringLiteral("NeedsShadow AnchorT AnchorB AnchorR AnchorL"), kPanelColour);
    Label1 = Label(pctSlides, "Label1", QStringLiteral("Slides"), Px(8, 4, 200, 18), {},
        kWhite + QStringLiteral("font-weight: bold;"));
    Picture4 = new QWidget(pctSlides);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setGeometry(406, 24, 28, 70);
    cv::SetTag(Picture4, QStringLiteral("AnchorR"));
    Picture2
        = Panel(pctSlides, "Picture2", Px(300, 270, 132, 52), QStringLiteral("AnchorB AnchorR"), QColor(42, 65, 70));
    Label(Picture2, "Label4", QStringLiteral("Items"), Px(6, 4, 50, 18), {}, kWhite);
    Label(Picture2, "Label5", QStringLiteral("Time"), Px(6, 26, 50, 18), {}, kWhite);
    lblPictureCount = Label(Picture2, "lblPictureCount", QStringLiteral("0"), Px(60, 4, 66, 18), {}, kWhite);
    lblPictureTime = Label(Picture2, "lblPictureTime", QStringLiteral("0:00"), Px(60, 26, 66, 18), {}, kWhite);
    cmdAddPictures
        = Button(pctSlides, "cmdAddPictures", QStringLiteral("Add"), Px(8, 272, 72, 24), QStringLiteral("AnchorB"));
    cmdModify
        = Button(pctSlides, "cmdModify", QStringLiteral("Modify"), Px(84, 272, 72, 24), QStringLiteral("AnchorB"));
    cmdRemovePictures = Button(
        pctSlides, "cmdRemovePictures", QStringLiteral("Remove"), Px(160, 272, 72, 24), QStringLiteral("AnchorB"));
    lblCannotModifyPictures
        = Label(pctSlides, "lblCannotModifyPictures", QStringLiteral("(Cannot modify while slideshow is playing)"),
            Px(8, 302, 280, 18), QStringLiteral("AnchorB AnchorL AnchorR"), kWhite);
    // Hidden until SetSlideshowPlayMode locks the lists; the note then shows while the buttons are
    // hidden.
    lblCannotModifyPictures->hide();
    lblForcePictureTimes = Label(this, "lblForcePictureTimes",
        QStringLiteral("Click here to force the display times of the pictures so that "
                       "pictures end when the music ends"),
        Px(12, 440, 440, 32), QStringLiteral("AnchorB AnchorL AnchorR"));
    lblForcePictureTimes->setWordWrap(true);
    // A QLabel has no click signal, so the link's clicks and hover colour are handled in
    // eventFilter.
    lblForcePictureTimes->installEventFilter(this);
    lblForcePictureTimes->setMouseTracking(true);

    // The music list panel.
    pctMusic = Panel(
        this, "pctMusic", Px(464, 104, 335, 176), QStringLiteral("NeedsShadow AnchorT AnchorR AnchorB"), kPanelColour);
    Label2 = Label(pctMusic, "Label2", QStringLiteral("Music"), Px(8, 4, 200, 18), {},
        kWhite + QStringLiteral("font-weight: bold;"));
    Picture5 = new QWidget(pctMusic);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setGeometry(300, 24, 28, 70);
    Picture3 = Panel(pctMusic, "Picture3", Px(196, 122, 132, 48), QStringLiteral("AnchorB"), QColor(42, 65, 70));
    Label(Picture3, "Label7", QStringLiteral("Items"), Px(6, 4, 50, 18), {}, kWhite);
    Label(Picture3, "Label8", QStringLiteral("Time"), Px(6, 24, 50, 18), {}, kWhite);
    lblMusicCount = Label(Picture3, "lblMusicCount", QStringLiteral("0"), Px(60, 4, 66, 18), {}, kWhite);
    lblMusicTime = Label(Picture3, "lblMusicTime", QStringLiteral("0:00"), Px(60, 24, 66, 18), {}, kWhite);
    cmdAddMusic = Button(pctMusic, "cmdAddMusic", QStringLiteral("Add"), Px(8, 124, 58, 24), QStringLiteral("AnchorB"));
    cmdModifySound
        = Button(pctMusic, "cmdModifySound", QStringLiteral("Modify"), Px(70, 124, 58, 24), QStringLiteral("AnchorB"));
    cmdRemoveMusic
        = Button(pctMusic, "cmdRemoveMusic", QStringLiteral("Remove"), Px(132, 124, 58, 24), QStringLiteral("AnchorB"));
    lblCannotModifyMusic
        = Label(pctMusic, "lblCannotModifyMusic", QStringLiteral("(Cannot modify while slideshow is playing)"),
            Px(8, 122, 184, 48), QStringLiteral("AnchorB"), kWhite);
    // Where the hidden buttons stood, left of the totals box: the panel is
    // too narrow for the note on one line beside it.
    lblCannotModifyMusic->setWordWrap(true);
    lblCannotModifyMusic->hide();

    // Index 0 is the up arrow and 1 the down arrow, at y = 2 and y = 36. The tag holds the arrow's
    // look: 0 off, 1 normal, 2 under the mouse, 3 pressed. It starts at "0", and
    // CheckPictureListEnables sets the first real look.
    for (int i = 0; i < 2; ++i) {
        pctPictureVert[size_t(i)] = new cv::PictureBox(Picture4);
        pctPictureVert[size_t(i)]->setObjectName(QStringLiteral("pctPictureVert%1").arg(i));
        pctPictureVert[size_t(i)]->setGeometry(2, 2 + i * 34, 24, 30);
        pctMusicVert[size_t(i)] = new cv::PictureBox(Picture5);
        pctMusicVert[size_t(i)]->setObjectName(QStringLiteral("pctMusicVert%1").arg(i));
        pctMusicVert[size_t(i)]->setGeometry(2, 2 + i * 34, 24, 30);
        for (cv::PictureBox* arrow : {pctPictureVert[size_t(i)], pctMusicVert[size_t(i)]}) {
            arrow->installEventFilter(this);
            arrow->setMouseTracking(true);
            cv::SetTag(arrow, QStringLiteral("0"));
            arrow->setCursor(Qt::PointingHandCursor);
        }
    }

    // The tabs and their panels.
    static const char* const captions[] = {"", "Options", "Test Run", "Autoplay Sound", "Movie"};
    // Tab numbers run from 1 to 4 and index the arrays directly, which is why slot 0 of the
    // captions is empty. The tabs stand 84 pixels apart, so the fourth begins at 464 + 3 x 84 =
    // 716.
    for (int t = 1; t <= 4; ++t) {
        pctTab[size_t(t)] = Label(this, "pctTab", QString(), Px(464 + (t - 1) * 84, 286, 82, 26),
            t >= 3 ? QStringLiteral("AnchorR AnchorB NeedsShadow") : QStringLiteral("AnchorR AnchorB"));
        pctTab[size_t(t)]->setObjectName(QStringLiteral("pctTab%1").arg(t));
        pctTab[size_t(t)]->setScaledContents(true);
        pctTab[size_t(t)]->installEventFilter(this);
        lblTabCaption[size_t(t)] = Label(pctTab[size_t(t)], "lblTabCaption", QString::fromLatin1(captions[t]),
            Px(0, 0, 82, 26), {}, QStringLiteral("background: transparent;"));
        lblTabCaption[size_t(t)]->setObjectName(QStringLiteral("lblTabCaption%1").arg(t));
        lblTabCaption[size_t(t)]->setAlignment(Qt::AlignCenter);
        // The tab's caption in 8 points, smaller only where a long one
        // would not fit its tab.
        QFont small = lblTabCaption[size_t(t)]->font();
        // The limit is the tab's 82 pixels less 6, so 76. A caption too long even at 6 points
        // keeps 6, because the last size tried stays in the font.
        for (double points = 8; points >= 6; points -= 0.5) {
            small.setPointSizeF(points);
            if (QFontMetrics(small).horizontalAdvance(lblTabCaption[size_t(t)]->text()) <= lblTabCaption[size_t(t)]->width() - 6)
                break;
        }
        lblTabCaption[size_t(t)]->setFont(small);
        // Clicks pass through the caption to the tab picture beneath it, the object eventFilter
        // compares with.
        lblTabCaption[size_t(t)]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QRect panel(464, 312, 335, 168);
    const QString panelTag = QStringLiteral("NeedsShadow AnchorR AnchorB");
    // These panels share one rectangle and start hidden, so showing one means hiding the others.
    // Panel 0 holds the note that the slideshow must be saved first; SetTab falls back to it for
    // the Movie tab of a slideshow without a file name.
    for (int i = 0; i <= 4; ++i) {
        pctDetails[size_t(i)] = Panel(this, "pctDetails", panel, panelTag, QColor(221, 229, 229));
        pctDetails[size_t(i)]->setObjectName(QStringLiteral("pctDetails%1").arg(i));
        pctDetails[size_t(i)]->hide();
    }
    auto* saveFirst
        = Label(pctDetails[0], "Label12", QStringLiteral("Must click the \"Save\" button first."), Px(10, 60, 315, 40));
    saveFirst->setAlignment(Qt::AlignCenter);
    // The test run's controls are children of pctDetails[2], so the loop above has to have run.
    BuildTestRun();
    BuildMovieTab(panel, panelTag);
    lblAutoplayExplanation = Label(pctDetails[3], "lblAutoplayExplanation",
        QStringLiteral("This sound does not play during the slideshow.  It is played in the project browser.  (e.g. "
                       "record \"This slide show is of...\")"),
        Px(10, 6, 315, 48));
    lblAutoplayExplanation->setWordWrap(true);
    // An empty holder for now: Form_Load puts the narration's sound panel into it.
    pctStereo = new QWidget(pctDetails[3]);
    pctStereo->setObjectName(QStringLiteral("pctStereo"));
    pctStereo->setGeometry(10, 58, 315, 104);

    cmdOK = Button(this, "cmdOK", QStringLiteral("OK"), Px(w - 178, h - 40, 80, 28), QStringLiteral("AnchorR AnchorB"));
    cmdCancel = Button(
        this, "cmdCancel", QStringLiteral("&Close"), Px(w - 92, h - 40, 80, 28), QStringLiteral("AnchorR AnchorB"));
    // Push buttons in a QDialog are auto-default, so Enter pressed in another control could
    // trigger one. Turning it off keeps Enter from closing the editor through OK or Close.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    lblTutorials = Label(this, "lblTutorials", QStringLiteral("View Slideshow Tutorials"), Px(w - 390, h - 34, 170, 18),
        QStringLiteral("AnchorR AnchorB"));
    lblTutorials->installEventFilter(this);
    lblTutorials->setMouseTracking(true);
    lblTutorials->setCursor(Qt::PointingHandCursor);
    imgHelpSmall
        = Label(this, "imgHelpSmall", QString(), Px(w - 206, h - 36, 20, 20), QStringLiteral("AnchorR AnchorB"));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    // The link colour is set through the palette and not through a style sheet, because
    // eventFilter swaps the same palette entry when the mouse enters and leaves.
    for (QLabel* link : {lblTutorials, lblForcePictureTimes}) {
        QPalette p = link->palette();
        p.setColor(QPalette::WindowText, kLinkColour);
        link->setPalette(p);
    }
    lblForcePictureTimes->setCursor(Qt::PointingHandCursor);
    connect(cmdOK, &QPushButton::clicked, this, &frmSlideShow::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSlideShow::cmdCancel_Click);

    // The shared Add and Remove menus of both lists.
    mnuAdd = new QMenu(QStringLiteral("Add"), this);
    // One set of actions serves both lists. SetupMenuItems has to run before a menu opens: it
    // words the actions for slides or music and records the list that the handlers will work on.
    mnuSoundLibrary = mnuAdd->addAction(QStringLiteral("From Sound &Library"));
    mnubar5 = mnuAdd->addSeparator();
    mnuAddAllPictures = mnuAdd->addAction(QStringLiteral("&All Pictures in Project"));
    mnuAddAllPicturesNoDuplicates
        = mnuAdd->addAction(QStringLiteral("All Pictures in Project that aren't in this &Slideshow (no duplicates)"));
    mnuAddPicturesIndividual[0] = mnuAdd->addAction(QStringLiteral("Select &Individual Pictures"));
    mnuAddPicturesIndividual[1] = mnuAdd->addAction(QStringLiteral("Select &Folders to Add Pictures From"));
    mnuAdd->addSeparator();
    mnuAddTextSlide = mnuAdd->addAction(QStringLiteral("Text Slide / Silence"));
    mnuRemove = new QMenu(QStringLiteral("Remove"), this);
    mnuRemoveSelected = mnuRemove->addAction(QStringLiteral("&Selected Picture(s)"));
    mnuRemoveAll = mnuRemove->addAction(QStringLiteral("&All Pictures"));
    mnuRightClick = new QMenu(this);
    mnuRightClick->addMenu(mnuAdd);
    mnuRightClick->addMenu(mnuRemove);
    mnuDuplicate = mnuRightClick->addAction(QStringLiteral("D&uplicate"));
    connect(mnuDuplicate, &QAction::triggered, this, &frmSlideShow::mnuDuplicate_Click);
    connect(mnuRemoveSelected, &QAction::triggered, this, &frmSlideShow::mnuRemoveSelected_Click);
    connect(mnuRemoveAll, &QAction::triggered, this, &frmSlideShow::mnuRemoveAll_Click);
    connect(mnuAddAllPictures, &QAction::triggered, this, [this] { mnuAddAllPictures_Click(false); });
    connect(mnuAddAllPicturesNoDuplicates, &QAction::triggered, this, [this] { mnuAddAllPictures_Click(true); });
    // The index is captured by value because the loop variable is gone by the time the action is
    // triggered.
    for (int index = 0; index < 2; ++index)
        connect(mnuAddPicturesIndividual[size_t(index)], &QAction::triggered, this,
            [this, index] { mnuAddPicturesIndividual_Click(index); });
    connect(mnuAddTextSlide, &QAction::triggered, this, &frmSlideShow::mnuAddTextSlide_Click);
    connect(mnuSoundLibrary, &QAction::triggered, this, &frmSlideShow::mnuSoundLibrary_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmSlideShow::cmdModify_Click);
    connect(cmdAddPictures, &QPushButton::clicked, this, [this] {
        SetupMenuItems(0);
        mnuAdd->popup(cmdAddPictures->mapToGlobal(QPoint(0, cmdAddPictures->height())));
    });
    connect(cmdAddMusic, &QPushButton::clicked, this, [this] {
        SetupMenuItems(1);
        mnuAdd->popup(cmdAddMusic->mapToGlobal(QPoint(0, cmdAddMusic->height())));
    });
    connect(cmdRemovePictures, &QPushButton::clicked, this, [this] {
        // Removing the selection needs a current row; CurRow is 0 when there is none. The action
        // is shared, so its state is worked out again for the list whose button was pressed.
        mnuRemoveSelected->setEnabled(doc.lstPictures.RowCount() > 0 && doc.lstPictures.CurRow() > 0);
        SetupMenuItems(0);
        mnuRemove->popup(cmdRemovePictures->mapToGlobal(QPoint(0, cmdRemovePictures->height())));
    });
    connect(cmdRemoveMusic, &QPushButton::clicked, this, [this] {
        mnuRemoveSelected->setEnabled(doc.lstMusic.RowCount() > 0 && doc.lstMusic.CurRow() > 0);
        SetupMenuItems(1);
        mnuRemove->popup(cmdRemoveMusic->mapToGlobal(QPoint(0, cmdRemoveMusic->height())));
    });
}

// The Test Run tab: the display box with its prompt, the time display, the
// progress bar between "0:00" and the slides' total time, and the Play,
// Stop and Pause buttons.
void frmSlideShow::BuildTestRun()
{
    QWidget* tab = pctDetails[2];
    pctSlideshow = new cv::PictureBox(tab);
    pctSlideshow->setObjectName(QStringLiteral("pctSlideshow"));
    pctSlideshow->setGeometry(8, 8, 180, 135); // the size the large thumbnails have
    pctSlideshow->SetBackColor(Qt::black);
    pctSlideshow->Surface().fill(Qt::black);
    // As a child of the picture box the prompt lies over whatever the box shows, and the engine
    // turns it on and off through SetPromptVisible.
    lblClickPlay = Label(pctSlideshow, "lblClickPlay",
        QStringLiteral("Click the \"Play\" button to begin (the button with the green triangle)"),
        Px(12, 30, 156, 75), QString(), kWhite);
    lblClickPlay->setWordWrap(true);
    lblClickPlay->setAlignment(Qt::AlignCenter);

    Picture7 = Panel(tab, "Picture7", Px(196, 8, 131, 36), QString(), Qt::black);
    audioVisSlideshow = new AudioLevelDisplay(Picture7);
    audioVisSlideshow->setObjectName(QStringLiteral("audioVisSlideshow"));
    audioVisSlideshow->setGeometry(4, 4, 40, 28);
    ledTime = Label(Picture7, "ledTime", QStringLiteral("0:00"), Px(48, 2, 79, 32), QString(),
        QStringLiteral("color: rgb(80, 255, 80); background: transparent;"));
    ledTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont digits(QStringLiteral("Monospace"));
    // Should the named font be absent, the hint makes Qt look for a fixed-pitch one, which keeps
    // the digits from shifting sideways as the time runs.
    digits.setStyleHint(QFont::TypeWriter);
    digits.setPointSize(16);
    digits.setBold(true);
    ledTime->setFont(digits);

    pctSlideshowProgress = new cv::PictureBox(tab);
    pctSlideshowProgress->setObjectName(QStringLiteral("pctSlideshowProgress"));
    pctSlideshowProgress->setGeometry(196, 54, 131, 10);
    // The filter waits for this box's Show event and paints the bar empty then.
    pctSlideshowProgress->installEventFilter(this);
    Label11 = Label(tab, "Label11", QStringLiteral("0:00"), Px(196, 66, 50, 16));
    lblMaxTime = Label(tab, "lblMaxTime", QStringLiteral("0:00"), Px(277, 66, 50, 16));
    lblMaxTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    pctSmallBox = Panel(tab, "pctSmallBox", Px(196, 100, 131, 42), QString(), QColor(221, 229, 229));
    int place = 0;
    // The numbers 0, 2 and 3 are also the indexes into the button pictures, so they must stay as
    // they are. Slot 1 gets no label, which is why EnableButton and imgSlideshowButton_Click test
    // for null. The separate counter keeps the labels together at x = 4, 46 and 88.
    for (int i : {0, 2, 3}) {
        imgSlideshowButton[size_t(i)]
            = Label(pctSmallBox, "imgSlideshowButton", QString(), Px(4 + place++ * 42, 3, 36, 36), QStringLiteral("0"));
        imgSlideshowButton[size_t(i)]->setObjectName(QStringLiteral("imgSlideshowButton%1").arg(i));
        imgSlideshowButton[size_t(i)]->setCursor(Qt::PointingHandCursor);
        imgSlideshowButton[size_t(i)]->installEventFilter(this);
    }
    imgSlideshowButton[0]->setToolTip(QStringLiteral(" Play sound "));
    imgSlideshowButton[2]->setToolTip(QStringLiteral(" Stop "));
    imgSlideshowButton[3]->setToolTip(QStringLiteral(" Pause "));
}

void frmSlideShow::BuildLists()
{
    auto header = [](SlideshowListView* view) {
        view->horizontalHeader()->setStyleSheet(QStringLiteral(
            "QHeaderView::section { background: rgb(42,65,70); color: white; font-weight: bold; border: 0; }"));
        view->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    };
    lstPictures = new SlideshowListView(doc.lstPictures, pctSlides);
    lstPictures->setObjectName(QStringLiteral("lstPictures"));
    lstPictures->setGeometry(8, 24, 394, 242);
    // The 67-pixel background box that PaintSlideCell draws leaves 6 of these 73 pixels, 3 above
    // and 3 below.
    lstPictures->verticalHeader()->setDefaultSectionSize(73);
    cv::SetTag(lstPictures, QStringLiteral("AnchorT AnchorB AnchorR AnchorL"));
    lstPictures->SetCellPainter([this](QPainter* p, const QStyleOptionViewItem& o, int row, int col) {
        return PaintSlideCell(p, o, row, col);
    });
    // Asked for every role of a cell, this answers only the alignment; the empty QVariant leaves
    // the remaining roles without a value of their own. The transition column is left out because
    // PaintSlideCell draws it.
    lstPictures->Model().look = [this](int row, int col, int role) -> QVariant {
        if (role == Qt::TextAlignmentRole && doc.lstPictures.Col(col).key != QLatin1String("transition"))
            return int(Qt::AlignCenter);
        Q_UNUSED(row);
        return {};
    };
    header(lstPictures);
    lblNoPictures = Label(lstPictures, "lblNoPictures", QStringLiteral("(no items)"), Px(0, 0, 80, 20));
    lblNoPictures->setAlignment(Qt::AlignCenter);
    lblNoPictures->setAttribute(Qt::WA_TransparentForMouseEvents);

    lstMusic = new SlideshowListView(doc.lstMusic, pctMusic);
    lstMusic->setObjectName(QStringLiteral("lstMusic"));
    lstMusic->setGeometry(8, 24, 288, 94);
    lstMusic->verticalHeader()->setDefaultSectionSize(20);
    lstMusic->setWordWrap(false);
    cv::SetTag(lstMusic, QStringLiteral("AnchorT AnchorB"));
    lstMusic->SetCellPainter([this](QPainter* p, const QStyleOptionViewItem& o, int row, int col) {
        return PaintMusicCell(p, o, row, col);
    });
    lstMusic->Model().look = [this](int, int col, int role) -> QVariant {
        if (role == Qt::TextAlignmentRole && doc.lstMusic.Col(col).key == QLatin1String("duration"))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    };
    header(lstMusic);
    // The title takes what the other shown columns leave.
    doc.lstMusic.SetColWidth(doc.lstMusic.ColIndex(QStringLiteral("Title")), 288 - (18 + 110));
    // The width was set in the document's list, here to 288 - 128 = 160 pixels, and the view has
    // to take it over from there.
    lstMusic->ApplyColumns();
    lblNoMusic = Label(pctMusic, "lblNoMusic", QStringLiteral("(no items)"), Px(110, 64, 80, 20));
    lblNoMusic->setAlignment(Qt::AlignCenter);
    lblNoMusic->setAttribute(Qt::WA_TransparentForMouseEvents);

    lstOptions = new SlideshowListView(doc.lstOptions, pctDetails[1]);
    lstOptions->setObjectName(QStringLiteral("lstOptions"));
    lstOptions->setGeometry(4, 4, 327, 160);
    lstOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    lstOptions->horizontalHeader()->hide();
    lstOptions->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    // The view counts columns from 0, while the document and the callbacks below count from 1. The
    // two widths make 310 of the 327 pixels.
    lstOptions->setColumnWidth(0, 230);
    lstOptions->setColumnWidth(1, 80);
    lstOptions->SetCellPainter([this](QPainter* p, const QStyleOptionViewItem& o, int row, int col) {
        return PaintOptionCell(p, o, row, col);
    });
    lstOptions->Model().look = [this](int row, int col, int role) { return OptionLook(row, col, role); };
    // Typing into a cell is possible only for the Yes/No options and only where the document
    // agrees. Cells of other options are reached through lstOptions_MouseUp instead.
    lstOptions->Model().editable = [this](int row, int col) {
        return doc.lstOptions_RequestEdit(row, col) && SlideshowDocument::IsYesNoOption(doc.lstOptions.RowKey(row));
    };
    lstOptions->Model().committed
        = [this](int row, int, const QString& value) { doc.lstOptions_AfterCommitEdit(row, value); };
    // Offers the two answers in the value column of a Yes/No option. The empty list elsewhere
    // means there is nothing to choose from.
    lstOptions->choices = [this](int row, int col) {
        if (col == 2 && SlideshowDocument::IsYesNoOption(doc.lstOptions.RowKey(row)))
            return QStringList {QStringLiteral("Yes"), QStringLiteral("No")};
        return QStringList();
    };
    // Both objects need the filter: in a Qt item view the keys go to the view itself, while drags
    // and drops arrive at its viewport. ListKeyEvent and ListDropEvent each compare with the one
    // that concerns them.
    for (SlideshowListView* list : {lstPictures, lstMusic}) {
        list->installEventFilter(this);
        // The "(no items)" labels let drops through to the list under them.
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(this);
    }
    // Any button but the right one counts as a click on the cell, and only the transition column
    // reacts to it. The right button opens the shared menu, which is first worded for slides.
    connect(lstPictures, &SlideshowListView::cellMouseUp, this, [this](Qt::MouseButton button, int row, int col) {
        if (button != Qt::RightButton) {
            if (row > 0 && col > 0 && doc.lstPictures.Col(col).key == QLatin1String("transition"))
                lstPictures_TransitionClick(row);
            return;
        }
        SetupMenuItems(0);
        mnuRightClick->popup(QCursor::pos());
    });
    // The enables are brought up to date first, because the Modify button's state doubles as the
    // test that exactly one slide is selected. A double-click thus obeys the same rule as the
    // button.
    connect(lstPictures, &QAbstractItemView::doubleClicked, this, [this] {
        CheckPictureListEnables();
        if (cmdModify->isEnabled())
            cmdModify_Click();
    });
    connect(cmdModifySound, &QPushButton::clicked, this, &frmSlideShow::cmdModifySound_Click);
    connect(lstMusic, &QAbstractItemView::doubleClicked, this, [this] { cmdModifySound_Click(); });
    connect(lstMusic, &SlideshowListView::cellMouseUp, this,
        [this](Qt::MouseButton, int row, int col) { lstMusic_MouseDown(row, col); });
    connect(lstOptions, &SlideshowListView::cellMouseUp, this,
        [this](Qt::MouseButton, int row, int col) { doc.lstOptions_MouseUp(row, col); });
    // Row heights belong to the view and not to the document's list, so they are set again after
    // each reset of the rows. A heading has an empty key and gets 35 or 50, the colour rows 25,
    // the transition row 55 for its drawing and the remaining rows 20. The list counts from 1 and
    // the view from 0.
    auto heights = [this] {
        for (int r = 1; r <= doc.lstOptions.RowCount(); ++r) {
            const QString key = doc.lstOptions.RowKey(r);
            const QString caption = doc.lstOptions.CellValue(r, 1).toString();
            int h = 20;
            if (key.isEmpty())
                h = caption == QLatin1String("Slide Defaults") ? 35 : 50;
            else if (key == QLatin1String("defaultTitleColor") || key == QLatin1String("defaultBackColor"))
                h = 25;
            else if (key == QLatin1String("defaultTransition"))
                h = 55;
            lstOptions->setRowHeight(r - 1, h);
        }
    };
    connect(&doc.lstOptions, &SlideshowList::rowsReset, this, heights);
    heights();
}

// An empty key marks a heading row. Its caption becomes bold and 4 points larger than the list's
// font and sits at the bottom left, close to the options it introduces. Other rows and roles get
// an empty QVariant. PaintOptionCell relies on this font arriving through the style option.
QVariant frmSlideShow::OptionLook(int row, int col, int role) const
{
    const QString key = doc.lstOptions.RowKey(row);
    if (col == 1 && role == Qt::FontRole && key.isEmpty()) {
        QFont f = lstOptions->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 4);
        return f;
    }
    if (col == 1 && role == Qt::TextAlignmentRole && key.isEmpty())
        return int(Qt::AlignLeft | Qt::AlignBottom);
    return {};
}

// --- Drawing ------------------------------------------------------------------

bool frmSlideShow::PaintSlideCell(QPainter* painter, const QStyleOptionViewItem& option, int row, int col)
{
    // Two columns are drawn here, and the false at the end reports that the others were not. The
    // selection background has to be painted by hand, since the cell is taken over completely.
    const QString& key = doc.lstPictures.Col(col).key;
    if (key == QLatin1String("transition")) {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        // A slide's -1 stands for the slideshow's default, so the default's number is drawn in its
        // place. Changing the default therefore alters these cells without touching their rows.
        QString value = doc.lstPictures.CellText(row, key);
        if (value.trimmed() == QLatin1String("-1"))
            value = QString::number(doc.SlideshowOfficialDefaultTransition);
        painter->setPen(
            option.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        slideshow::DrawTransitionCell(value, *painter, option.rect);
        return true;
    }
    if (key == QLatin1String("Thumb")) {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QString tag = doc.lstPictures.RowTag(row);
        // The row's tag is the key to its thumbnail. With no image, an empty tag means that
        // loading has not finished and shows the loading mark; a tag without an image shows the
        // mark for a picture that cannot be found.
        const QImage* thumb = thumbs.Thumbnail(tag);
        const QString back = doc.lstPictures.CellText(row, QStringLiteral("backgroundcolor")).trimmed();
        const QPoint c = option.rect.center();
        // An empty background draws no box, -1 takes the slideshow's default colour and any other
        // text is read as a colour number. Until the thumbnail is there the box is white, whatever
        // the colour.
        if (!back.isEmpty()) {
            const qint32 colour = back == QLatin1String("-1") ? doc.pctDefaultBackground : back.toInt();
            // Centres a box of 90 by 67 by going back 45 and 33.5 from the middle. In a row 73
            // high that starts at 0, the top is 36.5 - 33.5 = 3.
            const QRect box(int(std::lround(option.rect.left() + option.rect.width() / 2.0 - 45)),
                int(std::lround(option.rect.top() + option.rect.height() / 2.0 - 33.5)), 90, 67);
            painter->fillRect(box, thumb ? QColor(cv::ToQRgb(colour)) : QColor(Qt::white));
        }
        const auto& g = frmGraphics::Get();
        if (thumb) {
            painter->drawImage(c.x() - thumb->width() / 2, c.y() - thumb->height() / 2, *thumb);
        } else {
            const QPixmap& mark = tag.isEmpty() ? g.imgLoadingThumb : g.imgCantFindThumb;
            painter->drawPixmap(c.x() - mark.width() / 2, c.y() - mark.height() / 2, mark);
        }
        return true;
    }
    return false;
}

bool frmSlideShow::PaintMusicCell(QPainter* painter, const QStyleOptionViewItem& option, int row, int col)
{
    // Takes over the icon and button columns and leaves the others. A silence gets no note, but
    // its cell still counts as drawn, so it stays blank.
    const QString& key = doc.lstMusic.Col(col).key;
    if (key != QLatin1String("icon") && key != QLatin1String("AutoplaySound"))
        return false;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    if (key == QLatin1String("icon") && !doc.IsSilence(row)) {
        // A note.
        painter->setBrush(QColor(61, 94, 109));
        painter->setPen(QColor(61, 94, 109));
        painter->drawEllipse(QRectF(r.left() + 3, r.center().y() + 1, 6, 5));
        painter->drawLine(QPointF(r.left() + 9, r.center().y() + 3), QPointF(r.left() + 9, r.top() + 3));
    } else if (key == QLatin1String("AutoplaySound")) {
        // The cell's text names what a click will do and not what is happening: "play" draws the
        // triangle on an idle row, "stop" the square on the row being heard. Any other text draws
        // no button.
        const QString state = doc.lstMusic.CellText(row, key);
        painter->setBrush(QColor(40, 120, 60));
        painter->setPen(Qt::NoPen);
        const QPointF c = r.center();
        if (state == QLatin1String("play")) {
            const QPointF tri[] = {{c.x() - 4, c.y() - 5}, {c.x() + 5, c.y()}, {c.x() - 4, c.y() + 5}};
            painter->drawPolygon(tri, 3);
        } else if (state == QLatin1String("stop")) {
            painter->drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
        }
    }
    return true;
}

bool frmSlideShow::PaintOptionCell(QPainter* painter, const QStyleOptionViewItem& option, int row, int col)
{
    // Draws captions, colour swatches and the default transition. The special cases come before
    // the general caption branch, because the transition's caption is also in column 1 and would
    // otherwise be drawn as plain text.
    const QString key = doc.lstOptions.RowKey(row);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (key == QLatin1String("defaultTransition") && col == 1) {
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(text);
        slideshow::DrawTransitionCell(
            QString::number(doc.SlideshowOfficialDefaultTransition), *painter, option.rect.adjusted(30, 0, 0, 0));
        return true;
    }
    if ((key == QLatin1String("defaultTitleColor") || key == QLatin1String("defaultBackColor")) && col == 2) {
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        // The cell holds the colour as a number; an empty one draws no swatch, where toInt would
        // have given 0 and so a real colour.
        const QString value = doc.lstOptions.CellValue(row, 2).toString();
        if (!value.isEmpty())
            slideshow::DrawColorSwatch(*painter, option.rect, value.toInt());
        return true;
    }
    if (key == QLatin1String("defaultTransition") && col == 2)
        return true; // the value lives in the caption's drawing
    if (col == 1) {
        // Captions are indented; the title's own settings stand under "Display Titles".
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        // Headings start 2 pixels in, options 10, and the two settings of the title 30, which puts
        // them visibly below their parent option.
        int indent = key.isEmpty() ? 2 : 10;
        if (key == QLatin1String("displayTitleFont") || key == QLatin1String("defaultTitleColor"))
            indent = 30;
        // The heading's bold, larger font comes with the option.
        const QFont f = option.font;
        painter->setFont(f);
        painter->setPen(text);
        const QRect r = option.rect.adjusted(indent, 0, -2, key.isEmpty() ? -3 : 0);
        const Qt::Alignment align = Qt::AlignLeft | (key.isEmpty() ? Qt::AlignBottom : Qt::AlignVCenter);
        painter->drawText(r, int(align),
            QFontMetrics(f).elidedText(doc.lstOptions.CellValue(row, 1).toString(), Qt::ElideRight, r.width()));
        return true;
    }
    return false;
}

// Picture, enabled state and tag have to change together, because the event code reads the look
// back from the tag. Look 0 is the only one that disables the arrow, and the number also indexes
// the pictures.
void frmSlideShow::SetArrow(cv::PictureBox* arrow, bool up, int look)
{
    const auto& g = frmProductGraphics::Get();
    arrow->SetPicture(up ? g.pctUp[size_t(look)] : g.pctDown[size_t(look)]);
    arrow->setEnabled(look != 0);
    cv::SetTag(arrow, QString::number(look));
}

// --- Loading and the peer -------------------------------------------------------

void frmSlideShow::Form_Load()
{
    // Holds the number of the step being worked on, which goes into the error report if something
    // below throws. The numbers are labels only; 8 comes after 23.
    int step = 0;
    try {
        // The document lives on when the window is closed, so the flag left by the last closing
        // has to be cleared.
        doc.windowClosing = false;
        step = 1;
        mdlGeneralTheme::ApplyHandCursors(this);
        Image1->setPixmap(frmProductGraphics::Get().pctReplace[23]);
        step = 2;
        mdlKNVL::ScaleFormControls(this, QStringLiteral("pctToolbar"));
        step = 3;
        // The setting becomes the index of a format button: 0 VCD, 1 SVCD, 2 DVD, 3 CUSTOM. Any
        // other text ends up as DVD. The comparison is exact, so a name in lower case counts as
        // unknown.
        const QString size = mdlSettings::GetStringSetting(QStringLiteral("Default Movie Size"), QStringLiteral("DVD"));
        optMovieFormat = size == QLatin1String("VCD") ? 0
            : size == QLatin1String("SVCD")           ? 1
            : size == QLatin1String("CUSTOM")         ? 3
                                                      : 2;
        optMovieType = mdlSettings::GetStringSetting(QStringLiteral("Default Movie Type"), QStringLiteral("MPEG"))
                == QLatin1String("AVI")
            ? 0
            : 1;
        step = 6;
        mdlKNVL::FormLoaded(this);
        step = 7;
        // A fresh state: the members, the lists and the options as at a first opening.
        doc.ResetForOpen(); // keeps the slideshow's folder and file name
        txtTitle->setText(doc.txtTitle);
        imgSlideshowButton[0]->setPixmap(frmGraphics::Get().imgSoundPlayUp[0]);
        // Nothing is playing yet, so Stop and Pause are off until SetSlideshowPlayMode says
        // otherwise.
        EnableButton(false, 2);
        EnableButton(false, 3);
        step = 11;
        SetTab(1);
        step = 16;
        m_organizer->SetMenuVisibilities();
        step = 23;
        // An empty file name means a new slideshow that was never saved; there is nothing to load,
        // and the state just reset is the starting point.
        if (!doc.SlideshowFileName.isEmpty()) {
            mdlRaredo::ShowWait(
                QStringLiteral("Loading slideshow"), mdlRaredo::NoProgress, mdlRaredo::NoProgress, nullptr);
            doc.LoadSlideshow();
            mdlRaredo::HideWait(nullptr);
        }
        CheckPictureListEnables();
        // Loading the rows may leave thumbnails of the earlier slideshow behind, so they are
        // dropped before the new run starts.
        thumbs.Clear();
        thumbs.Start(); // every row loaded without its thumbnail
        step = 8;
        // Made at the first load and kept after that, because the window is hidden and not
        // destroyed on closing. ShowNarration then points it at the slideshow just opened.
        if (!m_narration)
            m_narration = std::make_unique<SlideshowSoundHost>(this, pctStereo);
        ShowNarration();
        step = 24;
        // The engine needs the folder before ssInitializeSlideshowVars prepares it from the
        // document. Only a ShowEngine has this field, hence the test of m_showEngine.
        if (m_showEngine)
            m_showEngine->ssFilesFolder = SlideshowDocument::FilesFolder(); // this project's files
        m_engine->ssInitializeSlideshowVars(doc);
        step = 25;
        m_engine->ssResetDisplay();
        step = 26;
        doc.UpdateCounts();
        step = 28;
        mdlKNVL::DisableCloseButton(this, false);
        mdlGeneralTheme::ApplyFormTheme(this);
    } catch (const std::exception& e) {
        // An exception during LoadSlideshow skips the HideWait above, so the wait window is taken
        // down here too.
        mdlRaredo::HideWait(nullptr);
        cv::ReportError(QStringLiteral("Form_Load"), 5, QString::fromUtf8(e.what()),
            QStringLiteral("number: ") + QString::number(step));
    }
}

void frmSlideShow::ShowNarration()
{
    // The document can report its first item before Form_Load has made the narration host; in that
    // case there is nothing to point yet.
    if (!m_narration)
        return;
    m_narration->ShowSlideshow(doc.SlideshowFolder, doc.SlideshowFileName);
    if (SoundPanel* panel = m_narration->Panel())
        panel->move((pctStereo->width() - panel->width()) / 2, 0);
}

QString frmSlideShow::Title() const
{
    return m_open ? txtTitle->text() : QString();
}

// The engine walks the rows it read at the start: none join while a show
// plays, is paused or makes a movie.
bool frmSlideShow::RefusedWhilePlaying(qint32& row)
{
    // The row is set to -1 so that the caller can see that nothing was added, besides the message
    // shown to the user.
    if (!ShowIsRunning())
        return false;
    row = -1;
    cv::ShowMessage(QStringLiteral("(Cannot modify while slideshow is playing)"), cv::PromptIcon::Exclamation);
    return true;
}

bool frmSlideShow::HasRowFor(qint32 itemType, const QString& folderFilename) const
{
    // Type 0 looks through the slides and any other number through the music. The stored name must
    // match exactly, including upper and lower case.
    const SlideshowList& list = itemType == 0 ? doc.lstPictures : doc.lstMusic;
    for (int r = 1; r <= list.RowCount(); ++r) {
        if (list.CellText(r, QStringLiteral("folderFilename")) == folderFilename)
            return true;
    }
    return false;
}

void frmSlideShow::AddPictureToSlideshow(const QString& folderFilename, const QString& title, qint16 seconds,
    qint16 transition, qint16 transitionTime, qint16 transitionRate, qint32 backgroundcolor, const QString& facelabels,
    qint32& row, qint16 transitionBounce, const QString& displayTitle, qint32 displayTitleColor,
    const QString& displayTitleFont)
{
    // The row is passed by reference and tells the caller where the picture went. Refusal comes
    // before the document is touched, so a running show keeps the rows it is reading.
    if (RefusedWhilePlaying(row))
        return;
    doc.AddPictureToSlideshow(folderFilename, title, seconds, transition, transitionTime, transitionRate,
        backgroundcolor, facelabels, row, transitionBounce, displayTitle, displayTitleColor, displayTitleFont);
    CheckPictureListEnables();
}

void frmSlideShow::AddSoundToSlideshow(const QString& folderFilename, const QString& title, qint32& row, qint32 seconds)
{
    if (RefusedWhilePlaying(row))
        return;
    doc.AddSoundToSlideshow(folderFilename, title, row, seconds);
    CheckPictureListEnables();
}

bool frmSlideShow::OpenSlideshow(const QString& folder, const QString& fileName, const QString& title)
{
    // One slideshow at a time: the open one is closed first, so its rows
    // never reach another slideshow's file.
    if (m_open) {
        // The user can refuse the closing, for instance by cancelling the save question; the open
        // slideshow then stays and false tells the caller that the other was not opened.
        if (!Form_QueryUnload())
            return false;
        Form_Unload();
    }
    // Both must be set before Form_Load, which reads the file they name; ResetForOpen keeps them
    // while it clears the rest.
    doc.SlideshowFolder = folder;
    doc.SlideshowFileName = fileName;
    Form_Load();
    if (!title.isEmpty()) {
        // A title given by the caller replaces the loaded one, so it is applied after Form_Load.
        // Document and field are set separately because setText does not trigger the textEdited
        // handler.
        doc.txtTitle = title;
        txtTitle->setText(title);
    }
    m_open = true;
    // The flag has to be set before SetMenuVisibilities, so that the organizer's menus are worked
    // out with the editor open.
    EditorState::SlideshowEditorOpen = true;
    m_organizer->SetMenuVisibilities();
    BringToFront();
    return true;
}

void frmSlideShow::BringToFront()
{
    show();
    raise();
    activateWindow();
}

// --- Tabs, enables and menus ----------------------------------------------------

void frmSlideShow::SetTab(int tab)
{
    if (tab < 1 || tab > 4)
        return;
    // The Movie tab starts from the panel that asks for a save. With a file name it is replaced
    // below by one of the two movie panels, depending on whether a movie is found.
    QWidget* shown = pctDetails[size_t(tab == 4 ? 0 : tab)];
    if (tab == 4 && !doc.SlideshowFileName.isEmpty()) {
        const QString folder
            = SlideshowDocument::FilesFolder() + doc.SlideshowFolder + QStringLiteral("/SlideShowMovies/");
        // The pattern wants one part between dots and an ending of three characters after the
        // slideshow's file name, so for a file X it finds X.dvd.mpg.
        const cv::fs::Listing movies
            = cv::fs::List(folder, doc.SlideshowFileName + QStringLiteral(".*.???"), cv::fs::ListFlag::Files);
        if (movies.ok && !movies.entries.isEmpty()) {
            // Only the first file found sets the message, and its name is lowered so that case
            // does not matter. The dots in the searched text keep ".vcd." from matching inside
            // ".svcd.".
            const QString name = movies.entries.first().name.toLower();
            if (name.contains(QLatin1String(".svcd.")))
                Label13->setText(QStringLiteral("A Super Video CD movie exists for this slideshow."));
            else if (name.contains(QLatin1String(".vcd.")))
                Label13->setText(QStringLiteral("A Video CD movie exists for this slideshow."));
            else if (name.contains(QLatin1String(".dvd.")))
                Label13->setText(QStringLiteral("A DVD movie exists for this slideshow."));
            else if (name.contains(QLatin1String(".custom.")))
                Label13->setText(QStringLiteral("A custom-size movie exists for this slideshow."));
            shown = pctMovieCreateOrBurn;
        } else {
            shown = pctMovieChooseType;
        }
    }
    if (tab == 4) {
        // The choices as the settings left them.
        optMovieFormatButton[size_t(std::clamp(optMovieFormat, 0, 3))]->setChecked(true);
        optMovieTypeButton[size_t(optMovieType == 0 ? 0 : 1)]->setChecked(true);
    }
    ShowMoviePanel(shown);
    const auto& g = frmGraphics::Get();
    for (int t = 1; t <= 4; ++t)
        pctTab[size_t(t)]->setPixmap(t == tab ? g.pctTabHi : g.pctTabLow);
    // Brings the chosen tab in front of its neighbours.
    pctTab[size_t(tab)]->raise();
    m_shownPanel = shown;
    doc.currentTab = tab;
}

void frmSlideShow::CheckPictureListEnables()
{
    cmdModify->setEnabled(false);
    auto arrows = [this](SlideshowList& list, std::array<cv::PictureBox*, 2>& arrow) {
        // Without a current cell both arrows go off and the lambda returns false, which also turns
        // the list's buttons off.
        const bool current = list.CurRow() > 0 && list.CurCol() > 0;
        if (current) {
            const int last = list.RowCount();
            // An arrow is off when the selection already touches that end of the list. With rows 3
            // to 5 of 5 selected, up is on and down is off. Each call writes look 0 or 1, so a
            // pressed or hover look ends here too; ArrowEvent depends on that.
            SetArrow(arrow[0], true, list.CellSelected(1, 1) ? 0 : 1);
            SetArrow(arrow[1], false, list.CellSelected(last, 1) ? 0 : 1);
        } else {
            SetArrow(arrow[0], true, 0);
            SetArrow(arrow[1], false, 0);
        }
        return current;
    };
    if (arrows(doc.lstPictures, pctPictureVert)) {
        // The slide dialog edits a single row, so Modify needs exactly one selected. The music
        // list asks only for a current row, which is the one cmdModifySound_Click opens.
        cmdModify->setEnabled(doc.lstPictures.CurRow() > 0 && doc.lstPictures.SelectedRows().size() == 1);
        cmdRemovePictures->setEnabled(true);
    } else {
        cmdRemovePictures->setEnabled(false);
        cmdModify->setEnabled(false);
    }
    if (arrows(doc.lstMusic, pctMusicVert)) {
        cmdRemoveMusic->setEnabled(true);
        cmdModifySound->setEnabled(doc.lstMusic.CurRow() >= 1);
    } else {
        cmdRemoveMusic->setEnabled(false);
        cmdModifySound->setEnabled(false);
    }
    lblNoPictures->setVisible(doc.lstPictures.RowCount() == 0);
    lblNoMusic->setVisible(doc.lstMusic.RowCount() == 0);
    cmdCreateMovie->setEnabled(doc.lstPictures.RowCount() > 0);
}

void frmSlideShow::NoHighlightArrows()
{
    for (auto* arrows : {&pctPictureVert, &pctMusicVert}) {
        for (int i = 0; i < 2; ++i) {
            cv::PictureBox* a = (*arrows)[size_t(i)];
            // Only looks 2 and 3 go back to normal; an arrow that is off keeps look 0 and is not
            // switched on by accident.
            if (cv::Tag(a).toInt() > 1 && a->isEnabled())
                SetArrow(a, i == 0, 1);
        }
    }
}

void frmSlideShow::SetupMenuItems(qint32 itemType)
{
    // The wording is more than display: mnuAddTextSlide_Click looks for "silence" in this caption
    // to decide what to add, so the two places have to change together.
    mnuAddTextSlide->setText(itemType == 1 ? QStringLiteral("Silence...") : QStringLiteral("Text Slide"));
    mnubar5->setVisible(itemType == 1);
    mnuSoundLibrary->setVisible(itemType == 1);
    // Only the stem is exchanged, which keeps the endings: "&Selected Picture(s)" becomes
    // "&Selected Music File(s)" and later turns back. Calling this twice for the same list changes
    // nothing, since the word being looked for is already gone.
    for (QAction* a : {mnuAddAllPictures, mnuAddAllPicturesNoDuplicates, mnuAddPicturesIndividual[0],
             mnuAddPicturesIndividual[1], mnuRemoveSelected, mnuRemoveAll}) {
        QString t = a->text();
        if (itemType == 1)
            t.replace(QStringLiteral("Picture"), QStringLiteral("Music File"));
        else
            t.replace(QStringLiteral("Music File"), QStringLiteral("Picture"));
        a->setText(t);
    }
    // The Remove, Duplicate and individual Add handlers read this to know which list they are
    // meant for.
    m_selectedItemType = itemType;
}

void frmSlideShow::EnableButton(bool enabled, int index)
{
    // Accepts any index from 0 to 3, including the slot that has no label. The picture is changed
    // with the state, since a label with a pixmap would otherwise not get the product's own
    // disabled look.
    if (index < 0 || index > 3 || !imgSlideshowButton[size_t(index)])
        return;
    const auto& g = frmGraphics::Get();
    imgSlideshowButton[size_t(index)]->setEnabled(enabled);
    imgSlideshowButton[size_t(index)]->setPixmap(
        enabled ? g.imgSoundPlayUp[size_t(index)] : g.imgSoundPlayDisabled[size_t(index)]);
}

void frmSlideShow::AddSilence()
{
    frmSilence dialog(doc, this);
    dialog.isSilence = true;
    dialog.SetSeconds(doc.defaultSilenceSeconds);
    // Row -1 makes the dialog's OK append a new silence to the music list. The result of exec() is
    // not needed, as the dialog writes to the document itself.
    dialog.modifyingRow = -1;
    dialog.exec();
    CheckPictureListEnables();
}

void frmSlideShow::mnuSoundLibrary_Click()
{
    QString chosen;
    // A function set from outside takes the place of the library window. Either way the name goes
    // to AddLibrarySound, and the enables are refreshed only if that reports success.
    if (chooseLibrarySound) {
        chosen = chooseLibrarySound();
    } else {
        frmSoundLibrary library(this);
        library.exec();
        chosen = library.SelectedSoundFile;
    }
    if (doc.AddLibrarySound(chosen))
        CheckPictureListEnables();
}

void frmSlideShow::mnuAddTextSlide_Click()
{
    if (mnuAddTextSlide->text().toUpper().contains(QLatin1String("SILENCE")))
        AddSilence();
    else
        AddTextSlide();
    doc.StuffChanged = true;
}

void frmSlideShow::AddTextSlide()
{
    try {
        frmTextSlide dialog(*this);
        dialog.TextSlideMode = true;
        TextSlideLook look;
        look.backgroundColor = doc.defaultTextSlideBackgroundColor;
        look.fontColor = doc.defaultTextSlideFontColor;
        look.borderLines = doc.defaultTextSlideLines;
        look.dropShadow = doc.defaultTextSlideShadow;
        QString font = doc.defaultTextSlideFont;
        // The name passes through GetValidFontName by way of a local copy, so the document's
        // default itself is not handed over.
        look.font = mdlKNVL::GetValidFontName(font);
        look.text = QStringLiteral("(enter text here)\r\n");
        look.fontSize = doc.defaultTextSlideFontSize;
        dialog.SetLook(look);
        const int current = doc.lstPictures.CurRow();
        // A new text slide takes the display time of the current slide. With no current row, or
        // one outside the list, it gets 5 seconds.
        const qint32 seconds = current >= 1 && current <= doc.lstPictures.RowCount()
            ? doc.lstPictures.CellValue(current, QStringLiteral("durationseconds")).toInt()
            : 5;
        dialog.SetDuration(seconds);
        dialog.cmdPreview_Click();
        // Says that no existing slide is being changed; cmdModify_Click puts a row number here
        // instead. It has to be in place before exec().
        doc.slideModifyRow = -1;
        dialog.exec();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddTextSlide"), 5, QString::fromUtf8(e.what()));
    }
    CheckPictureListEnables();
}

void frmSlideShow::cmdModify_Click()
{
    try {
        SlideshowList& list = doc.lstPictures;
        const int r = list.CurRow();
        if (r < 1 || r > list.RowCount()) {
            cmdModify->setEnabled(false);
            return;
        }
        const QString name = list.CellText(r, QStringLiteral("folderFilename"));
        frmTextSlide dialog(*this);
        doc.slideModifyRow = r;
        dialog.SetDuration(list.CellValue(r, QStringLiteral("durationseconds")).toInt());
        dialog.theFilename = name;
        // Translates a cell into the position in the dialog's boxes: "1" is the first entry, "0"
        // the second, and anything else, such as -1 or empty, the third, which stands for the
        // default.
        auto choiceIndex = [](const QString& cell) {
            const QString v = cell.trimmed();
            return v == QLatin1String("1") ? 0 : v == QLatin1String("0") ? 1 : 2;
        };
        if (name != SlideshowDocument::kTextSlide) {
            dialog.TextSlideMode = false;
            dialog.lblFrontPageDisplayed->hide();
            const QString back = list.CellText(r, QStringLiteral("backgroundcolor")).trimmed();
            qint32 previewBack = 0;
            // Both -1 and an empty cell mean that the slide follows the slideshow's background.
            // The box then shows its first entry, while swatch and preview use the default's
            // actual colour.
            if (back == QLatin1String("-1") || back.isEmpty()) {
                dialog.cboBackground->setCurrentIndex(0);
                previewBack = doc.pctDefaultBackground;
            } else {
                dialog.cboBackground->setCurrentIndex(1);
                previewBack = back.toInt();
            }
            frmTextSlide::SetSwatchColor(dialog.pctBackgroundJustPictures, previewBack);
            dialog.cboShowFaceLabels->setCurrentIndex(choiceIndex(list.CellText(r, QStringLiteral("facelabels"))));
            dialog.cboShowTitle->setCurrentIndex(choiceIndex(list.CellText(r, QStringLiteral("displayTitle"))));
            const QString titleColour = list.CellText(r, QStringLiteral("displayTitleColor")).trimmed();
            if (titleColour == QLatin1String("-1") || titleColour.isEmpty()) {
                dialog.cboTitleColor->setCurrentIndex(0);
                frmTextSlide::SetSwatchColor(dialog.pctTitleFontJustPictures, doc.pctDefaultTitleColor);
            } else {
                dialog.cboTitleColor->setCurrentIndex(1);
                frmTextSlide::SetSwatchColor(dialog.pctTitleFontJustPictures, titleColour.toInt());
            }
            QString titleFont = list.CellText(r, QStringLiteral("displayTitleFont"));
            // For the font only -1 stands for the default, and the name shown is looked up in the
            // options.
            if (titleFont.trimmed() == QLatin1String("-1"))
                titleFont = doc.OptionValue(QStringLiteral("displayTitleFont"));
            dialog.lblFont2->setText(titleFont);
            // The background is given before LoadPicture, so it is already known when the picture
            // is loaded.
            dialog.SetPreviewBackground(previewBack);
            dialog.LoadPicture();
            dialog.pctTextSlideStuff->hide();
        } else {
            dialog.TextSlideMode = true;
            dialog.pctTextSlideStuff->show();
            TextSlideLook look = TextSlideRecord::FromData(list.CellText(r, QStringLiteral("TextSlideData")));
            dialog.SetLook(look);
            dialog.lblFrontPageDisplayed->show();
            dialog.cmdPreview_Click();
        }
        // The third entry names the present default, for example "Default  (Yes)", so the user
        // sees what leaving it would mean. Positions here must match those choiceIndex returns.
        dialog.cboShowFaceLabels->setItemText(
            2, QStringLiteral("Default  (") + doc.OptionValue(QStringLiteral("defaultFaceLabels")) + QLatin1Char(')'));
        dialog.cboShowTitle->setItemText(
            2, QStringLiteral("Default  (") + doc.OptionValue(QStringLiteral("displayTitles")) + QLatin1Char(')'));
        dialog.exec();
        doc.StuffChanged = true;
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("cmdModify_Click"), 5, QString::fromUtf8(e.what()));
    }
    CheckPictureListEnables();
}

void frmSlideShow::lstPictures_TransitionClick(int row)
{
    SlideshowList& list = doc.lstPictures;
    if (row < 1 || row > list.RowCount())
        return;
    SlideshowTransition value {qint16(list.CellValue(row, QStringLiteral("transition")).toInt()),
        list.CellValue(row, QStringLiteral("transitionTime")).toInt(),
        qint16(list.CellValue(row, QStringLiteral("transitionRate")).toInt()),
        qint16(list.CellValue(row, QStringLiteral("transitionBounce")).toInt())};
    const SlideshowTransition slideshowDefault {doc.SlideshowOfficialDefaultTransition,
        doc.SlideshowOfficialDefaultTransitionMilliseconds, doc.SlideshowOfficialDefaultTransitionRate,
        doc.SlideshowOfficialDefaultTransitionBounce};
    // Qt stacks override cursors, so this call needs the matching restore after the dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool chosen = doc.dialogs->ChooseTransition(value, slideshowDefault, true);
    QApplication::restoreOverrideCursor();
    // The chooser is modal but events still run while it is open, so the row is checked again
    // before writing. The four cells describe one transition and are written together.
    if (chosen && row <= list.RowCount()) {
        list.SetCellValue(row, QStringLiteral("transition"), value.number);
        list.SetCellValue(row, QStringLiteral("transitionTime"), value.milliseconds);
        list.SetCellValue(row, QStringLiteral("transitionRate"), value.rate);
        list.SetCellValue(row, QStringLiteral("transitionBounce"), value.bounce);
        lstPictures->viewport()->update();
    }
    doc.StuffChanged = true;
}

void frmSlideShow::RefreshTotals()
{
    lblPictureCount->setText(doc.lblPictureCount);
    lblPictureTime->setText(doc.lblPictureTime);
    // The progress bar of the test run ends at the slides' total time, so its right-hand label
    // repeats that figure.
    lblMaxTime->setText(doc.lblPictureTime);
    lblMusicCount->setText(doc.lblMusicCount);
    lblMusicTime->setText(doc.lblMusicTime);
    lstOptions->viewport()->update();
}

// --- The test run ------------------------------------------------------------------

void frmSlideShow::SetSlideshowPlayMode(const QString& mode)
{
    // For "play" and "createMovie" the Play button is off and Stop and Pause are on. For "pause"
    // all three are on. Any other text counts as stopped and leaves only Play. Editing is locked
    // in the first three modes, because a paused show still holds its rows.
    const bool running = mode == QLatin1String("play") || mode == QLatin1String("createMovie");
    const bool stopped = !running && mode != QLatin1String("pause");
    EnableButton(!running, 0);
    EnableButton(!stopped, 2);
    EnableButton(!stopped, 3);
    const bool locked = !stopped;
    pctSlides->setEnabled(!locked);
    pctMusic->setEnabled(!locked);
    // Tab 4 is left out, so the Movie tab can still be reached while a movie is being made.
    for (int t = 1; t <= 3; ++t)
        pctTab[size_t(t)]->setEnabled(!locked);
    // The controls are hidden and not just disabled, because the notes shown below take up their
    // space.
    for (QWidget* w : {static_cast<QWidget*>(cmdAddPictures), static_cast<QWidget*>(cmdModify),
             static_cast<QWidget*>(cmdRemovePictures), static_cast<QWidget*>(cmdAddMusic),
             static_cast<QWidget*>(cmdRemoveMusic), static_cast<QWidget*>(cmdModifySound),
             static_cast<QWidget*>(pctMusicVert[0]), static_cast<QWidget*>(pctMusicVert[1]),
             static_cast<QWidget*>(pctPictureVert[0]), static_cast<QWidget*>(pctPictureVert[1])})
        w->setVisible(!locked);
    lblCannotModifyPictures->setVisible(locked);
    lblCannotModifyMusic->setVisible(locked);
    m_playMode = mode;
}

void frmSlideShow::imgSlideshowButton_Click(int index)
{
    // Tested here as well because the click comes from an event filter and not from a real button
    // that would refuse it by itself.
    if (index < 0 || index > 3 || !imgSlideshowButton[size_t(index)] || !imgSlideshowButton[size_t(index)]->isEnabled())
        return;
    // Making a movie points the engine elsewhere; a test run shows here.
    if (m_showEngine)
        m_showEngine->SetDisplay(m_testRunDisplay.get());
    if (index == 0)
        m_engine->ssStartSlideshow();
    else if (index == 2)
        m_engine->ssEndSlideshow();
    else if (index == 3)
        m_engine->ssTogglePause();
}

bool frmSlideShow::TestRunButtonEvent(QObject* watched, QEvent* event)
{
    if (watched == pctSlideshowProgress && event->type() == QEvent::Show) {
        // Shown empty; a running show paints its share again soon.
        mdlProgressPaint::PaintProgress(pctSlideshowProgress, 0, true, false, false, false);
        return false;
    }
    for (int i : {0, 2, 3}) {
        QLabel* button = imgSlideshowButton[size_t(i)];
        if (watched != button)
            continue;
        const bool press = event->type() == QEvent::MouseButtonPress;
        // Other events, such as moving or entering, are left to the label.
        if (!press && event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto& g = frmGraphics::Get();
        if (press && mouse->button() == Qt::LeftButton) {
            if (button->isEnabled() && cv::Tag(button) != QLatin1String("1")) {
                button->setPixmap(g.imgSoundPlayDown[size_t(i)]);
                cv::SetTag(button, QStringLiteral("1"));
            }
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            // A click counts only if it began on this button, which the tag "1" records, and ends
            // within it. Moving off before letting go cancels it, but the picture still returns to
            // its normal state.
            const bool pressed = cv::Tag(button) == QLatin1String("1");
            if (pressed) {
                // The picture is reset before the click is carried out. The click can change the
                // play mode, and EnableButton then sets a disabled picture that a later reset
                // would overwrite.
                button->setPixmap(g.imgSoundPlayUp[size_t(i)]);
                cv::SetTag(button, QStringLiteral("0"));
            }
            if (pressed && button->rect().contains(mouse->position().toPoint()))
                imgSlideshowButton_Click(i);
            return true;
        }
    }
    return false;
}

// --- The music list's preview ------------------------------------------------------

void frmSlideShow::lstMusic_MouseDown(int row, int col)
{
    SlideshowList& list = doc.lstMusic;
    if (row < 1 || col < 1 || row > list.RowCount() || list.Col(col).key != QLatin1String("AutoplaySound"))
        return;
    const QString state = list.CellText(row, QStringLiteral("AutoplaySound"));
    // A click on the row being heard ends the preview. The cell is then set to "play" in any case,
    // so a "stop" left without a running preview also goes away.
    if (state == QLatin1String("stop")) {
        if (m_previewRow != 0)
            AudioPlayerInList_EndPlay();
        list.SetCellValue(row, QStringLiteral("AutoplaySound"), QStringLiteral("play"));
        lstMusic->viewport()->update();
        return;
    }
    if (state != QLatin1String("play") || !m_previewOutput)
        return; // a silence has no button
    const QString path = SlideshowDocument::StoredNamePath(list.CellText(row, QStringLiteral("folderFilename")));
    if (path.isEmpty() || !cv::fs::IsFile(path))
        return;
    // One file, one output and one row number serve all previews, so the earlier one has to end
    // before the next begins.
    if (m_previewRow != 0)
        AudioPlayerInList_EndPlay();
    if (!m_previewFile)
        m_previewFile = std::make_unique<cv::AudioFile>();
    // Set before the device starts, so that an end reported early finds the right row. If starting
    // fails, it goes back to 0 below, which means no preview.
    m_previewRow = row;
    if (m_previewFile->status() > 0)
        m_previewFile->CloseFile();
    bool started = false;
    if (m_previewFile->OpenFile(path) && m_previewFile->LastErrorNum() >= 0 && m_previewFile->nSamples() != 0) {
        // The format comes first, since the buffer size is worked out from the output and the
        // device should start in the file's own format.
        m_previewOutput->SetFormatArray(m_previewFile->ArrayFrequency(), m_previewFile->ArrayChannels());
        m_previewBufferSize = m_previewOutput->SecToSamples(500);
        if (m_previewOutput->StartDevice() && m_previewOutput->LastErrorNum() >= 0) {
            list.SetCellValue(row, QStringLiteral("AutoplaySound"), QStringLiteral("stop"));
            // Two blocks are queued at the start, so one is waiting while the other plays; after
            // that bufferWanted asks for one at a time. A short file may be used up by the first,
            // and the second call then sends nothing.
            LoadPlayBufferInList();
            LoadPlayBufferInList();
            started = true;
        } else {
            m_previewFile->CloseFile();
        }
    }
    if (!started)
        m_previewRow = 0;
    lstMusic->viewport()->update();
}

void frmSlideShow::cmdModifySound_Click()
{
    const int row = doc.lstMusic.CurRow();
    if (row <= 0) {
        cmdModifySound->setEnabled(false);
        return;
    }
    frmSilence dialog(doc, this);
    // This chooses only the dialog's wording. OK writes to the row set below whether it is a
    // silence or a song.
    dialog.isSilence = doc.lstMusic.CellText(row, QStringLiteral("Title")) == SlideshowDocument::kSilence;
    dialog.soundFilename = SlideshowDocument::FilesFolder() + doc.lstMusic.CellText(row, QStringLiteral("folderFilename"));
    // Whole seconds, rounded down; lengths beyond the bar start at its nearest end.
    dialog.SetSeconds(qint32(doc.lstMusic.CellText(row, QStringLiteral("durationmilliseconds")).toLongLong() / 1000));
    dialog.modifyingRow = row;
    dialog.exec();
    doc.StuffChanged = true;
    CheckPictureListEnables();
}

void frmSlideShow::LoadPlayBufferInList()
{
    // Also called by the output when it wants more, so it has to bear a missing output or a file
    // already closed.
    if (!m_previewOutput || !m_previewFile || m_previewFile->status() != 1)
        return;
    // At the end of the file the block comes back with at most one value and nothing is sent.
    // Cleaning up is left to playEnded.
    const cv::SampleArray block = m_previewFile->readFile(m_previewBufferSize);
    if (block.size() > 1)
        m_previewOutput->SendArray(block);
}

void frmSlideShow::AudioPlayerInList_EndPlay()
{
    // Each step runs whatever the one before it did.
    if (m_previewOutput)
        m_previewOutput->StopDevice();
    if (m_previewFile)
        m_previewFile->CloseFile();
    SlideshowList& list = doc.lstMusic;
    // The row may have been removed or changed since the preview began, so its number is checked
    // and only a cell still saying "stop" is put back.
    if (m_previewRow >= 1 && m_previewRow <= list.RowCount()
        && list.CellText(m_previewRow, QStringLiteral("AutoplaySound")) == QLatin1String("stop"))
        list.SetCellValue(m_previewRow, QStringLiteral("AutoplaySound"), QStringLiteral("play"));
    // Cleared last, because the lines above still need the row number. Zero is what the callers
    // test to see whether a preview is running.
    m_previewRow = 0;
    if (lstMusic)
        lstMusic->viewport()->update();
}

// --- Editing the lists -------------------------------------------------------------

void frmSlideShow::pctPictureVert_Click(int index)
{
    // The first argument picks the list, 0 for slides and 1 for music, and the second is true for
    // moving down.
    doc.MoveSelected(0, index == 1);
    CheckPictureListEnables();
}

void frmSlideShow::pctMusicVert_Click(int index)
{
    doc.MoveSelected(1, index == 1);
    CheckPictureListEnables();
}

void frmSlideShow::mnuRemoveSelected_Click()
{
    doc.RemoveSelected(m_selectedItemType);
    CheckPictureListEnables();
}

void frmSlideShow::mnuAddAllPictures_Click(bool onlyIfDoesntExist)
{
    m_organizer->AddEverythingToSlideshow(onlyIfDoesntExist);
    doc.StuffChanged = true;
    CheckPictureListEnables();
}

void frmSlideShow::mnuAddPicturesIndividual_Click(int index)
{
    // Nothing is added here: the user adds from the organizer.
    m_organizer->BringToFront();
    // The wording follows the list whose menu was opened, as SetupMenuItems recorded it; index 0
    // explains single items and index 1 whole folders.
    const QString noun = m_selectedItemType == 1 ? QStringLiteral("music file") : QStringLiteral("picture");
    const QString text = index == 0 ? QString(QStringLiteral("To add individual ") + noun
                                     + QStringLiteral("s into your slideshow, select the desired ") + noun
                                     + QStringLiteral("(s), right-click, and then select the option to add to the "
                                                      "open slideshow."))
                               : QString(QStringLiteral("To add ") + noun
                                     + QStringLiteral("s from specific folders into your slideshow, select the desired "
                                                      "folder, right-click on it, and then select the option to add "
                                                      "to the open slideshow."));
    cv::ShowMessage(text, cv::PromptIcon::Information);
}

void frmSlideShow::mnuRemoveAll_Click()
{
    doc.RemoveAll(m_selectedItemType);
    CheckPictureListEnables();
}

void frmSlideShow::mnuDuplicate_Click()
{
    doc.DuplicateSelected(m_selectedItemType);
    CheckPictureListEnables();
}

// Press, hover and release looks of the four arrows; a click (and each
// click of a double-click) moves the selected rows.
bool frmSlideShow::ArrowEvent(QObject* watched, QEvent* event)
{
    for (int list = 0; list < 2; ++list) {
        for (int i = 0; i < 2; ++i) {
            cv::PictureBox* arrow = (list == 0 ? pctPictureVert : pctMusicVert)[size_t(i)];
            if (watched != arrow)
                continue;
            const QEvent::Type type = event->type();
            // Whether an arrow is on is read from its tag, where look 0 means off.
            const bool enabled = cv::Tag(arrow) != QLatin1String("0");
            if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !enabled)
                    return true;
                if (cv::Tag(arrow) != QLatin1String("3"))
                    SetArrow(arrow, i == 0, 3);
                // Qt sends a double-click in place of the second press, so the second move is made
                // here. The click handler ends in CheckPictureListEnables, which sets the look to
                // 0 or 1, and the release that follows no longer finds "3". Two fast clicks
                // therefore move the rows exactly twice.
                if (type == QEvent::MouseButtonDblClick)
                    list == 0 ? pctPictureVert_Click(i) : pctMusicVert_Click(i);
                return true;
            }
            if (type == QEvent::MouseButtonRelease) {
                // Read before NoHighlightArrows, which turns a pressed look into a normal one and
                // would lose the answer.
                const bool pressed = cv::Tag(arrow) == QLatin1String("3");
                NoHighlightArrows();
                if (pressed && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    list == 0 ? pctPictureVert_Click(i) : pctMusicVert_Click(i);
                    // The move has just worked out the arrows again, and this one may have gone
                    // off because the rows reached the end. Only if it is still on does it get the
                    // hover look, as the mouse is still over it.
                    if (cv::Tag(arrow) != QLatin1String("0"))
                        SetArrow(arrow, i == 0, 2);
                }
                return true;
            }
            if (type == QEvent::MouseMove || type == QEvent::Enter) {
                NoHighlightArrows();
                if (enabled && cv::Tag(arrow) != QLatin1String("2"))
                    SetArrow(arrow, i == 0, 2);
                return false;
            }
            if (type == QEvent::Leave) {
                NoHighlightArrows();
                return false;
            }
            return false;
        }
    }
    return false;
}

// Ctrl+Up and Ctrl+Down move the selected rows while that arrow is on;
// Delete removes them (after asking).
bool frmSlideShow::ListKeyEvent(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != lstPictures && watched != lstMusic))
        return false;
    const int list = watched == lstPictures ? 0 : 1;
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto& arrows = list == 0 ? pctPictureVert : pctMusicVert;
    if (key->modifiers() == Qt::ControlModifier && key->key() != Qt::Key_Control) {
        const int index = key->key() == Qt::Key_Up ? 0 : key->key() == Qt::Key_Down ? 1 : -1;
        // The arrow's tag is the test for whether the rows can move, so keys and mouse follow one
        // rule. The key is swallowed even when the arrow is off; otherwise the list would handle
        // Ctrl+Up or Ctrl+Down itself.
        if (index >= 0 && cv::Tag(arrows[size_t(index)]) != QLatin1String("0"))
            list == 0 ? pctPictureVert_Click(index) : pctMusicVert_Click(index);
        return index >= 0;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && mnuRemoveSelected->isEnabled()) {
        // Records which list has the focus, because mnuRemoveSelected_Click works on the list
        // noted there and not on the one that sent the key.
        SetupMenuItems(list);
        mnuRemoveSelected_Click();
        return true;
    }
    return false;
}

bool frmSlideShow::OrganizerDragOver(const QMimeData* data) const
{
    return IsOwnRows(data);
}

void frmSlideShow::OrganizerDragDrop(const QMimeData* data)
{
    // The check is made again at the drop, and a running show refuses it without a message. What
    // is added comes from the organizer's own selection; the dragged data only proves where the
    // drag began.
    if (!OrganizerDragOver(data) || ShowIsRunning())
        return;
    m_organizer->AddSelectedToSlideshow();
    CheckPictureListEnables();
}

bool frmSlideShow::ListDropEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (watched != lstPictures->viewport() && watched != lstMusic->viewport())
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!OrganizerDragOver(drop->mimeData())) {
        // Foreign data is refused and the event is still consumed, so the view's own drop handling
        // does not see it.
        drop->ignore();
        return true;
    }
    // Copy is set explicitly, so the drag's source is not told that its rows were moved away.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        OrganizerDragDrop(drop->mimeData());
    return true;
}

// --- Saving and closing -------------------------------------------------------------

void frmSlideShow::pctSave_Click()
{
    // The document's title otherwise follows only typed changes, so the field is read once more
    // before saving.
    doc.txtTitle = txtTitle->text();
    doc.SaveSlideshow();
}

void frmSlideShow::cmdOK_Click()
{
    doc.txtTitle = txtTitle->text();
    // The window closes only once the slideshow is safely written.
    if (!doc.SaveSlideshow())
        return;
    // The window can still stay open after a successful save, since Form_QueryUnload refuses while
    // a movie is being made.
    doc.windowClosing = true;
    if (Form_QueryUnload())
        Form_Unload();
}

void frmSlideShow::cmdCancel_Click()
{
    if (Form_QueryUnload())
        Form_Unload();
}

bool frmSlideShow::Form_QueryUnload()
{
    // Tested first, so that nobody is asked about saving when the window cannot close anyway.
    if (doc.movieInProgress) {
        cv::ShowMessage(QStringLiteral("Either wait for movie to finish being created or cancel it before closing "
                                       "this window."),
            cv::PromptIcon::Exclamation);
        return false;
    }
    if (doc.StuffChanged) {
        const cv::PromptAnswer a = cv::Ask(
            QStringLiteral("Save changes before closing?"), cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question);
        // Closing the question without an answer counts as Cancel. "No" falls through and lets the
        // window close without saving, while a failed save after "Yes" keeps it open.
        if (a == cv::PromptAnswer::Cancel || a == cv::PromptAnswer::None)
            return false;
        if (a == cv::PromptAnswer::Yes) {
            doc.txtTitle = txtTitle->text();
            if (!doc.SaveSlideshow())
                return false;
        }
    }
    doc.windowClosing = true;
    return true;
}

void frmSlideShow::Form_Unload()
{
    // Every step runs, whatever the one before it did.
    try {
        // A test run or a pause ends at once, its sound with it.
        if (ShowIsRunning())
            m_engine->ssEndSlideshow();
        // The window is reused, so the lists and tabs have to be unlocked again before its next
        // opening.
        SetSlideshowPlayMode(QStringLiteral("stop"));
    } catch (...) {
    }
    thumbs.Stop();
    if (m_previewRow != 0)
        AudioPlayerInList_EndPlay();
    try {
        // A narration stops; a recording is finished into its file.
        if (m_narration)
            m_narration->Close();
    } catch (...) {
    }
    try {
        // The engine is released after the show has been ended above, not in the middle of one.
        m_engine->ssRelease();
    } catch (...) {
    }
    try {
        mdlKNVL::FormUnloaded(this);
    } catch (...) {
    }
    // Cleared before the organizer works out its menus, so that these see the editor as closed.
    // From here on closeEvent also accepts at once and asks nothing.
    m_open = false;
    EditorState::SlideshowEditorOpen = false;
    try {
        m_organizer->SetMenuVisibilities();
    } catch (...) {
    }
    try {
        frmTransitions::Get().hide();
    } catch (...) {
    }
    hide();
}

void frmSlideShow::lblTutorials_Click()
{
    // The address from the settings wins over the built-in one. If it cannot be opened, the user
    // gets it in a message and can type it in.
    const QString address = mdlSettings::GetStringSetting(kTutorialsSetting, kTutorialsAddress);
    if (!mdlKNVL::RunFile(address))
        cv::ShowMessage(
            QStringLiteral("Please visit ") + address + QStringLiteral(" for video tutorials on creating slideshows."),
            cv::PromptIcon::Information);
}

// --- Events ---------------------------------------------------------------------------

void frmSlideShow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A resize can come before BuildLists has made this label, and the code below needs the views
    // to exist.
    if (!lblNoPictures)
        return;
    // The anchors move and stretch the controls first; the label is centred afterwards, because
    // that uses the list's new size.
    mdlKNVL::ResizeAnchors(this);
    mdlGeneralTheme::ApplyFormTheme(this);
    lblNoPictures->move(
        lstPictures->width() / 2 - lblNoPictures->width() / 2, lstPictures->height() / 2 - lblNoPictures->height() / 2);
}

void frmSlideShow::closeEvent(QCloseEvent* event)
{
    // Already unloaded, so closing needs no question and no second Form_Unload.
    if (!m_open) {
        event->accept();
        return;
    }
    if (Form_QueryUnload()) {
        Form_Unload();
        event->accept();
    } else {
        event->ignore();
    }
}

void frmSlideShow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape by hiding the window at once. Going through cmdCancel_Click
    // keeps the question about unsaved changes and the unloading.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSlideShow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Each helper returns true when it has dealt with the event, and the first to do so ends the
    // search. A false, as for hover events on the arrows, lets the code below see the event too.
    if (TestRunButtonEvent(watched, event) || ArrowEvent(watched, event) || ListKeyEvent(watched, event)
        || ListDropEvent(watched, event) || MovieTabEvent(watched, event))
        return true;
    if (watched == txtTitle && type == QEvent::FocusIn) {
        // The filter runs before the field handles its own focus event, which could change the
        // selection again. Queued, the selection is made after that has finished.
        QMetaObject::invokeMethod(
            this, [this] { mdlKNVL::SelectPlaceholderText(txtTitle); }, Qt::QueuedConnection);
    } else if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblForcePictureTimes) {
            doc.lblForcePictureTimes_Click();
            return true;
        }
        if (watched == lblTutorials) {
            lblTutorials_Click();
            return true;
        }
        for (int t = 1; t <= 4; ++t) {
            if (watched == pctTab[size_t(t)]) {
                SetTab(t);
                return true;
            }
        }
    } else if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext)) {
        return true;
    } else if (type == QEvent::Enter || type == QEvent::Leave) {
        // Only the colour changes here and the event goes on to the base class. Entering a link
        // also clears any arrow still drawn as hovered or pressed.
        for (QLabel* link : {lblTutorials, lblForcePictureTimes}) {
            if (watched == link) {
                QPalette p = link->palette();
                p.setColor(QPalette::WindowText, type == QEvent::Enter ? kLinkHover : kLinkColour);
                link->setPalette(p);
                if (type == QEvent::Enter)
                    NoHighlightArrows();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
