/*
 * Turns mouse moves, presses and releases on a picture label into calls on the main window, and
 * swaps the picture when Show is called.
 */
#include "MainPictureButton.h"

#include "ControlTag.h"
#include "frmMain.h"

#include <QMouseEvent>

using MainWindowRules::Button;
using MainWindowRules::Look;

namespace {
QString PictureOf(const QString& button, const char* look)
{
    return QStringLiteral(":/pictures/main/buttons/%1_%2.png").arg(button, QLatin1String(look));
}
} // namespace

MainPictureButton::MainPictureButton(frmMain* owner, Button id, const QString& name, QWidget* parent)
        : QLabel(parent), m_owner(owner), m_id(id)
{
    setObjectName(name);
    // Without tracking, move events arrive only while a mouse button is down, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    cv::SetTag(this, QStringLiteral("NeedHand"));
    looks[0] = QPixmap(PictureOf(name, "Normal"));
    looks[1] = QPixmap(PictureOf(name, "Hi"));
    looks[2] = QPixmap(PictureOf(name, "Down"));
    resize(looks[1].size());
}

void MainPictureButton::Show(Look look)
{
    // The order of looks must match the values of Look.
    setPixmap(looks[static_cast<int>(look)]);
}

void MainPictureButton::mouseMoveEvent(QMouseEvent*)
{
    m_owner->ButtonMouseMove(m_id);
}

void MainPictureButton::mousePressEvent(QMouseEvent*)
{
    m_owner->ButtonMouseDown(m_id);
}

void MainPictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_owner->ButtonMouseUp(m_id);
    // A release outside the picture is no click, so dragging off cancels the press.
    if (rect().contains(event->position().toPoint()))
        m_owner->ButtonClick(m_id);
}
