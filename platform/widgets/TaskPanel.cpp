#include "TaskPanel.h"

#include "RaisedError.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace cv {

// --- Items --------------------------------------------------------------------

TaskPanelItem::TaskPanelItem(TaskPanelGroup& group, int id, const QString& caption, int type, int icon)
    : m_group(&group)
    , m_id(id)
    , m_type(type)
    , m_caption(caption)
    , m_icon(icon)
{
    m_link = new QToolButton(group.Frame());
    m_link->setObjectName(QStringLiteral("TaskItem_%1_%2").arg(group.Id()).arg(id));
    m_link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_link->setAutoRaise(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_link->setFixedHeight(18);
    m_link->setIconSize(QSize(16, 16));
    m_link->setStyleSheet(QStringLiteral("QToolButton { border: none; text-align: left; color: #1f3f6f; padding: 1px; }"
                                         "QToolButton:hover { text-decoration: underline; color: #2f5faf; }"
                                         "QToolButton:disabled { color: #8a8a8a; }"));
    TaskPanel* panel = &group.Panel();
    QObject::connect(m_link, &QToolButton::clicked, panel, [panel, this] { panel->Click(this); });
    Refresh();
}

void TaskPanelItem::SetCaption(const QString& caption)
{
    m_caption = caption;
    Refresh();
}

void TaskPanelItem::SetToolTip(const QString& text)
{
    m_toolTip = text;
    Refresh();
}

void TaskPanelItem::SetVisible(bool visible)
{
    m_visible = visible;
    Refresh();
}

void TaskPanelItem::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Refresh();
}

void TaskPanelItem::Refresh()
{
    // "&" is shown as written: the captions carry no access keys.
    QString shown = m_caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    m_link->setText(shown);
    m_link->setIcon(QIcon(m_group->Panel().IconAt(m_icon)));
    m_link->setToolTip(m_toolTip);
    m_link->setEnabled(m_enabled);
    m_link->setVisible(m_visible);
}

// --- Groups -------------------------------------------------------------------

TaskPanelGroup::TaskPanelGroup(TaskPanel& panel, int id, const QString& caption)
    : m_panel(&panel)
    , m_id(id)
    , m_caption(caption)
{
    m_frame = new QWidget(&panel);
    m_frame->setObjectName(QStringLiteral("TaskGroup_%1").arg(id));
    auto* layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);
    m_title = new QLabel(caption, m_frame);
    m_title->setObjectName(QStringLiteral("TaskGroupTitle_%1").arg(id));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_title);
    auto* body = new QWidget(m_frame);
    body->setObjectName(QStringLiteral("TaskGroupBody_%1").arg(id));
    m_items = new QVBoxLayout(body);
    m_items->setContentsMargins(6, 3, 6, 3);
    m_items->setSpacing(1);
    layout->addWidget(body);
}

void TaskPanelGroup::SetVisible(bool visible)
{
    m_visible = visible;
    m_frame->setVisible(visible);
}

TaskPanelItem* TaskPanelGroup::AddItem(int id, const QString& caption, int type, int icon)
{
    if (Find(id))
        throw RaisedError(35602, QStringLiteral("TaskPanel"), QStringLiteral("Key is not unique in collection"));
    m_itemList.push_back(std::unique_ptr<TaskPanelItem>(new TaskPanelItem(*this, id, caption, type, icon)));
    TaskPanelItem* item = m_itemList.back().get();
    m_itemsInOrder.push_back(item);
    m_items->addWidget(item->Link());
    return item;
}

TaskPanelItem* TaskPanelGroup::Find(int id) const
{
    for (TaskPanelItem* item : m_itemsInOrder)
        if (item->Id() == id)
            return item;
    return nullptr;
}

TaskPanelItem* TaskPanelGroup::ItemAt(int position) const
{
    if (position < 1 || position > ItemCount())
        return nullptr;
    return m_itemsInOrder[static_cast<size_t>(position - 1)];
}

// --- Panel --------------------------------------------------------------------

TaskPanel::TaskPanel(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_background(61, 94, 109)
    , m_groupBody(Qt::white)
{
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(8);
    m_layout->addStretch(1);
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    SetColors(m_background, m_groupBody);
}

TaskPanel::~TaskPanel() = default;

void TaskPanel::SetIcons(const QList<QPixmap>& icons)
{
    m_icons = icons;
    for (const auto& group : m_groups)
        for (TaskPanelItem* item : group->Items())
            item->Refresh();
}

QPixmap TaskPanel::IconAt(int position) const
{
    if (position < 1 || position > m_icons.size())
        return {};
    return m_icons[position - 1];
}

TaskPanelGroup* TaskPanel::AddGroup(int id, const QString& caption)
{
    m_groups.push_back(std::unique_ptr<TaskPanelGroup>(new TaskPanelGroup(*this, id, caption)));
    TaskPanelGroup* group = m_groups.back().get();
    ApplyColors(group->Frame());
    m_layout->insertWidget(m_layout->count() - 1, group->Frame(), 0, m_horizontal ? Qt::AlignTop : Qt::Alignment());
    return group;
}

TaskPanelGroup* TaskPanel::GroupAt(int position) const
{
    if (position < 1 || position > GroupCount())
        return nullptr;
    return m_groups[static_cast<size_t>(position - 1)].get();
}

void TaskPanel::SetColors(const QColor& background, const QColor& groupBody)
{
    m_background = background;
    m_groupBody = groupBody;
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    for (const auto& group : m_groups)
        ApplyColors(group->Frame());
}

void TaskPanel::ApplyColors(QWidget* frame) const
{
    frame->setStyleSheet(QStringLiteral("QLabel[objectName^=\"TaskGroupTitle\"] { background: %1; color: %2;"
                                        " border-top-left-radius: 4px; border-top-right-radius: 4px; }"
                                        "QWidget[objectName^=\"TaskGroupBody\"] { background: %2; }")
                             .arg(m_background.lighter(140).name(), m_groupBody.name()));
}

void TaskPanel::SetHorizontal(bool horizontal)
{
    m_layout->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (const auto& group : m_groups)
        m_layout->setAlignment(group->Frame(), horizontal ? Qt::AlignTop : Qt::Alignment());
    m_horizontal = horizontal;
}

void TaskPanel::Click(TaskPanelItem* item)
{
    if (item)
        Q_EMIT ItemClick(item);
}

} // namespace cv
