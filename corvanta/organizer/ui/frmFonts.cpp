/*
 * Runs a modal font list that is built once and reused. Load makes the single kept dialog, whose
 * constructor fills the grid through Form_Load; Choose puts the caller's font in SelectedFontName,
 * shows the dialog and compares that field afterwards to learn whether a choice was made.
 * showEvent calls Form_Activate on each showing, so the selected row follows the field rather than
 * what was left from the last time. SelectedFontName is thus both input and output, and cancelling
 * simply leaves it alone.
 */
#include "frmFonts.h"

#include "mdlRaredoWindows.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "frmGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>

namespace {
constexpr int kHelpContext = 657;
const QColor kSampleColour(64, 64, 64);
// A guarded pointer: it turns null when the dialog is deleted, so Load can make a new one after
// Unload.
QPointer<frmFonts> g_loaded;
bool g_loading = false;
} // namespace

frmFonts::frmFonts(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFonts"));
    setWindowTitle(QStringLiteral("Font List"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(544, 396);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xDC, 0xC4));
    setPalette(pal);
    setAutoFillBackground(true);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(36, 24, 473, 281);
    Picture1->setAutoFillBackground(true);
    QPalette dark = Picture1->palette();
    dark.setColor(QPalette::Window, QColor(0x3D, 0x5E, 0x6D));
    Picture1->setPalette(dark);
    cv::SetTag(Picture1, QStringLiteral("NeedsShadow"));

    grid = new QTableWidget(0, 2, Picture1);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(8, 8, 457, 265);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setGridStyle(Qt::SolidLine);
    grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(244, 244, 244); }"
                                       "QTableWidget::item:selected { background: rgb(192, 207, 207); color: black; }"));
    // (457 - 25) / 2 gives 216 pixels per column; the added 0.5 rounds before the cut to int. 25
    // pixels of the grid's width stay outside the columns.
    const int column = int((457 - 25) / 2.0 + 0.5);
    grid->setColumnWidth(0, column);
    grid->setColumnWidth(1, column);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0)
            cmdOK_Click();
    });

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(36, 330, 20, 20);
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(300, 324, 97, 30);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(412, 324, 97, 30);
    connect(cmdOK, &QPushButton::clicked, this, &frmFonts::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFonts::cmdCancel_Click);
    Form_Load();
}

frmFonts::~frmFonts() = default;

// Walks the existing rows and compares the upper-case keys kept in UserRole, so "Arial" and
// "ARIAL" share one row and the first spelling is the one shown. The new row goes to the end with
// column 0 filled; Form_Load relies on that position to add the sample.
bool frmFonts::TryToAddUniqueRow(const QString& theKey)
{
    const QString key = theKey.toUpper();
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 0) && grid->item(r, 0)->data(Qt::UserRole).toString() == key)
            return false;
    }
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* name = new QTableWidgetItem(theKey);
    name->setData(Qt::UserRole, key);
    grid->setItem(row, 0, name);
    return true;
}

void frmFonts::Form_Load()
{
    // The list the start-up built (the system's families when it has not).
    mdlKNVL::LoadFontList();
    const QStringList names = mdlKNVL::InstalledFonts.split(QStringLiteral("~@~"), Qt::SkipEmptyParts);
    try {
        QFont nameFont = grid->font();
        nameFont.setPointSize(10);
        for (const QString& raw : names) {
            const QString name = raw.trimmed();
            if (name.isEmpty() || !TryToAddUniqueRow(name))
                continue;
            const int row = grid->rowCount() - 1;
            grid->item(row, 0)->setFont(nameFont);
            QFont sampleFont(name);
            sampleFont.setPointSize(15);
            auto* sample = new QTableWidgetItem(QStringLiteral("Sample Text"));
            sample->setFont(sampleFont);
            sample->setForeground(kSampleColour);
            grid->setItem(row, 1, sample);
            grid->setRowHeight(row, QFontMetrics(sampleFont).height() + 10);
        }
        // Sorted after the loop, because the loop finds a new row as the last one; sorting between
        // adds would break that.
        grid->sortItems(0);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("FontsFormLoad"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()),
            QString::number(names.size()) + QStringLiteral(" fonts"));
    }
}

void frmFonts::Form_Activate()
{
    mdlGeneralTheme::ApplyFormTheme(this);
    QString wanted = SelectedFontName;
    // Works on a copy, so whatever the call does to its argument, SelectedFontName keeps the
    // caller's text for the comparison in Choose.
    const QString key = mdlKNVL::GetValidFontName(wanted).toUpper();
    grid->clearSelection();
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 0)->data(Qt::UserRole).toString() == key) {
            grid->setCurrentCell(r, 0);
            grid->selectRow(r);
            grid->scrollToItem(grid->item(r, 0));
            return;
        }
    }
    // No row matches: with no current row, cmdOK_Click returns without closing until the user
    // picks one.
    grid->setCurrentCell(-1, -1);
}

void frmFonts::cmdOK_Click()
{
    const int row = grid->currentRow();
    if (row < 0 || !grid->item(row, 0))
        return;
    // The displayed text is taken, not the upper-case key, so the caller gets the font's own
    // spelling.
    SelectedFontName = grid->item(row, 0)->text();
    accept();
}

void frmFonts::cmdCancel_Click() { reject(); }

void frmFonts::Load()
{
    // Building the list may ask for the font lists, whose loader makes this
    // window in turn: one is made.
    if (g_loaded || g_loading)
        return;
    // g_loaded is assigned after the constructor has returned, so this flag covers the time in
    // between.
    g_loading = true;
    g_loaded = new frmFonts();
    g_loading = false;
}

frmFonts* frmFonts::Loaded() { return g_loaded.data(); }

void frmFonts::Unload() { delete g_loaded.data(); }

std::optional<QString> frmFonts::Choose(const QString& current, QWidget* parent)
{
    Load();
    // Guarded, since exec runs its own event loop and the dialog may be unloaded meanwhile; the
    // test after exec then returns nothing instead of reading a deleted object.
    const QPointer<frmFonts> list = g_loaded;
    if (!list || list->isVisible())
        return std::nullopt;
    // Kept over the caller's window while it shows.
    list->winId();
    // The kept dialog has no parent widget, so its owner window is set anew for each call; the
    // winId call above makes the native window that windowHandle needs.
    if (QWindow* handle = list->windowHandle())
        handle->setTransientParent(parent && parent->window() ? parent->window()->windowHandle() : nullptr);
    list->SelectedFontName = current;
    list->exec();
    if (!list || list->SelectedFontName == current)
        return std::nullopt;
    return list->SelectedFontName;
}

void frmFonts::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmFonts::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmFonts::closeEvent(QCloseEvent* event)
{
    // The close box counts as Cancel.
    event->accept();
    QDialog::closeEvent(event);
}

bool frmFonts::eventFilter(QObject* watched, QEvent* event)
{
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext))
        return true;
    return QDialog::eventFilter(watched, event);
}
