/*
 * Builds a fixed-size message window with a text panel, a check box and Yes, No and OK buttons
 * that start hidden. Whoever opens it shows the buttons it wants and reads OptionSelected
 * afterwards. The buttons end in Answer, and dismissing the window ends in reject; both store the
 * answer and hide the window without destroying it. Each resize places the anchored controls and
 * applies the theme again.
 */
#include "frmMessage.h"

#include "ControlTag.h"
#include "Twips.h"
#include "WhiteCaption.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const QColor kPanel(61, 94, 109);

// The palette alone would not show on a plain child widget; filling the background automatically
// makes Qt paint the Window colour.
void SetBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QPushButton* PictureButton(const QString& name, const QString& caption, int left, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Only the left edge differs between the buttons; each is 80 x 23 px with its top at 320 px.
    b->setGeometry(cv::TwipsToRect(left, 4800, 1200, 340));
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(194, 181, 160); border: 1px solid "
                                    "rgb(120, 108, 90); border-radius: 3px; color: black; }"
                                    "QPushButton:pressed { background-color: rgb(170, 157, 136); }"
                                    "QPushButton:focus { border: 1px solid rgb(61, 94, 109); }"));
    // A child hidden explicitly stays hidden when its window is shown, so each wanted button needs
    // its own show call.
    b->hide();
    cv::SetTag(b, QStringLiteral("AnchorR AnchorB"));
    return b;
}

} // namespace

frmMessage::frmMessage(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Message"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetBackground(this, QColor(232, 220, 196));
    const QRect outer = cv::TwipsToRect(0, 0, 6705, 5685);
    setFixedSize(outer.size());

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(cv::TwipsToRect(360, 360, 5895, 3855));
    SetBackground(Picture1, kPanel);
    cv::SetTag(Picture1, QStringLiteral("NeedsShadow"));

    lblMessage = new QLabel(Picture1);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(cv::TwipsToRect(360, 360, 5055, 2535));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    chkDontShowAgain = new QCheckBox(QStringLiteral("&Don't show this message again"), Picture1);
    chkDontShowAgain->setObjectName(QStringLiteral("chkDontShowAgain"));
    chkDontShowAgain->setGeometry(cv::TwipsToRect(360, 3120, 3855, 255));

    cmdYes = PictureButton(QStringLiteral("cmdYes"), QStringLiteral("&Yes"), 2040, this);
    cmdNo = PictureButton(QStringLiteral("cmdNo"), QStringLiteral("&No"), 3360, this);
    cmdOK = PictureButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), 4920, this);
    connect(cmdYes, &QPushButton::clicked, this, [this] { Answer(AnswerYes); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { Answer(AnswerNo); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Answer(AnswerOK); });

    // Load: the answer starts as OK; the check box sits on the panel colour.
    OptionSelected = AnswerOK;
    cv::SetWhiteCaption(chkDontShowAgain, kPanel);
    resize(outer.size());
    SetDesignSize(width(), height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Applied once the controls, their tags and the window's size are in place.
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmMessage::~frmMessage() = default;

// Sets the result and hides directly instead of calling accept or done, so QDialog's accepted and
// finished signals are not sent from here. Hiding also ends a running exec, which then returns
// this option.
void frmMessage::Answer(qint16 option)
{
    OptionSelected = option;
    setResult(option);
    hide();
}

void frmMessage::reject()
{
    // Escape also arrives here. A question showing No is answered with No; otherwise
    // OptionSelected keeps its value, which starts as AnswerOK. The test must come before hide,
    // since a button in a hidden window no longer counts as visible.
    if (cmdNo->isVisible())
        OptionSelected = AnswerNo;
    setResult(OptionSelected);
    hide();
}

void frmMessage::closeEvent(QCloseEvent* event)
{
    // Closed by the user: the window stays loaded and only hides, so that the
    // caller can still read the answer. Closing by code goes ahead.
    if (event->spontaneous()) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void frmMessage::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Anchors go first, so that the theme is applied to the controls at their new places. Qt also
    // sends a resize event when the window is first shown, so both calls run then too.
    mdlKNVL::ResizeAnchors(this);
    mdlGeneralTheme::ApplyFormTheme(this);
}
