#include "AdvisoryWindow.h"

#include <cstdio>

namespace mdlRaredo {

namespace {

class UnattendedAdvisoryWindow final : public AdvisoryWindow {
public:
    AdvisoryAnswer Show(const AdvisoryRequest& request) override
    {
        std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
        return {};
    }
    int Pointer() override { return m_pointer; }
    void SetPointer(int pointer) override { m_pointer = pointer; }

private:
    int m_pointer = kNormalPointer;
};

AdvisoryWindow*& Installed()
{
    static AdvisoryWindow* window = nullptr;
    return window;
}

} // namespace

void SetAdvisoryWindow(AdvisoryWindow* window)
{
    Installed() = window;
}

AdvisoryWindow& CurrentAdvisoryWindow()
{
    static UnattendedAdvisoryWindow none;
    if (Installed())
        return *Installed();
    return none;
}

} // namespace mdlRaredo
