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
    // The slideshow bar's buttons, each look indexed 0 normal, 1 under the
    // pointer, 2 disabled, 3 pressed (55 x 46, 53 x 46, 48 x 46, 48 x 46).
    QPixmap imgLeft[4];
    QPixmap imgRight[4];
    QPixmap imgPlay[4];
    QPixmap imgPause[4];
    QPixmap imgProgressForSlider; // the progress track's face, stretched over it
    QPixmap pctSplash; // the start-up window's picture, 367 x 184

private:
    frmPlaydeckGraphics();
};
