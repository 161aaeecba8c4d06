/*
 * Builds and runs the dialog in which a project's title, author and notes are edited. The
 * constructor places the widgets by hand, wires the buttons and reports the form to the shared
 * form helpers; the destructor reports it gone. The text in the title box decides whether OK can
 * be pressed. OK and the cancelling paths both end in done(), and cancelPressed tells the caller
 * which of them it was.
 */
#include "frmProjectDetails.h"

#include "CommandButton.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoWindows.h"
#include "mdlSettings.h"
#include "HelpKey.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {
const QColor kPanel(61, 94, 109);
constexpr int kHelpContext = 124;
constexpr int kBoxLeft = 104; // in the design, before the panel's trim
constexpr int kLabelLeft = 24;
constexpr int kBoxWidth = 316;

void SetBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QPushButton* Button(const QString& name, const QString& caption, int left, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // The buttons start at 292, just where the panel as first placed ends (16 + 276). At 96 wide,
    // the ones at 248 and 352 leave a gap of 8.
    b->setGeometry(left, 292, 96, 26);
    cv::StyleCommandButton(b);
    return b;
}

QLabel* Caption(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}
} // namespace

frmProjectDetails::frmProjectDetails(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmProjectDetails"));
    setWindowTitle(QStringLiteral("Project Details"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetBackground(this, QColor(232, 220, 196));
    setFixedSize(460, 330);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(8, 16, 444, 276);
    SetBackground(Picture1, kPanel);

    lblFTM = Caption(QStringLiteral("lblFTM"),
        QStringLiteral("Before we import, enter a little bit of information about this project."), Picture1);
    lblFTM->setGeometry(kLabelLeft, 16, 412, 36);
    lblFTM->setWordWrap(true);
    lblFTM->setAlignment(Qt::AlignCenter);
    lblFTM->setFrameShape(QFrame::Box);
    lblFTM->setStyleSheet(QStringLiteral("QLabel { color: black; background-color: rgb(238, 236, 204); "
                                         "border: 1px solid black; }"));
    lblFTM->hide();

    Label2[0] = Caption(QStringLiteral("Label2_0"), QStringLiteral("Title"), Picture1);
    Label2[1] = Caption(QStringLiteral("Label2_1"), QStringLiteral("Notes"), Picture1);
    Label2[2] = Caption(QStringLiteral("Label2_2"), QStringLiteral("Author"), Picture1);

    txtTitle = new QLineEdit(Picture1);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtAuthor = new QLineEdit(Picture1);
    txtAuthor->setObjectName(QStringLiteral("txtAuthor"));
    txtDescription = new QPlainTextEdit(Picture1);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    // Tab would otherwise be typed into the notes, and the focus could not move on to OK.
    txtDescription->setTabChangesFocus(true);
    txtTitle->setToolTip(QStringLiteral("Type the title of this item here."));
    txtAuthor->setToolTip(QStringLiteral("Type the author's name here (not required)."));
    txtDescription->setToolTip(QStringLiteral("Type the description of this item here. (as much as you want)"));
    txtDescription->installEventFilter(this);

    // The design places, 8 pixels inside the panel's margin.
    for (QLabel* l : Label2)
        l->setGeometry(kLabelLeft, 0, 72, 22);
    txtTitle->setGeometry(kBoxLeft, 0, kBoxWidth, 24);
    txtAuthor->setGeometry(kBoxLeft, 0, kBoxWidth, 24);
    txtDescription->setGeometry(kBoxLeft, 0, kBoxWidth, 96);
    // Starting places for a dialog shown without LayOut. The rows are 44 apart, a step LayOut
    // keeps.
    const int tops[] = {44, 88, 132};
    txtTitle->move(txtTitle->x(), tops[0]);
    txtAuthor->move(txtAuthor->x(), tops[1]);
    txtDescription->move(txtDescription->x(), tops[2]);
    Label2[0]->move(Label2[0]->x(), tops[0]);
    // Label2 runs title, notes, author, while the rows run title, author, notes, so the indexes
    // cross here.
    Label2[2]->move(Label2[2]->x(), tops[1]);
    Label2[1]->move(Label2[1]->x(), tops[2]);

    cmdOK = Button(QStringLiteral("cmdOK"), QStringLiteral("OK"), 248, this);
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 352, this);
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdCancel->setToolTip(QStringLiteral("Click here to cancel your changes."));
    // Push buttons in a QDialog are auto-default from the start, so Enter in a line edit would
    // press one; clearing both flags stops that.
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    // The title starts empty and no change signal has come yet, so OK is switched off by hand.
    cmdOK->setEnabled(false);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(216, 292, 26, 26);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(txtTitle, &QLineEdit::textChanged, this, [this] { txtTitle_Change(); });

    setTabOrder(txtTitle, txtAuthor);
    setTabOrder(txtAuthor, txtDescription);
    setTabOrder(txtDescription, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // Load: the panel loses its margin and moves a little to the right.
    mdlRaredo::TrimPanelBorder(Picture1, this);
    Picture1->move(Picture1->x() + 8, Picture1->y());
    // rect().center() is half the dialog's size: on a free area of 1920 by 1080 at 0,0 the corner
    // goes to 959 - 229 = 730 and 539 - 164 = 375.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmProjectDetails::~frmProjectDetails()
{
    mdlKNVL::FormUnloaded(this);
}

void frmProjectDetails::LayOut(bool showImportNote)
{
    lblFTM->setVisible(showImportNote);
    // With the note the rows sit at 52, 96 and 140, without it at 36, 80 and 124. The left edges
    // stay as the constructor left them.
    const int titleTop = showImportNote ? 52 : 36;
    const int authorTop = titleTop + 44;
    const int notesTop = authorTop + 44;
    txtTitle->move(txtTitle->x(), titleTop);
    txtAuthor->move(txtAuthor->x(), authorTop);
    txtDescription->move(txtDescription->x(), notesTop);
    Label2[0]->move(Label2[0]->x(), titleTop);
    Label2[2]->move(Label2[2]->x(), authorTop);
    Label2[1]->move(Label2[1]->x(), notesTop);
}

void frmProjectDetails::txtTitle_Change()
{
    // A title of blanks alone counts as empty. The text in the box is not trimmed, so the caller
    // gets it as typed.
    cmdOK->setEnabled(!txtTitle->text().trimmed().isEmpty());
}

void frmProjectDetails::cmdOK_Click()
{
    // The method is public and can be called past the button, so the rule on the title is checked
    // again.
    if (!cmdOK->isEnabled())
        return;
    // The author is remembered on OK; a cancel leaves the setting as it was.
    mdlSettings::SaveStringSetting(QStringLiteral("Author"), txtAuthor->text());
    cancelPressed = false;
    done(QDialog::Accepted);
}

// QDialog calls this for Esc, the Cancel button is wired to it and closeEvent sends the close box
// here, so the flag is set in one place.
void frmProjectDetails::reject()
{
    cancelPressed = true;
    done(QDialog::Rejected);
}

void frmProjectDetails::closeEvent(QCloseEvent* event)
{
    // The close box hides the dialog; closing by code goes ahead.
    if (event->spontaneous()) {
        // A spontaneous event comes from the window system. It is refused, and reject() hides the
        // dialog and ends exec() instead.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

bool frmProjectDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDescription && event->type() == QEvent::FocusIn) {
        // Typing replaces a placeholder the record holds.
        const QString text = txtDescription->toPlainText();
        // The whole text is compared without regard to case, so "(none)" is selected but "(none)
        // yet" is not.
        if (text.compare(QLatin1String("(NONE)"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("(UNTITLED)"), Qt::CaseInsensitive) == 0)
            txtDescription->selectAll();
    } else if (watched == txtDescription && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Esc is taken before the notes box sees it, and returning true stops it from being
        // handled twice.
        reject();
        return true;
    } else if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext)) {
        return true;
    }
    // The focus case falls through to here, so the notes box still gets its focus event.
    return QDialog::eventFilter(watched, event);
}

void frmProjectDetails::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
