#pragma once

#include "IndInfoRec.h"
#include "WABSPanel.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;

// The Individual tab: sex and last change, the table of ids, name, events,
// relatives and marriages, and the notes and sources of the selected row.
class WIndPanel final : public WABSPanel {
    Q_OBJECT
public:
    explicit WIndPanel(QWidget* parent);

    void SetCollection(WABSCollection* collection) override;
    void SetActiveIndividual(qint32 individual) override;
    void SetUseLDS(bool use) override;
    bool Chronological() const { return m_chrono; }
    void SetChronological(bool chrono);
    bool TMGSentence() const;
    void SetTMGSentence(bool on);
    void Refresh();

    const QList<IndInfoRec>& Rows() const { return m_rows; }
    int SelectedRow() const { return m_selected; }
    // The grid's row count with its header row.
    int GridRowCount() const;
    void SelectRow(int row);
    void DoubleClickRow(int row);

    QLabel* lblSex;
    QLabel* lblSexValue;
    QLabel* lblModified;
    QLabel* lblModifiedValue;
    QCheckBox* cbChrono;
    QCheckBox* cbTMGSent;
    QTableWidget* grid;
    QSplitter* Splitter;
    QSplitter* SplitterMemos;
    QPlainTextEdit* memNotes;
    QPlainTextEdit* memSources;

Q_SIGNALS:
    void OnChronoChange();
    void OnTMGSentChange();

private:
    void FillGrid();
    void ShowSelectedTexts();

    bool m_chrono = true;
    QList<IndInfoRec> m_rows;
    int m_selected = 1;
    int m_gridRows = 3;
};
