#pragma once

#include "OrganizerPeers.h"

#include <QPointer>

class frmOrganizer;
class frmSearch;

// The organizer's search window: one at a time, over the open organizer,
// modeless; unloaded when the organizer closes.
class SearchWindow final : public OrganizerPeers::Search {
public:
    SearchWindow();
    ~SearchWindow() override;
    void Show() override;
    void Unload() override;
    frmSearch* Window() const;

private:
    QPointer<frmSearch> m_window;
};
