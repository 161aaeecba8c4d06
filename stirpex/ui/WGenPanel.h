#pragma once

#include "HeaderRec.h"
#include "WABSPanel.h"

#include <QList>

class QLabel;
class QTableWidget;

// The General tab: the file's submitter, its statistics and the header
// lines its reader supplies.
class WGenPanel final : public WABSPanel {
    Q_OBJECT
public:
    explicit WGenPanel(QWidget* parent);

    void SetCollection(WABSCollection* collection) override;
    void SetFileName(const QString& name);
    void SetImportTime(const QString& text);
    void Refresh();
    const QList<HeaderRec>& Headers() const { return m_headers; }

    QWidget* panRight;
    QLabel* lblSubmitter;
    QTableWidget* gridSubmitter;
    QLabel* lblFileInfo;
    QTableWidget* gridFile;
    QWidget* panClient;
    QLabel* lblHeader;
    QTableWidget* gridHeader;

private:
    QString m_fileName;
    QList<HeaderRec> m_headers;
};
