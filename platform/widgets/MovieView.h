#pragma once

#include <QPointer>
#include <QWidget>

#include "PlayControl.h"

// The window of a play control: shows its current picture as its sizing
// mode says (0 fitted keeping the picture's shape, 2 at its own size,
// centred) on its background colour, and reports the user's clicks and
// pointer moves back to the control.
class MovieView final : public QWidget {
    Q_OBJECT
public:
    explicit MovieView(QWidget* parent = nullptr);

    void SetControl(cv::PlayControl* control);
    cv::PlayControl* Control() const { return m_control; }

    // Where the picture is drawn now (empty without one).
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<cv::PlayControl> m_control;
    QMetaObject::Connection m_pictureChanged;
};
