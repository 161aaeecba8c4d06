/*
 * Builds a menu page from one struct of settings, so that tests can put a page on disk and read it
 * back. A test fills in the title, size and buttons, or starts from Sample and changes what it
 * needs, then calls Write. Write gets its content from PageText, Picture and Map, which go through
 * the same button list, so the records, the drawn page and the button map agree. None of these
 * changes the struct, so it can be altered and written again.
 */
#pragma once

#include "FileSystem.h"
#include "GifCodec.h"
#include "mdlFileFormat.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

// A small published menu page written as the menu designer and its
// compositor write one: the project record, "FrontPg/Image.knvl", the page
// picture and its button map, each button a rectangle of its index's grey.
struct FixtureButton {
    // Goes into the button's record and, as its low eight bits, into the button map. Values from 0
    // to 254 keep a button apart from the map's background, which is 255.
    int zorder = 0;
    int function = 1;
    QString info;
    QString caption;
    QString tooltip;
    QRect area;
    QString label; // drawn on the page picture
};

struct PageFixture {
    QString title = QStringLiteral("The Lindqvist Family");
    QSize size {480, 320};
    QList<FixtureButton> buttons;
    QString background; // the Background record's body; "" for none
    QString extraRecords; // more records of the page file, as they stand

    // One field line of a record: Field("zorder", "3") gives a tab, then zorder &{3}& and CR LF.
    // The value goes in as it stands, without escaping.
    static QString Field(const QString& name, const QString& value)
    {
        return QLatin1Char('\t') + name + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
    }

    QString PageText() const
    {
        // With an empty background the whole record is left out, not written with an empty body.
        // The extra records come last, after the buttons.
        QString text;
        if (!background.isEmpty())
            text += QStringLiteral("!~{Background\r\n") + background + QStringLiteral("Background}~!\r\n");
        for (const FixtureButton& b : buttons) {
            text += QStringLiteral("!~{Button\r\n") + Field(QStringLiteral("zorder"), QString::number(b.zorder))
                + Field(QStringLiteral("function"), QString::number(b.function))
                + Field(QStringLiteral("function info"), b.info)
                + Field(QStringLiteral("function info caption"), b.caption) + Field(QStringLiteral("style"), "1")
                + Field(QStringLiteral("tooltip"), b.tooltip) + QStringLiteral("Button}~!\r\n");
        }
        return text + extraRecords;
    }

    // Drawing text needs a running QGuiApplication.
    QImage Picture() const
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, QColor(120, 84, 48));
        g.setColorAt(1, QColor(52, 34, 20));
        p.fillRect(image.rect(), g);
        p.setPen(QColor(250, 236, 200));
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(26);
        p.setFont(font);
        p.drawText(QRect(0, 10, size.width(), 40), Qt::AlignCenter, title);
        font.setPixelSize(16);
        p.setFont(font);
        for (const FixtureButton& b : buttons) {
            p.setPen(QColor(250, 236, 200));
            p.setBrush(QColor(90, 60, 34));
            // A one-pixel outline reaches one pixel past the rectangle's width and height, so both
            // are cut by one. For x 40 and width 200 the outline ends at 239, the last column of
            // the area.
            p.drawRoundedRect(b.area.adjusted(0, 0, -1, -1), 8, 8);
            p.drawText(b.area, Qt::AlignCenter, b.label);
        }
        return image;
    }

    // Where two button areas overlap, the later button in the list wins, as it is painted over the
    // earlier one.
    QImage Map() const
    {
        QImage map(size, QImage::Format_Indexed8);
        // The colour table maps index i to grey i, so a reader finds the same number in the
        // pixel's index and in its grey level.
        QList<QRgb> grey;
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        map.setColorTable(grey);
        map.fill(255);
        // QRect's bottom and right are the last row and column inside it (top 70, height 34:
        // bottom 103), hence the <= in the loops. Pixels off the page are skipped, because
        // setPixel needs a position inside the image.
        for (const FixtureButton& b : buttons)
            for (int y = b.area.top(); y <= b.area.bottom(); ++y)
                for (int x = b.area.left(); x <= b.area.right(); ++x)
                    if (QRect(QPoint(0, 0), size).contains(x, y))
                        map.setPixel(x, y, uint(b.zorder & 255));
        return map;
    }

    // Writes the four files into project (ending with "/").
    void Write(const QString& project) const
    {
        // The folder comes first, since QImage::save does not create missing folders.
        QDir().mkpath(project + QStringLiteral("FrontPg"));
        cv::fs::WriteWholeFile(project + QStringLiteral("project.knvl"),
            (Field(QStringLiteral("title"), title) + QStringLiteral("\tproject number &{1}&\r\n")).toUtf8());
        cv::fs::WriteWholeFile(project + QStringLiteral("FrontPg/Image.knvl"), PageText().toUtf8());
        Picture().save(project + QStringLiteral("FrontPg/FrontPage.jpg"), "JPG", 90);
        QByteArray gif;
        // The map is stored as a GIF because its indexes must come back exactly; JPEG's lossy
        // coding would blur them at the button edges.
        cv::gif::Encode(Map(), -1, gif);
        cv::fs::WriteWholeFile(project + QStringLiteral("FrontPg/ButtonAlpha.gif"), gif);
    }

    // The menu of the sample: the whole project, a folder, search, music,
    // a family file, a web page, e-mail and exit.
    static PageFixture Sample()
    {
        PageFixture page;
        // Two columns, x 40 to 239 and 250 to 449, fit the default width of 480. Rows start 50
        // apart and are 34 high, which leaves 16 pixels free between them.
        const int w = 200, h = 34, left = 40, right = 250;
        page.buttons = {
            {0, 1, "", "", "See every picture and story", QRect(left, 70, w, h), "Entire Project"},
            {1, 2, "FILES00000001", "", "The family album", QRect(left, 120, w, h), "Family Album"},
            {2, 4, "", "", "Find a name or a place", QRect(left, 170, w, h), "Search"},
            {3, 5, "", "", "Music on or off", QRect(left, 220, w, h), "Music"},
            {4, 3, "FILES00000001\\family.ged", "", "The family tree", QRect(right, 70, w, h), "Family Tree"},
            {5, 6, "example.org", "", "Our family's web site", QRect(right, 120, w, h), "Web Site"},
            {6, 7, "family@example.org", "", "Write to us", QRect(right, 170, w, h), "E-mail"},
            {7, 8, "", "", "Close the presentation", QRect(right, 220, w, h), "Exit"},
        };
        return page;
    }
};
