#pragma once

#include <QtGlobal>

class QEvent;
class QObject;
class QTextEdit;
class QWidget;

// Window helpers of the core that many windows share: a control's place in
// its window (for popup menus), the rich-text menu, and the panel trim.
// Places are in twips, as the windows are designed (15 to a pixel).
namespace mdlRaredo {

// The control's left (top) in its window: its own plus those of its
// containers, up to the window or the first container named "frm..." or
// "mdi..." (in these small letters); at most five containers for the left,
// four for the top.
int GetAbsoluteLeft(const QWidget* control);
int GetAbsoluteTop(const QWidget* control);

// Points the rich-text menu at the box, sets its items from the selection
// and the clipboard, and, for the right button (2), pops it up at x, y
// (twips in the box). shift is not used.
void ShowRichTextMenu(QWidget* hostForm, QTextEdit* richTextBox, int button, int shift, float x, float y);

// Takes an 8-pixel margin off the panel: its direct controls move 8 pixels
// left and up, and it becomes 16 pixels narrower and lower.
void TrimPanelBorder(QWidget* panel, QWidget* hostForm);

// A mouse press on a window's small help picture: the left button opens the
// window's help topic, the right one its context number. True when the event
// was such a press (the window's event filter then stops it).
bool HelpIconPressed(const QObject* watched, const QWidget* helpIcon, const QEvent* event, qint32 helpContext);

} // namespace mdlRaredo
