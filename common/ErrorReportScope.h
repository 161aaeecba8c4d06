#pragma once

#include "ErrorReport.h"

#include <QList>

#include <functional>

namespace cv {

// While it lives, the reports that `held` picks are held back from being
// shown: the program's reporter still gets each of them, marked silent, so
// the error logs keep them, and the caller tells the user once, in its own
// words. The other reports pass as they are. Scopes nest.
class ErrorReportScope final {
public:
    explicit ErrorReportScope(std::function<bool(const ErrorReport&)> held);
    ~ErrorReportScope();
    ErrorReportScope(const ErrorReportScope&) = delete;
    ErrorReportScope& operator=(const ErrorReportScope&) = delete;

    const QList<ErrorReport>& Held() const { return m_held; }

private:
    ErrorReporter m_previous;
    QList<ErrorReport> m_held;
};

} // namespace cv
