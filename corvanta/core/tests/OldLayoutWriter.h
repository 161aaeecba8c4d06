#pragma once

#include "ImageControl.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QStringList>

// Writes projects in the layout of the product's older generation for the
// tests: type folders with their folder lists, content folders with item
// lists and files, the project information file, the old menu page and its
// .pic pictures, and the old disc's files. The pictures are drawn here.
namespace oldlayout {

// Fields joined as the old lists join them.
inline QString Line(const QStringList& fields)
{
    return fields.join(QStringLiteral("~~!"));
}

// Face-label parts joined as the old picture lines join them.
inline QString Labels(const QStringList& parts)
{
    return parts.join(QStringLiteral("|~"));
}

// Lines joined by CR LF, with a final CR LF.
inline QByteArray Lines(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// A small picture of one colour with a darker bar across it, encoded as
// "BMP", "JPEG", "GIF" or "ICO".
inline QByteArray Picture(const char* format, QRgb color, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QPainter(&image).fillRect(0, height / 3, width, height / 3, QColor(color).darker(200));
    QByteArray bytes;
    if (qstrcmp(format, "GIF") == 0) {
        cv::ImageControl gif;
        gif.SetImageAsPicture(image);
        gif.EncodeImage(bytes, cv::ImgFormatGif, 8, 0);
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

inline void Write(const QString& project, const QString& relative, const QByteArray& bytes)
{
    cv::testing::WriteBytes(project + relative, bytes);
}

// A type folder ("History") with its "Folders.lst" lines.
inline void TypeFolder(const QString& project, const QString& type, const QStringList& folderLines)
{
    Write(project, type + QStringLiteral("/Folders.lst"), Lines(folderLines));
}

// A content folder ("History/HST00001") with its "Items.lst" lines.
inline void ContentFolder(const QString& project, const QString& path, const QStringList& itemLines)
{
    Write(project, path + QStringLiteral("/Items.lst"), Lines(itemLines));
}

inline void ProjectInfo(const QString& project, const QStringList& lines)
{
    Write(project, QStringLiteral("project.kvb"), Lines(lines));
}

inline void FrontPage(const QString& project, const QStringList& lines)
{
    Write(project, QStringLiteral("FrontPg/FrontPage.dat"), Lines(lines));
}

// The files that the old disc set-up left in a project.
inline const QStringList& OldDiscFiles()
{
    static const QStringList files {QStringLiteral("Autorun.inf"), QStringLiteral("Engine.exe"),
        QStringLiteral("Playdeck.bat"), QStringLiteral("EnSetup/setup.exe"), QStringLiteral("EnSetup/Setup.ini"),
        QStringLiteral("EnSetup/System32/Redist/MS/System/msvbvm60.dll"),
        QStringLiteral("Acrobat/AcroReader51_ENU_full.exe"), QStringLiteral("stirpexlite/stirpexlite.exe")};
    return files;
}

inline void OldDisc(const QString& project)
{
    for (const QString& f : OldDiscFiles())
        Write(project, f, QByteArray("old ") + f.toUtf8());
}

} // namespace oldlayout
