/*
 * Keeps the rows in two places: AddRow gathers parentless items in m_pending, and Flush moves them
 * into the tree in one call. The methods that read, change or sort rows flush first, directly or
 * through Row, so callers see the gathered rows too. A row's tick is stored under kTickRole apart
 * from the check box drawn for it, and ShowTick derives the box from that value and the mode.
 * m_updating is set while the code itself changes items, which keeps the signal handlers from
 * taking those changes for the user's.
 */
#include "JqPafNamesView.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kTickRole = Qt::UserRole + 1;

} // namespace

JqPafNamesView::JqPafNamesView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lstNames"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("RIN")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt numbers header sections from 0, ColumnClick from 1, so a click on the second section
    // arrives there as 2.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) { ColumnClick(logical + 1); });
    connect(this, &QTreeWidget::itemClicked, this, &JqPafNamesView::ChoiceChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_updating)
            Q_EMIT ChoiceChanged();
    });
    // Takes over a box the user toggled into kTickRole. Storing the role raises itemChanged once
    // more, but by then role and box agree, so the nested call does nothing.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_updating || column != 0 || m_mode != Mode::Checks)
            return;
        const bool ticked = item->checkState(0) == Qt::Checked;
        if (item->data(0, kTickRole).toBool() != ticked) {
            item->setData(0, kTickRole, ticked);
            Q_EMIT ChoiceChanged();
        }
    });
}

JqPafNamesView::~JqPafNamesView()
{
    // Rows never flushed have no tree as owner, so they are deleted here; flushed ones belong to
    // the tree.
    qDeleteAll(m_pending);
}

void JqPafNamesView::AddRow(const QString& key, const QString& name, const QString& rinText)
{
    auto* item = new QTreeWidgetItem({name, rinText});
    item->setData(0, kKeyRole, key);
    item->setData(0, kTickRole, false);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The item is in no tree yet, so filling it raises no itemChanged.
    ShowTick(item);
    m_pending.append(item);
}

// Const so that the reading methods can call it; the cast is needed because adding items changes
// the widget.
void JqPafNamesView::Flush() const
{
    if (m_pending.isEmpty())
        return;
    auto* self = const_cast<JqPafNamesView*>(this);
    self->m_updating = true;
    self->addTopLevelItems(m_pending);
    m_pending.clear();
    self->m_updating = false;
}

QTreeWidgetItem* JqPafNamesView::Row(int row) const
{
    // A row number out of range gives null, which the getters turn into an empty string or false.
    Flush();
    return topLevelItem(row);
}

int JqPafNamesView::RowCount() const
{
    Flush();
    return topLevelItemCount();
}

QString JqPafNamesView::RinText(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item ? item->text(1) : QString();
}

QString JqPafNamesView::Key(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item ? item->data(0, kKeyRole).toString() : QString();
}

QString JqPafNamesView::Name(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item ? item->text(0) : QString();
}

bool JqPafNamesView::Checked(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item && item->data(0, kTickRole).toBool();
}

bool JqPafNamesView::Selected(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item && item->isSelected();
}

int JqPafNamesView::SelectedRow() const
{
    Flush();
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty())
        return -1;
    return indexOfTopLevelItem(chosen.first());
}

void JqPafNamesView::ShowTick(QTreeWidgetItem* item) const
{
    if (m_mode == Mode::Checks)
        item->setCheckState(0, item->data(0, kTickRole).toBool() ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, Qt::CheckStateRole, QVariant());
}

void JqPafNamesView::SetChecked(int row, bool on)
{
    if (QTreeWidgetItem* item = Row(row)) {
        m_updating = true;
        item->setData(0, kTickRole, on);
        ShowTick(item);
        m_updating = false;
        Q_EMIT ChoiceChanged();
    }
}

void JqPafNamesView::SetSelected(int row, bool on)
{
    if (QTreeWidgetItem* item = Row(row))
        item->setSelected(on);
}

void JqPafNamesView::ClearSelectedRows()
{
    Flush();
    clearSelection();
}

void JqPafNamesView::SetMode(Mode mode)
{
    Flush();
    m_updating = true;
    m_mode = mode;
    setSelectionMode(mode == Mode::StartingPerson ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < topLevelItemCount(); ++i)
        ShowTick(topLevelItem(i));
    m_updating = false;
}

// With row A ticked and row B selected, switching to selection leaves both selected, and A keeps
// its tick for the way back.
void JqPafNamesView::SelectWithChecks(bool checks)
{
    Flush();
    m_updating = true;
    m_mode = checks ? Mode::Checks : Mode::ShiftCtrl;
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (checks && item->isSelected())
            item->setData(0, kTickRole, true);
        else if (!checks && item->data(0, kTickRole).toBool())
            item->setSelected(true);
        ShowTick(item);
    }
    m_updating = false;
}

int JqPafNamesView::ChosenCount() const
{
    Flush();
    int n = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        if (ShowsCheckBoxes() ? item->data(0, kTickRole).toBool() : item->isSelected())
            ++n;
    }
    return n;
}

// Clicking 2 three times in a row sorts column 1 ascending, descending, ascending; clicking 1
// after that starts ascending again.
void JqPafNamesView::ColumnClick(int header)
{
    const int column = header - 1;
    if (column < 0 || column > 1)
        return;
    if (m_sortColumn == column) {
        m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_order = Qt::AscendingOrder;
    }
    // Automatic sorting is off, so rows added after sortItems would stay unsorted at the end.
    Flush();
    sortItems(m_sortColumn, m_order);
    this->header()->setSortIndicatorShown(m_sortMark);
    if (m_sortMark)
        this->header()->setSortIndicator(m_sortColumn, m_order);
}

void JqPafNamesView::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    Q_EMIT ChoiceChanged();
}
