#pragma once

#include <QStringList>
#include <QToolButton>

class QMenu;

// A flat button that pops up a list of items when pressed. The owner fills
// the list in OnBeforeShow; choosing an item numbers it from 1 over the
// items that are not separators ("-").
class WSelectionButton final : public QToolButton {
    Q_OBJECT
public:
    explicit WSelectionButton(QWidget* owner);

    int ItemSelected() const { return m_itemSelected; }
    void SetItemSelected(int item);
    bool UpdateCaption() const { return m_updateCaption; }
    void SetUpdateCaption(bool update) { m_updateCaption = update; }
    // Items separated by ";".
    QString ItemString() const { return m_items.join(QLatin1Char(';')); }
    void SetItemString(const QString& items);
    // The items as a list, for texts that may hold a ";" themselves.
    void SetItems(const QStringList& items);
    const QStringList& Items() const { return m_items; }
    QMenu* PopupMenu() const { return m_menu; }
    // Chooses item n (1-based over non-separators) as a click in the list does.
    void ChooseItem(int item);

Q_SIGNALS:
    void OnItemChange();
    void OnBeforeShow();

private:
    void Pressed();
    void Rebuild();
    QString CaptionOfItem(int item) const;

    QMenu* m_menu;
    QStringList m_items;
    int m_itemSelected = 0;
    bool m_updateCaption = false;
};
