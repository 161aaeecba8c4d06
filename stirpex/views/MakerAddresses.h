#pragma once

#include <QString>

// The maker's web and e-mail addresses and the update file's address. They
// are settings of the viewer's ini file (section "Internet"), empty unless
// set; a link whose address is empty is not shown.
namespace sx {

enum class MakerAddress {
    WebSite, // the maker's web site
    SupportEmail, // questions and support
    SuggestionEmail, // suggestions
    AnnouncementsList, // subscription address of the announcements list
    StirpexList, // subscription address of the users' list
    UserManual, // the user manual's web page
    UpdateFile, // the update and news file, ending "stirpexlite.inf"
};

QString MakerAddressKey(MakerAddress which);
QString MakerAddressOf(MakerAddress which);

// "mailto:" + the address, with the subject and body when given; empty for
// an empty address.
QString MailLink(const QString& address, const QString& subject = QString(), const QString& body = QString());
// A new message without a recipient.
QString MailLinkToAnyone(const QString& subject, const QString& body);

} // namespace sx
