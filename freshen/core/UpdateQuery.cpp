/*
 * Builds the address of the update query as plain text. BuildUpdateQuery joins the base, the
 * installed version and the e-mail address, then appends a string of system fields exactly as it
 * gets it, so that string must be encoded beforehand. SystemVersionFields makes it from two texts
 * alone, and GetOSVersionParams supplies those two from the running system.
 */
#include "UpdateQuery.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <sys/utsname.h>

namespace freshen {

namespace {

// Percent-encoding leaves pure ASCII, so fromLatin1 loses nothing. "a&b" becomes "a%26b" and
// cannot start a new field.
QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString PrettyName(const QString& osReleaseText)
{
    for (const QString& line : osReleaseText.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("PRETTY_NAME=")))
            continue;
        // 12 is the length of "PRETTY_NAME=".
        QString value = line.mid(12).trimmed();
        // The size check keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

} // namespace

QString SystemVersionFields(const QString& kernelRelease, const QString& osReleaseText)
{
    // "6.1.0-18-amd64": the three leading numbers; a missing one is 0.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = numbers.match(kernelRelease.trimmed());
    // A group that matched nothing is captured as an empty string, which converts to 0: "6.1"
    // gives 6, 1 and 0.
    const auto part = [&](int i) { return QString::number(m.hasMatch() ? m.captured(i).toLongLong() : 0); };
    QString pretty = PrettyName(osReleaseText);
    pretty.remove(QLatin1Char(' '));
    return QStringLiteral("&osMajorVersion=") + part(1) + QStringLiteral("&osMinorVersion=") + part(2)
        + QStringLiteral("&osBuildNumber=") + part(3) + QStringLiteral("&osPlatformID=")
        + QString::number(PlatformId) + QStringLiteral("&osCSDVersion=") + Encoded(pretty);
}

QString GetOSVersionParams()
{
    // If uname fails the release stays empty, and the three version numbers become 0.
    utsname names {};
    const QString release = ::uname(&names) == 0 ? QString::fromLocal8Bit(names.release) : QString();
    QFile osRelease(QStringLiteral("/etc/os-release"));
    if (!osRelease.open(QIODevice::ReadOnly)) {
        osRelease.setFileName(QStringLiteral("/usr/lib/os-release"));
        (void)osRelease.open(QIODevice::ReadOnly);
    }
    return SystemVersionFields(release, QString::fromUtf8(osRelease.read(64 * 1024)));
}

QString BuildUpdateQuery(const QString& base, const InstalledVersion& version, const QString& email,
    bool justEnteredEmail, const QString& systemFields)
{
    return base + QStringLiteral("UpdateFile.php?type=") + Encoded(version.type) + QStringLiteral("&curver1=")
        + QString::number(version.version1) + QStringLiteral("&curver2=") + QString::number(version.version2)
        + QStringLiteral("&curver3=") + QString::number(version.version3) + QStringLiteral("&pgm=")
        + Encoded(version.program) + QStringLiteral("&email=") + Encoded(email)
        + QStringLiteral("&justEnteredEmail=") + (justEnteredEmail ? QLatin1Char('1') : QLatin1Char('0'))
        + systemFields;
}

} // namespace freshen
