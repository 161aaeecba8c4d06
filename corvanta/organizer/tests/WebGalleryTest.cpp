/*
 * Checks the sizes, the XML description and the two web pages that WebGallery produces. The tests
 * call its functions directly with literal input and compare the returned sizes and text, so they
 * need no window, fixture or file. Sizes come in two steps: a picture is first fitted, and the
 * fitted size then gives the thumbnail's step. An Options value selects the format and whether the
 * gallery is for the web site, and it reaches both the description and the layout.
 */
#include "WebGallery.h"

#include <gtest/gtest.h>

TEST(WebGalleryTest, PicturesFitInto380AndThumbnailsTakeTheShorterSide)
{
    struct Case {
        QSize picture, fitted, step;
    };
    // Pictures are reduced but not enlarged: 1000x500 shrinks by 0.38 to 380x190, while 300x200
    // stays. The step brings the shorter side to 45, so 380x190 becomes 90x45.
    const Case cases[] = {
        {{1000, 500}, {380, 190}, {90, 45}},
        {{300, 200}, {300, 200}, {68, 45}}, // 67.5 to the even neighbour
        {{200, 200}, {200, 200}, {45, 45}},
        {{500, 1000}, {190, 380}, {45, 90}},
        {{380, 380}, {380, 380}, {45, 45}},
        {{381, 100}, {380, 100}, {171, 45}}, // 99.74 then 171
        {{100, 2000}, {19, 380}, {45, 900}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebGallery::FittedSize(c.picture), c.fitted) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(WebGallery::ThumbnailStep(c.fitted, 45), c.step) << c.picture.width() << "x" << c.picture.height();
    }
    EXPECT_EQ(WebGallery::ThumbnailStep({300, 200}, 65), QSize(98, 65)); // 97.5
    EXPECT_EQ(WebGallery::ThumbnailSize(false), 45);
    EXPECT_EQ(WebGallery::ThumbnailSize(true), 65);
    // The step's centre lies on the square's: 22.5 - 45 and 22.5 - 34, halves to even.
    EXPECT_EQ(WebGallery::ThumbnailOffset(45, 90), -22);
    // 22.5 - 34 is -11.5, whose even neighbour is -12; rounding halves towards zero would give
    // -11.
    EXPECT_EQ(WebGallery::ThumbnailOffset(45, 68), -12);
    EXPECT_EQ(WebGallery::ThumbnailOffset(45, 45), 0);
    // The pair tells half-to-even from other rules: rounding halves up would turn 2.5 into 3, and
    // cutting off would turn 3.5 into 3.
    EXPECT_EQ(WebGallery::RoundHalfEven(2.5), 2);
    EXPECT_EQ(WebGallery::RoundHalfEven(3.5), 4);
}

TEST(WebGalleryTest, TheDescriptionEscapesTextAndFollowsTheFormat)
{
    EXPECT_EQ(WebGallery::XmlEscaped(QStringLiteral("a & <b> \"c\" 'd' é")),
        QStringLiteral("a &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos; é"));
    WebGallery::Options a;
    EXPECT_EQ(WebGallery::DescriptionItem(a, QStringLiteral("x&y.jpg"), QStringLiteral("<Tom>")),
        QStringLiteral("<IMAGE>\n<NAME>x&amp;y.jpg</NAME>\n<CAPTION>&lt;Tom&gt;</CAPTION>\n</IMAGE>\n"));
    WebGallery::Options b;
    // The second format renames the file element, but CAPTION keeps its capitals. A null caption
    // still writes an empty element.
    b.secondFormat = true;
    EXPECT_EQ(WebGallery::DescriptionItem(b, QStringLiteral("x.jpg"), QString()),
        QStringLiteral("<IMAGE>\n<filename>x.jpg</filename>\n<CAPTION></CAPTION>\n</IMAGE>\n"));
    EXPECT_EQ(WebGallery::DescriptionTail(a), QStringLiteral("</SIMPLEVIEWER_DATA>\n"));
    EXPECT_EQ(WebGallery::DescriptionTail(b), QStringLiteral("</simpleviewergallery>\n"));

    // Four thumbnail columns only for a first-format gallery that is not for the web site.
    struct Case {
        bool webSite, second;
        const char* columns;
    };
    for (const Case c : {Case {false, false, "4"}, Case {true, false, "3"}, Case {false, true, "3"}, Case {true, true, "3"}}) {
        WebGallery::Options o;
        o.webSite = c.webSite;
        o.secondFormat = c.second;
        const QString head = WebGallery::DescriptionHead(o);
        EXPECT_TRUE(head.contains(QStringLiteral(" thumbnailColumns=\"%1\" ").arg(QLatin1String(c.columns))))
            << head.toStdString();
        EXPECT_TRUE(head.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<")
            + (c.second ? QStringLiteral("simpleviewergallery ") : QStringLiteral("SIMPLEVIEWER_DATA "))));
        EXPECT_EQ(head.count(QLatin1Char('\n')), 2);
    }
}

TEST(WebGalleryTest, TheSitePageFramesAndLinksTheGalleryPage)
{
    const QString page = WebGallery::IndexPage();
    EXPECT_TRUE(page.startsWith(QStringLiteral("<?php\r\nrequire_once(\"../../header2.php\");\r\n?>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<iframe src=\"index.html\" ")));
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"index.html\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("swf")));
    // Counts full CR LF pairs, so a line ended by a bare LF would leave the total short of 14.
    EXPECT_EQ(page.count(QStringLiteral("\r\n")), 14);
}

TEST(WebGalleryTest, TheGalleryPageHoldsItsTextsSafelyAndNeedsNothingFromOutside)
{
    WebGallery::Options options;
    const QList<WebGallery::GalleryPicture> pictures {
        {QStringLiteral("a b.jpg"), QStringLiteral("</script><b>x</b>"), QStringLiteral("line 1\r\nline 2"),
            QStringLiteral("1952"), QSize(380, 190)},
    };
    const QString page = WebGallery::GalleryPage(options, QStringLiteral("Tom & Jerry"), pictures);
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Tom &amp; Jerry</title>")));
    // The texts stay inside the data: no tag of theirs reaches the page.
    EXPECT_EQ(page.count(QStringLiteral("</script>")), 2);
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    // The brackets are written as script escapes: the script reads the same text, but the HTML
    // parser finds no closing tag in it.
    EXPECT_TRUE(page.contains(QStringLiteral("\\u003c/script\\u003e")));
    EXPECT_FALSE(page.contains(QStringLiteral("http")));
    // Four columns for a gallery of the first format that is not for the site.
    const WebGallery::GalleryLayout layout = WebGallery::LayoutFor(options);
    EXPECT_EQ(layout.columns, 4);
    // Thumbnails count from 0. With 4 columns, number 5 is in column 5 % 4 = 1 and row 5 / 4 = 1,
    // so both coordinates come to 67.
    EXPECT_EQ(layout.ThumbnailTopLeft(5), QPoint(10 + 53 + 4, 10 + 53 + 4));
    options.webSite = true;
    EXPECT_EQ(WebGallery::LayoutFor(options).columns, 3);
}
