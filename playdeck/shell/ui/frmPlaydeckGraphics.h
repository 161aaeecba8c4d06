#pragma once

#include <QPixmap>

// The player's hidden picture store: the pictures its windows show, drawn by
// the repository's picture script (the splash is drawn here). Loaded on
// first use.
class frmPlaydeckGraphics final {
public:
    static frmPlaydeckGraphics& Get();

    QPixmap pctSliderHi; // the progress slider under the pointer
    QPixmap pctSliderNormal;
    QPixmap pctSplash; // the start-up window's picture, 367 x 184

private:
    frmPlaydeckGraphics();
};
