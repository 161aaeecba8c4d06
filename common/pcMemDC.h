#pragma once

#include <QPixmap>

class QImage;
class QPainter;
class QPaintDevice;

// An off-screen copy of a picture that can be painted again and again, fast,
// into any painter (the project manager paints project thumbnails into its
// grid cells this way). The buffer only ever grows; each growth starts it
// black. Needs a running QGuiApplication, as every screen pixmap does.
class pcMemDC final {
public:
    // Raster operations of PaintPicture.
    enum RasterOp : int {
        SRCCOPY = 0x00CC0020,
        SRCPAINT = 0x00EE0086, // or
        SRCAND = 0x008800C6, // and
        SRCINVERT = 0x00660046, // exclusive or
    };

    pcMemDC() = default;
    ~pcMemDC() = default;
    pcMemDC(const pcMemDC&) = delete;
    pcMemDC& operator=(const pcMemDC&) = delete;

    void CreateFromPicture(const QPixmap& picture);
    void CreateFromHBitmap(const QImage& bitmap);
    // A negative width or height stands for the buffer's.
    void PaintPicture(QPainter& target, int left, int top, int width = -1, int height = -1, int sourceLeft = 0,
        int sourceTop = 0, int rasterOp = SRCCOPY) const;
    // A copy of a rectangle of the buffer, its own pixels; null without a buffer.
    QPixmap Picture(int left = 0, int top = 0, int width = -1, int height = -1) const;
    // The buffer to paint on, null while there is none.
    QPaintDevice* hdc();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A larger value re-creates the buffer, empty; a smaller one does nothing.
    void SetWidth(int width);
    void SetHeight(int height);

private:
    void CreateBuffer(int width, int height);
    void FreeBuffer();
    void CopyIn(const QPixmap& pixmap);

    QPixmap m_buffer;
    int m_width = 0;
    int m_height = 0;
};
