#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QEvent;

// Holds the user's input (mouse buttons, keys, the wheel) back while the
// pictures cross-fade, and hands it on in its order when it goes: the fade
// has the window to itself.
class InputHoldBack final : public QObject {
public:
    InputHoldBack();
    ~InputHoldBack() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};
