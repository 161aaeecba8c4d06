#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace dbase {

// A table file that is missing or cannot be mapped. The program that uses
// the tables turns it into its own error message.
class OpenError final : public std::exception {
public:
    explicit OpenError(QString fileName)
            : m_fileName(std::move(fileName)), m_what(QByteArray("cannot open ") + m_fileName.toUtf8())
    {
    }
    const QString& fileName() const { return m_fileName; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_fileName;
    QByteArray m_what;
};

} // namespace dbase
