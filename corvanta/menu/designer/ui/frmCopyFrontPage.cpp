/*
 * Lets the user pick a page from another project or a template, or name a new template, depending
 * on the mode given to the constructor. The window first appears with a loading picture; showEvent
 * starts Timer1, whose single run fills the list and m_candidates side by side. Clicks, selection
 * changes and typing lead to CheckEnables, which applies the mode's rule for OK. cmdOK_Click does
 * the final checks and stores m_result just before accept(): the path to save to when saving a
 * template, otherwise the tag of the chosen entry.
 */
#include "frmCopyFrontPage.h"

#include "CommandButton.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "Prompt.h"
#include "ThumbnailList.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace cv::menu {

namespace {
constexpr int kHelpContext = 654;
// At 15 twips to a pixel, 9600 / 15 = 640 and 7320 / 15 = 488.
constexpr int kDesignWidth = 640; // 9600 x 7320 twips, also the smallest size
constexpr int kDesignHeight = 488;
} // namespace

// Builds the window without its candidates, as finding them is left to Timer1. The mode is fixed
// for the dialog's lifetime.
frmCopyFrontPage::frmCopyFrontPage(int mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmCopyFrontPage"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    setModal(true);
    setMinimumSize(kDesignWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0xE8, 0xDC, 0xC4));
    setPalette(back);

    const CopyPageModeTexts texts = TextsForCopyMode(mode);
    setWindowTitle(texts.windowTitle);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    lblTitle = new QLabel(texts.instruction, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setWordWrap(true);
    grid->addWidget(lblTitle, 0, 0, 1, 4);

    // The dark panel behind the list.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("NeedsShadow"));
    m_panel->setAutoFillBackground(true);
    QPalette dark = m_panel->palette();
    dark.setColor(QPalette::Window, QColor(0x3D, 0x5E, 0x6D));
    m_panel->setPalette(dark);
    auto* panelLayout = new QGridLayout(m_panel);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    imgList = new cv::ThumbnailList(m_panel);
    imgList->setObjectName(QStringLiteral("imgList"));
    // Several rows can be selected, but cmdOK_Click uses only the first of them.
    imgList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    panelLayout->addWidget(imgList, 0, 0);
    grid->addWidget(m_panel, 1, 0, 1, 4);
    grid->setRowStretch(1, 1);

    // This label and pctNoItems float over the list as its children and are in no layout, so
    // CentreOnList has to place them. They are also hidden whenever the list is.
    pctLoading = new QLabel(imgList);
    pctLoading->setObjectName(QStringLiteral("pctLoading"));
    pctLoading->setPixmap(frmGraphics::Get().imgLoadingThumb);
    pctLoading->adjustSize();
    pctNoItems = new QLabel(texts.nothingText, imgList);
    pctNoItems->setObjectName(QStringLiteral("pctNoItems"));
    pctNoItems->setAlignment(Qt::AlignCenter);
    pctNoItems->setStyleSheet(QStringLiteral("QLabel { background: white; color: grey; }"));
    pctNoItems->resize(260, 60);
    pctNoItems->hide();

    lblTitleTitle = new QLabel(QStringLiteral("Title"), this);
    lblTitleTitle->setObjectName(QStringLiteral("lblTitleTitle"));
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setMaxLength(200);
    txtTitle->installEventFilter(this);
    grid->addWidget(lblTitleTitle, 2, 0);
    grid->addWidget(txtTitle, 2, 1, 1, 3);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdOK = new QPushButton(texts.okCaption, this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With autoDefault off on both buttons, Enter does not press one of them by itself;
    // eventFilter handles the key for the title box.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cv::StyleCommandButton(cmdOK);
    cv::StyleCommandButton(cmdCancel);
    cmdOK->setFixedSize(84, 26);
    cmdCancel->setFixedSize(84, 26);
    grid->addWidget(imgHelpSmall, 3, 1, Qt::AlignRight);
    grid->addWidget(cmdOK, 3, 2);
    grid->addWidget(cmdCancel, 3, 3);
    grid->setColumnStretch(1, 1);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(imgList, &cv::ThumbnailList::ItemClick, this, [this](int index) { imgList_ItemClick(index); });
    connect(imgList, &cv::ThumbnailList::SelectionChange, this, [this](int) { CheckEnables(); });
    // A double click skips the state of the OK button, so cmdOK_Click has to check everything
    // itself.
    connect(imgList, &cv::ThumbnailList::ItemDblClick, this, [this] { cmdOK_Click(); });
    connect(txtTitle, &QLineEdit::textChanged, this, [this] { CheckEnables(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // Load.
    mdlKNVL::FormLoaded(this);
    lblTitleTitle->setVisible(texts.titleBox);
    txtTitle->setVisible(texts.titleBox);
    txtTitle->clear();
    CheckEnables();
    // Done after resize(), since it uses the window's own size. On a free area of 1920 x 1040 at
    // the origin the centres are (959, 519) and (319, 243), so the window moves to (640, 276).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmCopyFrontPage::~frmCopyFrontPage()
{
    mdlKNVL::FormUnloaded(this);
}

void frmCopyFrontPage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The timer lets the window come up before the list is filled. Showing the dialog again does
    // not fill it twice.
    if (!m_filled && !Timer1->isActive())
        Timer1->start();
    if (txtTitle->isVisible())
        txtTitle->setFocus();
}

// Fills the list once. Timer1 repeats, so it is stopped and m_filled is set before
// processEvents(), which could otherwise enter this method again.
void frmCopyFrontPage::Timer1_Timer()
{
    Timer1->stop();
    if (m_filled)
        return;
    m_filled = true;
    try {
        // Gives the window a chance to paint before the search for candidates holds up the event
        // loop.
        QCoreApplication::processEvents();
        imgList->setVisible(false);
        const QList<CopyPageCandidate> found =
            m_mode == CopyModeAnotherProject ? ProjectPageCandidates() : TemplateCandidates();
        // The rows of the list and m_candidates stay one to one.
        for (const CopyPageCandidate& c : found) {
            // A non-zero result counts as not added, and the candidate is left out of both lists.
            // If candidate 2 of 0 to 4 fails, candidate 3 becomes row 2 in the list and in
            // m_candidates alike.
            if (imgList->AddPicture(c.picture) != 0)
                continue;
            cv::ThumbnailItem item = imgList->Item(imgList->Count() - 1);
            item.SetText(c.text);
            item.SetTag(c.tag);
            m_candidates.append(c);
        }
        imgList->setVisible(true);
    } catch (const std::exception& e) {
        // The list was hidden for filling and must come back after a failure too, with the rows
        // added so far.
        imgList->setVisible(true);
        cv::ReportError(QStringLiteral("Timer1_Timer"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
    pctLoading->hide();
    // Depends on the list alone, so the text also appears when an error left it empty.
    pctNoItems->setVisible(imgList->Count() == 0);
    CentreOnList(pctNoItems);
    CheckEnables();
}

int frmCopyFrontPage::SelectedCount() const
{
    return imgList->SelectedCount();
}

// Returns the lowest selected row, not the one clicked first, and -1 when none is selected.
int frmCopyFrontPage::FirstSelected() const
{
    for (int i = 0; i < imgList->Count(); ++i) {
        if (imgList->Item(i).Selected())
            return i;
    }
    return -1;
}

// Saving needs a title that is not empty after cleaning, and the list's selection does not matter.
// The other modes need at least one selected row.
void frmCopyFrontPage::CheckEnables()
{
    if (m_mode == CopyModeSaveTemplate)
        cmdOK->setEnabled(!CleanTemplateTitle(txtTitle->text()).isEmpty());
    else
        cmdOK->setEnabled(SelectedCount() > 0);
}

void frmCopyFrontPage::imgList_ItemClick(int index)
{
    // Clicking an existing template offers its name as the title, a quick way to save over it. The
    // index is checked because it comes from the list and not from m_candidates.
    if (m_mode == CopyModeSaveTemplate && index >= 0 && index < m_candidates.size())
        txtTitle->setText(m_candidates[index].text);
    CheckEnables();
}

void frmCopyFrontPage::cmdOK_Click()
{
    if (m_mode == CopyModeSaveTemplate) {
        const QString title = CleanTemplateTitle(txtTitle->text());
        // The cleaned title goes back into the box, so the user sees the name that will be used,
        // and CheckEnables then judges that text.
        txtTitle->setText(title);
        CheckEnables();
        if (!cmdOK->isEnabled())
            return;
        const QString path = TemplatePathFor(title);
        // The question is asked only if the file exists. Any answer but Yes leaves the dialog open
        // with the title still in place.
        if (cv::fs::IsFile(path)
            && cv::Ask(OverwriteQuestionFor(title), cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation,
                   QStringLiteral("Overwrite?"))
                != cv::PromptAnswer::Yes)
            return;
        m_result = path;
        accept();
        return;
    }
    if (SelectedCount() == 0) {
        cmdOK->setEnabled(false);
        cv::ShowMessage(m_mode == CopyModeAnotherProject ? QStringLiteral("No item selected.")
                                                         : QStringLiteral("No template selected."),
            cv::PromptIcon::Exclamation);
        return;
    }
    const int row = FirstSelected();
    // Guards the index into m_candidates, which is right only while its entries match the list's
    // rows.
    if (row < 0 || row >= m_candidates.size()) {
        cv::ShowMessage(QStringLiteral("Error selecting item"), cv::PromptIcon::Exclamation);
        return;
    }
    const CopyPageCandidate& chosen = m_candidates[row];
    if (m_mode == CopyModeAnotherProject) {
        // An empty message means the page can be taken. Otherwise the text is shown and the dialog
        // stays open for another choice; templates are not put to this test.
        const QString refusal = ConversionMessageFor(chosen);
        if (!refusal.isEmpty()) {
            cv::ShowMessage(refusal, cv::PromptIcon::Exclamation);
            return;
        }
    }
    m_result = chosen.tag;
    accept();
}

void frmCopyFrontPage::cmdCancel_Click()
{
    // Leaves no result behind that a caller could take for a choice.
    m_result.clear();
    reject();
}

// Coordinates are relative to the list, the parent of both labels. In a list 600 wide, the 260
// wide pctNoItems goes to x = 300 - 130 = 170.
void frmCopyFrontPage::CentreOnList(QLabel* label)
{
    label->move(imgList->width() / 2 - label->width() / 2, imgList->height() / 2 - label->height() / 2);
}

void frmCopyFrontPage::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The layout moves the list but not the labels floating on it, so both are centred again after
    // each change of size.
    CentreOnList(pctLoading);
    CentreOnList(pctNoItems);
}

bool frmCopyFrontPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    if (watched == txtTitle) {
        // Queued so that the selection is made after a mouse press has placed the cursor; done at
        // once, it would be lost again.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(txtTitle, [this] { txtTitle->selectAll(); }, Qt::QueuedConnection);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter in the title box acts as OK when that is enabled. It is consumed in either
            // case, so neither the box nor the dialog handles the key as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (cmdOK->isEnabled())
                    cmdOK_Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cv::menu
