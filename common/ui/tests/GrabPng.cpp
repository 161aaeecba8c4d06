/*
 * Renders a widget into a PNG file and makes the folder first, because saving a pixmap does not
 * create missing folders.
 */
#include "GrabPng.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace cv::testing {

QString GrabPng(QWidget* widget, const QString& name)
{
    QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

} // namespace cv::testing
