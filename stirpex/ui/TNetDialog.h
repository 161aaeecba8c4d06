#pragma once

#include "UpdateFile.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The update and news window: fetches the maker's small update file, tells
// whether a newer version exists and lists the news and download links.
class TNetDialog final : public QDialog {
    Q_OBJECT
public:
    TNetDialog();

    void SetRequest(const QString& key, const QString& currentVersion, const QString& product, const QString& url);
    void Refresh();
    // A click on a node: only links carry an address; only web links open.
    void NodeClicked(QTreeWidgetItem* item);
    QString StatusText() const;
    const QStringList& Addresses() const { return m_addresses; }

    QToolButton* btnRefresh;
    QLabel* labLastestVersion;
    QTreeWidget* tvDirect;
    QStatusBar* StatusBar;

Q_SIGNALS:
    // Raised, before the address is opened, with the chosen address.
    void UrlSelected(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetStatus(const QString& text);

    QString m_key;
    QString m_currentVersion;
    QString m_product;
    QString m_url;
    QStringList m_addresses;
};
