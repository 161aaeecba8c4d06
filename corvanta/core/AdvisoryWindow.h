#pragma once

#include <QString>

// The window that shows one numbered advisory message, behind a seam so that
// a test can answer it. The main program installs the real one (the message
// window frmMessage, see ui/MessageWindowAdvisory.h); a test installs a
// FakeAdvisoryWindow.
namespace mdlRaredo {

enum class AdvisoryKind { Question, Note };

struct AdvisoryRequest {
    QString text;
    AdvisoryKind kind = AdvisoryKind::Note;
    bool boxShown = true; // "Don't show this message again"

    bool operator==(const AdvisoryRequest&) const = default;
};

struct AdvisoryAnswer {
    bool no = false; // No, or the close box of a question
    bool boxTicked = false;
};

// The screen's mouse pointer: a Qt::CursorShape value, or this for the
// program's normal pointer (no pointer set by the program).
constexpr int kNormalPointer = -1;

class AdvisoryWindow {
public:
    virtual ~AdvisoryWindow() = default;
    // Shows the message modally; returns once the window has closed.
    virtual AdvisoryAnswer Show(const AdvisoryRequest& request) = 0;
    virtual int Pointer() = 0;
    virtual void SetPointer(int pointer) = 0;
};

// Installs the process-wide window; nullptr restores the default, which
// writes the text to standard error and answers Yes or OK, box unticked (for
// programs without windows).
void SetAdvisoryWindow(AdvisoryWindow* window);
AdvisoryWindow& CurrentAdvisoryWindow();

} // namespace mdlRaredo
