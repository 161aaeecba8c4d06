#pragma once

#include <QByteArray>
#include <QString>

// One HTTP or HTTPS GET, blocking. Only http and https are spoken, also
// after redirects; certificates and host names are checked.
namespace sx {

struct HttpResult {
    bool answered = false; // the server sent a complete answer
    long status = 0; // its HTTP status
    QByteArray body;
    QString error; // why there was no answer
};

constexpr qint64 MaxUpdateFileBytes = 1024 * 1024;

HttpResult HttpGet(const QString& url, qint64 maxBytes = MaxUpdateFileBytes, long timeoutSeconds = 30);

} // namespace sx
