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

// What the error log needs of the rest of the program; the program sets
// these at start, tests replace them.
struct ErrorLogHooks {
    std::function<QDateTime()> now;                          // time of the entry
    std::function<void(const QString& message)> showError;  // the error box ("Error", exclamation)
    std::function<void()> offerMediaUpdate;                  // the media codecs offer
};
ErrorLogHooks& ErrorLogHooksInUse();

}  // namespace mdlRaredo
