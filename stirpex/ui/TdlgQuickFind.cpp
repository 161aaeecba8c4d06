/*
 * Picks an individual by number and keeps the number box, the scroll bar and the person box in
 * step with m_selected. Typing, the arrow keys, the scroll bar, the parent buttons and the
 * relatives list all lead to SetSelected, and UpdateDisplay writes the number back to the controls
 * with their signals blocked. A number of 0 means nobody and turns most controls off. Advanced
 * Find hands the current number to a TWFindDlg and, if that is accepted, takes over its choice and
 * closes this dialog too.
 */
#include "TdlgQuickFind.h"

#include "ModalRunner.h"
#include "PersonBoxContent.h"
#include "RelativesList.h"
#include "TIndInfoPanel.h"
#include "TWFindDlg.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WSelectionButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

TdlgQuickFind::TdlgQuickFind(QWidget* owner, const sx::FinderIterators& iterators, WABSCollection* collection)
        : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_collection(collection),
          m_iterators(iterators)
{
    setWindowTitle(QStringLiteral("Quick Find"));
    setFixedSize(415, 142);
    const qint32 count = collection->IndividualCount();

    lblIndex = new QLabel(QStringLiteral("Index"), this);
    lblIndex->setGeometry(8, 8, 60, 14);
    edNumber = new QLineEdit(this);
    edNumber->setGeometry(8, 24, 72, 22);
    edNumber->setMaxLength(9);
    // Nine digits give at most 999999999, which fits a qint32. Empty text passes as well, so the
    // user can clear the box.
    edNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edNumber));
    edNumber->installEventFilter(this);
    lblCount = new QLabel(QString::number(count), this);
    lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCount->setGeometry(70, 24, 59, 22);
    lblSelected = new QLabel(this);
    lblSelected->setGeometry(8, 52, 121, 16);
    sbIndex = new QScrollBar(Qt::Horizontal, this);
    sbIndex->setGeometry(8, 74, 121, 17);
    // Keeps the range at 1 to 1 for an empty collection.
    sbIndex->setRange(1, std::max(count, 1));
    sbIndex->setValue(1);
    // Kept in a member because Step uses the same distance for Page Up and Page Down.
    m_pageStep = sx::QuickFindPageStep(count);
    sbIndex->setPageStep(m_pageStep);

    lblIndividual = new QLabel(QStringLiteral("Individual Selected"), this);
    lblIndividual->setGeometry(140, 8, 265, 14);
    boxSelected = new TIndInfoPanel(this);
    boxSelected->setGeometry(140, 24, 265, 47);
    boxSelected->setFixedHeight(47);
    boxSelected->SetUseLDS(false);
    btnFather = new QPushButton(QStringLiteral("Father"), this);
    btnFather->setGeometry(140, 76, 64, 24);
    btnMother = new QPushButton(QStringLiteral("Mother"), this);
    btnMother->setGeometry(208, 76, 64, 24);
    btnSpouses = new WSelectionButton(this);
    btnSpouses->setText(QStringLiteral("Spouse(s)"));
    btnSpouses->setAutoRaise(false);
    btnSpouses->setGeometry(276, 76, 80, 24);

    btnAdvanced = new QPushButton(QStringLiteral("Advanced Find"), this);
    btnAdvanced->setGeometry(8, 110, 100, 25);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(250, 110, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(330, 110, 75, 25);

    connect(edNumber, &QLineEdit::textChanged, this, &TdlgQuickFind::NumberChanged);
    // Connected after the bar has its range and value, so setting it up selects nobody.
    connect(sbIndex, &QScrollBar::valueChanged, this, [this](int value) { SetSelected(value); });
    // Goes through the scroll bar, whose valueChanged then calls SetSelected. A father of 0 means
    // none is known and is ignored.
    connect(btnFather, &QPushButton::clicked, this, [this] {
        if (const qint32 f = m_collection->FatherOf(m_selected))
            sbIndex->setValue(f);
    });
    connect(btnMother, &QPushButton::clicked, this, [this] {
        if (const qint32 m = m_collection->MotherOf(m_selected))
            sbIndex->setValue(m);
    });
    connect(btnSpouses, &WSelectionButton::OnBeforeShow, this, &TdlgQuickFind::FillRelatives);
    connect(btnSpouses, &WSelectionButton::OnItemChange, this, [this] {
        const int k = btnSpouses->ItemSelected();
        // Items count from 1, so item 3 is m_relatives[2]. A line with number 0 stands for no
        // individual and selects nothing.
        if (k >= 1 && k <= m_relatives.size() && m_relatives[k - 1] != 0)
            SetSelected(m_relatives[k - 1]);
    });
    connect(btnAdvanced, &QPushButton::clicked, this, &TdlgQuickFind::AdvancedFind);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    edNumber->setFocus();
    UpdateDisplay();
}

void TdlgQuickFind::SetSelected(qint32 individual)
{
    m_selected = individual;
    UpdateDisplay();
}

// The number box and Cancel are left out on purpose: with everything else off, the user can still
// correct the number or leave.
void TdlgQuickFind::EnableControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> {btnFather, btnMother, btnSpouses, sbIndex, btnAdvanced, btnOK})
        w->setEnabled(on);
    lblSelected->setVisible(on);
}

void TdlgQuickFind::UpdateDisplay()
{
    const qint32 s = m_selected;
    EnableControls(s != 0);
    // Returns before the number box is touched, so a box the user has just emptied stays empty.
    if (s == 0)
        return;
    // Without these blocks, setValue and setText would come back as new input through SetSelected
    // and NumberChanged.
    const QSignalBlocker blockBar(sbIndex);
    const QSignalBlocker blockBox(edNumber);
    lblSelected->setText(QStringLiteral("Selected: ") + QString::number(s));
    // Setting the text moves the caret to the end, so it is done only when the text differs: "50"
    // is left alone, while "007" is rewritten as "7".
    if (edNumber->text() != QString::number(s))
        edNumber->setText(QString::number(s));
    sbIndex->setValue(s);
    boxSelected->SetBoxColour(Qt::white);
    boxSelected->SetTextColour(Qt::black);
    boxSelected->Show(sx::FinderBoxContent(m_collection, s));
    // Narrows what EnableControls(true) has just switched on, so these lines must come after it.
    btnFather->setEnabled(m_collection->FatherOf(s) != 0);
    btnMother->setEnabled(m_collection->MotherOf(s) != 0);
    std::unique_ptr<WABSIndividual> ind = m_collection->Individual(s);
    btnSpouses->setEnabled(m_collection->HasChildren(s) || (ind && ind->SpouseRaredoCount() > 0));
}

// Empty text converts to 0 and so selects nobody. A number above the count switches the controls
// off but keeps m_selected: with 500 individuals, typing 501 selects 5, then 50, and stays at 50
// with OK disabled.
void TdlgQuickFind::NumberChanged()
{
    const qint64 value = edNumber->text().toLongLong();
    if (value > m_collection->IndividualCount()) {
        EnableControls(false);
        return;
    }
    SetSelected(static_cast<qint32>(value));
}

// Up and Page Up raise the number, Down and Page Down lower it. The step starts from the text in
// the box, which differs from m_selected while too large a number stands there.
void TdlgQuickFind::Step(int key)
{
    const bool add = key == Qt::Key_Up || key == Qt::Key_PageUp;
    const qint32 step = (key == Qt::Key_PageUp || key == Qt::Key_PageDown) ? m_pageStep : 1;
    const qint32 s = sx::QuickFindStep(edNumber->text(), step, m_collection->IndividualCount(), add);
    if (s <= 0)
        return;
    SetSelected(s);
    edNumber->setFocus();
}

void TdlgQuickFind::FillRelatives()
{
    // Unlike the navigator's list, the families keep their own order here.
    const sx::RelativesList list = sx::BuildRelativesList(m_collection, m_selected, false);
    // Numbers and lines come from the same list and must stay parallel, since the item handler
    // finds the individual by the position of its line.
    m_relatives = list.numbers;
    btnSpouses->SetItems(list.lines);
}

void TdlgQuickFind::AdvancedFind()
{
    TWFindDlg find(this, m_iterators, m_collection);
    // Must come before the dialog runs, because it looks up its starting row when first shown.
    find.SetSelected(m_selected);
    if (sx::ExecModal(find) != QDialog::Accepted)
        return;
    // Set directly, without UpdateDisplay, since this dialog closes on the next line.
    m_selected = find.Selected();
    accept();
}

bool TdlgQuickFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edNumber && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            Step(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
