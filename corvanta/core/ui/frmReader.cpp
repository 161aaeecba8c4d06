/*
 * Runs the modal dialog that describes one reader program: its file, size, date, description and
 * the extensions it opens. The values go in through SetFields and come out through Fields, and
 * clickedCancel tells how the dialog was closed. The program is picked in a chooser, which opens
 * by itself after the first showing if the program box still holds its placeholder. OK closes the
 * dialog only when the fields pass the check, while cancelling goes through reject().
 */
#include "frmReader.h"

#include "Clock.h"
#include "Prompt.h"
#include "ReaderRecords.h"
#include "WhiteCaption.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The reader dialog's help topic.
constexpr qint32 kReaderHelpContext = 1180;
const QColor kPanel(0x3D, 0x5E, 0x6D); // the panel the check box sits on
const QColor kProgramBox(0xC0, 0xCF, 0xCF);

QLabel* Caption(const QString& text, QWidget* parent, const QRect& where)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(where);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

// Plain widgets paint their ground from Window and line edits from Base, so setting both lets one
// helper serve the panel and the program box. A plain child widget also paints no ground of its
// own until autoFillBackground is on.
void Fill(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

frmReader::frmReader(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmReader"));
    setWindowTitle(QStringLiteral("Reader"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setModal(true);
    setFixedSize(460, 300);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picPanel"));
    panel->setGeometry(12, 12, 436, 232);
    Fill(panel, kPanel);

    Caption(QStringLiteral("Reader Program"), panel, QRect(12, 12, 120, 20));
    txtProjectsFolder = new QLineEdit(panel);
    txtProjectsFolder->setObjectName(QStringLiteral("txtProjectsFolder"));
    txtProjectsFolder->setGeometry(12, 32, 330, 22);
    // The path cannot be typed, so the user changes it through the chooser; eventFilter makes a
    // left click on the box open it.
    txtProjectsFolder->setReadOnly(true);
    txtProjectsFolder->setCursor(Qt::PointingHandCursor);
    Fill(txtProjectsFolder, kProgramBox);
    txtProjectsFolder->installEventFilter(this);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), panel);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(350, 31, 74, 24);

    Caption(QStringLiteral("Size"), panel, QRect(12, 62, 40, 18));
    lblReaderSize = Caption(QStringLiteral("-"), panel, QRect(52, 62, 120, 18));
    lblReaderSize->setObjectName(QStringLiteral("lblReaderSize"));
    Caption(QStringLiteral("Date"), panel, QRect(182, 62, 40, 18));
    lblReaderDate = Caption(QStringLiteral("-"), panel, QRect(222, 62, 200, 18));
    lblReaderDate->setObjectName(QStringLiteral("lblReaderDate"));

    Caption(QStringLiteral("Short Description"), panel, QRect(12, 90, 200, 18));
    txtDescription = new QLineEdit(panel);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setGeometry(12, 108, 412, 22);
    txtDescription->installEventFilter(this);
    txtDescription->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));

    Caption(QStringLiteral("File extensions this reader will open "), panel, QRect(12, 138, 250, 18));
    Caption(QStringLiteral("(separate with commas)"), panel, QRect(262, 138, 160, 18));
    txtExtensions = new QLineEdit(panel);
    txtExtensions->setObjectName(QStringLiteral("txtExtensions"));
    txtExtensions->setGeometry(12, 156, 412, 22);
    txtExtensions->installEventFilter(this);
    txtExtensions->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));

    chkInclude = new QCheckBox(QStringLiteral("Include with CD-ROM and DVD-ROMs (if applicable)"), panel);
    chkInclude->setObjectName(QStringLiteral("chkInclude"));
    chkInclude->setGeometry(12, 192, 412, 22);
    cv::SetWhiteCaption(chkInclude, kPanel);

    imgHelp = new QLabel(this);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    imgHelp->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelp->setGeometry(12, 258, 28, 28);
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kReaderHelpContext);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(268, 260, 84, 26);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(364, 260, 84, 26);

    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Load.
    clickedCancel = false;
    // The timer comes from the current clock rather than from QTimer, so it follows whatever clock
    // is installed. It is only set up here; showEvent starts it.
    tmrRunOnce = cv::CurrentClock().CreateTimer();
    tmrRunOnce->SetSingleShot(true);
    tmrRunOnce->SetInterval(10);
    tmrRunOnce->OnTick([this] { tmrRunOnce_Timer(); });
    // availableGeometry() leaves out bars such as the taskbar. Without a screen the dialog is not
    // moved.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The destructor's FormUnloaded is the counterpart; the two calls must stay paired.
    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmReader::~frmReader()
{
    mdlKNVL::FormUnloaded(this);
}

// Mirror of Fields: a field added to one must be added to the other, or Browse, which reads them
// all and writes them back, would lose it.
void frmReader::SetFields(const mdlRaredo::ReaderFields& f)
{
    txtProjectsFolder->setText(f.program);
    lblReaderSize->setText(f.size);
    lblReaderDate->setText(f.date);
    txtDescription->setText(f.description);
    txtExtensions->setText(f.extensions);
    chkInclude->setChecked(f.include);
}

mdlRaredo::ReaderFields frmReader::Fields() const
{
    mdlRaredo::ReaderFields f;
    f.program = txtProjectsFolder->text();
    f.size = lblReaderSize->text();
    f.date = lblReaderDate->text();
    f.description = txtDescription->text();
    f.extensions = txtExtensions->text();
    f.include = chkInclude->isChecked();
    return f;
}

void frmReader::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The one-shot timer runs from the first showing only.
    if (!m_shownOnce) {
        // The flag stays set, so a dialog hidden and shown again does not open the chooser by
        // itself.
        m_shownOnce = true;
        tmrRunOnce->SetEnabled(true);
    }
}

void frmReader::tmrRunOnce_Timer()
{
    tmrRunOnce->SetEnabled(false);
    // Waiting for the tick lets the dialog appear before the chooser opens. With a real path in
    // the box nothing happens.
    if (txtProjectsFolder->text() == mdlRaredo::kBrowseForReader)
        cmdBrowse_Click();
}

void frmReader::cmdBrowse_Click()
{
    // The chooser works on a copy of the fields, so when it returns false the boxes keep what they
    // held, typed text included.
    mdlRaredo::ReaderFields f = Fields();
    if (mdlRaredo::ChooseReaderProgram(this, f))
        SetFields(f);
}

void frmReader::cmdOK_Click()
{
    const mdlRaredo::ReaderProblem problem = mdlRaredo::CheckReaderFields(Fields());
    if (problem != mdlRaredo::ReaderProblem::None) {
        cv::ShowMessage(mdlRaredo::ReaderProblemText(problem), cv::PromptIcon::Exclamation);
        // The focus moves to the box that needs text; for other problems it is left alone.
        if (problem == mdlRaredo::ReaderProblem::NoDescription)
            txtDescription->setFocus();
        else if (problem == mdlRaredo::ReaderProblem::NoExtensions)
            txtExtensions->setFocus();
        // accept() is not reached, so the dialog stays open with the text as typed.
        return;
    }
    // A dialog shown again may still hold true from an earlier cancel.
    clickedCancel = false;
    accept();
}

void frmReader::cmdCancel_Click()
{
    reject();
}

void frmReader::reject()
{
    // Cancel, Esc and the close box: the dialog hides, the caller's list stays.
    clickedCancel = true;
    // The base call hides the dialog and makes exec() return Rejected. The boxes keep the
    // abandoned edits, so a caller must test the flag before using Fields.
    QDialog::reject();
}

bool frmReader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtProjectsFolder && event->type() == QEvent::MouseButtonRelease) {
        // The chooser opens from the event loop once the release has been handled; started right
        // here, a modal window would hold that event up.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QTimer::singleShot(0, this, [this] { cmdBrowse_Click(); });
    } else if ((watched == txtDescription || watched == txtExtensions) && event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        // A mouse press sets the cursor just after the focus arrives and would drop the selection,
        // so the text is selected once that press is done. With box as the context, the call
        // lapses if the box is gone.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (watched == imgHelp && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kReaderHelpContext);
        else
            mdlRaredo::ShowHelp(kReaderHelpContext, mdlRaredo::kOwnHelpContext);
        // True ends the press here. The branches for the boxes fall through instead, so those
        // boxes still handle their own clicks and focus.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmReader::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
