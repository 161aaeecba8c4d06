/*
 * Builds the tip window in code and runs it. The constructor creates the child widgets, copies the
 * stored preference into the check box and loads the tips, which also shows the first one. Each
 * draw goes from the shared random source through TipOfTheDay::PositionFor to m_current, a
 * position counted from 1, and then into the label. The check box works apart from this path and
 * writes straight to the shared Preferences.
 */
#include "frmTip.h"

#include "CommandButton.h"
#include "ControlTag.h"
#include "TipOfTheDay.h"
#include "Twips.h"
#include "WhiteCaption.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlSettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>

namespace {

double SystemRandom() { return QRandomGenerator::global()->generateDouble(); }

// Shared by all instances and never null, because SetRandomSource swaps a null for SystemRandom.
double (*g_random)() = SystemRandom;

QPushButton* Button(const QString& name, const QString& caption, const QRect& place, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    cv::StyleCommandButton(b);
    return b;
}
} // namespace

// A source must be set before the dialog is constructed to decide the first tip, since the
// constructor already draws one.
void frmTip::SetRandomSource(double (*source)()) { g_random = source ? source : SystemRandom; }

frmTip::frmTip(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setFixedSize(cv::TwipsToPixels(5550), cv::TwipsToPixels(5325) - 30);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(cv::TwipsToRect(240, 240, 4995, 3975));
    // The selector names the object because QLabel is itself a QFrame: a bare QFrame rule would
    // also colour the labels inside.
    Picture2->setStyleSheet(QStringLiteral("QFrame#Picture2 { background-color: rgb(61, 94, 109); }"));
    cv::SetTag(Picture2, QStringLiteral("NeedsShadow"));

    Picture1 = new QFrame(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(cv::TwipsToRect(120, 120, 4755, 3255));
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background-color: white; }"));
    auto* picture = new QLabel(Picture1);
    picture->setObjectName(QStringLiteral("imgTip"));
    picture->setGeometry(cv::TwipsToRect(120, 120, 600, 600));
    const QPixmap& tipPicture = frmProductGraphics::Get().pctReplace[6];
    if (!tipPicture.isNull())
        picture->setPixmap(tipPicture.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    Label1 = new QLabel(QStringLiteral("Did you know..."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(cv::TwipsToRect(840, 240, 3735, 375));
    QFont heading(QStringLiteral("Arial"));
    heading.setPointSizeF(12);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setGeometry(cv::TwipsToRect(840, 840, 3735, 2295));
    // Plain text keeps any markup characters in a tip visible as typed.
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), Picture2);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chkLoadTipsAtStartup->setGeometry(cv::TwipsToRect(120, 3495, 3000, 315));
    cv::SetWhiteCaption(chkLoadTipsAtStartup, QColor(61, 94, 109));

    cmdNextTip = Button(QStringLiteral("cmdNextTip"), QStringLiteral("&Next Tip"), cv::TwipsToRect(2640, 4440, 1200, 340), this);
    // Without this, Next Tip would become the default button while it has the focus, and Enter
    // would no longer press OK.
    cmdNextTip->setAutoDefault(false);
    cmdOK = Button(QStringLiteral("cmdOK"), QStringLiteral("OK"), cv::TwipsToRect(3960, 4440, 1200, 340), this);
    // OK is the default and the cancel button: Enter and Esc press it.
    cmdOK->setDefault(true);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(cmdNextTip, &QPushButton::clicked, this, [this] { ShowRandomTip(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, [this] { chkLoadTipsAtStartup_Click(); });

    // Load.
    mdlKNVL::FormLoaded(this);
    // setChecked does not emit clicked, so showing the stored value here does not save the
    // settings again.
    chkLoadTipsAtStartup->setChecked(Preferences.ShowTips);
    LoadTips();
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmTip::~frmTip() { mdlKNVL::FormUnloaded(this); }

void frmTip::LoadTips()
{
    // Appends without clearing, so a second call would put every tip in the list twice.
    m_tips.append(TipOfTheDay::Tips());
    ShowRandomTip();
}

void frmTip::ShowRandomTip()
{
    // The current position is not passed on, so a draw does not rule out the tip already shown.
    m_current = TipOfTheDay::PositionFor(g_random(), static_cast<int>(m_tips.size()));
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // With 40 tips, positions 1 to 40 read entries 0 to 39; an empty list, 0 or 41 leaves the
    // label as it was.
    if (m_tips.isEmpty() || m_current < 1 || m_current > m_tips.size())
        return;
    lblTipText->setText(m_tips.at(m_current - 1));
}

void frmTip::chkLoadTipsAtStartup_Click()
{
    // clicked arrives after the box has changed, so isChecked gives the new state; it must reach
    // Preferences before the save.
    Preferences.ShowTips = chkLoadTipsAtStartup->isChecked();
    mdlSettings::SaveSettings();
}

void frmTip::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
