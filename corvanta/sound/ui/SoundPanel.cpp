/*
 * Builds the sound panel's widgets and turns mouse and drop events into calls to mdlAutoPlaySound
 * or into signals. Pressing and releasing a button goes straight to the module for its look, while
 * the click itself travels as a signal through the panel to the host, which can take the module
 * over first. The volume bar talks to the module directly, and the position bar reports seeks and
 * dropped files by signal. The widgets keep little state of their own: the module and the host
 * decide what they show.
 */
#include "SoundPanel.h"

#include "AudioLevelDisplay.h"
#include "Clock.h"
#include "LedDisplay.h"
#include "Twips.h"
#include "mdlAutoPlaySound.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

SoundPanelButton::SoundPanelButton(QWidget* parent, bool playButton, int index)
        : QLabel(parent), m_play(playButton), m_index(index)
{
    setObjectName(QString::fromLatin1(playButton ? "imgAS_SoundPlay" : "imgAS_SoundButton") + QString::number(index));
    setScaledContents(true);
    Tag = QStringLiteral("0");
}

void SoundPanelButton::mousePressEvent(QMouseEvent* event)
{
    mdlAutoPlaySound::ButtonPressed(*this, event->button() == Qt::LeftButton);
}

void SoundPanelButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The module hears of the release first and for every mouse button, so a pressed look can end
    // even when no click follows. A click needs the left button, an enabled widget and a pointer
    // still inside it: dragging off before letting go cancels it.
    mdlAutoPlaySound::ButtonReleased(*this);
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_index);
}

SoundStatusBar::SoundStatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctASStatus"));
    setAcceptDrops(true);
}

void SoundStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backColor);
    // litWidth may lie outside the bar: in a bar 100 pixels wide, 140 lights 100 pixels and -5
    // lights none.
    p.fillRect(QRect(0, 0, std::clamp(litWidth, 0, width()), height()), fillColor);
    p.setPen(QColor(64, 64, 64));
    // The tick positions are in twips, unlike litWidth, and are converted at each paint.
    for (const int t : tickTwips) {
        const int x = cv::TwipsToPixels(t);
        p.drawLine(x, 0, x, height());
    }
}

void SoundStatusBar::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressedAt(event->position().x());
}

QStringList SoundStatusBar::LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {}; // a drop counts only as a list of local files
        paths << url.toLocalFile();
    }
    return paths;
}

void SoundStatusBar::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would not deliver the drop, so unsuitable data is already turned
    // away here.
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SoundStatusBar::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT droppedFiles(paths);
}

SoundVolumeBar::SoundVolumeBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctVolume"));
    imgVolumeControl = new QLabel(this);
    imgVolumeControl->setObjectName(QStringLiteral("imgVolumeControl"));
    imgVolumeControl->setScaledContents(true);
    // The knob is a plain label, so its mouse events are caught in eventFilter; their x counts
    // from the knob's left edge, not the bar's.
    imgVolumeControl->installEventFilter(this);
}

void SoundVolumeBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    mdlAutoPlaySound::ASPaintVolume(p);
}

void SoundVolumeBar::mousePressEvent(QMouseEvent* event)
{
    mdlAutoPlaySound::ASVolumeBarMouseDown(event->position().x());
}

bool SoundVolumeBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgVolumeControl) {
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        // Events that are not mouse events give a null cast and fall to the default branch, so
        // mouse is not used there. Returning true for the handled ones keeps a press on the knob
        // from also reaching the bar's mousePressEvent.
        switch (mouse ? event->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            mdlAutoPlaySound::ASVolumeKnobMouseDown(mouse->button() == Qt::LeftButton, mouse->position().x());
            return true;
        case QEvent::MouseMove:
            mdlAutoPlaySound::ASVolumeKnobMouseMove(mouse->position().x());
            return true;
        case QEvent::MouseButtonRelease:
            mdlAutoPlaySound::ASVolumeKnobMouseUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

SoundPanel::SoundPanel(QWidget* parent, bool small) : QWidget(parent), m_small(small)
{
    setObjectName(QString::fromLatin1(small ? "pctSmallStereo" : "pctStereo"));
    for (int i = 0; i < 4; ++i) {
        // The small panel has no play button 1 and no sound buttons. Their array entries stay
        // null, and the remaining buttons keep their index, so code that walks the arrays must
        // check for null.
        if (!(small && i == 1)) {
            imgAS_SoundPlay[i] = new SoundPanelButton(this, true, i);
            connect(imgAS_SoundPlay[i], &SoundPanelButton::clicked, this, &SoundPanel::playButtonClicked);
        }
        if (!small) {
            imgAS_SoundButton[i] = new SoundPanelButton(this, false, i);
            connect(imgAS_SoundButton[i], &SoundPanelButton::clicked, this, &SoundPanel::soundButtonClicked);
        }
    }
    ledASTime = new cv::LedDisplay(this, 6);
    ledASTime->setObjectName(QStringLiteral("ledASTime"));
    ledASTime->SetMargins(2, 5); // 30 and 75 twips
    ledASTime->SetText(QStringLiteral("0:00"));
    pctASStatus = new SoundStatusBar(this);
    connect(pctASStatus, &SoundStatusBar::droppedFiles, this, &SoundPanel::filesDropped);
    audioVis = new AudioLevelDisplay(this);
    audioVis->setObjectName(QStringLiteral("audioVis"));
    audioVis->hide();
    pctVolume = new SoundVolumeBar(this);
    pctVolume->hide();
    imgStereoVolume = new QLabel(this);
    imgStereoVolume->setObjectName(QStringLiteral("imgStereoVolume"));
    imgStereoVolume->setScaledContents(true);
    imgStereoVolume->hide();
    // On the small panel both progress widgets stay null.
    if (!small) {
        pctASProgress = new QWidget(this);
        pctASProgress->setObjectName(QStringLiteral("pctASProgress"));
        pctASProgress->setAutoFillBackground(true);
        pctASProgress->setPalette(QPalette(QColor(33, 48, 65)));
        shpASProgress = new QWidget(pctASProgress);
        shpASProgress->setObjectName(QStringLiteral("shpASProgress"));
        shpASProgress->setAutoFillBackground(true);
        shpASProgress->setPalette(QPalette(QColor(203, 216, 220)));
        pctASProgress->hide();
    }
    tmrASBlink = cv::CurrentClock().CreateTimer();
    tmrASBlink->SetInterval(400);
    // The tick goes to the module and not to this panel, so the module picks what blinks.
    tmrASBlink->OnTick([] { mdlAutoPlaySound::ASBlink(); });
}

// Defined here because the header only declares cv::Timer, and the unique_ptr needs the complete
// type to delete it.
SoundPanel::~SoundPanel() = default;

void SoundPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (background.isNull())
        p.fillRect(rect(), QColor(40, 44, 52));
    else // at its own size, as a picture box shows its picture: on a 120 dpi
        // screen the box is larger and the controls are placed for the picture
        p.drawPixmap(0, 0, background);
}
