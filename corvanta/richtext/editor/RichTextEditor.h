#pragma once

#include <QString>

class QWidget;

// The rich-text editor ("Text Editor") as its callers see it: the item
// editor's and the picture editor's description buttons, and the organizer's
// document commands. The main program installs the window; until then, and
// for programs without it, nothing opens and the caller's text comes back.
namespace RichTextEditor {

// The rich text handed into and out of the editor when it works without a
// file (buffer mode).
inline QString RichTextBuffer;

// Descriptions are refused above this many characters of RTF markup.
inline constexpr int kDescriptionLimit = 20000;
QString DescriptionTooLargeText();
// Whether a description's markup is over the limit.
bool IsDescriptionTooLarge(const QString& rtf);

class Window {
public:
    virtual ~Window() = default;
    // Shows the editor modally: on theFile (file mode), or on RichTextBuffer
    // when theFile is empty; returns when it has closed.
    virtual void Show(QWidget* owner, const QString& theFile) = 0;
};

// Installs the window; nullptr takes it away again.
void SetWindow(Window* window);
Window* CurrentWindow();

// Buffer mode: the text the editor hands back (the caller's own text when
// the user said No, or when there is no editor).
QString EditBuffer(QWidget* owner, const QString& rtf);
// File mode; false when there is no editor to show.
bool EditFile(QWidget* owner, const QString& path);

} // namespace RichTextEditor
