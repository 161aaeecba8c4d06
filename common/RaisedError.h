#pragma once

#include <QString>

#include <exception>

namespace cv {

// An error a class raises to its caller: number, source and description.
class RaisedError final : public std::exception {
public:
    RaisedError(long number, QString source, QString description)
        : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
          m_what(m_description.toUtf8())
    {
    }
    long number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    long m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

// Base of application-defined object errors.
constexpr long kObjectErrorBase = -2147221504L;

}  // namespace cv
