#pragma once

#include "ToolbarHost.h"

#include <QLabel>

// A picture tool-bar button: a plain picture control whose object name is the
// stem of its picture keys and whose tag holds its tool-bar word (empty,
// "_On" for a toggle that is on, or "Large"). It reports the mouse; the
// window passes that on to mdlToolbar.
namespace cv {

class ImageList;

class ToolbarPictureButton final : public QLabel, public ToolbarButton {
    Q_OBJECT
public:
    ToolbarPictureButton(const QString& name, QWidget* parent);

    QString ToolbarName() const override;
    QString ToolbarTag() const override;
    bool ToolbarEnabled() const override;
    void SetToolbarEnabled(bool enabled) override;

Q_SIGNALS:
    void MouseMove();
    void MouseDown();
    void MouseUp();
    void Click();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The tool-bar members of a window with picture buttons: the two image
// lists, and showing a picture from them on a button.
class PictureToolbarHost : public ToolbarHost {
public:
    PictureToolbarHost();
    virtual ~PictureToolbarHost();
    PictureToolbarHost(const PictureToolbarHost&) = delete;
    PictureToolbarHost& operator=(const PictureToolbarHost&) = delete;

    // Pictures of the ordinary and of the large buttons, by key.
    ImageList& imgListToolbar();
    ImageList& imgListToolbar_Large();

    void ShowToolbarPicture(ToolbarButton& button, const QString& key, bool largeList) override;

private:
    struct Lists;
    Lists* m_lists;
};

} // namespace cv
