#pragma once

struct LeadBitmap;
class QWidget;

// The player's helpers on windows and controls.
namespace mdlPlaydeck2 {

// Lights the window's "pctSlider" (highlighted) or shows its normal picture;
// the picture is assigned only when the slider's tag ("hi" or empty) says it
// shows the other one. True when it assigned; false also when the window has
// no slider (the caller handles that as its own error).
bool SetSliderHighlight(QWidget* window, bool highlighted);

// The control's left (top), in twips, from its window's inner area: its own
// plus that of each enclosing container, at most four, stopping at the window
// or at a container whose name begins with "frm" or "mdi" in any case.
int GetAbsoluteLeft(const QWidget* control);
int GetAbsoluteTop(const QWidget* control);

// Shows the bitmap in a picture box or a label; the picture is converted in
// memory (the clipboard is never used). False for another kind of holder.
bool LeadBitmapToPicture(const LeadBitmap& bitmap, QWidget* holder);

} // namespace mdlPlaydeck2
