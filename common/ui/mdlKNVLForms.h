#pragma once

#include "mdlKNVLFonts.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QWidget;

// The window and control helpers of mdlKNVL that every window of every
// program shares: the list of loaded windows, anchoring to the window's
// edges, large-font scaling, fitted label captions, drop shadows and a few
// small conveniences. Control places are in twips at the interface (15 to
// a pixel), as the windows are designed.
namespace mdlKNVL {

// Names of the loaded windows, in loading order; a name may appear twice.
extern QStringList FormList;
// True while ResizeAnchors moves controls.
extern bool ResizingAnchors;
// 0.8 on a screen of 12 twips per pixel, else 1.0 (set at start-up).
extern float ScreenScaleFactor;
// Whether DebugMessage shows its boxes.
extern bool DebugMode;
// Type name and display name of the file last shown by ShowFileIcon.
extern QString FileTypeName;
extern QString FileDisplayName;
// The same type name under the name the organizer's preview pane reads.
extern QString& ShellFileTypeName;

void FormLoaded(const QWidget* window);
void FormUnloaded(const QWidget* window);
bool IsFormLoaded(const QString& windowName);

// Keeps the minimum size and moves or stretches the controls tagged AnchorR,
// AnchorL, AnchorT, AnchorB by the change of the window's size since the
// last call. The window must derive from cv::AnchorHost.
void ResizeAnchors(QWidget* window);

// Multiplies places and sizes of the window's controls (or of the direct
// children of the named container) by ScreenScaleFactor; nothing at 1.0.
void ScaleFormControls(QWidget* window, const QString& containerName = QString());

// Sets the caption and shortens it with "..." to fit; the full text then
// becomes the tool tip. "NO STRING HERE" keeps the caption and fits it again.
void FitLabelCaption(QLabel* label, const QString& text);

// Paints the drop shadow of a visible control onto target (the window or
// panel that holds it). Failures end the painting silently.
void DrawShadow(const QWidget* control, QWidget* target);

void ShowTaggedControls(QWidget* window, const QString& word, bool visible);

// Disables (revert False) or gives back (revert True) the window's close box.
void DisableCloseButton(QWidget* window, bool revert);

void DebugMessage(const QString& text);

// Selects the whole text when it reads "(NONE)" or "(UNTITLED)", any case.
void SelectPlaceholderText(QLineEdit* box);

// The whole number a label keeps for ShowMegabytes (dynamic property).
inline constexpr char kMegabytesProperty[] = "Number";
void ShowMegabytes(QLabel* label, bool alreadyMegabytes);

// Shows the file's icon in the label and keeps its type name; always 0.
long ShowFileIcon(const QString& filePath, QLabel* pictureBox, bool variant = false);

} // namespace mdlKNVL
