/*
 * Drives the transition chooser through its own controls and checks three things: which transition
 * a row selects, what OK and the ways out hand back, and when the sample plays. Each test gets its
 * own window from the fixture. Open then runs the opener's steps on it, and may do so several
 * times in one test to see what stays from one use to the next. Time moves by clock.Advance, so
 * the sample's waiting, playing and resting can be checked to the millisecond.
 */
#include "frmTransitions.h"

#include "Clock.h"
#include "FakeClock.h"
#include "Grid.h"
#include "PictureBox.h"
#include "TestEnvironment.h"
#include "mdlImageFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>

namespace {

// Takes plain ints so that the tests can write a choice in one line. The casts narrow to the
// 16-bit fields, which hold the numbers used here, from -1 to 300.
TransitionChoiceValues Values(int n, int ms, int rate, int bounce)
{
    TransitionChoiceValues v;
    v.TransitionChoice = qint16(n);
    v.TransitionChoiceTime = ms;
    v.TransitionChoiceRate = qint16(rate);
    v.TransitionChoiceBounce = qint16(bounce);
    return v;
}

class TransitionChooser : public ::testing::Test {
protected:
    TransitionChooser() { window = std::make_unique<frmTransitions>(); }
    ~TransitionChooser() override
    {
        // The message function is static and outlives the window. The tests' lambdas capture their
        // locals by reference, so one left in place would reach into a finished test when the next
        // window opens.
        frmTransitions::SetDisplayMessage({});
        // The window goes while the clock still exists. The clock is also declared before it, so
        // it is there when the constructor creates the window.
        window.reset();
    }

    // The opener's steps, the window shown, and its first tick.
    void Open(const TransitionChoiceValues& values, bool forSlide = true)
    {
        // BeginOpen has to come before show, and the first tick after it. That tick enables the
        // window and selects the row, so a check made before the 10 ms have passed would see
        // neither.
        window->BeginOpen(values, slideshowDefault, forSlide);
        window->show();
        clock.Advance(10);
    }

    // Finds a header by its caption. The tag "-1" is compared as well, so an item with the same
    // caption cannot be taken for the header. Returns 0, which is no row, when nothing matches.
    int HeaderRow(const QString& caption) const
    {
        for (int r = 1; r <= window->grid->RowCount(); ++r)
            if (window->RowTag(r) == QLatin1String("-1") && window->grid->CellText(r, 1) == caption)
                return r;
        return 0;
    }
    // Looks the row up by its key, for example "Transition16", so the tests do not depend on where
    // a group stands in the grid.
    int ItemRow(int n) const { return window->grid->RowIndex(QStringLiteral("Transition%1").arg(n)); }

    cv::FakeClock clock;
    // BeginOpen reads this at each Open, so a test that needs another default must set it before
    // opening.
    TransitionChoiceValues slideshowDefault = Values(1, 2000, 0, 0);
    std::unique_ptr<frmTransitions> window;
};

} // namespace

TEST_F(TransitionChooser, GridRowsHeadersAndTheirChoices)
{
    // RowTag, CellText and RowVisible count rows from 1, while rowHeight is Qt's own and counts
    // from 0. The spacer in row 1 is therefore rowHeight(0), and the header "None" in row 2 is
    // rowHeight(1).
    cv::Grid& g = *window->grid;
    ASSERT_EQ(g.RowCount(), 166);
    EXPECT_EQ(window->RowTag(1), QStringLiteral("spacer"));
    EXPECT_EQ(g.rowHeight(0), 1);
    EXPECT_EQ(window->RowTag(2), QStringLiteral("-1"));
    EXPECT_EQ(g.CellText(2, 1), QStringLiteral("None"));
    EXPECT_EQ(window->RowIcon(2), QStringLiteral("blank"));
    EXPECT_EQ(g.rowHeight(1), 50);
    EXPECT_EQ(g.CellText(5, 1), QStringLiteral("Random"));
    EXPECT_EQ(window->RowTag(ItemRow(16)), QStringLiteral("16"));
    EXPECT_EQ(g.CellText(ItemRow(98), 1), QStringLiteral("Color Noise"));
    EXPECT_FALSE(g.RowVisible(ItemRow(16)));
    EXPECT_FALSE(g.RowVisible(3)) << "the item of None is never shown";
    EXPECT_EQ(frmTransitions::TransitionText(16), QStringLiteral("trMosaicChess_LtoR"));

    Open(Values(1, 1000, 0, 0));
    // A header stands for a transition of its own: "Blocks" gives 4 and "Wave" gives 99, while
    // "Random" gives 300 and "None" gives 0. The order jumps about the grid, so each step has to
    // change the choice.
    const std::pair<QString, int> headers[] = {
        {QStringLiteral("Blocks"), 4}, {QStringLiteral("Wave"), 99}, {QStringLiteral("Random"), 300},
        {QStringLiteral("None"), 0}, {QStringLiteral("Dissolve"), 22}};
    for (const auto& [caption, chosen] : headers) {
        g.SetCurCell(HeaderRow(caption), 1);
        EXPECT_EQ(window->ChosenTransition(), chosen) << caption.toStdString();
    }
    // A spacer passes the selection on to its header.
    g.SetCurCell(HeaderRow(QStringLiteral("Wave")) - 1, 1);
    // The loop ended on "Dissolve" with 22, so 99 can only come from the spacer above "Wave"
    // having moved the selection down one row.
    EXPECT_EQ(g.CurRow(), HeaderRow(QStringLiteral("Wave")));
    EXPECT_EQ(window->ChosenTransition(), 99);
}

TEST_F(TransitionChooser, OpeningSelectsTheTransitionGiven)
{
    int shown = 0;
    // Returning true answers the message as accepted. The counter shows that each opening asks
    // once, which gives 3 after the three openings below.
    frmTransitions::SetDisplayMessage([&](int n) {
        EXPECT_EQ(n, 3);
        ++shown;
        return true;
    });
    EXPECT_FALSE(window->isEnabled()) << "disabled until the first tick";
    Open(Values(7, 3000, 2, 1));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(shown, 1);
    const int blocks = HeaderRow(QStringLiteral("Blocks"));
    EXPECT_EQ(window->RowIcon(blocks), QStringLiteral("minus"));
    EXPECT_EQ(window->grid->CurRow(), ItemRow(7));
    EXPECT_EQ(window->grid->CellText(ItemRow(7), 1), QStringLiteral("Strips"));
    EXPECT_TRUE(window->grid->RowVisible(ItemRow(7)));
    // Transition 11 is in the same group as 7. Its row is visible because the whole group is
    // opened, not just the row that was asked for.
    EXPECT_TRUE(window->grid->RowVisible(ItemRow(11)));
    EXPECT_EQ(window->cboTime->currentData().toInt(), 3000);
    EXPECT_EQ(window->cboRate->currentIndex(), 2);
    EXPECT_TRUE(window->chkBounce->isChecked());
    window->cmdCancel->click();

    // The same window is opened again, so the time box still holds 3000 from the opening before. A
    // time without an entry of its own selects nothing new.
    Open(Values(300, 2500, 0, 0));
    // "Random" has its header in row 5 and "None" in row 2. Both are selected on the header
    // itself, as the item below "None" stays hidden.
    EXPECT_EQ(window->grid->CurRow(), 5);
    EXPECT_EQ(window->ChosenTransition(), 300);
    EXPECT_EQ(window->cboTime->currentData().toInt(), 3000) << "2500 is not offered: the last entry stays";
    window->cmdCancel->click();

    Open(Values(0, 500, 0, 0));
    EXPECT_EQ(window->grid->CurRow(), 2);
    EXPECT_EQ(shown, 3);
}

TEST_F(TransitionChooser, NoneDisablesTheSettingsAndOkReturnsWhatIsShown)
{
    // "None" greys out time, rate and bounce, but they are still filled from the values given. OK
    // therefore hands back 4000, 1 and 1 unchanged, and the settings survive a spell without a
    // transition.
    Open(Values(0, 4000, 1, 1));
    EXPECT_FALSE(window->cboTime->isEnabled());
    EXPECT_FALSE(window->cboRate->isEnabled());
    EXPECT_FALSE(window->chkBounce->isEnabled());
    EXPECT_TRUE(window->cmdOK->isEnabled());
    window->cmdOK->click();
    ASSERT_TRUE(window->Accepted());
    EXPECT_EQ(window->Values().TransitionChoice, 0);
    EXPECT_EQ(window->Values().TransitionChoiceTime, 4000);
    EXPECT_EQ(window->Values().TransitionChoiceRate, 1);
    EXPECT_EQ(window->Values().TransitionChoiceBounce, 1);
    EXPECT_FALSE(window->isVisible());

    Open(Values(38, 1000, 0, 0));
    EXPECT_TRUE(window->cboTime->isEnabled());
    // Moving the row and changing the rate reach the result only through OK, which reads what the
    // window shows at that moment.
    window->grid->SetCurCell(ItemRow(40), 1);
    window->cboRate->setCurrentIndex(2);
    window->cmdOK->click();
    EXPECT_EQ(window->Values().TransitionChoice, 40);
    EXPECT_EQ(window->Values().TransitionChoiceRate, 2);
}

TEST_F(TransitionChooser, UseSlideshowDefault)
{
    slideshowDefault = Values(22, 2000, 1, 0);
    // With -1 the controls show the slideshow's default (22, 2000, 1, 0) and not the 500 and
    // bounce 1 that came with the -1. Those are kept aside for OK.
    Open(Values(-1, 500, 0, 1));
    EXPECT_TRUE(window->chkUseDefaultDuration->isVisible());
    EXPECT_TRUE(window->chkUseDefaultDuration->isChecked());
    EXPECT_EQ(window->ChosenTransition(), 22);
    EXPECT_EQ(window->grid->CurRow(), ItemRow(22));
    EXPECT_EQ(window->cboTime->currentData().toInt(), 2000);
    EXPECT_EQ(window->cboRate->currentIndex(), 1);
    EXPECT_FALSE(window->chkBounce->isChecked());
    // Only Bounce changed: still the default, and the opener's values stay.
    window->chkBounce->setChecked(true);
    EXPECT_TRUE(window->chkUseDefaultDuration->isChecked());
    window->cmdOK->click();
    EXPECT_EQ(window->Values().TransitionChoice, -1);
    // 500 and not the 2000 on display shows that OK returned the opener's values as long as the
    // box was ticked.
    EXPECT_EQ(window->Values().TransitionChoiceTime, 500);
    EXPECT_EQ(window->Values().TransitionChoiceBounce, 1);

    // Another transition, time or rate unticks it.
    Open(Values(-1, 500, 0, 0));
    EXPECT_TRUE(window->chkUseDefaultDuration->isChecked());
    // A combo box signals only a real change of its index, so this relies on the first entry being
    // a time other than 2000.
    window->cboTime->setCurrentIndex(0);
    EXPECT_FALSE(window->chkUseDefaultDuration->isChecked());
    // Ticking the box again puts the default's time back into the controls. Selecting row 23
    // afterwards leaves the default once more, this time through the grid.
    window->chkUseDefaultDuration->setChecked(true);
    EXPECT_EQ(window->cboTime->currentData().toInt(), 2000);
    window->grid->SetCurCell(ItemRow(23), 1);
    EXPECT_FALSE(window->chkUseDefaultDuration->isChecked());
    window->cmdCancel->click();

    // For the slideshow's own default the box is hidden.
    Open(Values(5, 1000, 0, 0), false);
    EXPECT_FALSE(window->chkUseDefaultDuration->isVisible());
    EXPECT_FALSE(window->chkUseDefaultDuration->isChecked());
}

TEST_F(TransitionChooser, CancelEscAndTheCloseBoxReturnNothing)
{
    // The three ways out run on the same window, one after the other. Each turn changes the row
    // and the bounce first, so that 12 and 0 in the result prove the changes were dropped.
    for (int way = 0; way < 3; ++way) {
        Open(Values(12, 1000, 0, 0));
        window->grid->SetCurCell(ItemRow(13), 1);
        window->chkBounce->setChecked(true);
        if (way == 0) {
            window->cmdCancel->click();
        } else if (way == 1) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // QDialog turns the Escape key into reject(), and closing a visible dialog goes
            // through reject() too, so both arrive at the window's own override.
            QApplication::sendEvent(window.get(), &esc);
        } else {
            window->close();
        }
        EXPECT_FALSE(window->isVisible()) << way;
        EXPECT_FALSE(window->Accepted()) << way;
        EXPECT_EQ(window->Values().TransitionChoice, 12) << way;
        EXPECT_EQ(window->Values().TransitionChoiceBounce, 0) << way;
        // The sample's timer must not go on running behind a hidden window.
        EXPECT_FALSE(window->tmrDoTransition->Enabled());
    }
}

TEST_F(TransitionChooser, OnlyAClickOnTheMarkOpensAGroup)
{
    Open(Values(1, 1000, 0, 0));
    const int chess = HeaderRow(QStringLiteral("Chess"));
    // The mark reaches up to x = 50 in column 1. 51 lies just outside it, and 20 is inside its
    // range but in column 2, so neither click may open the group.
    window->grid_MouseUp(Qt::LeftButton, Qt::NoModifier, 51, 10, chess, 1);
    window->grid_MouseUp(Qt::LeftButton, Qt::NoModifier, 20, 10, chess, 2);
    EXPECT_EQ(window->RowIcon(chess), QStringLiteral("plus"));
    EXPECT_FALSE(window->grid->RowVisible(ItemRow(16)));
    window->grid_MouseUp(Qt::LeftButton, Qt::NoModifier, 50, 10, chess, 1);
    EXPECT_EQ(window->RowIcon(chess), QStringLiteral("minus"));
    EXPECT_TRUE(window->grid->RowVisible(ItemRow(19)));
    EXPECT_FALSE(window->grid->RowVisible(ItemRow(22))) << "the next group stays closed";
    EXPECT_TRUE(window->grid->RowVisible(chess + 5)) << "the spacer of the next header";
    // A second click on the mark closes the group again and hides its items.
    window->grid_MouseUp(Qt::LeftButton, Qt::NoModifier, 30, 10, chess, 1);
    EXPECT_EQ(window->RowIcon(chess), QStringLiteral("plus"));
    EXPECT_FALSE(window->grid->RowVisible(ItemRow(16)));
    // A real release of the mouse on the mark, and beside it.
    const int fade = HeaderRow(QStringLiteral("Fade"));
    window->grid->scrollToItem(window->grid->item(fade - 1, 0), QAbstractItemView::PositionAtTop);
    // 25 is the middle of a header's height of 50. The row is scrolled to the top first so that
    // the point lies inside the viewport.
    const int y = window->grid->rowViewportPosition(fade - 1) + 25;
    auto release = [&](int x) {
        // A release reports the buttons still held, hence NoButton beside the left button that
        // caused the event. It is sent to the viewport, so it takes the grid's own way to the
        // click handling that the calls above enter directly.
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(window->grid->viewport(), &up);
    };
    ASSERT_EQ(window->RowIcon(fade), QStringLiteral("minus")) << "opened for transition 1";
    release(120);
    EXPECT_EQ(window->RowIcon(fade), QStringLiteral("minus"));
    release(20);
    EXPECT_EQ(window->RowIcon(fade), QStringLiteral("plus"));
    EXPECT_FALSE(window->grid->RowVisible(ItemRow(3)));
    // Items and the blank headers have no mark.
    window->grid_MouseUp(Qt::LeftButton, Qt::NoModifier, 30, 10, 2, 1);
    EXPECT_EQ(window->RowIcon(2), QStringLiteral("blank"));
}

// Every group opened, each caption fits beside its mark and its picture:
// the longest variant names and group names read whole.
TEST_F(TransitionChooser, EveryCaptionFitsItsRow)
{
    Open(Values(1, 1000, 0, 0));
    cv::Grid& g = *window->grid;
    // Only rows marked "plus" are clicked. The group of transition 1 is open already and a click
    // would close it.
    for (int r = 1; r <= g.RowCount(); ++r)
        if (window->RowIcon(r) == QLatin1String("plus"))
            window->grid_MouseUp(Qt::LeftButton, Qt::NoModifier, 30, 10, r, 1);
    // Lets the pending layout finish, as the widths measured below depend on it.
    QApplication::processEvents();
    const int right = g.viewport()->width();
    int checked = 0;
    for (int r = 1; r <= g.RowCount(); ++r) {
        const QString text = g.CellText(r, 1);
        if (!g.RowVisible(r) || text.isEmpty() || window->RowTag(r) == QLatin1String("spacer"))
            continue;
        ++checked;
        const QRect room = window->CaptionRect(r);
        const QFont font = window->CaptionFont(r, g.font());
        // The text has to end inside its own room and inside the visible part of the grid,
        // whichever ends first.
        EXPECT_LE(room.left() + QFontMetrics(font).horizontalAdvance(text), std::min(room.right(), right))
            << text.toStdString();
        if (window->RowTag(r) == QLatin1String("-1"))
            EXPECT_TRUE(font.bold() && font.pointSizeF() > g.font().pointSizeF()) << text.toStdString();
    }
    // Guards against a pass without checks: if the groups had stayed closed, the loop would skip
    // most rows.
    EXPECT_GT(checked, 100);
    const int corner = ItemRow(43);
    ASSERT_GT(corner, 0);
    EXPECT_EQ(g.CellText(corner, 1), QStringLiteral("Start in Left Bottom Corner"));
    g.scrollTo(g.model()->index(corner - 1, 0), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    // The picture is written only when CV_GRAB_DIR is set; the checks do not depend on it.
    if (!dir.isEmpty())
        window->grab().save(dir + QStringLiteral("/transitions-long-names.png"));
}

TEST_F(TransitionChooser, TheSampleWaitsPlaysRestsAndRunsBack)
{
    Open(Values(38, 1000, 0, 0));
    EXPECT_TRUE(window->Forward());
    const int before = window->SampleFramesDrawn();
    // 480 ms is just short of the wait and the next 20 ms complete it, so the two steps close in
    // on the start from both sides.
    clock.Advance(480);
    EXPECT_FALSE(window->tmrDoTransition->Enabled()) << "the sample waits 500 ms";
    EXPECT_EQ(window->SampleFramesDrawn(), before);
    clock.Advance(20);
    EXPECT_TRUE(window->tmrDoTransition->Enabled());
    clock.Advance(100);
    EXPECT_EQ(window->SampleFramesDrawn() - before, 20) << "a frame per 5 ms tick";
    // Together with the 100 ms before, this makes 1005 ms: the transition's 1000 ms and one more 5
    // ms tick that finds the time used up.
    clock.Advance(905);
    EXPECT_FALSE(window->tmrDoTransition->Enabled());
    EXPECT_TRUE(window->tmrEndOfTransition->Enabled());
    EXPECT_TRUE(window->Forward());
    // QImage compares the format along with the pixels, so the shown picture is brought to RGB32
    // before it is compared with the sample.
    EXPECT_EQ(window->pctSample->Picture().toImage().convertToFormat(QImage::Format_RGB32),
              window->SampleImage(2)) << "the end picture rests";
    clock.Advance(800);
    EXPECT_FALSE(window->Forward()) << "then it runs back";
    EXPECT_EQ(window->pctSample->Picture().toImage().convertToFormat(QImage::Format_RGB32),
              window->SampleImage(2)) << "from picture 2";
    EXPECT_TRUE(window->tmrStartPreview->Enabled());

    // Reopening keeps open groups and the direction.
    const int wipeSide = HeaderRow(QStringLiteral("Wipe Side-to-Side"));
    EXPECT_EQ(window->RowIcon(wipeSide), QStringLiteral("minus"));
    window->cmdCancel->click();
    Open(Values(1, 1000, 0, 0));
    EXPECT_EQ(window->RowIcon(wipeSide), QStringLiteral("minus"));
    EXPECT_FALSE(window->Forward());

    // Hidden, it draws nothing.
    window->hide();
    const int hidden = window->SampleFramesDrawn();
    // 2000 ms is well beyond the 500 ms wait, so a sample still running would have drawn frames by
    // then.
    clock.Advance(2000);
    EXPECT_EQ(window->SampleFramesDrawn(), hidden);
}

TEST_F(TransitionChooser, RandomDrawsAFreshTransitionForEveryRun)
{
    // A fixed seed gives the same draws each time the test runs, so the count of different
    // transitions below does not depend on luck.
    mdlImageFile::SetRandomTransitionSeed(5);
    Open(Values(300, 500, 0, 0));
    std::set<int> previewed;
    for (int run = 0; run < 8; ++run) {
        previewed.insert(window->PreviewedTransition());
        EXPECT_GE(window->PreviewedTransition(), 1);
        // One full round: 500 ms of waiting, 505 of playing (500 and one tick), 800 of rest, and
        // 10 to be past the start of the next.
        clock.Advance(500 + 505 + 800 + 10);
    }
    EXPECT_GT(previewed.size(), 1u);
    window->cmdOK->click();
    // The number drawn for the sample stays out of the result: OK returns 300, so "Random" stays
    // random.
    EXPECT_EQ(window->Values().TransitionChoice, 300);
}

TEST_F(TransitionChooser, TheAdvisoryIsNotShownOnceDeclined)
{
    // The numbered messages answer at once, unshown, once the user ticked
    // "Don't show this message again".
    bool declined = false;
    int shown = 0;
    // The function itself remembers the tick: its first call counts and later ones answer true
    // without counting, so two openings leave the count at 1.
    frmTransitions::SetDisplayMessage([&](int n) {
        if (declined)
            return true;
        ++shown;
        declined = true; // the user ticks the box
        return true;
    });
    Open(Values(1, 1000, 0, 0));
    window->cmdCancel->click();
    Open(Values(1, 1000, 0, 0));
    EXPECT_EQ(shown, 1);
}

TEST_F(TransitionChooser, Screenshot)
{
    QString dir = qEnvironmentVariable("CV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = cv::testing::TestHome();
    Open(Values(48, 1500, 0, 0));
    // 700 ms into a transition of 1500 ms, so the picture catches the sample halfway. The second
    // picture is taken 400 ms into 1000.
    clock.Advance(500 + 700);
    EXPECT_TRUE(window->grab().save(dir + QStringLiteral("/frmTransitions.png")));
    window->cmdCancel->click();
    Open(Values(2, 1000, 1, 1));
    window->grid->scrollToTop();
    clock.Advance(500 + 400);
    EXPECT_TRUE(window->grab().save(dir + QStringLiteral("/frmTransitions-top.png")));
}
