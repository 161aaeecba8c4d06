/*
 * Adapts two Qt widgets to the one list interface through which the procedures work. Each class
 * holds just a pointer to its widget, so the widget itself stays the store of the rows, their
 * numbers and the selection.
 */
#pragma once

#include "mdlRaredoLookup.h"

class QComboBox;
class QListWidget;

// The list controls of the windows as the project procedures fill them.
namespace cv {

class ComboBoxListControl final : public mdlRaredo::ListControl {
public:
    // The box is borrowed: it is not deleted here and must outlive this object.
    explicit ComboBoxListControl(QComboBox* box) : m_box(box) { }
    void Clear() override;
    void AddItem(const QString& text) override;
    int NewIndex() const override;
    void SetItemData(int index, qint32 value) override;
    qint32 ItemData(int index) const override;
    int ListCount() const override;
    QString ItemText(int index) const override;
    void SetListIndex(int index) override;

private:
    QComboBox* m_box;
};

class ListWidgetListControl final : public mdlRaredo::ListControl {
public:
    explicit ListWidgetListControl(QListWidget* list) : m_list(list) { }
    void Clear() override;
    void AddItem(const QString& text) override;
    int NewIndex() const override;
    void SetItemData(int index, qint32 value) override;
    qint32 ItemData(int index) const override;
    int ListCount() const override;
    QString ItemText(int index) const override;
    void SetListIndex(int index) override;

private:
    QListWidget* m_list;
};

} // namespace cv
