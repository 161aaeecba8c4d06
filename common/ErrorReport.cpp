/*
 * Passes every report to one replaceable function shared by the whole program, or to standard
 * error when none is set. The ReportError overloads and ReportException all end in the same call,
 * and an ErrorReportScope puts itself in front of the current reporter for its lifetime.
 */
#include "ErrorReport.h"
#include "ErrorReportScope.h"

#include "RaisedError.h"

#include <cstdio>

namespace cv {

namespace {
// A local static is created on first use, so reports made during static initialisation find it
// ready.
ErrorReporter& CurrentReporter()
{
    static ErrorReporter reporter;
    return reporter;
}

// The reporter of a program that installed none.
void WriteToStandardError(const ErrorReport& report)
{
    const QString line = QStringLiteral("Error %1 in %2: %3 %4")
                             .arg(report.number)
                             .arg(report.procedure, report.description, report.extra);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}
}  // namespace

void SetErrorReporter(ErrorReporter reporter) { CurrentReporter() = std::move(reporter); }

ErrorReportScope::ErrorReportScope(std::function<bool(const ErrorReport&)> held)
    : m_previous(CurrentReporter())
{
    // The function refers to this scope, so it must not outlive it. Nested scopes must end in
    // reverse order, as each destructor puts back the reporter it found, also over one installed
    // meanwhile.
    CurrentReporter() = [this, held = std::move(held)](const ErrorReport& report) {
        ErrorReport passed = report;
        if (held(report)) {
            m_held.append(report);
            passed.silent = true;
        }
        if (m_previous)
            m_previous(passed);
        else
            WriteToStandardError(passed);
    };
}

ErrorReportScope::~ErrorReportScope() { CurrentReporter() = std::move(m_previous); }

void ReportError(const ErrorReport& report)
{
    if (CurrentReporter()) {
        CurrentReporter()(report);
        return;
    }
    WriteToStandardError(report);
}

void ReportError(const QString& procedure, int number, const QString& description,
                 const QString& extra, bool silent)
{
    ReportError(ErrorReport{procedure, number, description, extra, silent});
}

void ReportException(const QString& procedure, const std::exception& e, const QString& extra, bool silent)
{
    // The cast gives null for other exception types, which selects the fallback number and text.
    const auto* raised = dynamic_cast<const RaisedError*>(&e);
    ReportError(procedure, raised ? static_cast<int>(raised->number()) : ErrInvalidProcedureCall,
                raised ? raised->description() : QString::fromLocal8Bit(e.what()), extra, silent);
}

}  // namespace cv
