#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace cv {
struct ErrorReport;
}

// The main program's one error reporter, and help by context id.
namespace mdlRaredo {

// Appends an entry to the project's and the per-user "errorlog.txt" and,
// unless silent, shows the message in an error box.
void LogError(qint32 number, const QString& description, const QString& procName, const QString& extraText,
              bool silent);

// The message of an entry: "An error occurred in X." ... as logged and shown.
QString ErrorMessage(qint32 number, const QString& description, const QString& procName, const QString& extraText);

// Makes LogError the reporter of every shared procedure of this process.
void InstallErrorReporter();

// Error numbers raised by the audio and video components when the media
// runtime is missing.
constexpr qint32 kMediaRuntimeMissing1 = static_cast<qint32>(0x80040304u);
constexpr qint32 kMediaRuntimeMissing2 = static_cast<qint32>(0x80040305u);

// The media codecs offer made before an entry for a missing media runtime;
// the program sets it at start.
std::function<void()>& OfferMediaUpdateHook();

// --- Help ---------------------------------------------------------------------

// The application's help: the index page of our HTML help beside the
// programs, or "" when none is installed. Set at start.
inline QString HelpFile;
// The help index of the program folder when it exists, else "".
QString FindHelpFile();
// The value that stands for the window's own help context id.
constexpr qint32 kOwnHelpContext = 123456;
// The page that shows a context id: its topic page beside the index, else
// the index itself.
QString HelpPageFor(const QString& helpFile, qint32 helpContextId);
// Opens the help at a context id (the topic page when there is one, else the
// index). With no help installed it says so and launches nothing.
void ShowHelp(qint32 formHelpContextId, qint32 helpContextId);
// A developer aid: shows the id to the developers named by the installation.
void ShowHelpID(qint32 helpContextId);

}  // namespace mdlRaredo
