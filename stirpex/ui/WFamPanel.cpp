/*
 * Shows one family at a time: six person boxes with labels in panTop, and a grid of children
 * below. SetActiveIndividual and the option setters store their value and then call Refresh, which
 * asks m_model for the current family, copies its children, and fills boxes, arrows and grid
 * through FillBox and ShowFamily. Double clicks on a box and clicks on its arrow send a Request
 * for the box's tag. NextSpouse moves the model on and refreshes.
 */
#include "WFamPanel.h"

#include "PersonBoxContent.h"
#include "TIndInfoPanel.h"
#include "ViewerGrid.h"
#include "ViewerPictures.h"
#include "WABSCollection.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The order must match the captions and widths given in the constructor.
enum Column { PlusColumn, ChildColumn, SexColumn, BirthColumn, DeathColumn, SpouseColumn };
}

WFamPanel::WFamPanel(QWidget* parent) : WABSPanel(parent)
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    panTop = new QWidget(this);
    auto makeBox = [this] {
        auto* box = new TIndInfoPanel(panTop);
        // The tag is read at the time of the click, so one connection serves whichever individual
        // the box shows then.
        connect(box, &TIndInfoPanel::DoubleClicked, this, [this, box] {
            if (box->Tag() != 0)
                Request(box->Tag());
        });
        return box;
    };
    boxActive = makeBox();
    boxFather = makeBox();
    boxMother = makeBox();
    boxSpouse = makeBox();
    boxSpouseFather = makeBox();
    boxSpouseMother = makeBox();
    auto makeLabel = [this, &arial](const QString& text) {
        auto* l = new QLabel(text, panTop);
        l->setFont(arial);
        l->setFixedHeight(14);
        return l;
    };
    lblActive = makeLabel(QStringLiteral("Active Individual:"));
    lblMarriage = makeLabel(QString());
    lblSpouse = makeLabel(QStringLiteral("Spouse:"));
    lblSpouseCounter = makeLabel(QString());
    btnNextSpouse = new QToolButton(panTop);
    btnNextSpouse->setAutoRaise(true);
    btnNextSpouse->setIcon(sx::NextSpouseGlyph());
    btnNextSpouse->setIconSize(QSize(17, 14));
    btnNextSpouse->setFixedSize(17 + 4, 14 + 2);
    btnNextSpouse->setToolTip(QStringLiteral("Next spouse"));
    btnNextSpouse->hide();
    connect(btnNextSpouse, &QToolButton::clicked, this, &WFamPanel::NextSpouse);
    // btnArrows is matched to boxes by index; LayOut and Refresh list the boxes in the same order
    // and must change along with this.
    const std::array<TIndInfoPanel*, 4> arrowBoxes {boxFather, boxMother, boxSpouseFather, boxSpouseMother};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(panTop);
        b->setAutoRaise(true);
        b->setIcon(sx::NextArrowGlyph());
        b->setIconSize(QSize(10, 17));
        b->setFixedSize(10, 17);
        b->hide();
        TIndInfoPanel* box = arrowBoxes[static_cast<size_t>(i)];
        connect(b, &QToolButton::clicked, this, [this, box] {
            if (box->Tag() != 0)
                Request(box->Tag());
        });
        btnArrows[static_cast<size_t>(i)] = b;
    }
    Bevel = new QFrame(panTop);
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Raised);

    grid = new QTableWidget(this);
    sx::SetUpGrid(grid,
        {QStringLiteral(" "), QStringLiteral("Children"), QStringLiteral("Sex"), QStringLiteral("Birth"),
            QStringLiteral("Death"), QStringLiteral("Spouse")},
        14);
    const int widths[] = {10, 200, 25, 75, 75, 200};
    for (int c = 0; c < 6; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->horizontalHeader()->setStretchLastSection(true);
    // m_gridRows counts the header row too: 31 gives 30 rows for children.
    grid->setRowCount(m_gridRows - 1);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &WFamPanel::DoubleClickCell);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panTop);
    layout->addWidget(grid, 1);
    // Room for the lowest box: LayOut puts the spouse's mother at 3h + 10, so her box ends at 4h +
    // 10 and 3 pixels remain.
    panTop->setFixedHeight(4 * boxActive->height() + 13);
    LayOut();
    UpdateHeader();
}

// Places the boxes by hand in two columns, because panTop has no layout. Each person stands about
// halfway down beside the two parents. With boxes 60 high the parents span 2 to 123 and the active
// box 34 to 94; the spouse's parents span 129 to 250 and the spouse 159 to 219.
void WFamPanel::LayOut()
{
    const int h = boxActive->height();
    const int w = width();
    const int left = 2;
    const int right = w / 2 - 3;
    // At a width of 600 the left boxes span 2 to 294, the right ones 297 to 589, and the arrows,
    // 10 pixels wide, fill the rest from 590. The lower bound of 20 keeps the width positive in a
    // very narrow panel.
    const int boxWidth = std::max(w / 2 - 8, 20);
    const int activeTop = h / 2 + 4;
    const int spouseTop = activeTop + 2 * h + 5;
    const int spouseFatherTop = 2 * h + 9;
    const int spouseMotherTop = spouseFatherTop + h + 1;
    auto put = [boxWidth](QWidget* box, int x, int y) { box->setGeometry(x, y, boxWidth, box->height()); };
    put(boxFather, right, 2);
    put(boxMother, right, h + 3);
    put(boxActive, left, activeTop);
    put(boxSpouse, left, spouseTop);
    put(boxSpouseFather, right, spouseFatherTop);
    put(boxSpouseMother, right, spouseMotherTop);
    const int labelH = lblActive->height();
    lblActive->setGeometry(left, activeTop - labelH - 1, boxWidth, labelH);
    lblMarriage->setGeometry(left, activeTop + h + 3, boxWidth, labelH);
    lblSpouse->setGeometry(left, spouseTop - labelH - 1, 45, labelH);
    lblSpouseCounter->setGeometry(47, spouseTop - labelH - 1, 42, labelH);
    btnNextSpouse->move(90, spouseTop - btnNextSpouse->height() - 1);
    const std::array<TIndInfoPanel*, 4> boxes {boxFather, boxMother, boxSpouseFather, boxSpouseMother};
    for (size_t i = 0; i < 4; ++i) {
        QToolButton* b = btnArrows[i];
        b->move(right + boxWidth + 1, boxes[i]->y() + (h - b->height()) / 2);
    }
    Bevel->setGeometry(2, spouseFatherTop - 4, std::max(w - 4, 0), 2);
}

void WFamPanel::resizeEvent(QResizeEvent* event)
{
    WABSPanel::resizeEvent(event);
    LayOut();
}

void WFamPanel::SetCollection(WABSCollection* collection)
{
    // Nothing is drawn here; the view follows with the next Refresh, such as the one in
    // SetActiveIndividual.
    WABSPanel::SetCollection(collection);
    m_model.SetCollection(collection);
}

void WFamPanel::SetActiveIndividual(qint32 individual)
{
    WABSPanel::SetActiveIndividual(individual);
    // Takes m_active and not the argument, because the base class has turned a number beyond the
    // collection into 0.
    m_model.SetActive(m_active);
    Refresh();
}

void WFamPanel::SetUseLDS(bool use)
{
    WABSPanel::SetUseLDS(use);
    Refresh();
}

void WFamPanel::SetPopUps(bool on)
{
    m_popUps = on;
    Refresh();
}

void WFamPanel::SetChrBurial(bool on)
{
    m_chrBurial = on;
    Refresh();
}

void WFamPanel::NextSpouse()
{
    if (!m_collection || m_model.SpouseFamilyCount() < 1)
        return;
    m_model.NextSpouse();
    Refresh();
}

int WFamPanel::GridRowCount() const
{
    return m_gridRows;
}

void WFamPanel::FillBox(TIndInfoPanel* box, qint32 individual)
{
    box->SetUseLDS(m_useLDS);
    box->setToolTip(QString());
    if (individual == 0 || !m_collection) {
        box->Clear();
        box->SetBoxColour(palette().color(QPalette::Button));
        // Tag 0 makes double clicks and the arrow of an empty box do nothing.
        box->SetTag(0);
        return;
    }
    box->SetBoxColour(BackgroundColour(individual));
    box->SetTextColour(TextColour(individual));
    box->Show(sx::FamilyBoxContent(m_collection, individual, m_useLDS, m_chrBurial, m_popUps));
}

void WFamPanel::Refresh()
{
    const qint32 n = m_active;
    if (!m_collection || n == 0) {
        for (TIndInfoPanel* box : {boxActive, boxFather, boxMother, boxSpouse, boxSpouseFather, boxSpouseMother})
            FillBox(box, 0);
        lblMarriage->clear();
        lblSpouseCounter->clear();
        btnNextSpouse->hide();
        for (QToolButton* b : btnArrows)
            b->hide();
        // An empty list makes ShowFamily blank the rows of the family shown before.
        m_children.clear();
        ShowFamily();
        return;
    }
    const WFamViewModel::Family family = m_model.CurrentFamily(m_chrBurial);
    m_children = family.children;
    lblMarriage->setText(family.marriageText);
    ShowFamily();
    lblSpouseCounter->setText(m_model.CounterText());
    btnNextSpouse->setVisible(m_model.NextSpouseVisible());
    const qint32 s = family.spouse;
    FillBox(boxActive, n);
    FillBox(boxSpouse, s);
    FillBox(boxFather, m_collection->FatherOf(n));
    FillBox(boxMother, m_collection->MotherOf(n));
    FillBox(boxSpouseFather, s ? m_collection->FatherOf(s) : 0);
    FillBox(boxSpouseMother, s ? m_collection->MotherOf(s) : 0);
    const std::array<TIndInfoPanel*, 4> boxes {boxFather, boxMother, boxSpouseFather, boxSpouseMother};
    for (size_t i = 0; i < 4; ++i) {
        // Reads the tags of the boxes, so the boxes must be filled first. An arrow appears only
        // when that parent has a father or mother in the collection, since otherwise there is no
        // earlier generation to go to.
        const qint32 p = boxes[i]->Tag();
        btnArrows[i]->setVisible(p != 0 && (m_collection->FatherOf(p) != 0 || m_collection->MotherOf(p) != 0));
    }
}

void WFamPanel::ShowFamily()
{
    const int count = static_cast<int>(m_children.size());
    // Rows are added but not taken away: 35 children raise m_gridRows to 36 and the grid to 35
    // rows, and a later family of 2 leaves them so.
    if (count + 1 > m_gridRows) {
        m_gridRows = count + 1;
        grid->setRowCount(m_gridRows - 1);
    }
    grid->setUpdatesEnabled(false);
    // Goes on past the new children to the last row of the previous family. After 5 children, a
    // family of 2 fills rows 0 and 1 and blanks rows 2 to 4 with the empty record.
    const int clearTo = std::max(count, m_previousCount);
    for (int i = 0; i < clearTo && i < grid->rowCount(); ++i) {
        const RaredoGridRec empty;
        const RaredoGridRec& row = i < count ? m_children[i] : empty;
        const bool hasChild = row.Child != 0 && m_collection;
        sx::SetCellText(grid, i, PlusColumn, row.HasChildren ? QStringLiteral("+") : QString());
        sx::SetCellText(grid, i, ChildColumn, hasChild ? m_collection->DisplayNameOf(row.Child) : QString());
        sx::SetCellText(grid, i, SexColumn, row.Sex);
        sx::SetCellText(grid, i, BirthColumn, row.Birth);
        sx::SetCellText(grid, i, DeathColumn, row.Death);
        QString spouse;
        if (row.FirstSpouse != 0 && m_collection) {
            // With three spouse families the text starts with "(1 of 3) "; a single one gets no
            // prefix.
            if (row.SpouseFamilyCount >= 2)
                spouse = QStringLiteral("(1 of ") + QString::number(row.SpouseFamilyCount) + QStringLiteral(") ");
            spouse += m_collection->DisplayNameOf(row.FirstSpouse);
        }
        sx::SetCellText(grid, i, SpouseColumn, spouse);
        // SetCellText creates no item for an empty text, so the item can be null. Blank rows go
        // back to white and black, because items are reused from family to family.
        if (QTableWidgetItem* item = grid->item(i, ChildColumn)) {
            item->setBackground(hasChild ? BackgroundColour(row.Child) : QColor(Qt::white));
            item->setForeground(hasChild ? TextColour(row.Child) : QColor(Qt::black));
        }
        if (QTableWidgetItem* item = grid->item(i, SpouseColumn)) {
            item->setBackground(row.FirstSpouse ? BackgroundColour(row.FirstSpouse) : QColor(Qt::white));
            item->setForeground(row.FirstSpouse ? TextColour(row.FirstSpouse) : QColor(Qt::black));
        }
    }
    m_previousCount = count;
    grid->setUpdatesEnabled(true);
    UpdateHeader();
    grid->viewport()->update();
}

void WFamPanel::UpdateHeader()
{
    // The grid owns its header items and deletes the one replaced.
    grid->setHorizontalHeaderItem(ChildColumn,
        new QTableWidgetItem(QStringLiteral("Children (") + QString::number(m_children.size()) + QLatin1Char(')')));
}

void WFamPanel::DoubleClickCell(int row, int column)
{
    // The grid can have more rows than there are children, so the row is checked against the list.
    if (row < 0 || row >= m_children.size())
        return;
    const RaredoGridRec& r = m_children[row];
    if (column == ChildColumn && r.Child != 0)
        Request(r.Child);
    else if (column == SpouseColumn && r.FirstSpouse != 0)
        Request(r.FirstSpouse);
}
