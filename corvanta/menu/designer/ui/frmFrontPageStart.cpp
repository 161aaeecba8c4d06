/*
 * Asks how a new page is to begin and leaves the answer in StartChoice. GettingStartedFor turns
 * the designer mode into the welcome text, the copy list, the help topic, the option positions and
 * the option checked at first, and the constructor lays the dialog out from that. optChoice_Click
 * ties the copy list to its option. cmdOK_Click turns the checked option into a start code, while
 * the ways of cancelling leave StartCancelled from the constructor in place.
 */
#include "frmFrontPageStart.h"

#include "CommandButton.h"
#include "ControlTag.h"
#include "PanelOptionStyle.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace cv::menu {

namespace {
// Twips per pixel at 96 dots per inch: 1440 / 96 = 15.
constexpr double kTwips = 15.0;
} // namespace

frmFrontPageStart::frmFrontPageStart(int designerMode, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFrontPageStart"));
    setWindowTitle(QStringLiteral("Getting Started"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(420, 236);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The hex form has its bytes in the order blue, green, red: C4 is 196, DC is 220 and E8 is
    // 232.
    pal.setColor(QPalette::Window, QColor(232, 220, 196)); // &H00C4DCE8
    setPalette(pal);

    lblWelcome = new QLabel(this);
    lblWelcome->setObjectName(QStringLiteral("lblWelcome"));
    lblWelcome->setGeometry(16, 12, 388, 64);
    lblWelcome->setWordWrap(true);
    QFont f = lblWelcome->font();
    f.setPointSize(10);
    f.setBold(true);
    lblWelcome->setFont(f);

    // Indexes 1 and 3 have no button and stay null in optChoice, so loops over the array must skip
    // them and selectedOption has to be 0, 2 or 4.
    const char* captions[] = {"Choose a Jump Start Template", nullptr, "Start fresh with a blank page", nullptr, "Copy From"};
    for (int i : {0, 2, 4}) {
        // The shared parent makes the three buttons one exclusive group, so checking one clears
        // the others.
        optChoice[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        optChoice[i]->setObjectName(QStringLiteral("optChoice%1").arg(i));
        optChoice[i]->setStyleSheet(QString::fromLatin1(kPanelOptionStyle));
        cv::SetTag(optChoice[i], QStringLiteral("NeedsShadow"));
        connect(optChoice[i], &QRadioButton::clicked, this, [this] { optChoice_Click(); });
    }
    cboCopyFrom = new QComboBox(this);
    cboCopyFrom->setObjectName(QStringLiteral("cboCopyFrom"));
    cboCopyFrom->setEditable(false);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelpSmall->setGeometry(16, 196, 28, 28);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(228, 198, 84, 26);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(320, 198, 84, 26);
    cv::StyleCommandButton(cmdOK);
    cv::StyleCommandButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Load.
    StartChoice = StartCancelled;
    mdlKNVL::FormLoaded(this);
    const GettingStartedChoices c = GettingStartedFor(designerMode);
    helpContext = c.helpContext;
    mdlRaredo::AddHelpKey(this, helpContext);
    cboCopyFrom->clear();
    // Each entry carries its start code as item data. cmdOK_Click reads the code back from there,
    // so the order of the entries is free.
    for (const CopyFromEntry& e : c.copyFrom)
        cboCopyFrom->addItem(e.caption, e.startChoice);
    cboCopyFrom->setCurrentIndex(0);
    lblWelcome->setText(c.welcome);
    // Tops are in twips on the dialog's own scale (the welcome text above).
    auto place = [](QWidget* w, int topTwips) { w->setGeometry(40, int(topTwips / kTwips) - 32, 250, 22); };
    // The lambda divides by 15, cuts off any fraction and takes off 32: 1800 twips become 120
    // pixels and then y = 88.
    place(optChoice[2], c.blankTop);
    optChoice[0]->setVisible(c.jumpStartShown);
    if (c.jumpStartShown) {
        place(optChoice[0], c.jumpStartTop);
        place(optChoice[2], c.blankTop);
    }
    // Hangs below the blank option, so that one must have its final place by now. bottom() is top
    // + height - 1: with the blank option at 88 it is 109, this button goes to 115, and the list
    // to 136 + 4 = 140.
    optChoice[4]->setGeometry(40, optChoice[2]->geometry().bottom() + 6, 250, 22);
    cboCopyFrom->setGeometry(60, optChoice[4]->geometry().bottom() + 4, 230, 24);
    optChoice[c.selectedOption]->setChecked(true);
    // setChecked() emits no clicked signal, so the list's enabled state is set by hand.
    optChoice_Click();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmFrontPageStart::~frmFrontPageStart()
{
    mdlKNVL::FormUnloaded(this);
}

void frmFrontPageStart::optChoice_Click()
{
    cboCopyFrom->setEnabled(optChoice[4]->isChecked());
}

void frmFrontPageStart::cmdOK_Click()
{
    // isVisible() is true only while the dialog itself is shown, so this test has to come before
    // accept() hides it. It also keeps a hidden jump-start option from being chosen.
    if (optChoice[0]->isVisible() && optChoice[0]->isChecked())
        StartChoice = StartJumpstart;
    else if (optChoice[2]->isChecked())
        StartChoice = StartBlank;
    else
        StartChoice = cboCopyFrom->currentData().toInt();
    accept();
}

void frmFrontPageStart::cmdCancel_Click()
{
    reject();
}

// Escape takes the same way as the Cancel button. Other keys go to QDialog, which presses the
// default button on Enter.
void frmFrontPageStart::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmFrontPageStart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(helpContext);
        else
            mdlRaredo::ShowHelp(helpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cv::menu
