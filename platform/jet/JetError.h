#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace jet {

// A database that cannot be opened, or a table or index it does not have.
// The message is meant for the user.
class JetError final : public std::exception {
public:
    explicit JetError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) { }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace jet
