#pragma once

#include <QPixmap>

// The player's hidden picture store: the pictures its windows show, drawn by
// the repository's picture script. Loaded on first use.
class frmPlaydeckGraphics final {
public:
    static frmPlaydeckGraphics& Get();

    QPixmap pctSliderHi; // the progress slider under the pointer
    QPixmap pctSliderNormal;

private:
    frmPlaydeckGraphics();
};
