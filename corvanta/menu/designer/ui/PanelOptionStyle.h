#pragma once

// The option buttons of the menu designer's first dialogs: white captions on
// bars of the panel colour, each dot a little in. The box is drawn here too
// (a light ring with a dark dot when chosen), since a caption colour or a
// background given by a style sheet would otherwise paint the box and its dot
// in the panel's colours, where the dot can hardly be seen.
inline constexpr const char* kPanelOptionStyle =
    "QRadioButton { color: white; background-color: rgb(61, 94, 109); padding-left: 6px; }"
    "QRadioButton::indicator { width: 11px; height: 11px; border: 1px solid rgb(140, 140, 140);"
    " border-radius: 6px; background-color: white; }"
    "QRadioButton::indicator:checked { background-color: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5,"
    " fx: 0.5, fy: 0.5, stop: 0 rgb(30, 30, 30), stop: 0.42 rgb(30, 30, 30), stop: 0.5 white, stop: 1 white); }"
    "QRadioButton::indicator:disabled { background-color: rgb(220, 220, 220); }";
