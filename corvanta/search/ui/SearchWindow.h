#pragma once

#include "OrganizerPeers.h"

#include <QPointer>

#include <memory>
#include <vector>

class frmOrganizer;
class frmSearch;
class OrganizerSearchTarget;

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
    std::unique_ptr<OrganizerSearchTarget> m_target;
    std::vector<std::unique_ptr<OrganizerSearchTarget>> m_oldTargets;
    QPointer<frmSearch> m_window;
};
