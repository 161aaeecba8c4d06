/*
 * Keeps a list of strings and mirrors it in a popup menu. A press raises OnBeforeShow, so that the
 * owner can refill the list, then opens the menu; a choice goes through ChooseItem, which stores
 * its number and raises OnItemChange.
 */
#include "WSelectionButton.h"

#include "ViewerPictures.h"

#include <QAction>
#include <QMenu>

WSelectionButton::WSelectionButton(QWidget* owner) : QToolButton(owner)
{
    setAutoRaise(true);
    setCursor(sx::SelectCursor());
    m_menu = new QMenu(this);
    connect(this, &QToolButton::clicked, this, &WSelectionButton::Pressed);
}

// Unlike ChooseItem, this does not raise OnItemChange.
void WSelectionButton::SetItemSelected(int item)
{
    m_itemSelected = item;
    if (m_updateCaption)
        setText(CaptionOfItem(item));
}

void WSelectionButton::SetItemString(const QString& items)
{
    QStringList parts = items.split(QLatin1Char(';'));
    // Nothing after the last ";" gives no item.
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    SetItems(parts);
}

void WSelectionButton::SetItems(const QStringList& items)
{
    m_items = items;
    Rebuild();
}

void WSelectionButton::Rebuild()
{
    m_menu->clear();
    int number = 0;
    for (const QString& item : std::as_const(m_items)) {
        if (item == QLatin1String("-")) {
            m_menu->addSeparator();
            continue;
        }
        ++number;
        QString caption = item;
        // QMenu takes a single & as the mark of a shortcut letter, so it is doubled to show as
        // text.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = m_menu->addAction(caption);
        const int n = number;
        connect(action, &QAction::triggered, this, [this, n] { ChooseItem(n); });
    }
}

// Separators are not counted: in "a", "-", "b" item 2 is "b". 0 or a number past the end gives an
// empty text.
QString WSelectionButton::CaptionOfItem(int item) const
{
    int number = 0;
    for (const QString& text : m_items) {
        if (text == QLatin1String("-"))
            continue;
        if (++number == item)
            return text;
    }
    return {};
}

void WSelectionButton::ChooseItem(int item)
{
    m_itemSelected = item;
    if (m_updateCaption)
        setText(CaptionOfItem(item));
    Q_EMIT OnItemChange();
}

void WSelectionButton::Pressed()
{
    const QPoint at = mapToGlobal(QPoint(0, 0));
    Q_EMIT OnBeforeShow();
    if (!m_items.isEmpty())
        m_menu->popup(at);
}
