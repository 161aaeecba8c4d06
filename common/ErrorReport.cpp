#include "ErrorReport.h"

#include "RaisedError.h"

#include <cstdio>

namespace cv {

namespace {
ErrorReporter& CurrentReporter()
{
    static ErrorReporter reporter;
    return reporter;
}
}  // namespace

void SetErrorReporter(ErrorReporter reporter) { CurrentReporter() = std::move(reporter); }

void ReportError(const ErrorReport& report)
{
    if (CurrentReporter()) {
        CurrentReporter()(report);
        return;
    }
    const QString line = QStringLiteral("Error %1 in %2: %3 %4")
                             .arg(report.number)
                             .arg(report.procedure, report.description, report.extra);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

void ReportError(const QString& procedure, int number, const QString& description,
                 const QString& extra, bool silent)
{
    ReportError(ErrorReport{procedure, number, description, extra, silent});
}

void ReportException(const QString& procedure, const std::exception& e, const QString& extra, bool silent)
{
    const auto* raised = dynamic_cast<const RaisedError*>(&e);
    ReportError(procedure, raised ? static_cast<int>(raised->number()) : ErrInvalidProcedureCall,
                raised ? raised->description() : QString::fromLocal8Bit(e.what()), extra, silent);
}

}  // namespace cv
