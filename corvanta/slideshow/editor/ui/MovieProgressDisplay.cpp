/*
 * Puts what the slideshow engine reports while making a movie into the widgets of the slideshow
 * window, which is held by reference and must outlive this object. Pictures are painted into the
 * preview box's own surface, followed by update() to get them on screen.
 */
#include "MovieProgressDisplay.h"

#include "PictureBox.h"
#include "frmSlideShow.h"
#include "mdlProgressPaint.h"

#include <QLabel>
#include <QPainter>

QSize MovieProgressDisplay::DisplaySize() const
{
    return m_w.pctMakeMoviePreview->size();
}

void MovieProgressDisplay::ShowPicture(const QImage& picture)
{
    QImage& surface = m_w.pctMakeMoviePreview->Surface();
    {
        // The inner block ends the painter before the repaint is requested. The black fill comes
        // first because the picture is drawn unscaled from the top left corner and may leave part
        // of the surface uncovered.
        QPainter p(&surface);
        p.fillRect(surface.rect(), Qt::black);
        p.drawImage(0, 0, picture);
    }
    m_w.pctMakeMoviePreview->update();
}

void MovieProgressDisplay::ClearPicture()
{
    m_w.pctMakeMoviePreview->Surface().fill(Qt::black);
    m_w.pctMakeMoviePreview->update();
}

void MovieProgressDisplay::PaintMovieProgress(double percent)
{
    mdlProgressPaint::PaintProgress(m_w.pctMovieProgress, float(percent), true, false, false, false);
}

void MovieProgressDisplay::SetMovieTimes(const QString& current, const QString& total)
{
    m_w.lblCreateMovieCurrentTime->setText(current);
    m_w.lblCreateMovieTotalTime->setText(total);
}

void MovieProgressDisplay::SetMovieStatus(const QString& status)
{
    m_w.lblCreateMovieStatus->setText(status);
}

void MovieProgressDisplay::SetFrames(const QString& frames)
{
    m_w.lblFrames->setText(frames);
}
