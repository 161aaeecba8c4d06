#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace sx {

// An error the viewer's file and index classes raise to their caller, who
// shows its message. The kind tells which operation failed.
class ViewerError final : public std::exception {
public:
    enum class Kind { FileCreate, FileOpen, Stream, Index, Compare, InOut };

    ViewerError(Kind kind, QString message)
            : m_kind(kind), m_message(std::move(message)), m_what(m_message.toUtf8()) { }
    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};

// The two-line message of every failure to create, open, map or release a
// file: "Error using the file <name>", CR LF, and the hint about other programs.
QString FileErrorText(const QString& fileName);

// The message of an index outside its table.
QString InvalidIndexText(qint64 index);

} // namespace sx
