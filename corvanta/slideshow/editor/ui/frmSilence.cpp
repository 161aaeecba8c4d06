/*
 * Shows a small dialog for picking a number of seconds and writes the result into the slideshow
 * document. The scroll bar holds the value upside down, and SetSeconds and VScroll1_Change convert
 * between bar position and seconds. The opener sets the mode fields before exec(); Form_Activate
 * picks the wording from them and cmdOK_Click the place to write to. Nothing reaches the document
 * before OK.
 */
#include "frmSilence.h"

#include "mdlRaredoWindows.h"
#include "ControlTag.h"
#include "SlideshowDocument.h"
#include "Twips.h"
#include "frmGraphics.h"
#include "mdlAudio.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kHelpContext = 206;
} // namespace

frmSilence::frmSilence(SlideshowDocument& document, QWidget* parent) : QDialog(parent), m_doc(document)
{
    setObjectName(QStringLiteral("frmSilence"));
    setWindowTitle(QStringLiteral("Silence"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(cv::TwipsToPixels(4680), cv::TwipsToPixels(2700));

    Label5 = new QLabel(QStringLiteral("This will add a space of time between music tracks in your slideshow."), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setGeometry(cv::TwipsToRect(240, 180, 4200, 675));

    Label1 = new QLabel(QStringLiteral("Time"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(cv::TwipsToRect(720, 1080, 600, 255));

    ledTime = new QLCDNumber(6, this);
    ledTime->setObjectName(QStringLiteral("ledTime"));
    ledTime->setSegmentStyle(QLCDNumber::Flat);
    ledTime->setGeometry(cv::TwipsToRect(1380, 960, 1500, 495));
    ledTime->setStyleSheet(QStringLiteral("background: black; color: rgb(120, 230, 120);"));
    ledTime->display(QStringLiteral("0:10"));

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, kMax);
    VScroll1->setGeometry(cv::TwipsToRect(2940, 900, 255, 615));
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmSilence::VScroll1_Change);

    cmdEnterTime = new QPushButton(QStringLiteral("..."), this);
    cmdEnterTime->setObjectName(QStringLiteral("cmdEnterTime"));
    cmdEnterTime->setToolTip(QStringLiteral(" Type the duration yourself "));
    cmdEnterTime->setGeometry(cv::TwipsToRect(3300, 1020, 435, 375));
    connect(cmdEnterTime, &QPushButton::clicked, this, &frmSilence::cmdEnterTime_Click);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(cv::TwipsToRect(2040, 2100, 1155, 375));
    connect(cmdOK, &QPushButton::clicked, this, &frmSilence::cmdOK_Click);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(cv::TwipsToRect(3300, 2100, 1155, 375));
    connect(cmdCancel, &QPushButton::clicked, this, &frmSilence::cmdCancel_Click);
    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(cv::TwipsToRect(240, 2160, 300, 300));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    for (QWidget* w :
        {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(imgHelpSmall)})
        cv::SetTag(w, QStringLiteral("AnchorR AnchorB"));

    mdlKNVL::FormLoaded(this);
    defaultSlideSecondsMode = false;
    // A starting value so that bar, display and m_chosenSeconds agree from the beginning; openers
    // replace it with their own SetSeconds call.
    SetSeconds(10);
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmSilence::~frmSilence()
{
    mdlKNVL::FormUnloaded(this);
}

// The bar's setValue signals only when the value really changes, so VScroll1_Change is also called
// directly. Without that, setting the position the bar already has would leave the display
// untouched.
void frmSilence::SetSeconds(qint32 seconds)
{
    // A value outside the bar starts at its nearest end.
    seconds = qBound(1, seconds, kMax + 1);
    // Ten seconds gives 7199 - 10 + 1 = 7190; VScroll1_Change turns that back with 7199 - 7190 + 1
    // = 10.
    VScroll1->setValue(kMax - seconds + 1);
    VScroll1_Change();
}

// A vertical bar has its smallest value at the top, so the top (0) means 7200 seconds and the
// bottom (7199) means 1. Scrolling up therefore lengthens the time.
void frmSilence::VScroll1_Change()
{
    m_chosenSeconds = kMax - VScroll1->value() + 1;
    ledTime->display(mdlAudio::SecondsToTimeText(m_chosenSeconds));
}

void frmSilence::Form_Activate()
{
    // The default-seconds mode is tested before isSilence, in the same order of precedence as in
    // cmdOK_Click, so it wins if both are set.
    if (defaultSlideSecondsMode) {
        setWindowTitle(QStringLiteral("Default Seconds"));
        Label5->setText(QStringLiteral("Select the default number of seconds for each slide to display."));
    } else if (isSilence) {
        setWindowTitle(QStringLiteral("Silence"));
        Label5->setText(QStringLiteral("This will add a space of time between music tracks in your slideshow."));
    } else {
        setWindowTitle(QStringLiteral("Duration"));
        // The length is held in 64 bits and capped at the largest 32-bit number before it is
        // narrowed, so a huge value cannot turn negative.
        const qint64 length = qint64(m_doc.soundLength(soundFilename));
        Label5->setText(QStringLiteral("The song duration is ")
            + mdlAudio::MillisecondsToTimeText(qint32(qMin<qint64>(length, 2147483647)), false)
            + QStringLiteral(".  Here you can make it shorter for your slideshow if you like."));
    }
}

void frmSilence::cmdEnterTime_Click()
{
    const qint32 typed = mdlRaredo::InputDuration(m_chosenSeconds);
    // Nothing typed keeps the value; a time beyond the bar takes its longest.
    if (typed < 1)
        return;
    SetSeconds(std::min(typed, kMax + 1));
}

void frmSilence::cmdOK_Click()
{
    // Exactly one target is written: the slideshow's default, a new silence for row -1, or an
    // existing music row. A row outside the list, such as the initial 0, writes no duration.
    if (defaultSlideSecondsMode) {
        m_doc.SetDefaultSlideSeconds(m_chosenSeconds);
    } else if (modifyingRow == -1) {
        qint32 row = -1;
        m_doc.AddSilenceToList(m_chosenSeconds, row);
    } else if (modifyingRow >= 1 && modifyingRow <= m_doc.lstMusic.RowCount()) {
        // The row keeps the length twice, as milliseconds and as text for display, and both must
        // change together. Ninety seconds is stored as 90000 beside its time text, and
        // UpdateCounts then refreshes the totals.
        m_doc.lstMusic.SetCellValue(modifyingRow, QStringLiteral("durationmilliseconds"), m_chosenSeconds * 1000);
        m_doc.lstMusic.SetCellValue(
            modifyingRow, QStringLiteral("duration"), mdlAudio::SecondsToTimeText(m_chosenSeconds));
        m_doc.UpdateCounts();
    }
    m_doc.StuffChanged = true;
    accept();
}

void frmSilence::cmdCancel_Click()
{
    reject();
}

void frmSilence::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmSilence::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSilence::eventFilter(QObject* watched, QEvent* event)
{
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmSilence::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
