/*
 * Carries the engine's output to the controls of the editor window. Each call writes straight into
 * a widget of the window it was given, so the window must outlive this object. Pictures are
 * painted into the box's own surface, and a following update() brings them to the screen.
 */
#include "TestRunDisplay.h"

#include "AudioLevelDisplay.h"

#include "PictureBox.h"
#include "SlideshowListView.h"
#include "frmSlideShow.h"
#include "mdlProgressPaint.h"

#include <QLabel>
#include <QPainter>

QSize TestRunDisplay::DisplaySize() const
{
    return m_w.pctSlideshow->size();
}

void TestRunDisplay::ShowPicture(const QImage& picture)
{
    QImage& surface = m_w.pctSlideshow->Surface();
    {
        QPainter p(&surface);
        p.fillRect(surface.rect(), Qt::black);
        // The engine composes at the box's size; a box resized meanwhile
        // shows the frame from its top left corner.
        p.drawImage(0, 0, picture);
    }
    m_w.pctSlideshow->update();
}

void TestRunDisplay::ClearPicture()
{
    m_w.pctSlideshow->Surface().fill(Qt::black);
    m_w.pctSlideshow->update();
}

void TestRunDisplay::SetPromptVisible(bool visible)
{
    m_w.lblClickPlay->setVisible(visible);
}

void TestRunDisplay::SetTimeText(const QString& text)
{
    m_w.ledTime->setText(text);
}

void TestRunDisplay::PaintProgress(double percent)
{
    mdlProgressPaint::PaintProgress(m_w.pctSlideshowProgress, float(percent), true, false, false, false);
    m_w.pctSlideshowProgress->update();
}

void TestRunDisplay::SetPlayMode(const QString& mode)
{
    m_w.SetSlideshowPlayMode(mode);
}

void TestRunDisplay::ClearVisualisation()
{
    m_w.audioVisSlideshow->SendArray({});
}

void TestRunDisplay::FollowSlide(int row)
{
    Follow(m_w.doc.lstPictures, m_w.lstPictures, row);
}

void TestRunDisplay::FollowMusic(int row)
{
    Follow(m_w.doc.lstMusic, m_w.lstMusic, row);
}

// Rows count from 1, and a row outside the list is ignored. The old selection is dropped first,
// then each column's cell in the row is marked, so the row looks fully selected. The view's model
// counts from 0, hence row - 1.
void TestRunDisplay::Follow(SlideshowList& list, SlideshowListView* view, int row)
{
    if (row < 1 || row > list.RowCount())
        return;
    list.ClearSelection();
    list.SetCurRow(row);
    for (int c = 1; c <= list.ColCount(); ++c)
        list.SetCellSelected(row, c, true);
    view->scrollTo(view->model()->index(row - 1, 0));
}
