/*
 * Turns mouse events on a picture label into tool-bar signals, and answers ToolbarButton's
 * questions from the widget's own name, tag and enabled flag. PictureToolbarHost owns the two
 * picture lists and puts the picture found by key on a button.
 */
#include "ToolbarPictureButton.h"

#include "ControlTag.h"
#include "ImageList.h"

#include <QMouseEvent>

namespace cv {

ToolbarPictureButton::ToolbarPictureButton(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    SetTag(this, QString());
    // Without tracking, Qt sends moves only while a mouse button is held, so hovering would be
    // reported on entry alone.
    setMouseTracking(true);
}

QString ToolbarPictureButton::ToolbarName() const
{
    return objectName();
}

QString ToolbarPictureButton::ToolbarTag() const
{
    return Tag(this);
}

bool ToolbarPictureButton::ToolbarEnabled() const
{
    return isEnabled();
}

void ToolbarPictureButton::SetToolbarEnabled(bool enabled)
{
    setEnabled(enabled);
}

void ToolbarPictureButton::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT MouseMove();
    QLabel::mouseMoveEvent(event);
}

void ToolbarPictureButton::enterEvent(QEnterEvent* event)
{
    Q_EMIT MouseMove();
    QLabel::enterEvent(event);
}

void ToolbarPictureButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT MouseDown();
    QLabel::mousePressEvent(event);
}

void ToolbarPictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Q_EMIT MouseUp();
        // A press dragged off the button and released outside gives MouseUp without Click.
        if (rect().contains(event->position().toPoint()))
            Q_EMIT Click();
    }
    QLabel::mouseReleaseEvent(event);
}

struct PictureToolbarHost::Lists {
    ImageList ordinary;
    ImageList large;
};

PictureToolbarHost::PictureToolbarHost() : m_lists(new Lists) { }

PictureToolbarHost::~PictureToolbarHost()
{
    delete m_lists;
}

ImageList& PictureToolbarHost::imgListToolbar()
{
    return m_lists->ordinary;
}

ImageList& PictureToolbarHost::imgListToolbar_Large()
{
    return m_lists->large;
}

void PictureToolbarHost::ShowToolbarPicture(ToolbarButton& button, const QString& key, bool largeList)
{
    const QPixmap& picture = (largeList ? m_lists->large : m_lists->ordinary).ItemPicture(key);
    // The key is looked up before this test, so a missing one raises even for a button that is no
    // QLabel; otherwise such a button is left alone.
    if (auto* label = dynamic_cast<QLabel*>(&button))
        label->setPixmap(picture);
}

} // namespace cv
