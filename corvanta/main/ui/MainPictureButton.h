#pragma once

#include "MainWindowRules.h"

#include <QLabel>
#include <QPixmap>

#include <array>

class frmMain;

// A picture box that acts as a button: its normal, highlighted and pressed
// pictures are swapped by the main window's rules.
class MainPictureButton final : public QLabel {
    Q_OBJECT
public:
    MainPictureButton(frmMain* owner, MainWindowRules::Button id, const QString& name, QWidget* parent);
    MainWindowRules::Button Id() const { return m_id; }
    // X_Normal, X_Hi, X_Down.
    std::array<QPixmap, 3> looks;
    void Show(MainWindowRules::Look look);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    frmMain* m_owner;
    MainWindowRules::Button m_id;
};
