#pragma once

#include <QString>

#include <exception>
#include <functional>

// The one error reporter of a program. Shared code that traps its own errors
// hands them here; each program installs its own reporter at start (the main
// program's writes the error logs and shows the error box).
namespace cv {

// Error numbers in the system's classic numbering, as logged.
enum ErrorNumber : int {
    ErrBadFileNameOrNumber = 52,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrDeviceIO = 57,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidProcedureCall = 5,
    ErrOverflow = 6,
};

struct ErrorReport {
    QString procedure;    // name of the procedure that trapped the error
    int number = 0;       // error number
    QString description;  // error text
    QString extra;        // extra text, often a step counter or a file name
    bool silent = false;  // logged only, never shown
};

using ErrorReporter = std::function<void(const ErrorReport&)>;

// Installs the program's reporter; an empty function restores the default,
// which writes one line to standard error.
void SetErrorReporter(ErrorReporter reporter);

void ReportError(const ErrorReport& report);
void ReportError(const QString& procedure, int number, const QString& description,
                 const QString& extra = QString(), bool silent = false);
// A caught exception: a RaisedError with its own number and description,
// anything else as error 5 with its message.
void ReportException(const QString& procedure, const std::exception& e, const QString& extra = QString(),
                     bool silent = false);

}  // namespace cv
