/*
 * Reads the maker's addresses from the ini file and builds "mailto:" links. Both link functions
 * share MailQuery, which percent-encodes subject and body before joining them.
 */
#include "MakerAddresses.h"

#include "IniFile.h"

#include <QStringList>
#include <QUrl>

namespace sx {

// These strings are the key names in the ini file; changing one makes an existing setting read as
// empty.
QString MakerAddressKey(MakerAddress which)
{
    switch (which) {
    case MakerAddress::WebSite:
        return QStringLiteral("WebSite");
    case MakerAddress::SupportEmail:
        return QStringLiteral("SupportEmail");
    case MakerAddress::SuggestionEmail:
        return QStringLiteral("SuggestionEmail");
    case MakerAddress::AnnouncementsList:
        return QStringLiteral("AnnouncementsList");
    case MakerAddress::StirpexList:
        return QStringLiteral("StirpexList");
    case MakerAddress::UserManual:
        return QStringLiteral("UserManual");
    case MakerAddress::UpdateFile:
        return QStringLiteral("UpdateFile");
    }
    return {};
}

QString MakerAddressOf(MakerAddress which)
{
    // A missing key and one holding only blanks both come back empty.
    return IniReadString(QStringLiteral("Internet"), MakerAddressKey(which), QString()).trimmed();
}

namespace {
QString Encoded(const QString& text, const QByteArray& keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

QString MailQuery(const QString& subject, const QString& body)
{
    QStringList parts;
    if (!subject.isEmpty())
        parts << QStringLiteral("subject=") + Encoded(subject);
    if (!body.isEmpty())
        parts << QStringLiteral("body=") + Encoded(body);
    // Subject "Hi there" and body "A&B" give "?subject=Hi%20there&body=A%26B"; unencoded, the "&"
    // would end the body early.
    return parts.isEmpty() ? QString() : QLatin1Char('?') + parts.join(QLatin1Char('&'));
}
} // namespace

QString MailLink(const QString& address, const QString& subject, const QString& body)
{
    const QString to = address.trimmed();
    if (to.isEmpty())
        return {};
    // "@" and "+" are kept as they are, so the address stays in its usual form.
    return QStringLiteral("mailto:") + Encoded(to, "@+") + MailQuery(subject, body);
}

QString MailLinkToAnyone(const QString& subject, const QString& body)
{
    return QStringLiteral("mailto:") + MailQuery(subject, body);
}

} // namespace sx
