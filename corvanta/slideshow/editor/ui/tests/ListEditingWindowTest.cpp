/*
 * Drives the editor's picture list with made-up keys and clicks and checks the order of the
 * slides, the arrow state, the removal question and the count label. The events go straight to the
 * widgets through sendEvent, so they have been handled when the call returns and the window need
 * not be shown. The titles are read back from the document's list, not from the view.
 */
#include "EditorFixture.h"

#include "ControlTag.h"
#include "PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

QStringList Titles(const SlideshowList& list)
{
    QStringList t;
    for (int r = 1; r <= list.RowCount(); ++r)
        t << list.CellText(r, QStringLiteral("Title"));
    return t;
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

void Click(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST_F(EditorFixture, KeysAndArrowsMoveTheSelectedSlidesAndDeleteAsks)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    for (int i = 1; i <= 4; ++i) {
        // With no current cell a new picture is expected at the end, which gives 1, 2, 3, 4 as the
        // starting order.
        window->doc.lstPictures.SetCurCell(0, 0);
        qint32 row = -1;
        window->AddPictureToSlideshow(QStringLiteral("FILES00000001\\%1.jpg").arg(i), QString::number(i), -1, -1, 1500,
            0, -1, QStringLiteral("0"), row, 0, QString(), 16777215, QStringLiteral("Arial"));
    }
    SlideshowList& list = window->doc.lstPictures;
    // Row 2 becomes current and row 3 is then selected cell by cell, so that two slides move as
    // one block.
    list.SetCurCell(2, 2);
    for (int c = 1; c <= list.ColCount(); ++c)
        list.SetCellSelected(3, c, true);
    // The selection was changed in code, so the arrows are brought up to date by hand before a key
    // is sent.
    window->CheckPictureListEnables();

    // Slides 2 and 3 step past slide 4 together: 1, 2, 3, 4 becomes 1, 4, 2, 3.
    Key(window->lstPictures, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Titles(list), (QStringList{"1", "4", "2", "3"}));
    // The last row is selected now: the down arrow is off and Ctrl+Down does nothing.
    EXPECT_EQ(cv::Tag(window->pctPictureVert[1]), "0");
    Key(window->lstPictures, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Titles(list), (QStringList{"1", "4", "2", "3"}));
    Click(window->pctPictureVert[0]);
    EXPECT_EQ(Titles(list), (QStringList{"1", "2", "3", "4"}));

    // Queued before the key, because the question is asked and answered inside sendEvent. Slides 2
    // and 3 are still the selected ones after the moves.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    Key(window->lstPictures, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(prompt.Texts(), QStringList{"Remove these 2 items from slideshow?"});
    EXPECT_EQ(Titles(list), (QStringList{"1", "4"}));
    EXPECT_EQ(window->lblPictureCount->text(), "2");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
