#pragma once

#include <QDateTime>
#include <QString>

// The error log entries that every program of the system appends to its
// "errorlog.txt" or "<program>.errors.txt": one shape for all of them.
namespace cv {

// "An error occurred in X." CR LF CR LF "(number) description", then the
// extra text after another empty line when there is one.
QString ErrorLogMessage(qint32 number, const QString& description, const QString& procName,
                        const QString& extraText);

// The entry as appended: the date and time in the user's locale, the message,
// three empty lines.
QString ErrorLogEntry(const QString& message, const QDateTime& when);

// Appends the entry to the log file, never creating a folder; every failure
// is ignored (an error log must never fail its caller).
void AppendToErrorLog(const QString& path, const QString& entry);

}  // namespace cv
