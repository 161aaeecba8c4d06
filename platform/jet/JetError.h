#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace jet {

// A database that cannot be opened, or a table or index it does not have.
// The message is meant for the user; the kind lets a caller tell a file
// that is no Jet database at all, one that is damaged, and one that is a
// Jet database of another program.
class JetError final : public std::exception {
public:
    enum class Kind { Other, NotJet, Damaged, OtherProgram };

    explicit JetError(QString message, Kind kind = Kind::Other)
            : m_message(std::move(message)), m_what(m_message.toUtf8()), m_kind(kind)
    {
    }
    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    Kind m_kind;
};

} // namespace jet
