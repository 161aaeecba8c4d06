/*
 * Shows groups of clickable task links and shares the panel's room among them. Each group owns its
 * items, each item drives a TaskLink button, and a click on the button comes back through
 * TaskPanel::Click as the ItemClick signal. A change of caption or visibility goes through Refresh
 * to ScheduleLayout, which queues one LayOutGroups call; that measures the groups with HeightAt,
 * picks a link padding and, side by side, their widths. The measuring and the links share
 * WrapCaption and LinkHeight, and must go on doing so, or the chosen sizes will not match what is
 * drawn.
 */
#include "TaskPanel.h"

#include "RaisedError.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <tuple>

namespace cv {

namespace {

constexpr int kIconSize = 16;
// The link's room around its text: padding, the icon and its gap on the
// left, padding on the right.
constexpr int kTextLeft = 2 + kIconSize + 4;
constexpr int kTextRight = 2;
// A group body's margins around its links.
constexpr int kBodyLeft = 4, kBodyTop = 2, kBodyRight = 4, kBodyBottom = 3;
// The narrowest group beside another.
constexpr int kMinGroupWidth = kBodyLeft + kTextLeft + 40 + kTextRight + kBodyRight;

// Two lines of spacing 15 with padding 2 give 30 + 2 = 32; one such line is lower than the icon
// and gives 16 + 2 = 18.
int LinkHeight(const QFontMetrics& metrics, int lines, int padding)
{
    return std::max(kIconSize, lines * metrics.lineSpacing()) + padding;
}

// A task link: its icon, then its caption in as many lines as its width
// needs, drawn by itself so the lines are exactly where they are measured.
class TaskLink final : public QToolButton {
public:
    using QToolButton::QToolButton;
    // The caption as given, unwrapped and with its "&" single; lines holds the result of the last
    // Wrap and is what gets painted.
    QString caption;
    QStringList lines;
    // Space above and below the text together, not on each side.
    int padding = 2;

    int Room() const { return width() - kTextLeft - kTextRight; }
    QRect TextRect() const { return QRect(kTextLeft, padding / 2, Room(), height() - padding); }

    // Breaks the caption for the present width and fixes the height to match. It must be called
    // after a change of caption, font or padding; a change of width calls it from resizeEvent.
    void Wrap()
    {
        const QFontMetrics metrics(font());
        const QStringList wrapped = TaskPanel::WrapCaption(metrics, caption, Room());
        // "&" is shown as written: the captions carry no access keys.
        QString shown = wrapped.join(QLatin1Char('\n'));
        // QToolButton would take a single "&" as the mark of an access key.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (text() != shown)
            setText(shown);
        lines = wrapped;
        const int h = LinkHeight(metrics, int(lines.size()), padding);
        // Set only when different, so that an unchanged link does not disturb the layout around
        // it.
        if (height() != h || minimumHeight() != h)
            setFixedHeight(h);
        update();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QToolButton::resizeEvent(event);
        // Wrap changes the height itself, so reacting to the width alone keeps it from setting
        // itself off again.
        if (event->size().width() != event->oldSize().width())
            Wrap();
    }
    // The panel decides the width; the caption then takes more lines.
    QSize minimumSizeHint() const override { return {kTextLeft + 8 + kTextRight, kIconSize + 2}; }
    QSize sizeHint() const override
    {
        // The width is that of the caption on one line, the height that of the lines it is wrapped
        // into now.
        const QFontMetrics metrics(font());
        return {kTextLeft + metrics.horizontalAdvance(caption) + kTextRight, LinkHeight(metrics, int(lines.size()), padding)};
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool on = isEnabled();
        const QIcon::Mode mode = on ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&p, QRect(2, (height() - kIconSize) / 2, kIconSize, kIconSize), Qt::AlignCenter, mode);
        QFont f = font();
        // A disabled link is neither underlined nor highlighted under the pointer.
        f.setUnderline(on && underMouse());
        p.setFont(f);
        p.setPen(!on ? QColor(0x8a, 0x8a, 0x8a) : underMouse() ? QColor(0x2f, 0x5f, 0xaf) : QColor(0x1f, 0x3f, 0x6f));
        const QFontMetrics metrics(f);
        const int block = int(lines.size()) * metrics.lineSpacing();
        // The lines are centred as one block: two lines of 15 in a height of 32 start at y = 1.
        int y = (height() - block) / 2;
        for (const QString& line : lines) {
            p.drawText(QRect(kTextLeft, y, Room(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += metrics.lineSpacing();
        }
    }
};

} // namespace

// --- Items --------------------------------------------------------------------

TaskPanelItem::TaskPanelItem(TaskPanelGroup& group, int id, const QString& caption, int type, int icon)
    : m_group(&group)
    , m_id(id)
    , m_type(type)
    , m_caption(caption)
    , m_icon(icon)
{
    m_link = new TaskLink(group.Frame());
    // The panel may already be using the tighter padding, and a new link has to agree with the
    // others.
    static_cast<TaskLink*>(m_link)->padding = group.Panel().m_linkPadding;
    m_link->setObjectName(QStringLiteral("TaskItem_%1_%2").arg(group.Id()).arg(id));
    m_link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_link->setAutoRaise(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_link->setFixedHeight(kIconSize + 2);
    m_link->setIconSize(QSize(kIconSize, kIconSize));
    m_link->setAttribute(Qt::WA_Hover);
    // Styled frames pass no font on: the link takes the panel's own.
    m_link->setFont(group.Panel().font());
    TaskPanel* panel = &group.Panel();
    // The lambda keeps a bare pointer to the item, so the item has to live as long as its link can
    // be clicked.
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

QStringList TaskPanelItem::Lines() const
{
    return static_cast<const TaskLink*>(m_link)->lines;
}

QRect TaskPanelItem::TextRect() const
{
    return static_cast<const TaskLink*>(m_link)->TextRect();
}

// Brings the button in line with the item's stored state. The setters store their value and call
// this, and it may be called at any time after the link exists.
void TaskPanelItem::Refresh()
{
    auto* link = static_cast<TaskLink*>(m_link);
    // Compared before the new values are written to the link. isVisibleTo ignores whether the
    // panel itself is on screen; isVisible would be false for each link of a hidden panel and
    // report changes that did not happen. A new tip or enabled state needs no layout.
    const bool reflow = link->caption != m_caption || link->isVisibleTo(link->parentWidget()) != m_visible;
    link->caption = m_caption;
    link->Wrap();
    m_link->setIcon(QIcon(m_group->Panel().IconAt(m_icon)));
    m_link->setToolTip(m_toolTip);
    m_link->setEnabled(m_enabled);
    m_link->setVisible(m_visible);
    if (reflow)
        m_group->Panel().ScheduleLayout();
}

// --- Groups -------------------------------------------------------------------

TaskPanelGroup::TaskPanelGroup(TaskPanel& panel, int id, const QString& caption)
    : m_panel(&panel)
    , m_id(id)
    , m_caption(caption)
{
    // The frame stacks a title label over a body widget. Their object names matter: the style
    // sheet in ApplyColors finds them by the prefixes given here.
    m_frame = new QWidget(&panel);
    m_frame->setObjectName(QStringLiteral("TaskGroup_%1").arg(id));
    auto* layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new QLabel(caption, m_frame);
    m_title->setObjectName(QStringLiteral("TaskGroupTitle_%1").arg(id));
    QFont bold = panel.font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_title);
    auto* body = new QWidget(m_frame);
    body->setObjectName(QStringLiteral("TaskGroupBody_%1").arg(id));
    m_items = new QVBoxLayout(body);
    m_items->setContentsMargins(kBodyLeft, kBodyTop, kBodyRight, kBodyBottom);
    m_items->setSpacing(0);
    layout->addWidget(body);
}

void TaskPanelGroup::SetVisible(bool visible)
{
    m_visible = visible;
    m_frame->setVisible(visible);
    // The other groups may now gain or lose room.
    m_panel->ScheduleLayout();
}

// The height the group would need at a given width, worked out without touching the widgets so
// that GroupWidths can try many widths. It has to add up the same margins as the real layout: with
// a title 20 high and a single one-line link of 18, the result is 20 + 2 + 3 + 18 = 43.
int TaskPanelGroup::HeightAt(int width, int padding) const
{
    // A group 200 wide leaves 200 - 8 - 24 = 168 for the text.
    const int room = width - kBodyLeft - kBodyRight - kTextLeft - kTextRight;
    int height = m_title->sizeHint().height() + kBodyTop + kBodyBottom;
    for (const TaskPanelItem* item : m_itemsInOrder) {
        if (!item->Visible())
            continue;
        const QFontMetrics metrics(item->Link()->font());
        height += LinkHeight(metrics, int(TaskPanel::WrapCaption(metrics, item->Caption(), room).size()), padding);
    }
    return height;
}

TaskPanelItem* TaskPanelGroup::AddItem(int id, const QString& caption, int type, int icon)
{
    // Ids must be unique within this group, though not across groups. The test comes before
    // anything is created, so a refused item leaves the group as it was.
    if (Find(id))
        throw RaisedError(35602, QStringLiteral("TaskPanel"), QStringLiteral("Key is not unique in collection"));
    m_itemList.push_back(std::unique_ptr<TaskPanelItem>(new TaskPanelItem(*this, id, caption, type, icon)));
    // m_itemList owns the item; m_itemsInOrder and the caller get bare pointers, which stay good
    // when the list grows.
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
    // Positions count from 1; 0 or one past the count gives null.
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
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(6);
    // The stretch takes up the spare room and must stay the last entry, since AddGroup inserts
    // just before it.
    m_layout->addStretch(1);
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    SetColors(m_background, m_groupBody);
}

TaskPanel::~TaskPanel() = default;

void TaskPanel::SetIcons(const QList<QPixmap>& icons)
{
    m_icons = icons;
    // Each link holds its own copy of its icon, so a new list shows only after a refresh.
    for (const auto& group : m_groups)
        for (TaskPanelItem* item : group->Items())
            item->Refresh();
}

QPixmap TaskPanel::IconAt(int position) const
{
    // Icon numbers count from 1, and a number outside the list gives an empty pixmap, so the link
    // is shown without an icon.
    if (position < 1 || position > m_icons.size())
        return {};
    return m_icons[position - 1];
}

TaskPanelGroup* TaskPanel::AddGroup(int id, const QString& caption)
{
    m_groups.push_back(std::unique_ptr<TaskPanelGroup>(new TaskPanelGroup(*this, id, caption)));
    TaskPanelGroup* group = m_groups.back().get();
    ApplyColors(group->Frame());
    // count() - 1 is the place of the closing stretch: in an empty panel that is 0, and each new
    // group lands after the earlier ones.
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
    // %2 is used twice: the body's background is also the colour of the title's text. The title's
    // background is a lighter shade of the panel's.
    frame->setStyleSheet(QStringLiteral("QLabel[objectName^=\"TaskGroupTitle\"] { background: %1; color: %2;"
                                        " border-top-left-radius: 4px; border-top-right-radius: 4px; }"
                                        "QWidget[objectName^=\"TaskGroupBody\"] { background: %2; }")
                             .arg(m_background.lighter(140).name(), m_groupBody.name()));
}

void TaskPanel::SetHorizontal(bool horizontal)
{
    m_layout->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side, groups keep their own heights and line up at the top; stacked, the empty
    // alignment lets them fill the width.
    for (const auto& group : m_groups)
        m_layout->setAlignment(group->Frame(), horizontal ? Qt::AlignTop : Qt::Alignment());
    m_horizontal = horizontal;
    ScheduleLayout();
}

// Fills each line with as many words as fit. With letters and spaces 10 wide and a room of 60,
// "Open a file" gives "Open a" (60) and "file". Runs of spaces shrink to one when the caption is
// wrapped; a caption that fits is returned untouched.
QStringList TaskPanel::WrapCaption(const QFontMetrics& metrics, const QString& caption, int room)
{
    // A link not yet given a real width has no room at all; its caption stays whole instead of
    // being cut into single letters.
    if (room <= 0 || metrics.horizontalAdvance(caption) <= room)
        return {caption};
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(longer) <= room) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word wider than the room alone is broken between letters.
        while (line.size() > 1 && metrics.horizontalAdvance(line) > room) {
            // At least one letter is taken each time, so the loop ends even when a letter is wider
            // than the room. The rest stays in line, and the next word may join it.
            qsizetype fits = 1;
            while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= room)
                ++fits;
            lines << line.left(fits);
            line = line.mid(fits);
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

void TaskPanel::ScheduleLayout()
{
    // Many changes in a row lead to one layout: the first queues it, the others find the flag set,
    // and the queued call runs once control is back in the event loop.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this, [this] { LayOutGroups(); }, Qt::QueuedConnection);
}

// Gives a width for each shown group and tells through fits whether their heights suit the panel
// at this padding. The list must not be empty, as the room is divided by its size.
std::vector<int> TaskPanel::GroupWidths(const std::vector<TaskPanelGroup*>& shown, int padding, bool& fits) const
{
    const QMargins m = m_layout->contentsMargins();
    const int high = height() - m.top() - m.bottom();
    if (!m_horizontal) {
        const int wide = std::max(kMinGroupWidth, width() - m.left() - m.right());
        // Stacked groups share one width, so their heights and the gaps between them add up
        // against the panel's height.
        int total = m_layout->spacing() * int(shown.size() - 1);
        for (const TaskPanelGroup* g : shown)
            total += g->HeightAt(wide, padding);
        fits = total <= high;
        return std::vector<int>(shown.size(), wide);
    }
    // A panel 408 wide with margins of 4, spacing 6 and two groups leaves 408 - 8 - 6 = 394, or
    // 197 each. Three or more groups keep this even split.
    const int room = width() - m.left() - m.right() - m_layout->spacing() * int(shown.size() - 1);
    std::vector<int> widths(shown.size(), std::max(kMinGroupWidth, room / int(shown.size())));
    if (shown.size() == 2 && room >= 2 * kMinGroupWidth) {
        // The split whose taller group is shortest; of those, the one with
        // the fewest wrapped lines, then the most even.
        std::tuple<int, int, int> best {INT_MAX, INT_MAX, INT_MAX};
        for (int first = kMinGroupWidth; first <= room - kMinGroupWidth; first += 2) {
            const int one = shown[0]->HeightAt(first, padding);
            const int two = shown[1]->HeightAt(room - first, padding);
            // Tuples compare from the left, so a later entry decides only between equal earlier
            // ones. The last entry is the distance from an even split: with a room of 394, first =
            // 197 would give 0 and first = 100 gives 194.
            const std::tuple<int, int, int> key {std::max(one, two), one + two, std::abs(2 * first - room)};
            if (key < best) {
                best = key;
                widths = {first, room - first};
            }
        }
    } else if (shown.size() == 1) {
        widths[0] = std::max(kMinGroupWidth, room);
    }
    fits = true;
    // Side by side, each group is held against the height on its own, so the tallest decides.
    for (size_t i = 0; i < shown.size(); ++i)
        fits = fits && shown[i]->HeightAt(widths[i], padding) <= high;
    return widths;
}

void TaskPanel::SetLinkPadding(int padding)
{
    // LayOutGroups calls this on each layout, so an unchanged padding must cost nothing.
    if (padding == m_linkPadding)
        return;
    m_linkPadding = padding;
    for (const auto& group : m_groups)
        for (TaskPanelItem* item : group->Items()) {
            auto* link = static_cast<TaskLink*>(item->Link());
            link->padding = padding;
            // The padding is part of a link's fixed height, which only Wrap sets.
            link->Wrap();
        }
}

void TaskPanel::LayOutGroups()
{
    // Cleared before the work, so that a change made from here on can queue another layout.
    m_layoutPending = false;
    std::vector<TaskPanelGroup*> shown;
    for (const auto& group : m_groups)
        if (group->Visible())
            shown.push_back(group.get());
    if (shown.empty())
        return;
    bool fits = true;
    int padding = 2;
    std::vector<int> widths = GroupWidths(shown, padding, fits);
    // Too high at the normal padding, so the links are packed tighter and the widths worked out
    // again, as the best split may differ. The tight result is used even if it does not fit
    // either.
    if (!fits) {
        padding = 0;
        widths = GroupWidths(shown, padding, fits);
    }
    SetLinkPadding(padding);
    if (!m_horizontal)
        return;
    // Hidden groups keep their old width. A new width resizes the group's links, and each wraps
    // its caption again in its resizeEvent.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->Frame()->setFixedWidth(widths[i]);
}

void TaskPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    for (const auto& group : m_groups) {
        QFont bold = font();
        bold.setBold(true);
        // Fonts are handed on by hand because the style sheets on the frames stop them from being
        // inherited.
        group->m_title->setFont(bold);
        for (TaskPanelItem* item : group->Items()) {
            item->Link()->setFont(font());
            // A new font leaves the width as it is, so resizeEvent would not wrap the caption
            // again.
            static_cast<TaskLink*>(item->Link())->Wrap();
        }
    }
    ScheduleLayout();
}

void TaskPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Done at once and not queued, so the groups follow the new size within the same resize.
    LayOutGroups();
}

void TaskPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayOutGroups();
}

void TaskPanel::Click(TaskPanelItem* item)
{
    if (item)
        Q_EMIT ItemClick(item);
}

} // namespace cv
