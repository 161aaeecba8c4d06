#pragma once

#include <QString>

// What a menu button hands to the desktop, checked before it goes.
namespace MenuLinks {

// The web button's address: the text as it is when it holds "://" (exact),
// else "http://" and the text; "" unless the scheme is http, https or ftp,
// since any other scheme can start a program.
QString WebAddressFor(const QString& functionInfo);
// "mailto:" and the address, without any attachment it asks for.
QString MailAddressFor(const QString& address);
// A single item's key: a folder key ("FILES" and eight digits), one
// separator ("\" or "/") and a bare file name.
bool IsItemKey(const QString& functionInfo);
// The file opened by the desktop's application for its type. A program, a
// script or a launcher file counts as refused and is never run; so does a
// type no application opens.
bool OpenItemByType(const QString& path);
// The vendor page of a family file's program ("Raredo Tree Maker",
// "Brinmoor", "Wrenfield"): a setting of the player, empty unless set.
QString VendorPage(const QString& vendor);

} // namespace MenuLinks
