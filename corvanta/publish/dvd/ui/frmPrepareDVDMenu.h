#pragma once

#include "DvdMenuHandOff.h"
#include "DvdWaitWindow.h"

// "DVD Menu": makes the menu movie "DVDMenu.mpg", the button list
// "ButtonInfo.knvl" and the highlight "ButtonHighlight.png" of the prepared
// DVD menu page in the project's "DVDMenu/Movie" folder.
class frmPrepareDVDMenu final : public DvdWaitWindow {
    Q_OBJECT
public:
    explicit frmPrepareDVDMenu(QWidget* parent = nullptr);
    ~frmPrepareDVDMenu() override;

    cv::menu::DvdMenuHandOff handOff;
    // Where the files go; by default the current project's.
    QString movieFolder;
    bool Prepared() const { return m_prepared; }

protected:
    void StartItUp() override;

private:
    bool m_prepared = false;
};
