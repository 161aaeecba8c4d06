#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture box: a plain control that shows a picture and keeps what is
// drawn into it (its surface) until it is drawn over, so that a progress bar
// or an icon painted once stays on screen.
namespace cv {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The picture shown under the surface; with AutoSize the box takes the
    // picture's size.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return m_picture; }

    void SetAutoSize(bool on);
    bool AutoSize() const { return m_autoSize; }
    void SetBackColor(const QColor& c);
    QColor BackColor() const { return m_backColor; }
    void SetBorder(bool on);
    bool Border() const { return m_border; }

    // The kept drawing, as big as the box; it grows with the box (keeping
    // what it holds) and is created on first use.
    QImage& Surface();
    // Clears the kept drawing and the picture.
    void Cls();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QImage m_surface;
    QColor m_backColor;
    bool m_autoSize = false;
    bool m_border = false;
};

} // namespace cv
