/*
 * Lets the user pick a transition with its time, rate and bounce while a sample plays beside the
 * list. Choose fills the one kept window through BeginOpen, runs it modally and copies the values
 * back after OK. Grid rows carry tags, and the current row sets m_chosen and launches the preview.
 * The preview is a ring of timers: a wait, frame ticks, a pause, then the two pictures swap roles
 * and it starts over. Row and column numbers are 1-based in the calls of cv::Grid and 0-based in
 * the Qt calls on the same object, hence the many "row - 1".
 */
#include "frmTransitions.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "Grid.h"
#include "ImageList.h"
#include "PictureBox.h"
#include "RaisedError.h"
#include "TransitionPictures.h"
#include "frmGraphics.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlGeneralTheme.h"
#include "mdlImageFile.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>

namespace {

// The tag on a row's first item tells its kind: "spacer" for a thin line, "-1" for a group header,
// otherwise the transition number as text. kIconRole holds the mark of a header and is empty on
// the other rows, which is how headers are found.
constexpr int kTagRole = Qt::UserRole + 20;
constexpr int kIconRole = Qt::UserRole + 21;
constexpr int kPictureRole = Qt::UserRole + 22;
constexpr int kSampleSize = 100;
constexpr int kHelpContextId = 1060;
const QColor kGridLineColor(213, 225, 240);

// A static inside a function is made at the first call, so the hook can be set before the window
// exists.
frmTransitions::DisplayMessageFn& DisplayMessageHook()
{
    static frmTransitions::DisplayMessageFn fn;
    return fn;
}

// Runs one procedure of the window, reporting what it raises under its name.
template<class F> void Trap(const QString& procedure, F&& body, const QString& extra = QString())
{
    // Traps nest: what an inner one catches is reported there, and the outer procedure carries on,
    // so a grid row that fails does not keep the following rows from being added. Exceptions of
    // other types pass through.
    try {
        body();
    } catch (const cv::RaisedError& e) {
        cv::ReportError(procedure, int(e.number()), e.description(), extra);
    } catch (const std::exception& e) {
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()), extra);
    }
}

// One of the two built-in sample pictures, as 100 x 100 RGB32.
QImage SamplePicture(const QPixmap& picture)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    // A picture that is large enough is cropped around its centre, not scaled: 160 x 120 is copied
    // from (30, 10).
    if (image.width() >= kSampleSize && image.height() >= kSampleSize)
        return image.copy((image.width() - kSampleSize) / 2, (image.height() - kSampleSize) / 2, kSampleSize,
                          kSampleSize);
    // A picture too small in either direction is stretched to the full square; a null one leaves
    // plain gray.
    QImage fallback(kSampleSize, kSampleSize, QImage::Format_RGB32);
    fallback.fill(Qt::gray);
    if (!image.isNull()) {
        QPainter p(&fallback);
        p.drawImage(fallback.rect(), image);
    }
    return fallback;
}

// The groups of the grid in their order, with the members in grid order.
struct GroupRow {
    // Sized for the largest group, which has 14 members. Unused places are 0, the number of
    // "None", so a count set too high would add rows for "None". The first member also stands for
    // the group: it supplies the header's name and key and is what choosing the header selects.
    // "opens" decides whether the header gets a plus. Together the rows below hold 0, 300 and each
    // number from 1 to 114 once.
    int members[14];
    int count;
    bool opens;
};
constexpr GroupRow kGroupRows[] = {
    {{0}, 1, false},
    {{300}, 1, false},
    {{1, 2, 3}, 3, true},
    {{99, 100}, 2, true},
    {{101, 102, 103, 104}, 4, true},
    {{105, 106, 107, 108, 109, 110, 111, 112, 113, 114}, 10, true},
    {{4, 5, 6, 7, 20, 21, 12, 13, 14, 15, 8, 9, 10, 11}, 14, true},
    {{16, 17, 18, 19}, 4, true},
    {{22, 23, 24, 25, 98}, 5, true},
    {{26, 27, 28, 29}, 4, true},
    {{30, 31, 32, 33, 34, 35}, 6, true},
    {{36, 37}, 2, true},
    {{38, 39, 40, 41, 42, 45, 44, 43}, 8, true},
    {{46, 47, 48, 49, 50, 51, 52, 53}, 8, true},
    {{54, 55, 56, 57, 58, 59}, 6, true},
    {{60, 61}, 2, true},
    {{62, 63, 64, 65, 66, 69, 68, 67}, 8, true},
    {{70, 71}, 2, true},
    {{72, 73, 74, 75}, 4, true},
    {{76, 77}, 2, true},
    {{78, 79, 80, 81}, 4, true},
    {{82, 83, 84, 85}, 4, true},
    {{86, 87}, 2, true},
    {{88, 89, 90, 91, 92, 95, 94, 93}, 8, true},
    {{96, 97}, 2, true},
};

} // namespace

frmTransitions::frmTransitions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransitions"));
    setWindowTitle(QStringLiteral("Select a Transition"));
    mdlKNVL::FormLoaded(this);
    setFixedSize(580, 470);

    grid = new cv::Grid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(12, 12, 286, 446);
    grid->AddCol(QStringLiteral("name"), QString(), 210);
    grid->AddCol(QStringLiteral("picture"), QString(), 52);
    grid->horizontalHeader()->hide();
    // Allows for the spacer rows, which are one pixel high.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setShowGrid(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events go to the viewport and not to the grid itself, so the filter has to sit there.
    grid->viewport()->installEventFilter(this);

    auto* sampleFrame = new QFrame(this);
    sampleFrame->setFrameShape(QFrame::Box);
    sampleFrame->setGeometry(318, 16, kSampleSize + 2, kSampleSize + 2);
    pctSample = new cv::PictureBox(sampleFrame);
    pctSample->setObjectName(QStringLiteral("pctSample"));
    pctSample->setGeometry(1, 1, kSampleSize, kSampleSize);
    chkSample = new QCheckBox(QStringLiteral("Show Sample"), this);
    chkSample->setObjectName(QStringLiteral("chkSample"));
    chkSample->setGeometry(438, 20, 130, 22);
    chkSample->setChecked(true);

    lblTime = new QLabel(QStringLiteral("Lasts For"), this);
    lblTime->setGeometry(318, 140, 120, 18);
    cboTime = new QComboBox(this);
    cboTime->setObjectName(QStringLiteral("cboTime"));
    cboTime->setGeometry(318, 160, 140, 26);
    // The milliseconds are kept as item data, so the code does not have to parse the caption: 1500
    // is shown as "1.5 Seconds".
    for (int ms : {500, 1000, 1500, 2000, 3000, 4000, 5000})
        cboTime->addItem(QStringLiteral("%1 Seconds").arg(ms / 1000.0, 0, 'f', 1), ms);
    Label1 = new QLabel(QStringLiteral("NOTE: This is part of your slide display time."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(318, 190, 250, 36);

    lblRate = new QLabel(QStringLiteral("Rate"), this);
    lblRate->setGeometry(318, 234, 120, 18);
    cboRate = new QComboBox(this);
    cboRate->setObjectName(QStringLiteral("cboRate"));
    cboRate->setGeometry(318, 254, 140, 26);
    cboRate->addItems({QStringLiteral("Steady"), QStringLiteral("Speed Up"), QStringLiteral("Slow Down")});

    chkBounce = new QCheckBox(QStringLiteral("Bounce"), this);
    chkBounce->setObjectName(QStringLiteral("chkBounce"));
    chkBounce->setGeometry(318, 292, 200, 22);
    chkUseDefaultDuration = new QCheckBox(QStringLiteral("Use Slideshow Default"), this);
    chkUseDefaultDuration->setObjectName(QStringLiteral("chkUseDefaultDuration"));
    chkUseDefaultDuration->setGeometry(318, 330, 240, 22);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(318, 426, 24, 24);
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContextId);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(390, 424, 84, 30);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(484, 424, 84, 30);

    // The timers and the preview's time readings come from the same clock, so both follow one time
    // base.
    cv::Clock& clock = cv::CurrentClock();
    tmrFirstTime = clock.CreateTimer();
    tmrFirstTime->SetInterval(10);
    tmrStartPreview = clock.CreateTimer();
    tmrStartPreview->SetInterval(500);
    tmrDoTransition = clock.CreateTimer();
    tmrDoTransition->SetInterval(5);
    tmrEndOfTransition = clock.CreateTimer();
    tmrEndOfTransition->SetInterval(800);
    tmrFirstTime->OnTick([this] { tmrFirstTime_Timer(); });
    tmrStartPreview->OnTick([this] { tmrStartPreview_Timer(); });
    tmrDoTransition->OnTick([this] { tmrDoTransition_Timer(); });
    tmrEndOfTransition->OnTick([this] { tmrEndOfTransition_Timer(); });

    // Runs before the signals are connected further down, so these starting values set off no
    // handler and no preview.
    Trap(QStringLiteral("frmTransitions Load"), [&] {
        cboTime->setCurrentIndex(2); // 1.5 seconds
        cboRate->setCurrentIndex(0);
        chkBounce->setChecked(false);
        m_forward = true;
        m_sample1 = SamplePicture(frmGraphics::Get().pctTransition1);
        m_sample2 = SamplePicture(frmGraphics::Get().pctTransition2);
        SetComposeImages();
        m_imageOut = QImage(kSampleSize, kSampleSize, QImage::Format_RGB32);
        m_imageOut.fill(Qt::black);
        PopulateGrid();
        ShowSample(m_sample1);
    });
    setEnabled(false); // until the first tick after opening

    // Paints both columns by hand. A spacer is a filled line, column 2 the group picture, and
    // column 1 the plus or minus mark with the caption to its right.
    grid->SetCellPainter([this](QPainter* p, const QStyleOptionViewItem& option, int row, int col) {
        const QString tag = RowTag(row);
        const QRect r = option.rect;
        if (tag == QLatin1String("spacer")) {
            p->fillRect(r, kGridLineColor);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        p->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
        const cv::ImageList& icons = slideshow::TransitionImageList();
        if (col == 2) {
            // The cell's value is the group key; it serves to look up the picture and is not drawn
            // as text.
            const QString key = grid->CellValue(row, 2).toString();
            if (!key.isEmpty() && icons.Contains(key)) {
                const QPixmap& pic = icons.ItemPicture(key);
                p->drawPixmap(r.x() + (r.width() - pic.width()) / 2, r.y() + (r.height() - pic.height()) / 2, pic);
            }
            return;
        }
        const QString icon = RowIcon(row);
        if (!icon.isEmpty() && icons.Contains(icon)) {
            const QPixmap& pic = icons.ItemPicture(icon);
            p->drawPixmap(r.x(), r.y() + (r.height() - pic.height()) / 2, pic);
        }
        p->setFont(CaptionFont(row, option.font));
        // Moves the left edge alone, by the indent of CaptionRect: 50 for a header, 70 for a
        // transition.
        p->drawText(r.adjusted(CaptionRect(row).left() - r.left(), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
            grid->CellText(row, 1));
    });

    // Qt counts from 0 and reports -1 for no cell, so after adding 1 a row of 0 means that nothing
    // is current.
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { grid_CurCellChange(row + 1, col + 1); });
    connect(cboTime, &QComboBox::currentIndexChanged, this, [this] { cboTime_Click(); });
    connect(cboRate, &QComboBox::currentIndexChanged, this, [this] { cboRate_Click(); });
    connect(chkBounce, &QCheckBox::toggled, this, [this] { chkBounce_Click(); });
    connect(chkSample, &QCheckBox::toggled, this, [this] { chkSample_Click(); });
    connect(chkUseDefaultDuration, &QCheckBox::toggled, this, [this] { chkUseDefaultDuration_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    CheckEnables();
}

frmTransitions::~frmTransitions()
{
    mdlKNVL::FormUnloaded(this);
}

frmTransitions& frmTransitions::Get()
{
    // Kept, hidden, until the program ends.
    static QPointer<frmTransitions> window;
    // Made on first use, and again should it have been deleted, since the QPointer then reads
    // null. Deleting it on aboutToQuit takes the widget down while the application object still
    // exists.
    if (!window) {
        window = new frmTransitions();
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { delete window.data(); });
    }
    return *window;
}

void frmTransitions::SetDisplayMessage(DisplayMessageFn fn)
{
    DisplayMessageHook() = std::move(fn);
}

// values is both the starting point and the result: it is overwritten after OK and left untouched
// when the window is cancelled, in which case false is returned.
bool frmTransitions::Choose(TransitionChoiceValues& values, const TransitionChoiceValues& slideshowDefault,
                            bool forSlide, QWidget* parent)
{
    frmTransitions& w = Get();
    // Not re-parented: the window must outlive the window that opens it.
    if (parent)
        w.move(parent->frameGeometry().center() - w.rect().center());
    w.BeginOpen(values, slideshowDefault, forSlide);
    w.exec();
    if (!w.Accepted())
        return false;
    values = w.Values();
    return true;
}

void frmTransitions::BeginOpen(const TransitionChoiceValues& values, const TransitionChoiceValues& slideshowDefault,
                               bool forSlide)
{
    // Stored before the controls are touched, because ticking the default box below runs its
    // handler at once and that handler reads m_default.
    m_values = values;
    m_default = slideshowDefault;
    m_accepted = false;
    // Override cursors stack. The flag pairs one push with the one restore in tmrFirstTime_Timer,
    // even if BeginOpen runs again before the tick.
    if (!m_busyPointer) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busyPointer = true;
    }
    // The tick arrives once the event loop of exec runs, and only then are the given values put
    // into the controls.
    tmrFirstTime->SetEnabled(true);
    if (forSlide) {
        chkUseDefaultDuration->setVisible(true);
        if (values.TransitionChoice == mdlImageFile::kTransitionDefault) {
            // Untick quietly first, so ticking always selects the default's settings.
            {
                const QSignalBlocker quiet(chkUseDefaultDuration);
                chkUseDefaultDuration->setChecked(false);
            }
            chkUseDefaultDuration->setChecked(true);
        } else {
            chkUseDefaultDuration->setChecked(false);
        }
    } else {
        chkUseDefaultDuration->setChecked(false);
        chkUseDefaultDuration->setVisible(false);
    }
}

QString frmTransitions::TransitionText(int number)
{
    return mdlImageFile::TransitionInternalName(number);
}

// Turns each group into a spacer, a header and its hidden members. The first two groups therefore
// fill rows 1 to 6, with the header of "None" in row 2 and that of "Random" in row 5, and "Fade"
// follows with its header in row 8. SelectTransitionRow relies on rows 2 and 5, so these groups
// must stay first and in this order.
void frmTransitions::PopulateGrid()
{
    Trap(QStringLiteral("PopulateGrid"), [&] {
        grid->ClearRows();
        for (const GroupRow& g : kGroupRows) {
            const int first = g.members[0];
            AddSectionHeader(mdlImageFile::TransitionGroupDisplayName(first), mdlImageFile::TransitionGroupKey(first),
                             g.opens);
            for (int i = 0; i < g.count; ++i)
                AddSingleItem(g.members[i]);
        }
    });
}

void frmTransitions::AddSectionHeader(const QString& theText, const QString& theIcon, bool expandable)
{
    Trap(QStringLiteral("AddSectionHeader"), [&] {
        const int spacer = grid->AddRow();
        grid->item(spacer - 1, 0)->setData(kTagRole, QStringLiteral("spacer"));
        grid->setRowHeight(spacer - 1, 1);
        const int header = grid->AddRow();
        grid->item(header - 1, 0)->setData(kTagRole, QStringLiteral("-1"));
        // "blank" is a mark too: it is not empty, so a search for a header stops at this row, yet
        // a click on it opens nothing.
        grid->item(header - 1, 0)->setData(kIconRole, expandable ? QStringLiteral("plus") : QStringLiteral("blank"));
        grid->SetCellValue(header, 1, theText);
        grid->SetCellValue(header, 2, theIcon);
        grid->item(header - 1, 1)->setData(kPictureRole, theIcon);
        grid->setRowHeight(header - 1, 50);
        for (int row : {spacer, header}) {
            grid->SetCellOwnerDraw(row, 1, true);
            grid->SetCellOwnerDraw(row, 2, true);
        }
    });
}

void frmTransitions::AddSingleItem(int theNumber)
{
    Trap(QStringLiteral("AddSingleItem"), [&] {
        // The row key lets SelectTransitionRow find the row by its number, wherever the group
        // order has put it.
        const int row = grid->AddRow(QStringLiteral("Transition%1").arg(theNumber));
        grid->item(row - 1, 0)->setData(kTagRole, QString::number(theNumber));
        grid->SetCellValue(row, 1, mdlImageFile::TransitionVariantName(theNumber));
        grid->SetCellOwnerDraw(row, 1, true);
        grid->SetCellOwnerDraw(row, 2, true);
        // No group picture beside a variant: its name may use that room.
        grid->setSpan(row - 1, 0, 1, 2);
        grid->setRowHeight(row - 1, 22);
        // Groups start closed; a click on the plus, or SelectTransitionRow, shows the row.
        grid->SetRowVisible(row, false);
    });
}

// A row outside the grid gives an empty string, which matches no kind of row, so callers may ask
// for a neighbouring row without checking first.
QString frmTransitions::RowTag(int row) const
{
    if (row < 1 || row > grid->RowCount())
        return QString();
    return grid->item(row - 1, 0)->data(kTagRole).toString();
}

// The part of the first cell that is free for text. A header leaves 48 + 2 = 50 pixels for its
// mark, the same strip in which grid_MouseUp accepts clicks; a transition is indented by 70 to
// stand below its group.
QRect frmTransitions::CaptionRect(int row) const
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    const int indent = RowTag(row) == QLatin1String("-1") ? slideshow::kTransitionIconSize + 2 : 70;
    return cell.adjusted(indent, 0, 0, 0);
}

// Transitions use the base font. A header is bold and as large as fits, tried from 3 points above
// the base size down in half points; if no size fits, it ends at the base size. A cell 210 wide
// leaves 210 - 50 - 2 = 158 pixels for the text.
QFont frmTransitions::CaptionFont(int row, const QFont& base) const
{
    if (RowTag(row) != QLatin1String("-1"))
        return base;
    QFont font = base;
    font.setBold(true);
    const QString text = grid->CellText(row, 1);
    const int room = CaptionRect(row).width() - 2; // clear of the group picture
    for (double larger = 3; larger >= 0; larger -= 0.5) {
        font.setPointSizeF(base.pointSizeF() + larger);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    return font;
}

QString frmTransitions::RowIcon(int row) const
{
    if (row < 1 || row > grid->RowCount())
        return QString();
    return grid->item(row - 1, 0)->data(kIconRole).toString();
}

// Walks up, starting with the row itself, to the nearest one with a mark, which is the header of
// its group. 0 means that there is none.
int frmTransitions::RowForHeaderAbove(int row) const
{
    for (int r = row; r >= 1; --r)
        if (!RowIcon(r).isEmpty())
            return r;
    return 0;
}

// OK needs a current row. Time, rate and bounce mean nothing for "None", so they and their labels
// are switched off while it is chosen.
void frmTransitions::CheckEnables()
{
    cmdOK->setEnabled(grid->CurRow() > 0);
    const bool timed = m_chosen != mdlImageFile::kTransitionNone;
    for (QWidget* w : std::initializer_list<QWidget*>{cboTime, cboRate, chkBounce, Label1, lblTime, lblRate})
        w->setEnabled(timed);
}

void frmTransitions::grid_CurCellChange(int row, int col)
{
    Trap(
        QStringLiteral("grid_CurCellChange"),
        [&] {
            if (row <= 0)
                return;
            const QString tag = RowTag(row);
            if (tag == QLatin1String("spacer")) {
                // Passes the selection on to the header below the line. That raises the same
                // signal again, and the nested call does the work, so this one must return.
                mdlCommonToPlaydeck::SetGridCurrentCell(*grid, row + 1);
                return;
            }
            // A header stands for the first transition below it: the header of "Fade" in row 8
            // reads the tag "1" of row 9. This works while the row is still hidden, and it is how
            // "None" and "Random", whose groups do not open, yield 0 and 300.
            if (tag == QLatin1String("-1"))
                m_chosen = RowTag(row + 1).toInt();
            else
                m_chosen = tag.toInt();
            // Picking something other than the slideshow's default ends the use of that default.
            // When the default box itself moves the selection the numbers agree, and the tick
            // stays.
            if (m_chosen != m_default.TransitionChoice)
                chkUseDefaultDuration->setChecked(false);
            LaunchTransition();
            CheckEnables();
        },
        QStringLiteral("Row = %1   Col = %2").arg(row).arg(col));
}

// Opens or closes a group when its mark is hit, that is within the first 51 pixels of column 1.
// Rows without a plus or minus are ignored. SelectTransitionRow and the double click also come
// here, with an x of 30 that counts as a hit.
void frmTransitions::grid_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y, int row, int col)
{
    if (col != 1 || x >= 51 || row < 1 || row > grid->RowCount())
        return;
    const QString icon = RowIcon(row);
    bool show;
    if (icon == QLatin1String("plus"))
        show = true;
    else if (icon == QLatin1String("minus"))
        show = false;
    else
        return;
    grid->item(row - 1, 0)->setData(kIconRole, show ? QStringLiteral("minus") : QStringLiteral("plus"));
    // Runs down to the next row with a mark, which is the next header, or to the end of the grid.
    for (int r = row + 1; r <= grid->RowCount() && RowIcon(r).isEmpty(); ++r)
        grid->SetRowVisible(r, show);
    grid->viewport()->update();
}

// Makes a transition the current row, which in turn sets m_chosen through grid_CurCellChange. A
// number without a row leaves the selection as it is.
void frmTransitions::SelectTransitionRow(int number)
{
    if (number == mdlImageFile::kTransitionRandom) {
        mdlCommonToPlaydeck::SetGridCurrentCell(*grid, 5);
    } else if (number == mdlImageFile::kTransitionNone) {
        mdlCommonToPlaydeck::SetGridCurrentCell(*grid, 2);
    } else {
        const int row = grid->RowIndex(QStringLiteral("Transition%1").arg(number));
        if (row == 0)
            return;
        // The row of a closed group is hidden, so the group is opened first, by acting out a click
        // on the mark of its header.
        if (!grid->RowVisible(row)) {
            const int header = RowForHeaderAbove(row);
            if (header > 0)
                grid_MouseUp(Qt::LeftButton, Qt::NoModifier, 30, 0, header, 1);
        }
        mdlCommonToPlaydeck::SetGridCurrentCell(*grid, row);
    }
}

// Runs once per opening, as it switches its own timer off first. It puts the values given to
// BeginOpen into the controls and then makes the window usable.
void frmTransitions::tmrFirstTime_Timer()
{
    tmrFirstTime->SetEnabled(false);
    Trap(QStringLiteral("tmrFirstTime"), [&] {
        // For the default choice BeginOpen has already ticked the box, and its handler has set the
        // controls.
        if (m_values.TransitionChoice != mdlImageFile::kTransitionDefault) {
            SelectTransitionRow(m_values.TransitionChoice);
            SetTime(m_values.TransitionChoiceTime);
            // A rate without an entry in the list leaves the box as it is.
            if (m_values.TransitionChoiceRate >= 0 && m_values.TransitionChoiceRate < cboRate->count())
                cboRate->setCurrentIndex(m_values.TransitionChoiceRate);
            chkBounce->setChecked(m_values.TransitionChoiceBounce == 1);
            if (grid->CurRow() > 0)
                grid->scrollToItem(grid->item(grid->CurRow() - 1, 0));
        }
    });
    // Placed after the Trap so that the window is enabled and the pointer restored even when a
    // step above has raised an error.
    setEnabled(true);
    if (m_busyPointer) {
        QApplication::restoreOverrideCursor();
        m_busyPointer = false;
    }
    if (DisplayMessageHook())
        DisplayMessageHook()(3);
}

// A time that is not among the entries, 2500 for example, leaves the current one selected.
void frmTransitions::SetTime(int theMilliseconds)
{
    const int index = cboTime->findData(theMilliseconds);
    if (index >= 0)
        cboTime->setCurrentIndex(index);
}

// A is the outgoing and B the incoming picture. It has to be called after each change of
// m_forward, as ShowSample is given pictures by m_forward while DoTransition gets A and B.
void frmTransitions::SetComposeImages()
{
    Trap(QStringLiteral("SetComposeImages"), [&] {
        m_imageA = m_forward ? m_sample1 : m_sample2;
        m_imageB = m_forward ? m_sample2 : m_sample1;
    });
}

void frmTransitions::ShowSample(const QImage& image)
{
    pctSample->SetPicture(QPixmap::fromImage(image));
}

// Begins a new preview run: stops the frames and the pause of the last one, settles which
// transition to draw, shows the outgoing picture and starts the wait of 500 ms. With "Show Sample"
// unticked it ends before the picture and the wait.
void frmTransitions::LaunchTransition()
{
    Trap(QStringLiteral("LaunchTransition"), [&] {
        tmrDoTransition->SetEnabled(false);
        tmrEndOfTransition->SetEnabled(false);
        // A random choice is drawn anew for each run and kept in m_previewed. m_chosen stays at
        // "Random", so that is what OK hands back, not the transition that happened to be shown.
        m_previewed = m_chosen == mdlImageFile::kTransitionRandom ? mdlImageFile::ssRandomTransition() : m_chosen;
        // Set once per run and not per frame, so the frames of one run share a seed and the next
        // run gets another.
        VideoCompose1.SetSeed(++m_runs);
        if (!chkSample->isChecked())
            return;
        ShowSample(m_forward ? m_sample1 : m_sample2);
        tmrStartPreview->SetEnabled(true);
    });
}

void frmTransitions::tmrStartPreview_Timer()
{
    tmrStartPreview->SetEnabled(false);
    Trap(QStringLiteral("tmrStartPreview_Timer"), [&] {
        if (grid->CurRow() <= 0)
            return;
        // Both ends are fixed here, before the frame timer starts, so a new time takes effect with
        // the next start. At 1.5 seconds a start at 10000 gives an end at 11500.
        m_sampleStart = cv::CurrentClock().MonotonicMs();
        m_sampleEnd = m_sampleStart + cboTime->currentData().toInt();
        tmrDoTransition->SetEnabled(true);
    });
}

void frmTransitions::tmrDoTransition_Timer()
{
    // The window is kept after closing, so a tick may find it hidden; nothing is drawn then.
    if (!isVisible())
        return;
    Trap(QStringLiteral("tmrDoTransition_Timer"), [&] {
        const qint64 now = cv::CurrentClock().MonotonicMs();
        // Past the end the plain incoming picture is shown, whatever the last frame was, and the
        // 800 ms pause begins. At 1.5 seconds one round takes about 500 + 1500 + 800 = 2800 ms.
        if (now > m_sampleEnd || m_sampleEnd == 0) {
            ShowSample(m_forward ? m_sample2 : m_sample1);
            tmrEndOfTransition->SetEnabled(true);
            tmrDoTransition->SetEnabled(false);
            return;
        }
        // Progress follows the clock and not the number of ticks, so late ticks skip frames but do
        // not stretch the run. At a steady rate without bounce, 750 of 1500 ms give 0.5.
        const double progress = mdlImageFile::TransitionProgress(
            double(now - m_sampleStart), double(m_sampleEnd - m_sampleStart), chkBounce->isChecked(),
            cboRate->currentIndex());
        // "None" has no frames between: the outgoing picture stays until the time is up, and then
        // the branch above changes it in one step.
        if (m_chosen == mdlImageFile::kTransitionNone)
            return;
        mdlImageFile::DoTransition(VideoCompose1, m_imageA, m_imageB, m_imageOut, progress, m_previewed, kSampleSize,
                                   kSampleSize);
        ShowSample(m_imageOut);
        ++m_framesDrawn;
    });
}

void frmTransitions::tmrEndOfTransition_Timer()
{
    Trap(QStringLiteral("tmrEndOfTransition_Timer"), [&] {
        // The pictures swap roles, so the next run leads back from the one now showing.
        // LaunchTransition stops the pause timer that brought us here.
        m_forward = !m_forward;
        SetComposeImages();
        LaunchTransition();
    });
}

void frmTransitions::cboTime_Click()
{
    // A time other than the default's ends the use of the default. Applying the default sets an
    // equal time and so does not untick the box.
    if (cboTime->currentData().toInt() != m_default.TransitionChoiceTime)
        chkUseDefaultDuration->setChecked(false);
    tmrStartPreview->SetEnabled(true);
}

void frmTransitions::cboRate_Click()
{
    if (cboRate->currentIndex() != m_default.TransitionChoiceRate)
        chkUseDefaultDuration->setChecked(false);
    // Lets the preview start over after the wait, so the new rate is seen from its beginning.
    tmrStartPreview->SetEnabled(true);
}

void frmTransitions::chkBounce_Click()
{
    tmrStartPreview->SetEnabled(true);
}

void frmTransitions::chkSample_Click()
{
    // While frames are running nothing happens at once: the run plays to its end, and the next
    // LaunchTransition looks at the box.
    if (!tmrDoTransition->Enabled())
        LaunchTransition();
}

void frmTransitions::chkUseDefaultDuration_Click()
{
    // Unticking changes no setting; the controls keep what they show, ready to be altered.
    if (!chkUseDefaultDuration->isChecked())
        return;
    // The transition comes first, since its row change compares with the same default and
    // therefore leaves the box ticked.
    SelectTransitionRow(m_default.TransitionChoice);
    SetTime(m_default.TransitionChoiceTime);
    if (m_default.TransitionChoiceRate >= 0 && m_default.TransitionChoiceRate < cboRate->count())
        cboRate->setCurrentIndex(m_default.TransitionChoiceRate);
    chkBounce->setChecked(m_default.TransitionChoiceBounce == 1);
    if (grid->CurRow() > 0)
        grid->scrollToItem(grid->item(grid->CurRow() - 1, 0));
    // Needed even if no control has changed, because then no other handler has started the
    // preview.
    tmrStartPreview->SetEnabled(true);
}

void frmTransitions::cmdOK_Click()
{
    if (chkUseDefaultDuration->isChecked()) {
        // With the default, just the choice is replaced; time, rate and bounce stay as BeginOpen
        // received them.
        m_values.TransitionChoice = qint16(mdlImageFile::kTransitionDefault);
    } else {
        m_values.TransitionChoice = qint16(m_chosen);
        // Read from the controls even for "None", where they are switched off but still hold a
        // selection.
        m_values.TransitionChoiceTime = cboTime->currentData().toInt();
        m_values.TransitionChoiceRate = qint16(cboRate->currentIndex());
        m_values.TransitionChoiceBounce = chkBounce->isChecked() ? 1 : 0;
    }
    m_accepted = true;
    // The window lives on after closing, so the frame timer has to be stopped here.
    tmrDoTransition->SetEnabled(false);
    QDialog::accept();
}

void frmTransitions::cmdCancel_Click()
{
    reject();
}

void frmTransitions::reject()
{
    // Cancel, Esc and the close box: nothing is handed back.
    m_accepted = false;
    tmrDoTransition->SetEnabled(false);
    QDialog::reject();
}

void frmTransitions::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Qt sends a resize event before a window is first shown, when the constructor has already
    // made all the controls, so the theme reaches them.
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool frmTransitions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid->viewport()
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        // Below the last row rowAt gives -1, which becomes row 0 and is turned away by
        // grid_MouseUp.
        const int row = grid->rowAt(pos.y()) + 1;
        const int col = grid->columnAt(pos.x()) + 1;
        // A double click on the caption opens or closes the group too, hence the fixed x of 30. On
        // the mark itself it comes between two releases that also count, so the three switches add
        // up to one.
        if (event->type() == QEvent::MouseButtonDblClick)
            grid_MouseUp(Qt::LeftButton, me->modifiers(), 30, pos.y(), row, col);
        else
            grid_MouseUp(me->button(), me->modifiers(), pos.x(), pos.y(), row, col);
    } else if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContextId);
        else
            mdlRaredo::ShowHelp(kHelpContextId, mdlRaredo::kOwnHelpContext);
        // The press is used up here, whereas grid events go on to the base class and the grid
        // still handles them.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
