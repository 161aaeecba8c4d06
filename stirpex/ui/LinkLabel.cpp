/*
 * Keeps a label's visibility and tooltip in step with its address, and hands a click to the mail
 * or web opener by the kind of address.
 */
#include "LinkLabel.h"

#include "LinkOpener.h"

#include <QMouseEvent>

namespace sx {

LinkLabel::LinkLabel(const QString& caption, const QString& address, QWidget* parent) : QLabel(caption, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    SetAddress(address);
}

void LinkLabel::SetAddress(const QString& address)
{
    m_address = address.trimmed();
    const bool usable = IsWebAddress(m_address) || IsMailAddress(m_address);
    // The constructor comes through here too, so a usable link built without a parent would appear
    // as its own window.
    setVisible(usable);
    setToolTip(usable ? m_address : QString());
}

bool LinkLabel::Activate()
{
    if (IsMailAddress(m_address))
        return OpenMailLink(m_address);
    return OpenWebLink(m_address);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the label and released outside opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Activate();
    QLabel::mouseReleaseEvent(event);
}

} // namespace sx
