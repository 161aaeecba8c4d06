/*
 * Keeps one process-wide pointer to the installed editor window and sends both modes through it:
 * buffer mode passes the text by way of the shared RichTextBuffer, file mode passes only the path.
 */
#include "RichTextEditor.h"

namespace RichTextEditor {
namespace {
Window* g_window = nullptr;
}

QString DescriptionTooLargeText()
{
    return QStringLiteral("Your description is too large!  Either make it smaller or make a separate document.");
}

bool IsDescriptionTooLarge(const QString& rtf) { return rtf.size() > kDescriptionLimit; }

void SetWindow(Window* window) { g_window = window; }
Window* CurrentWindow() { return g_window; }

QString EditBuffer(QWidget* owner, const QString& rtf)
{
    RichTextBuffer = rtf;
    if (g_window)
        g_window->Show(owner, QString());
    // Show is modal, so the buffer already holds the result.
    return RichTextBuffer;
}

bool EditFile(QWidget* owner, const QString& path)
{
    if (!g_window)
        return false;
    g_window->Show(owner, path);
    return true;
}

} // namespace RichTextEditor
