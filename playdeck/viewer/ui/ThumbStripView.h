#pragma once

#include "ThumbnailStrip.h"

#include <QList>
#include <QObject>

#include <functional>

class FolderGrid;
class QFrame;
class QLabel;
class QScrollBar;
class QWidget;

// The strip of a folder's thumbnails under the item area: a viewport over a
// panel of thumbnails side by side, a scroll bar when they overflow, and the
// hover frame. A click on a thumbnail hands its grid row on.
class ThumbStripView final : public QObject {
public:
    // frame is the strip's box (pctThumbsOutside); its tag names the folder shown.
    explicit ThumbStripView(QWidget* frame);

    // Rebuilds the strip when folder is not the one shown; nothing in
    // slideshow mode.
    void ShowThumbnailsForFolder(
        const FolderGrid& grid, const QString& folder, const QString& folderPath, const QString& commandLine);
    QString ShownFolder() const;
    void Forget(); // the next call rebuilds

    std::function<void(int row)> OnThumbClicked;
    // The frame was shown or hidden; the window lays itself out again.
    std::function<void()> OnLayoutChanged;

    QWidget* pctThumbsMiddle;
    QWidget* pctThumbsInside;
    QScrollBar* sclThumbs;
    QFrame* shpThumbHighlight;
    const QList<QLabel*>& Thumbs() const { return m_thumbs; }
    const QList<ThumbnailStrip::Thumb>& ThumbRows() const { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearThumbs();
    void SetupThumbScrollbar();
    void FrameResized();

    QWidget* m_frame;
    QList<QLabel*> m_thumbs;
    QList<ThumbnailStrip::Thumb> m_rows;
    int m_highlighted = -1;
};
