/*
 * Builds and runs a horizontal strip of clickable thumbnails: a viewport clips a wider panel, and
 * the scroll bar slides that panel sideways. The frame's tag holds the folder shown, so asking for
 * the same folder again costs nothing until the tag is cleared. Thumbnail labels and their grid
 * rows sit in two parallel lists, and one index serves both. A resize of the frame refits the
 * viewport and then the scroll bar. Hover and clicks arrive through the event filter installed on
 * the frame, the panels and each label.
 */
#include "ThumbStripView.h"

#include "ControlTag.h"
#include "FolderGrid.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

ThumbStripView::ThumbStripView(QWidget* frame) : QObject(frame), m_frame(frame)
{
    // Child widgets are clipped to their parent, so moving the inner panel left inside this one is
    // what scrolls. The x of 8 also serves as the right margin in FrameResized.
    pctThumbsMiddle = new QWidget(frame);
    pctThumbsMiddle->setObjectName(QStringLiteral("pctThumbsMiddle"));
    pctThumbsMiddle->setGeometry(8, 8, 353, 73);
    pctThumbsInside = new QWidget(pctThumbsMiddle);
    pctThumbsInside->setObjectName(QStringLiteral("pctThumbsInside"));
    pctThumbsInside->setGeometry(0, 0, 0, 73);
    shpThumbHighlight = new QFrame(pctThumbsInside);
    shpThumbHighlight->setObjectName(QStringLiteral("shpThumbHighlight"));
    shpThumbHighlight->setStyleSheet(
        QStringLiteral("QFrame#shpThumbHighlight { background: white; border: 1px solid rgb(192, 192, 192); }"));
    shpThumbHighlight->hide();
    sclThumbs = new QScrollBar(Qt::Horizontal, frame);
    sclThumbs->setObjectName(QStringLiteral("sclThumbs"));
    sclThumbs->setGeometry(16, 80, 337, 17);
    sclThumbs->hide();
    // The bar's value is a pixel offset: 120 puts the panel at x = -120.
    QObject::connect(
        sclThumbs, &QScrollBar::valueChanged, this, [this](int value) { pctThumbsInside->move(-value, 0); });
    // Without mouse tracking, moves arrive only while a button is down and there would be no
    // hover.
    for (QWidget* w : {frame, pctThumbsMiddle, pctThumbsInside}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

QString ThumbStripView::ShownFolder() const
{
    return cv::Tag(m_frame);
}

void ThumbStripView::Forget()
{
    cv::SetTag(m_frame, QString());
}

void ThumbStripView::ClearThumbs()
{
    // Labels and rows go together, as an index into one must fit the other.
    qDeleteAll(m_thumbs);
    m_thumbs.clear();
    m_rows.clear();
    m_highlighted = -1;
}

void ThumbStripView::ShowThumbnailsForFolder(
    const FolderGrid& grid, const QString& folder, const QString& folderPath, const QString& commandLine)
{
    if (cv::Tag(m_frame) == folder)
        return;
    // Hidden during the rebuild, so no half-filled strip is painted; it is shown again after the
    // layout below.
    pctThumbsMiddle->hide();
    // Tagged before loading, so a folder without one readable picture is remembered too and not
    // read again on the next call.
    cv::SetTag(m_frame, folder);
    const bool usePack = ThumbnailStrip::UsePackFor(folderPath, commandLine);
    ClearThumbs();
    QList<QSize> sizes;
    for (const ThumbnailStrip::Thumb& t : ThumbnailStrip::ThumbsForFolder(grid, folder, folderPath, usePack)) {
        QPixmap picture(t.path);
        if (picture.isNull())
            continue; // a file that is no picture shows nothing
        auto* image = new QLabel(pctThumbsInside);
        image->setObjectName(QStringLiteral("imgThumb"));
        image->setPixmap(picture);
        image->resize(picture.size());
        image->setCursor(Qt::PointingHandCursor);
        image->setToolTip(t.tooltip);
        image->setMouseTracking(true);
        image->installEventFilter(this);
        // Appended only after the null check, which keeps labels, rows and sizes in step.
        m_thumbs.append(image);
        m_rows.append(t);
        sizes.append(picture.size());
    }
    const ThumbnailStrip::Placement placement = ThumbnailStrip::PlaceThumbs(sizes, pctThumbsMiddle->height());
    for (int i = 0; i < m_thumbs.size(); ++i) {
        m_thumbs[i]->move(placement.places[i]);
        m_thumbs[i]->show();
    }
    m_frame->setVisible(!m_thumbs.isEmpty());
    // The panel's width must be set before FrameResized, which compares it with the viewport's.
    pctThumbsInside->setGeometry(0, 0, placement.panelWidth, pctThumbsMiddle->height());
    shpThumbHighlight->hide();
    FrameResized();
    pctThumbsMiddle->show();
    if (OnLayoutChanged)
        OnLayoutChanged();
}

void ThumbStripView::SetupThumbScrollbar()
{
    const ThumbnailStrip::Scrolling s
        = ThumbnailStrip::SetupThumbScrollbar(pctThumbsInside->width(), pctThumbsMiddle->width());
    if (!s.needed) {
        pctThumbsInside->move(s.panelLeft, 0);
        pctThumbsMiddle->move(pctThumbsMiddle->x(), m_frame->height() / 2 - pctThumbsMiddle->height() / 2);
        sclThumbs->hide();
        return;
    }
    // Read before the bar is shown. isHidden ignores whether the frame itself is hidden, so a
    // resize with the bar in use keeps its scroll position.
    const bool wasHidden = sclThumbs->isHidden();
    if (wasHidden)
        pctThumbsInside->move(0, 0);
    // Centres viewport and bar as one block: a frame 100 high with 73 and 17 gives 50 - 45 = 5,
    // and the bar starts at 78.
    const int top = m_frame->height() / 2 - (sclThumbs->height() + pctThumbsMiddle->height()) / 2;
    pctThumbsMiddle->move(pctThumbsMiddle->x(), top);
    sclThumbs->move(sclThumbs->x(), top + pctThumbsMiddle->height());
    sclThumbs->setMinimum(0);
    if (wasHidden)
        sclThumbs->setValue(0);
    sclThumbs->setMaximum(s.maximum);
    sclThumbs->setSingleStep(s.smallStep);
    sclThumbs->setPageStep(s.largeStep);
    sclThumbs->show();
}

void ThumbStripView::FrameResized()
{
    // A frame 369 wide gives 369 - 16 = 353; one narrower than 16 gives 0, not a negative width.
    pctThumbsMiddle->resize(std::max(m_frame->width() - 2 * pctThumbsMiddle->x(), 0), pctThumbsMiddle->height());
    // The y set here is provisional: SetupThumbScrollbar moves the bar again when it is needed.
    sclThumbs->setGeometry(pctThumbsMiddle->x(), pctThumbsMiddle->y() + pctThumbsMiddle->height() + 2,
        pctThumbsMiddle->width(), sclThumbs->height());
    SetupThumbScrollbar();
}

bool ThumbStripView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::Resize) {
        FrameResized();
        return false;
    }
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
        return false;
    const int index = m_thumbs.indexOf(static_cast<QWidget*>(watched));
    // The pointer is over the frame or a panel, between thumbnails.
    if (index < 0) {
        if (event->type() == QEvent::MouseMove)
            shpThumbHighlight->hide();
        return false;
    }
    QLabel* thumb = m_thumbs[index];
    if (event->type() == QEvent::MouseMove) {
        // Taken here, so the panel under it does not see the move and hide the frame.
        if (shpThumbHighlight->isVisible() && m_highlighted == index)
            return true;
        m_highlighted = index;
        // Two pixels larger on each side and lowered behind the label, so only a border shows
        // round the picture.
        shpThumbHighlight->setGeometry(thumb->geometry().adjusted(-2, -2, 2, 2));
        shpThumbHighlight->lower();
        shpThumbHighlight->show();
        return true;
    }
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnThumbClicked)
        OnThumbClicked(m_rows[index].row);
    return true;
}
