/*
 * Lets callers fill a combo box or a list widget through one set of list calls. Each row holds a
 * text and a 32-bit number kept under Qt's user role. A caller adds a row, asks for its index and
 * then sets the number on that index, in that order.
 */
#include "ListControls.h"

#include <QComboBox>
#include <QListWidget>

namespace cv {

void ComboBoxListControl::Clear()
{
    m_box->clear();
}

void ComboBoxListControl::AddItem(const QString& text)
{
    m_box->addItem(text);
}

int ComboBoxListControl::NewIndex() const
{
    // addItem appends, so the new row is the last one: 2 after the third item, -1 while the box is
    // empty.
    return m_box->count() - 1;
}

void ComboBoxListControl::SetItemData(int index, qint32 value)
{
    m_box->setItemData(index, value);
}

qint32 ComboBoxListControl::ItemData(int index) const
{
    return m_box->itemData(index).toInt();
}

int ComboBoxListControl::ListCount() const
{
    return m_box->count();
}

QString ComboBoxListControl::ItemText(int index) const
{
    return m_box->itemText(index);
}

void ComboBoxListControl::SetListIndex(int index)
{
    m_box->setCurrentIndex(index);
}

void ListWidgetListControl::Clear()
{
    m_list->clear();
}

void ListWidgetListControl::AddItem(const QString& text)
{
    m_list->addItem(text);
}

int ListWidgetListControl::NewIndex() const
{
    return m_list->count() - 1;
}

void ListWidgetListControl::SetItemData(int index, qint32 value)
{
    // item() gives null for a row that does not exist, so a bad index changes nothing.
    if (QListWidgetItem* item = m_list->item(index))
        item->setData(Qt::UserRole, value);
}

qint32 ListWidgetListControl::ItemData(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    // A missing row and a row that never got a number both read as 0.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int ListWidgetListControl::ListCount() const
{
    return m_list->count();
}

QString ListWidgetListControl::ItemText(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->text() : QString();
}

void ListWidgetListControl::SetListIndex(int index)
{
    m_list->setCurrentRow(index);
}

} // namespace cv
