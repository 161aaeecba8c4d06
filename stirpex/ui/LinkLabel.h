#pragma once

#include <QLabel>

// A link: blue, underlined, hand cursor; a click opens its address (web
// links in the browser, "mailto:" links in the mail program). A link
// without an address is hidden.
namespace sx {

class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, const QString& address, QWidget* parent);

    void SetAddress(const QString& address);
    const QString& Address() const { return m_address; }
    // Opens the address as a click does; false when it was not opened.
    bool Activate();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_address;
};

} // namespace sx
