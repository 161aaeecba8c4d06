/*
 * Runs the sound panel that ASHost provides: its buttons, colours, size, volume, options menu and
 * conversion progress. ASSetupPanel lays the panel out first; then ASCheckForFile, or another
 * caller, gives ASChangeMode a state, which DisplayFor turns into settings for the other functions
 * to apply. The panel is looked up again on each call and may be missing, in which case functions
 * return, some after logging an error. The volume is kept as the knob's position, and a button's
 * picture state is kept in its Tag.
 */
#include "mdlAutoPlaySound.h"

#include "AudioLevelDisplay.h"
#include "AudioPlayer.h"
#include "Clock.h"
#include "LedDisplay.h"
#include "Module2.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "SoundPanel.h"
#include "SoundPanelHost.h"
#include "SoundPanelRules.h"
#include "frmGraphics.h"
#include "mdlAudio.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoStartup.h"

#include "mdlRaredoSoundConversion.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace SoundPanelRules;

namespace {

// The knob's drag, shared by its three mouse functions: pressed down, and the x where the press
// began. Moves are ignored until a left press sets the flag.
bool dragging = false;
double dragStartX = 0;

SoundPanel* Panel()
{
    return mdlAutoPlaySound::ASHost ? mdlAutoPlaySound::ASHost->Panel() : nullptr;
}

// Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
// FromColor goes the other way, so colours can be compared as numbers.
QColor ToColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int FromColor(const QColor& c)
{
    return Rgb(c.red(), c.green(), c.blue());
}

// A value above 0 replaces the screen's own density; 0 or less leaves the screen's in force.
int g_dpiOverride = 0;

// An inch has 1440 twips, so 96 dpi gives 15, 120 gives 12 and 144 gives 10. The result is never
// below 1, because Px divides by it. Without a screen, 96 dpi is taken.
int TwipsPerPixelY(const QWidget* w)
{
    const QScreen* screen = w && w->screen() ? w->screen() : nullptr;
    const double dpi = g_dpiOverride > 0 ? g_dpiOverride : screen ? screen->logicalDotsPerInchY() : 96.0;
    return std::max(1, static_cast<int>(std::lround(1440.0 / dpi)));
}

// Rounds to the nearest pixel: the small panel's 3225 twips are 215 pixels at 15 twips to the
// pixel, and 268.75, so 269, at 12.
int Px(int twips, int twipsPerPixel)
{
    return static_cast<int>(std::lround(double(twips) / twipsPerPixel));
}

QRect PxRect(const QRect& twips, int tpp)
{
    return {Px(twips.x(), tpp), Px(twips.y(), tpp), std::max(1, Px(twips.width(), tpp)),
            std::max(1, Px(twips.height(), tpp))};
}

// Finds a part by name and index, where -1 is the index of a part that stands alone. An unknown
// name gives an empty rectangle, which PxRect turns into one pixel at the corner.
QRect Template(const char* name, int index = -1)
{
    for (const frmGraphics::StereoPart& part : frmGraphics::pctStereo()) {
        if (qstrcmp(part.name, name) == 0 && part.index == index)
            return part.twips;
    }
    return {};
}

QString TemplateTip(const char* name, int index)
{
    for (const frmGraphics::StereoPart& part : frmGraphics::pctStereo()) {
        if (qstrcmp(part.name, name) == 0 && part.index == index)
            return QString::fromLatin1(part.toolTip);
    }
    return {};
}

void ReportError(const char* proc, const QString& what)
{
    mdlRaredo::LogError(5, what, QString::fromLatin1(proc), QString(), false);
}

// The small panel's background, in twips.
constexpr int kSmallStereoWidth = 3225;
constexpr int kSmallStereoHeight = 1035;

QString DesignerFolder()
{
    return mdlRaredo::GetFolder(mdlRaredo::ImageDesignerFolderKind, CurrentProject);
}

} // namespace

namespace mdlAutoPlaySound {

// An empty folder keeps the one set earlier. ASPlayOnly must be set before the mode changes, since
// ASChangeMode hands it to DisplayFor.
void ASCheckForFile(bool playOnly, const QString& folder)
{
    if (!ASHost || !Panel()) {
        ReportError("ASCheckForFile", QStringLiteral("No sound panel."));
        return;
    }
    if (!folder.isEmpty())
        ASSoundFolder = folder;
    ASPlayOnly = playOnly;
    ASChangeMode(FirstMatch(ASSoundFile).isEmpty() ? NoSound : Stopped);
}

// Applies the display settings of a state. Several of them are optional: one that is unset leaves
// that part of the panel as it was, which is not the same as false. So "if (d.record)" asks
// whether there is a value, and "*d.record" is the value. The state reaches the host's SoundMode
// last, and not at all when there is no panel.
void ASChangeMode(int state)
{
    SoundPanel* panel = Panel();
    if (!panel)
        return;
    const StateDisplay d = DisplayFor(state, ASPlayOnly);
    // The record button, or the size, first.
    if (d.record)
        EnablePlayButton(1, *d.record);
    if (d.size == PanelSize::Small)
        AS_ChangeLargeToSmall();
    else if (d.size == PanelSize::Large)
        AS_ChangeSmallToLargeForPlay();
    EnablePlayButton(0, d.play);
    EnablePlayButton(2, d.stop);
    EnablePlayButton(3, d.pause);
    ASSetColors(d.scheme);
    if (panel->tmrASBlink)
        panel->tmrASBlink->SetEnabled(d.blink);
    if (d.speakerVisible && panel->imgStereoVolume)
        panel->imgStereoVolume->setVisible(*d.speakerVisible);
    if (d.timeIsZero)
        panel->ledASTime->SetText(QStringLiteral("0:00"));
    if (d.timeIsLength)
        panel->ledASTime->SetText(mdlAudio::MillisecondsToTimeText(mdlAudio::GetSoundLength(ASSoundFilePath()), false));
    // Any other value leaves the lit width alone, so a change of mode need not disturb a bar that
    // is partly lit.
    if (d.bar == BarWidth::Empty)
        panel->pctASStatus->litWidth = 0;
    else if (d.bar == BarWidth::Full)
        panel->pctASStatus->litWidth = panel->pctASStatus->width();
    panel->pctASStatus->update();
    panel->pctASStatus->setCursor(d.customBarPointer ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (d.playViewsVisible) {
        if (panel->audioVis)
            panel->audioVis->setVisible(*d.playViewsVisible);
        panel->pctVolume->setVisible(*d.playViewsVisible);
    }
    if (d.sourceButtonsVisible) {
        for (SoundPanelButton* b : panel->imgAS_SoundButton) {
            if (b)
                b->setVisible(*d.sourceButtonsVisible);
        }
    }
    ASHost->SoundMode = state;
}

// Index 0 is play, 1 record, 2 stop and 3 pause.
void EnablePlayButton(int index, bool enabled)
{
    SoundPanel* panel = Panel();
    if (!panel || index < 0 || index > 3) {
        ReportError("EnablePlayButton", QStringLiteral("No such button."));
        return;
    }
    SoundPanelButton* b = panel->imgAS_SoundPlay[index];
    if (!b)
        return; // the play-only panel has no record button
    // Without the picture test, a new button that already has the wanted state would never get its
    // picture. A button that needs no change also keeps its pressed picture.
    if (b->isEnabled() == enabled && !b->pixmap().isNull())
        return;
    const frmGraphics& g = frmGraphics::Get();
    b->setEnabled(enabled);
    b->setPixmap(enabled ? g.imgSoundPlayUp[index] : g.imgSoundPlayDisabled[index]);
    // Tag "0" means up, "1" pressed and "2" greyed; ButtonPressed and ButtonReleased use the same
    // values.
    b->Tag = enabled ? QStringLiteral("0") : QStringLiteral("2");
}

void ASSetColors(int scheme)
{
    SoundPanel* panel = Panel();
    if (!panel)
        return;
    const ColorScheme s = SchemeColors(scheme);
    // The on colour stands for the whole scheme: if the display already has it, nothing is set
    // again. Two schemes must therefore differ in that colour for one to replace the other.
    if (FromColor(panel->ledASTime->OnColor()) == s.onColor)
        return;
    panel->ledASTime->SetOnColor(ToColor(s.onColor));
    panel->ledASTime->SetOffColor(ToColor(s.offColor));
    panel->ledASTime->SetBackColor(ToColor(s.backColor));
    panel->pctASStatus->backColor = ToColor(s.backColor);
    panel->pctASStatus->fillColor = ToColor(s.onColor);
    panel->pctASStatus->update();
}

// Works out the next fill from the present one and the display's on colour. The display keeps its
// colour throughout, so it serves as the fixed reference while the bar's fill changes.
void ASBlink()
{
    SoundPanel* panel = Panel();
    if (!panel)
        return;
    const int next = BlinkFill(FromColor(panel->pctASStatus->fillColor), FromColor(panel->ledASTime->OnColor()));
    panel->pctASStatus->fillColor = ToColor(next);
    panel->pctASStatus->update();
}

// Does nothing if the panel already has the small width, so a second call cannot shift the buttons
// another 10 pixels. That width is worked out just as ASSetupPanel does it, and the two must stay
// alike.
void AS_ChangeLargeToSmall()
{
    SoundPanel* panel = Panel();
    if (!panel) {
        ReportError("AS_ChangeLargeToSmall", QStringLiteral("No sound panel."));
        return;
    }
    const frmGraphics& g = frmGraphics::Get();
    const int tpp = TwipsPerPixelY(panel);
    const int smallWidth = Px(kSmallStereoWidth, tpp);
    if (panel->width() == smallWidth)
        return;
    const int largeWidth = Px(Template("pctStereo").width(), tpp);
    panel->background = g.imgSmallStereo;
    panel->ledASTime->move(110, 15);
    panel->pctASStatus->move(109, 46);
    // Half the difference in width keeps the panel centred: going from 315 to 215 pixels moves it
    // 50 to the right. AS_ChangeSmallToLargeForPlay takes off the same amount, so a round trip
    // ends where it began.
    panel->setGeometry(panel->x() + (largeWidth - smallWidth) / 2, panel->y(), smallWidth, Px(kSmallStereoHeight, tpp));
    for (int i : {0, 2, 3}) {
        if (SoundPanelButton* b = panel->imgAS_SoundPlay[i])
            b->move(b->x() - 10, b->y());
    }
    panel->update();
}

// The reverse of AS_ChangeLargeToSmall, with the same guard on the width. The display and the bar
// return to their template x, and play, stop and pause move back 10 pixels to the right.
void AS_ChangeSmallToLargeForPlay()
{
    SoundPanel* panel = Panel();
    if (!panel) {
        ReportError("AS_ChangeSmallToLargeForPlay", QStringLiteral("No sound panel."));
        return;
    }
    const frmGraphics& g = frmGraphics::Get();
    const int tpp = TwipsPerPixelY(panel);
    const QRect large = Template("pctStereo");
    const int largeWidth = Px(large.width(), tpp);
    if (panel->width() == largeWidth)
        return;
    const int smallWidth = Px(kSmallStereoWidth, tpp);
    panel->background = g.pctStereoPicture;
    panel->ledASTime->move(Px(Template("ledASTime").x(), tpp), panel->ledASTime->y());
    panel->pctASStatus->move(Px(Template("pctASStatus").x(), tpp), panel->pctASStatus->y());
    panel->setGeometry(panel->x() - (largeWidth - smallWidth) / 2, panel->y(), largeWidth, Px(large.height(), tpp));
    for (int i : {0, 2, 3}) {
        if (SoundPanelButton* b = panel->imgAS_SoundPlay[i])
            b->move(b->x() + 10, b->y());
    }
    panel->update();
}

// Draws the whole unlit bar, then covers its left part, up to the width LitWidth gives for the
// knob's position, with the lit picture.
void ASPaintVolume(QPainter& painter)
{
    SoundPanel* panel = Panel();
    if (!panel)
        return;
    const frmGraphics& g = frmGraphics::Get();
    const QSize barSize = panel->pctVolume->size();
    painter.drawPixmap(QRect(QPoint(0, 0), barSize), g.pctVolumePicture);
    const int w = LitWidth(panel->pctVolume->imgVolumeControl->x());
    const QPixmap& lit = g.imgVolumeOn;
    if (lit.isNull())
        return;
    // The same part of the lit picture as of the bar.
    const double sx = double(lit.width()) / std::max(1, barSize.width());
    // With a lit picture 200 pixels wide on a bar of 100, sx is 2, so a lit width of 40 takes the
    // first 80 pixels of the picture.
    painter.drawPixmap(QRect(0, 0, w, barSize.height()), lit, QRectF(0, 0, w * sx, lit.height()).toRect());
}

// The knob must move before AS_SetVolume is called, because the volume is read from where the knob
// stands.
void ASVolumeBarMouseDown(double x)
{
    SoundPanel* panel = Panel();
    if (!panel)
        return;
    QLabel* knob = panel->pctVolume->imgVolumeControl;
    knob->move(KnobLeftForBarClick(x, panel->pctVolume->width(), knob->width()), knob->y());
    panel->pctVolume->update();
    AS_SetVolume();
}

void ASVolumeKnobMouseDown(bool leftButton, double x)
{
    if (!leftButton)
        return;
    dragging = true;
    dragStartX = x;
}

void ASVolumeKnobMouseMove(double x)
{
    SoundPanel* panel = Panel();
    if (!panel || !dragging)
        return;
    QLabel* knob = panel->pctVolume->imgVolumeControl;
    const int left = KnobLeftForDrag(knob->x(), x, dragStartX, panel->pctVolume->width(), knob->width());
    // When the knob stays put, for instance because it is held at an end, the repaint and the
    // volume call are skipped.
    if (left != knob->x()) {
        knob->move(left, knob->y());
        panel->pctVolume->update();
        AS_SetVolume();
    }
}

void ASVolumeKnobMouseUp()
{
    dragging = false;
}

void AS_SetVolume()
{
    SoundPanel* panel = Panel();
    if (!panel) {
        ReportError("AS_SetVolume", QStringLiteral("No sound panel."));
        return;
    }
    QLabel* knob = panel->pctVolume->imgVolumeControl;
    const float volume = VolumeForKnob(knob->x(), panel->pctVolume->width(), knob->width());
    // The player gets the volume with its fraction cut off and CurrentVolume gets it rounded: 66.7
    // gives 66 and 67. Without a player the value is still kept in CurrentVolume.
    if (cv::AudioPlayer* player = ASHost->AudioPlayer())
        player->SetDevVolume(static_cast<int>(volume));
    mdlRaredo::CurrentVolume = static_cast<qint32>(std::lround(volume));
}

// ASChangeMode does not touch the menu, so this must run before the menu is shown for its entries
// to fit the current mode and file.
void AS_PreparePopupMenu()
{
    if (ASPlayOnly || !ASHost)
        return;
    const frmGraphics& g = frmGraphics::Get();
    if (!g.mnuAddSound || !g.mnuErase || !g.mnuAddToSoundLibrary || !g.mnuRecordMic) {
        ReportError("AS_PreparePopupMenu", QStringLiteral("The sound options menu is missing."));
        return;
    }
    const OptionsMenu m = OptionsMenuFor(ASHost->SoundMode, mdlKNVL::FileExists(ASSoundFile));
    g.mnuAddSound->setEnabled(m.addSound);
    g.mnuErase->setEnabled(m.erase);
    g.mnuAddToSoundLibrary->setEnabled(m.addToLibrary);
    g.mnuRecordMic->setText(m.recordCaption);
}

// Worked out on each call, so a change of file, folder or project counts from the next call on.
QString ASSoundFilePath()
{
    return SoundFilePath(ASSoundFile, ASSoundFolder, DesignerFolder());
}

void ASNotifyHostChanged()
{
    if (ASHost && ASHost->TakesChangeNotice())
        ASHost->EnableSaveButton(true, true);
}

// A Tag of "1" means the button is already down, so a repeated press changes nothing. Play buttons
// and source buttons have separate picture sets, each chosen by the button's own index.
void ButtonPressed(SoundPanelButton& button, bool leftButton)
{
    if (!leftButton || !button.isEnabled() || button.Tag == QLatin1String("1"))
        return;
    const frmGraphics& g = frmGraphics::Get();
    button.setPixmap(button.isPlayButton() ? g.imgSoundPlayDown[button.index()] : g.imgSoundButtonDown[button.index()]);
    button.Tag = QStringLiteral("1");
}

void ButtonReleased(SoundPanelButton& button)
{
    const frmGraphics& g = frmGraphics::Get();
    // Pressing play can grey the button before it is released. Returning here keeps the Tag "2"
    // that EnablePlayButton gave it.
    if (button.isPlayButton() && !button.isEnabled())
        return; // a greyed button keeps its greyed picture
    button.setPixmap(button.isPlayButton() ? g.imgSoundPlayUp[button.index()] : g.imgSoundButtonUp[button.index()]);
    button.Tag = QStringLiteral("0");
}

namespace {

// The panel's progress strip: shown with an empty bar and the host window
// disabled while a conversion runs.
class PanelConversionProgress final : public mdlRaredo::ConversionProgress {
public:
    void Begin(const QString&) override
    {
        SoundPanel* panel = Panel();
        // Remembered so that End enables the same window that was disabled here, even if ASHost
        // has changed by then. The QPointer becomes null if that window is destroyed in the
        // meantime.
        m_window = ASHost ? ASHost->Window() : nullptr;
        if (panel && panel->pctASProgress) {
            panel->shpASProgress->setGeometry(0, 0, 0, panel->pctASProgress->height());
            panel->pctASProgress->show();
            panel->pctASProgress->raise();
        }
        if (m_window)
            m_window->setEnabled(false);
    }
    void Progress(qint64 position, qint64 length) override
    {
        SoundPanel* panel = Panel();
        if (!panel || !panel->pctASProgress || length <= 0)
            return;
        // The product is 64-bit, so long files do not overflow it. On a strip 212 pixels wide,
        // position 50 of 200 gives 53. Clamping keeps the bar within the strip.
        const int w = static_cast<int>(panel->pctASProgress->width() * std::clamp<qint64>(position, 0, length) / length);
        panel->shpASProgress->setGeometry(0, 0, w, panel->pctASProgress->height());
        // The conversion holds this thread, so the bar is repainted only if events are processed
        // here. User input is left waiting, so that no click can start something else halfway
        // through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void End() override
    {
        if (SoundPanel* panel = Panel(); panel && panel->pctASProgress)
            panel->pctASProgress->hide();
        if (m_window)
            m_window->setEnabled(true);
        m_window = nullptr;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void SetScreenDpi(int dotsPerInch)
{
    g_dpiOverride = dotsPerInch;
}

void InstallPanelServices()
{
    // Static, because its address is handed over and has to stay valid after this function
    // returns.
    static PanelConversionProgress progress;
    mdlRaredo::SetPanelConversionProgress(&progress);
    frmGraphics& g = frmGraphics::Get();
    // The mark on the menu stops a second call from connecting the actions twice, which would run
    // each choice twice. As it sits on the menu itself, a newly made menu would be connected
    // afresh.
    if (!g.mnuSoundOptions || g.mnuSoundOptions->property("cvPanelWired").toBool())
        return;
    g.mnuSoundOptions->setProperty("cvPanelWired", true);
    QObject::connect(g.mnuAddFile, &QAction::triggered, g.mnuSoundOptions, [] { AS_BrowseForFile(); });
    QObject::connect(g.mnuSoundLibrary, &QAction::triggered, g.mnuSoundOptions, [] { AS_ChooseFromSoundLibrary(); });
    QObject::connect(g.mnuAddCD, &QAction::triggered, g.mnuSoundOptions, [] { AS_GrabFromCD(); });
    QObject::connect(g.mnuRecordMic, &QAction::triggered, g.mnuSoundOptions, [] { ASBeginRecord(); });
    QObject::connect(g.mnuErase, &QAction::triggered, g.mnuSoundOptions, [] { AS_EraseSound(); });
    QObject::connect(g.mnuAddToSoundLibrary, &QAction::triggered, g.mnuSoundOptions, [] { Module2::AS_AddToSoundLibrary(); });
}

} // namespace mdlAutoPlaySound

namespace mdlRaredo {

// Gives the controls their starting pictures, tips and places. The small layout has no record
// button and no source buttons, so those are skipped there.
void ASSetupPanel(SoundPanelHost& host, bool small)
{
    SoundPanel* panel = host.Panel();
    if (!panel)
        return;
    const frmGraphics& g = frmGraphics::Get();
    const int tpp = TwipsPerPixelY(panel);
    const double f = LayoutFactor(tpp);
    // A control whose size is not scaled keeps its picture's own size in
    // pixels (as drawn for 15 twips to the pixel).
    auto place = [&](QWidget* w, const QRect& twips, bool scaleSize) {
        if (!w)
            return;
        const QRect r = PxRect(Scaled(twips, f, scaleSize), tpp);
        // With scaleSize false only the corner follows the layout factor. A button 450 twips wide
        // is always divided by 15 and stays 30 pixels wide at any density.
        w->setGeometry(scaleSize ? r : QRect(r.topLeft(), PxRect(twips, 15).size()));
    };
    const QRect large = Template("pctStereo");
    if (small) {
        panel->background = g.imgSmallStereo;
        panel->resize(Px(kSmallStereoWidth, tpp), Px(kSmallStereoHeight, tpp));
    } else {
        panel->background = g.pctStereoPicture;
        panel->resize(Px(large.width(), tpp), Px(large.height(), tpp));
    }
    for (int i = 0; i < 4; ++i) {
        if (SoundPanelButton* b = panel->imgAS_SoundPlay[i]; b && !(small && i == 1)) {
            b->setPixmap(g.imgSoundPlayUp[i]);
            b->setToolTip(TemplateTip("imgSoundPlayUp", i));
            b->Tag = QStringLiteral("0");
            // The small layout takes off the 10 pixels that AS_ChangeSmallToLargeForPlay later
            // adds back, so the two must change together.
            const QRect t = Template("imgSoundPlayUp", i);
            if (!small)
                place(b, t, false);
            else // where the small panel's form has them: 10 pixels left of the large places
                b->setGeometry(PxRect(t, tpp).translated(-10, 0));
        }
        if (SoundPanelButton* b = panel->imgAS_SoundButton[i]; b && !small) {
            b->setPixmap(g.imgSoundButtonUp[i]);
            place(b, Template("imgAS_SoundButton", i), false);
            b->setToolTip(TemplateTip("imgAS_SoundButton", i));
        }
    }
    if (!small) {
        place(panel->ledASTime, Template("ledASTime"), true);
        place(panel->pctASStatus, Template("pctASStatus"), true);
    } else {
        // The small panel's form: the display and the bar beside the buttons.
        panel->ledASTime->setGeometry(QRect(QPoint(110, 15), PxRect(Template("ledASTime"), tpp).size()));
        panel->pctASStatus->setGeometry(QRect(QPoint(109, 46), PxRect(Template("pctASStatus"), tpp).size()));
    }
    panel->ledASTime->setToolTip(TemplateTip("ledASTime", -1));
    panel->pctASStatus->setToolTip(TemplateTip("pctASStatus", -1));
    panel->imgStereoVolume->setGeometry(PxRect(Template("imgStereoVolume"), tpp));
    panel->imgStereoVolume->setPixmap(g.imgStereoVolume);
    panel->pctVolume->setGeometry(PxRect(Template("pctVolume"), tpp));
    // This places the knob but sets no volume; that happens when AS_SetVolume next reads its
    // position.
    panel->pctVolume->imgVolumeControl->setGeometry(PxRect(Template("imgVolumeControl"), tpp));
    panel->pctVolume->imgVolumeControl->setPixmap(g.imgVolumeControl);
    if (panel->pctASProgress) // along the foot of the panel, over the source buttons
        place(panel->pctASProgress, QRect(240, 1245, 3180, 90), true);
    if (panel->audioVis) {
        place(panel->audioVis, Template("audioVis"), true);
        panel->audioVis->hide();
    }
    panel->update();
}

int AskReplaceSound()
{
    const cv::PromptAnswer a = cv::CurrentPrompt().Ask(
        {QStringLiteral("Replace existing sound?"), QString(), cv::PromptButtons::YesNo, cv::PromptIcon::Question});
    // Yes gives 2 and any other answer gives 4, so a prompt that ends without a Yes counts as a
    // refusal.
    return a == cv::PromptAnswer::Yes ? 2 : 4;
}

} // namespace mdlRaredo
