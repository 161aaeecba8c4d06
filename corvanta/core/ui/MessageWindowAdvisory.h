#pragma once

#include "AdvisoryWindow.h"

// The real advisory window: the message window frmMessage, shown modally,
// and the application's override pointer as the screen's pointer.
// Constructing it installs it; destroying it puts the previous one back.
class MessageWindowAdvisory final : public mdlRaredo::AdvisoryWindow {
public:
    MessageWindowAdvisory();
    ~MessageWindowAdvisory() override;
    MessageWindowAdvisory(const MessageWindowAdvisory&) = delete;
    MessageWindowAdvisory& operator=(const MessageWindowAdvisory&) = delete;

    mdlRaredo::AdvisoryAnswer Show(const mdlRaredo::AdvisoryRequest& request) override;
    int Pointer() override;
    void SetPointer(int pointer) override;

private:
    mdlRaredo::AdvisoryWindow* m_previous;
    int m_pushed = 0; // pointers this object put on the application's stack
};
