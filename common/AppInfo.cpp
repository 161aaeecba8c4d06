/*
 * Keeps the title in a function-local static, built on first use, and takes the version from build
 * macros, which become 0.0.0 when CV_VERSION_MAJOR is undefined.
 */
#include "AppInfo.h"

#ifndef CV_VERSION_MAJOR
#define CV_VERSION_MAJOR 0
#define CV_VERSION_MINOR 0
#define CV_VERSION_PATCH 0
#endif

namespace App {

namespace {
QString& StoredTitle()
{
    static QString title = QStringLiteral("Corvanta");
    return title;
}
}  // namespace

QString Title() { return StoredTitle(); }
void SetTitle(const QString& title) { StoredTitle() = title; }
int Major() { return CV_VERSION_MAJOR; }
int Minor() { return CV_VERSION_MINOR; }
int Revision() { return CV_VERSION_PATCH; }

}  // namespace App
