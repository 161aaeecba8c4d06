#pragma once

#include <QString>

// The list of installed fonts and the choice of a usable font name, shared
// by the windows and by the logic that reads fonts from files (QtGui only).
namespace mdlKNVL {

// "~@~" + each usable font name + "~@~", and its upper-case copy.
extern QString InstalledFonts;
extern QString InstalledFontsUpper;

// Fills the font lists when they are empty (the font window's loader when
// one is installed, else the system's families).
void LoadFontList();
void SetFontListLoader(void (*loader)());
// An installed font to use for fontName: the name itself when installed (any
// case), else "Arial", else the first installed font. An empty name first
// becomes "ARIAL".
QString GetValidFontName(QString& fontName);

// Red, green and blue each divided by 2.5 and rounded: the shadow colour of
// text drawn on that colour.
long DarkenColor(long color);

} // namespace mdlKNVL
