#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QFontMetrics;
class QLabel;
class QToolButton;
class QVBoxLayout;

// A side bar of titled groups whose entries are icon-and-text links. Groups
// and items carry numeric ids (an item's id is unique within its group);
// groups are addressed by their 1-based position. Items have a caption, a
// 1-based icon number into the panel's icon list, a tool tip and Visible and
// Enabled flags; a click on an item raises ItemClick with the item.
//
// A caption wider than its link takes more lines, never a cut. Groups side
// by side share the panel's width by need: the split is the one that makes
// the taller group shortest, so a panel of fixed height holds them; where
// they would still be too tall, the links give up their spare pixels rather
// than be drawn over each other.
namespace cv {

class TaskPanel;
class TaskPanelGroup;

class TaskPanelItem final {
public:
    int Id() const { return m_id; }
    int Type() const { return m_type; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    int Icon() const { return m_icon; }
    QString ToolTip() const { return m_toolTip; }
    void SetToolTip(const QString& text);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    TaskPanelGroup& Group() const { return *m_group; }
    // The link that shows the item.
    QToolButton* Link() const { return m_link; }
    // The caption as the link shows it, one entry per line, and where in the
    // link it draws them.
    QStringList Lines() const;
    QRect TextRect() const;

private:
    friend class TaskPanelGroup;
    friend class TaskPanel;
    TaskPanelItem(TaskPanelGroup& group, int id, const QString& caption, int type, int icon);
    void Refresh();

    TaskPanelGroup* m_group;
    int m_id;
    int m_type;
    QString m_caption;
    int m_icon;
    QString m_toolTip;
    bool m_visible = true;
    bool m_enabled = true;
    QToolButton* m_link = nullptr;
};

class TaskPanelGroup final {
public:
    int Id() const { return m_id; }
    QString Caption() const { return m_caption; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    // Appends an item; an id already in the group raises cv::RaisedError.
    TaskPanelItem* AddItem(int id, const QString& caption, int type, int icon);
    // The item of the id, or nullptr.
    TaskPanelItem* Find(int id) const;
    int ItemCount() const { return static_cast<int>(m_itemsInOrder.size()); }
    // 1-based, in display order.
    TaskPanelItem* ItemAt(int position) const;
    TaskPanel& Panel() const { return *m_panel; }
    QWidget* Frame() const { return m_frame; }

private:
    friend class TaskPanel;
    friend class TaskPanelItem;
    TaskPanelGroup(TaskPanel& panel, int id, const QString& caption);
    // The group's height when its frame is that wide and each link has
    // padding pixels above and below its lines together.
    int HeightAt(int width, int padding) const;

    TaskPanel* m_panel;
    int m_id;
    QString m_caption;
    bool m_visible = true;
    QWidget* m_frame = nullptr;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_items = nullptr;
    std::vector<std::unique_ptr<TaskPanelItem>> m_itemList;
    std::vector<TaskPanelItem*> m_itemsInOrder;
    std::vector<TaskPanelItem*>& Items() { return m_itemsInOrder; }
};

class TaskPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TaskPanel(QWidget* parent = nullptr);
    ~TaskPanel() override;

    void SetIcons(const QList<QPixmap>& icons);
    // The icon at a 1-based position, a null picture outside the list.
    QPixmap IconAt(int position) const;

    TaskPanelGroup* AddGroup(int id, const QString& caption);
    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    // 1-based position; nullptr outside.
    TaskPanelGroup* GroupAt(int position) const;

    // The colours of the panel's background and of its group bodies.
    void SetColors(const QColor& background, const QColor& groupBody);

    // Groups side by side instead of one below the other.
    void SetHorizontal(bool horizontal);

    // Raises ItemClick for the item, as a click on its link does.
    void Click(TaskPanelItem* item);

    // The caption broken at blanks into lines no wider than room (a word
    // wider than room alone is broken between letters).
    static QStringList WrapCaption(const QFontMetrics& metrics, const QString& caption, int room);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

Q_SIGNALS:
    void ItemClick(cv::TaskPanelItem* item);

private:
    friend class TaskPanelItem;
    friend class TaskPanelGroup;
    void ApplyColors(QWidget* frame) const;
    // Shares the width among the shown groups once the current changes are
    // made (a refresh changes many items at once).
    void ScheduleLayout();
    void LayOutGroups();
    // The shown groups' widths, and whether they fit the panel's height.
    std::vector<int> GroupWidths(const std::vector<TaskPanelGroup*>& shown, int padding, bool& fits) const;
    void SetLinkPadding(int padding);

    QList<QPixmap> m_icons;
    std::vector<std::unique_ptr<TaskPanelGroup>> m_groups;
    QVBoxLayout* m_layout;
    QColor m_background;
    QColor m_groupBody;
    bool m_horizontal = false;
    bool m_layoutPending = false;
    // Links lose their spare pixels when the groups would not fit otherwise.
    int m_linkPadding = 2;
};

} // namespace cv
