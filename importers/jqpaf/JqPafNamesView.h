#pragma once

#include "JqPafImport.h"

#include <QList>
#include <QTreeWidget>

// The names list of the wizard: one row per person, its key "RIN" and the
// number, the text the display name, the "RIN" column the number padded to
// nine characters (so sorting by it as text sorts by number). Rows keep their
// tick while check boxes are hidden, so switching between the two ways of
// choosing carries the choice over. Rows added while the list loads are
// gathered and put in at once.
class JqPafNamesView final : public QTreeWidget, public cv::importers::JqPafNamesList {
    Q_OBJECT
public:
    enum class Mode { Checks, ShiftCtrl, StartingPerson };

    explicit JqPafNamesView(QWidget* parent = nullptr);
    ~JqPafNamesView() override;

    void AddRow(const QString& key, const QString& name, const QString& rinText) override;
    int RowCount() const override;
    QString RinText(int row) const override;
    bool Checked(int row) const override;
    bool Selected(int row) const override;
    int SelectedRow() const override;

    QString Key(int row) const;
    QString Name(int row) const;
    void SetChecked(int row, bool on);
    void SetSelected(int row, bool on);
    void ClearSelectedRows();

    Mode CurrentMode() const { return m_mode; }
    bool ShowsCheckBoxes() const { return m_mode == Mode::Checks; }
    // The list's mode; nothing chosen is cleared.
    void SetMode(Mode mode);
    // Switches between check boxes and Shift-and-Ctrl selection: ticks become
    // selections and selections ticks, the other way's choice staying.
    void SelectWithChecks(bool checks);
    // The number of chosen rows: ticked ones with check boxes, else selected
    // ones.
    int ChosenCount() const;

    // A click on header 1 ("Name") or 2 ("RIN"): that column sorts
    // ascending, or the other way round when it sorts already.
    void ColumnClick(int header);
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_order; }
    // Lindmark marks the sorted header; PAF shows no mark.
    void SetShowSortMark(bool show) { m_sortMark = show; }
    // Puts the rows gathered while loading into the list.
    void Flush() const;

Q_SIGNALS:
    // A click, a tick, a selection change or a key release: the count is
    // due again.
    void ChoiceChanged();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* Row(int row) const;
    void ShowTick(QTreeWidgetItem* item) const;

    mutable QList<QTreeWidgetItem*> m_pending;
    Mode m_mode = Mode::Checks;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    bool m_sortMark = false;
    bool m_updating = false;
};
