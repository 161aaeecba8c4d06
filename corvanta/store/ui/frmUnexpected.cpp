/*
 * Builds the report window in code and fills it from the findings kept in the store. The
 * constructor creates the controls at positions in twips, tags them with the edges they hold to,
 * and ends in Form_Load, which turns the store's collections into rows through
 * BuildUnexpectedReport. Form_Resize then lays out the controls, applies the theme and writes the
 * title; later size changes come back to it through resizeEvent. The store is held by reference
 * and must outlive the window.
 */
#include "frmUnexpected.h"

#include "CommandButton.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "ProjectStore.h"
#include "Twips.h"
#include "UnexpectedReport.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {
constexpr int kHelpContext = 43;
// At 15 twips a pixel the design size of 10380 x 4200 is 692 x 280 pixels, below both minimums.
constexpr int kMinWidthPx = 700;
constexpr int kMinHeightPx = 307;
constexpr int kIndentRole = Qt::UserRole + 1;

// Draws each row's text from its indent, as it stands (no accelerators).
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Moves just the left edge: with an indent of 20, a cell from 0 to 200 is drawn from 20 to
        // 200. An item without this role's data reads as 0 and stays put.
        option->rect.adjust(index.data(kIndentRole).toInt(), 0, 0, 0);
    }
};
} // namespace

frmUnexpected::frmUnexpected(ProjectStore& organizer, QWidget* parent)
    : QDialog(parent)
    , m_organizer(organizer)
{
    setObjectName(QStringLiteral("frmUnexpected"));
    setWindowTitle(QStringLiteral("Unexpected"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(pal);
    resize(cv::TwipsToPixels(10380), cv::TwipsToPixels(4200));

    // Created before the title and the list, so that these siblings are stacked above it; their
    // rectangles lie inside its own.
    shpPanel = new QFrame(this);
    shpPanel->setObjectName(QStringLiteral("shpPanel"));
    shpPanel->setGeometry(cv::TwipsToRect(360, 360, 9615, 2775));
    shpPanel->setStyleSheet(QStringLiteral("QFrame#shpPanel { background: rgb(61, 94, 109); border: 1px solid black; }"));
    cv::SetTag(shpPanel, QStringLiteral("AnchorL AnchorR AnchorT AnchorB NeedsShadow"));

    lblItemsTitle = new QLabel(this);
    lblItemsTitle->setObjectName(QStringLiteral("lblItemsTitle"));
    lblItemsTitle->setGeometry(cv::TwipsToRect(600, 510, 9015, 255));
    // The title can hold a folder's name, which automatic detection might take for rich text.
    lblItemsTitle->setTextFormat(Qt::PlainText);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(8.25);
    titleFont.setBold(true);
    lblItemsTitle->setFont(titleFont);
    lblItemsTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    cv::SetTag(lblItemsTitle, QStringLiteral("AnchorL AnchorR"));

    lstUnexpected = new QTableWidget(this);
    lstUnexpected->setObjectName(QStringLiteral("lstUnexpected"));
    lstUnexpected->setGeometry(cv::TwipsToRect(600, 840, 9105, 2025));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(8.25);
    lstUnexpected->setFont(listFont);
    lstUnexpected->setFrameShape(QFrame::Box);
    lstUnexpected->setShowGrid(false);
    lstUnexpected->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstUnexpected->setFocusPolicy(Qt::NoFocus);
    lstUnexpected->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstUnexpected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstUnexpected->horizontalHeader()->hide();
    lstUnexpected->verticalHeader()->hide();
    lstUnexpected->setWordWrap(false);
    // A view does not take ownership of its delegate; as a child of the list it is deleted with
    // it.
    lstUnexpected->setItemDelegate(new IndentDelegate(lstUnexpected));
    lstUnexpected->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"
                                                "QTableWidget::item:selected { background: rgb(192, 207, 207); color: black; }"));
    cv::SetTag(lstUnexpected, QStringLiteral("AnchorL AnchorR AnchorT AnchorB"));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(cv::TwipsToRect(8760, 3600, 1215, 340));
    cv::StyleCommandButton(cmdOK);
    cmdOK->setDefault(true);
    cv::SetTag(cmdOK, QStringLiteral("AnchorR AnchorB"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(cv::TwipsToRect(8280, 3600, 390, 390));
    imgHelpSmall->setFrameShape(QFrame::Box);
    cv::SetTag(imgHelpSmall, QStringLiteral("AnchorR AnchorB"));
    // A QLabel has no clicked signal, so presses on it are caught in eventFilter.
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    // Without a screen the window is not moved. Otherwise its own centre is put on the centre of
    // the usable area: for 1920 x 1080 and a window of 692 x 280, (959, 539) - (345, 139) = (614,
    // 400).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes last, since it fills the list and, through Form_Resize, writes to the title label.
    Form_Load();
}

// The counterpart of FormLoaded in Form_Load.
frmUnexpected::~frmUnexpected() { mdlKNVL::FormUnloaded(this); }

void frmUnexpected::Form_Load()
{
    mdlKNVL::FormLoaded(this);
    SetDesignSize(width(), height());
    FormMinHeight = cv::PixelsToTwips(kMinHeightPx);
    FormMinWidth = cv::PixelsToTwips(kMinWidthPx);
    // A standard exception while the report is built is reported and goes no further: the window
    // is still laid out below, with the rows it has, and the store keeps its folder collections.
    try {
        UnexpectedReportInput in;
        in.foldersFound = m_organizer.UnexpectedFoldersFound;
        in.foldersMissing = m_organizer.UnexpectedFoldersMissing;
        in.itemsFound = m_organizer.UnexpectedItemsFound;
        in.itemsMissing = m_organizer.UnexpectedItemsMissing;
        in.folderIndexFound = m_organizer.FolderIndexFound;
        in.indexFound = m_organizer.IndexFound;
        const UnexpectedReport report = BuildUnexpectedReport(in);

        lstUnexpected->setColumnCount(1);
        lstUnexpected->setColumnWidth(0, lstUnexpected->width() - 10);
        lstUnexpected->setRowCount(static_cast<int>(report.rows.size()));
        const int defaultHeight = lstUnexpected->verticalHeader()->defaultSectionSize();
        for (int i = 0; i < static_cast<int>(report.rows.size()); ++i) {
            const UnexpectedReportRow& r = report.rows[static_cast<size_t>(i)];
            auto* item = new QTableWidgetItem(r.text);
            item->setData(kIndentRole, r.indent);
            // Plain rows get no font of their own and follow the list's. A delta is added to its
            // 8.25 points, so 2 gives 10.25.
            if (r.bold || r.fontSizeDelta) {
                QFont f = lstUnexpected->font();
                f.setBold(r.bold);
                f.setPointSizeF(f.pointSizeF() + r.fontSizeDelta);
                item->setFont(f);
            }
            lstUnexpected->setItem(i, 0, item);
            // A height of 0 or less means the table's default row height.
            lstUnexpected->setRowHeight(i, r.height > 0 ? r.height : defaultHeight);
        }
        // Done once the rows hold their texts. The item collections are left in place.
        if (report.folderReport) {
            m_organizer.UnexpectedFoldersFound.clear();
            m_organizer.UnexpectedFoldersMissing.clear();
        }
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("Form_Load"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
    Form_Resize();
}

void frmUnexpected::Form_Resize()
{
    mdlKNVL::ResizeAnchors(this);
    mdlGeneralTheme::ApplyFormTheme(this);
    // There is no column until Form_Load has a report. A list 607 pixels wide gets a column of
    // 597.
    if (lstUnexpected->columnCount() > 0)
        lstUnexpected->setColumnWidth(0, lstUnexpected->width() - 10);
    const FolderNode* selected = m_organizer.tvFolders.Selected();
    const QString title = selected ? selected->Text : QString();
    // A null pointer tells UnexpectedReportTitle that no folder is selected, which an empty name
    // could not. This follows ResizeAnchors, so the caption is fitted to the label's new width.
    mdlKNVL::FitLabelCaption(lblItemsTitle, UnexpectedReportTitle(selected ? &title : nullptr));
}

void frmUnexpected::cmdOK_Click() { accept(); }

void frmUnexpected::imgHelpSmall_Click() { mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext); }

void frmUnexpected::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (lstUnexpected)
        Form_Resize();
}

bool frmUnexpected::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            imgHelpSmall_Click();
        // The press is used up here, whichever button it was; releases and other events go on to
        // the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
