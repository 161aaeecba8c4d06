/*
 * Builds in memory the small family tree that the importer's tests write to disk and read back.
 * Picture and Embedded make scrapbook items, and Family hangs them on eight linked people, so the
 * counts and folder names the tests expect depend on its links and its order.
 */
#pragma once

#include "FtmFileWriter.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>

// Pictures and a small family for the importer's tests.
namespace ftmtest {

inline QByteArray ImageBytes(const char* format, int w = 60, int h = 40, QColor color = QColor(200, 120, 40))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Kind 3 is a picture. The image is JPEG data whatever extension sourcePath has, and the thumbnail
// is a separate, smaller BMP.
inline Item Picture(const QString& sourcePath, const QString& title = QString(), const QString& description = QString())
{
    Item it;
    it.kind = 3;
    it.sourcePath = sourcePath;
    it.image = ImageBytes("JPG");
    it.thumbnail = ImageBytes("BMP", 30, 20);
    it.title = title;
    it.description = description;
    return it;
}

inline Item Embedded(const QString& label, const QByteArray& data)
{
    Item it;
    it.kind = 1;
    it.label = label;
    it.embedded = data;
    return it;
}

inline QString Chars(int n)
{
    return QString(n, QLatin1Char('n'));
}

// Three generations: 1 and 2 the grandparents on the father's side, 3 and 4
// on the mother's, 5 and 6 the parents, 7 and 8 their children; 9 is vacant.
inline FtmFileBuilder Family()
{
    FtmFileBuilder b;
    auto person = [](const QString& name, int father = 0, int mother = 0) {
        Person p;
        p.name = name;
        p.father = father;
        p.mother = mother;
        return p;
    };
    // Parents are record numbers counted from 1, not vector indexes: father 5 is people[4], Evan
    // Smith.
    b.people = {person("Adam Smith"), person("Beth Smith"), person("Carl Jones"), person("Dora Jones"),
        person("Evan Smith", 1, 2), person("Fay Jones", 3, 4), person("Gus Smith", 5, 6), person("Hal Smith", 5, 6),
        Person {}};
    b.people[8].vacant = true;
    for (int n = 0; n < 8; ++n)
        b.people[n].items = {Picture(QStringLiteral("C:\\Pics\\photo%1.jpg").arg(n + 1))};
    // Gus, person 7, gets a second item, so the family holds nine.
    b.people[6].items.append(Embedded("letter.txt", "Dear all"));
    return b;
}

} // namespace ftmtest
