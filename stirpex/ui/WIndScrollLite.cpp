/*
 * Draws the navigator bar and leaves position and history to WNavigator. Scrolling, the parent
 * buttons and the relatives list ask the navigator to move, and its callbacks bring the result
 * back: SyncScrollBar adjusts the scroll bar, PositionChanged renews the caption, tooltips and
 * buttons, and OnChange is passed on as a signal. The flag m_syncing breaks the circle between the
 * scroll bar and the navigator.
 */
#include "WIndScrollLite.h"

#include "RelativesList.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WNavigator.h"
#include "WSelectionButton.h"

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace {
constexpr int kButtonWidth = 14;
constexpr int kButtonHeight = 16;
} // namespace

WIndScrollLite::WIndScrollLite(QWidget* parent) : QWidget(parent), m_navigator(std::make_unique<WNavigator>())
{
    setFixedHeight(37);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);

    lblCaption = new QLabel(this);
    lblCaption->setGeometry(3, 2, 200, 14);
    lblCaption->setFont(arial);
    lblCaption->setAutoFillBackground(true);

    ScrollBar = new QScrollBar(Qt::Horizontal, this);
    ScrollBar->setGeometry(3, 18, 200, 17);
    ScrollBar->setTracking(true);

    auto makeButton = [this](const QString& caption) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setAutoRaise(true);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        QFont f = b->font();
        f.setPointSize(7);
        b->setFont(f);
        return b;
    };
    btnFather = makeButton(QStringLiteral("F"));
    btnMother = makeButton(QStringLiteral("M"));
    btnSpouses = new WSelectionButton(this);
    btnSpouses->setText(QStringLiteral("S"));
    btnSpouses->setFixedSize(kButtonWidth, kButtonHeight);
    btnSpouses->setFont(btnFather->font());

    m_navigator->OnPositionMoved = [this] { SyncScrollBar(); };
    m_navigator->OnPositionChanged = [this] { PositionChanged(); };
    m_navigator->OnChange = [this] { Q_EMIT OnChange(); };

    // A value set by SyncScrollBar came from the navigator and must not be sent back to it as a
    // move.
    connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncing)
            m_navigator->SetPosition(value);
    });
    // Every scroll action records history before the position moves, except
    // dragging the thumb, which records once when the drag ends.
    connect(ScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            m_navigator->UserScroll();
    });
    connect(ScrollBar, &QScrollBar::sliderReleased, this, [this] { m_navigator->UserScroll(); });
    connect(btnFather, &QToolButton::clicked, this, [this] {
        if (WABSCollection* c = Collection())
            GoTo(c->FatherOf(CurrentIndividual()));
    });
    connect(btnMother, &QToolButton::clicked, this, [this] {
        if (WABSCollection* c = Collection())
            GoTo(c->MotherOf(CurrentIndividual()));
    });
    connect(btnSpouses, &WSelectionButton::OnBeforeShow, this, &WIndScrollLite::FillRelatives);
    connect(btnSpouses, &WSelectionButton::OnItemChange, this, &WIndScrollLite::SpouseChosen);

    // Returns at once if the navigator already has no collection, so the empty look is also set by
    // hand below.
    SetCollection(nullptr);
    lblCaption->clear();
    ScrollBar->setEnabled(false);
    btnFather->setEnabled(false);
    btnMother->setEnabled(false);
    btnSpouses->setEnabled(false);
}

// Defined here because deleting m_navigator needs the full WNavigator, which the header only
// declares.
WIndScrollLite::~WIndScrollLite() = default;

void WIndScrollLite::SetCollection(WABSCollection* collection)
{
    if (collection == m_navigator->Collection())
        return;
    if (!collection) {
        m_navigator->SetCollection(nullptr);
        lblCaption->clear();
        lblCaption->setToolTip(QString());
        ScrollBar->setEnabled(false);
        btnFather->setEnabled(false);
        btnMother->setEnabled(false);
        btnSpouses->setEnabled(false);
        m_relatives.clear();
        return;
    }
    // Done before the navigator takes the collection, so that a PositionChanged it raises can
    // still switch off buttons without a target.
    btnFather->setEnabled(true);
    btnMother->setEnabled(true);
    btnSpouses->setEnabled(true);
    m_navigator->SetCollection(collection);
    SyncScrollBar();
}

WABSCollection* WIndScrollLite::Collection() const
{
    return m_navigator->Collection();
}

qint32 WIndScrollLite::CurrentIndividual() const
{
    return m_navigator->Current();
}

void WIndScrollLite::GoTo(qint32 individual)
{
    m_navigator->GoTo(individual);
}

void WIndScrollLite::Back()
{
    m_navigator->Back();
}

void WIndScrollLite::Forward()
{
    m_navigator->Forward();
}

bool WIndScrollLite::CanGoBack() const
{
    return m_navigator->CanGoBack();
}

bool WIndScrollLite::CanGoForward() const
{
    return m_navigator->CanGoForward();
}

void WIndScrollLite::SyncScrollBar()
{
    // setRange may clamp the old value and raise valueChanged before the right position is set, so
    // the flag covers every step.
    m_syncing = true;
    ScrollBar->setRange(m_navigator->Minimum(), m_navigator->Maximum());
    ScrollBar->setPageStep(m_navigator->LargeChange());
    ScrollBar->setSingleStep(1);
    ScrollBar->setValue(m_navigator->Position());
    ScrollBar->setEnabled(m_navigator->ScrollEnabled());
    m_syncing = false;
}

void WIndScrollLite::RefreshCaption()
{
    WABSCollection* c = Collection();
    if (!c || !m_navigator->ScrollEnabled())
        return;
    const QString caption = sx::NavigatorCaption(c, CurrentIndividual());
    if (!caption.isEmpty())
        lblCaption->setText(caption);
}

void WIndScrollLite::PositionChanged()
{
    WABSCollection* c = Collection();
    // Cleared first so that an individual without a caption does not keep the previous one's
    // summary.
    lblCaption->setToolTip(QString());
    const qint32 n = CurrentIndividual();
    const QString caption = sx::NavigatorCaption(c, n);
    if (!caption.isEmpty()) {
        lblCaption->setText(caption);
        // Paints at once instead of waiting for the event loop, so the name keeps up while the
        // thumb is dragged.
        lblCaption->repaint();
        // The numbers belong to the previous individual; FillRelatives builds new ones when the
        // list is opened.
        m_relatives.clear();
        btnSpouses->setEnabled(c->HasChildren(n) || c->Individual(n)->SpouseRaredoCount() > 0);
        lblCaption->setToolTip(c->PersonSummary(n));
    }
    const qint32 father = c->FatherOf(n);
    btnFather->setEnabled(father != 0);
    btnFather->setToolTip(father != 0 ? c->DisplayNameOf(father) : QString());
    const qint32 mother = c->MotherOf(n);
    btnMother->setEnabled(mother != 0);
    btnMother->setToolTip(mother != 0 ? c->DisplayNameOf(mother) : QString());
}

void WIndScrollLite::FillRelatives()
{
    WABSCollection* c = Collection();
    const qint32 n = CurrentIndividual();
    if (!c || n == 0)
        return;
    // numbers and lines must agree: one number for each line that is not a separator, as
    // WSelectionButton counts only those.
    const sx::RelativesList list = sx::BuildRelativesList(c, n, true);
    m_relatives = list.numbers;
    btnSpouses->SetItems(list.lines);
}

// Items count from 1: with relatives 7, 12 and 13, item 3 reads index 2 and goes to 13. Item 0,
// for nothing chosen, is ignored.
void WIndScrollLite::SpouseChosen()
{
    const int k = btnSpouses->ItemSelected();
    if (k >= 1 && k <= m_relatives.size())
        GoTo(m_relatives[k - 1]);
}

// The buttons keep to the right edge and the caption takes what remains, so btnFather has to be
// moved before the caption is sized. At a width of 300 the buttons start at 257, 271 and 285 and
// the caption is 251 wide. The lower limit of 0 keeps a very narrow bar from giving negative
// widths.
void WIndScrollLite::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    ScrollBar->setGeometry(3, 18, std::max(w - 4, 0), 17);
    ScrollBar->setVisible(w >= 9);
    btnFather->move(w - 3 * kButtonWidth - 1, 1);
    btnMother->move(w - 2 * kButtonWidth - 1, 1);
    btnSpouses->move(w - kButtonWidth - 1, 1);
    lblCaption->setGeometry(3, 2, std::max(btnFather->x() - 3 - 3, 0), 14);
}
