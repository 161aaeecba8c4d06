#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TNetDialog;

// The update and news check as the main window uses it: a title, the
// update file's address and the dialog that it shows.
class TNetDirect final : public QObject {
    Q_OBJECT
public:
    using URLSelectedEvent = std::function<void(TNetDirect* sender, const QString& address)>;

    TNetDirect();
    ~TNetDirect() override;

    QString Title() const;
    void SetTitle(const QString& title);
    QString URL() const { return m_url; }
    void SetURL(const QString& url) { m_url = url; }
    URLSelectedEvent OnURLSelected;

    // Shows the dialog modally for the product key, installed version and
    // product name.
    void Show(const QString& key, const QString& currentVersion, const QString& product);
    TNetDialog* Dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<TNetDialog> m_dialog;
    QString m_url;
};
