/*
 * Loads a function's drawing from the built-in pictures and scales it to fit a square.
 */
#include "FunctionIcons.h"

#include <QFile>

namespace cv::menu {

QPixmap FunctionIcon(const QString& key, int side, bool hi)
{
    auto path = [](const QString& name) { return QStringLiteral(":/pictures/functions/%1.png").arg(name); };
    QString name = key;
    // "WebSiteHi" becomes "WebSite" with hi set, but only if a picture of the full name exists;
    // otherwise the key is taken as it is.
    if (name.endsWith(QLatin1String("Hi")) && QFile::exists(path(name))) {
        name.chop(2);
        hi = true;
    }
    const QPixmap drawn(path(hi ? name + QStringLiteral("Hi") : name));
    if (name.isEmpty() || drawn.isNull()) {
        QPixmap none(side, side);
        none.fill(Qt::transparent);
        return none;
    }
    // The proportions are kept, so a drawing that is not square comes out smaller than side in one
    // direction.
    return drawn.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace cv::menu
