#include "FunctionIcons.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>

namespace cv::menu {

QPixmap FunctionIcon(const QString& key, int side, bool hi)
{
    static const QHash<QString, QColor> colours {{"EntireProject", QColor(46, 110, 160)},
        {"Folder", QColor(200, 150, 40)}, {"SingleItem", QColor(90, 140, 70)}, {"Search", QColor(120, 90, 160)},
        {"InstallReader", QColor(60, 130, 130)}, {"ToggleMusic", QColor(170, 70, 110)},
        {"WebSite", QColor(40, 120, 200)}, {"Email", QColor(200, 90, 50)}, {"Exit", QColor(150, 50, 50)},
        {"Movie", QColor(80, 80, 150)}};
    static const QHash<QString, QString> letters {{"EntireProject", "P"}, {"Folder", "F"}, {"SingleItem", "I"},
        {"Search", "S"}, {"InstallReader", "R"}, {"ToggleMusic", "M"}, {"WebSite", "W"}, {"Email", "@"},
        {"Exit", "X"}, {"Movie", "D"}};
    QString name = key;
    if (name.endsWith(QLatin1String("Hi")) && colours.contains(name.chopped(2))) {
        name.chop(2);
        hi = true;
    }
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = colours.value(name, QColor(100, 100, 100));
    if (hi)
        c = c.lighter(135);
    p.setPen(c.darker(150));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1.5, 1.5, side - 3, side - 3), side / 5.0, side / 5.0);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(side * 6 / 10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, letters.value(name));
    p.end();
    return pm;
}

} // namespace cv::menu
