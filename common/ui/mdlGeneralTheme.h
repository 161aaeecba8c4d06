#pragma once

#include <QString>

class QWidget;

// The common look of every window: the tiled background, stock bullet and
// help pictures, hand cursors, drop shadows and the program's title in
// captions, driven by the words in the controls' tags (NeedHand,
// NeedsShadow, ReplaceAppTitle) and by a few control names.
namespace mdlGeneralTheme {

// Applies the look to a window, or tiles a panel (a non-window target gets
// the background only). Windows call it when they load and on every resize.
void ApplyFormTheme(QWidget* target);

// Kept for the windows that call it; does nothing.
void RefreshFormTheme(QWidget* target);

// Gives every control whose tag holds NeedHand the hand cursor and removes
// the word from its tag. Call it from the load handler, before anything
// else reads the tags.
void ApplyHandCursors(QWidget* window);

// The program's title, put in for "Corvanta" in captions tagged
// ReplaceAppTitle (the application's display name).
QString ProgramTitle();

} // namespace mdlGeneralTheme
