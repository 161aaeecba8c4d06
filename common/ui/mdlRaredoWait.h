#pragma once

#include <QString>

namespace cv {
class WaitPanelHost;
}

// "Please Wait... " messages with an optional progress bar, on the wait
// panel of a host window or, with no host, on the stand-alone wait window.
namespace mdlRaredo {

// -100 as a number means: no bar (progressValue), keep the maximum
// (progressMax). With a host the two numbers are a count and its total;
// without one the value is a percentage.
inline constexpr qint16 NoProgress = -100;

void ShowWait(const QString& message, qint16 progressValue, qint16 progressMax, cv::WaitPanelHost* hostForm);
void HideWait(cv::WaitPanelHost* hostForm);

// Puts the stand-alone wait window out of sight while a dialog asks the user
// something in the middle of a long step (the designer's Getting Started
// while the page loads), and shows it again once the dialog is gone.
class WaitWindowAside final {
public:
    WaitWindowAside();
    ~WaitWindowAside();
    WaitWindowAside(const WaitWindowAside&) = delete;
    WaitWindowAside& operator=(const WaitWindowAside&) = delete;

private:
    bool m_hidden = false;
};

} // namespace mdlRaredo
