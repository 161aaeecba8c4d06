/*
 * Builds the text pieces of the gallery's XML description and its PHP page, and does the size
 * arithmetic for pictures and thumbnails. The functions hold no state. A description is the head,
 * one item per picture and the tail, to be joined in that order with the same Options, since the
 * element names depend on the format. For sizes, a picture goes through FittedSize(), then
 * ThumbnailStep(), and each side of that step through ThumbnailOffset().
 */
#include "WebGallery.h"

#include <QStringList>

#include <cmath>

namespace WebGallery {

namespace {
// Puts the value in as it stands, so text that may hold quotes or markup has to go through
// XmlEscaped() first.
QString Attribute(const QString& name, const QString& value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}
} // namespace

int ThumbnailSize(bool secondFormat) { return secondFormat ? 65 : 45; }

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2, where
// std::round would give 3.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The width is limited first and the rounded height is then checked: 600 x 800 becomes 380 x 507,
// then 285 x 380. An empty size passes unchanged, as only a side above the limit is ever a
// divisor.
QSize FittedSize(QSize picture)
{
    double w = picture.width();
    double h = picture.height();
    if (w > kMaxImageDimension) {
        h = RoundHalfEven(h / w * kMaxImageDimension);
        w = kMaxImageDimension;
    }
    if (h > kMaxImageDimension) {
        w = RoundHalfEven(w / h * kMaxImageDimension);
        h = kMaxImageDimension;
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

// The shorter side is the divisor, so both must be above zero. With t = 45, 380 x 285 gives 60 x
// 45.
QSize ThumbnailStep(QSize fitted, int t)
{
    const double w = fitted.width();
    const double h = fitted.height();
    if (w > h)
        return QSize(RoundHalfEven(w / h * t), t);
    return QSize(t, RoundHalfEven(h / w * t));
}

// For t = 45 a side of 60 gives 22.5 - 30 = -7.5, rounded to -8; a side of 45 gives 0.
int ThumbnailOffset(int t, int stepSide)
{
    const float offset = static_cast<float>(t) / 2.0F - static_cast<float>(stepSide) / 2.0F;
    return RoundHalfEven(offset);
}

QString XmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // One pass over the source, so the ampersand of an inserted entity is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString DescriptionHead(const Options& options)
{
    const bool b = options.secondFormat;
    QString tag = QLatin1Char('<') + (b ? QStringLiteral("simpleviewergallery") : QStringLiteral("SIMPLEVIEWER_DATA"));
    tag += Attribute(QStringLiteral("bgColor"), QStringLiteral("0xFFFFFF"));
    tag += Attribute(QStringLiteral("maxImageDimension"), QString::number(kMaxImageDimension));
    tag += Attribute(QStringLiteral("textColor"), XmlEscaped(options.textColor));
    tag += Attribute(QStringLiteral("frameColor"), QStringLiteral("0x919393"));
    tag += Attribute(QStringLiteral("frameWidth"), QStringLiteral("1"));
    tag += Attribute(QStringLiteral("stagePadding"), QStringLiteral("10"));
    // Four columns only for the first format outside the web site; LayoutFor() repeats this rule
    // for the HTML page, so both have to change together.
    tag += Attribute(QStringLiteral("thumbnailColumns"), !b && !options.webSite ? QStringLiteral("4") : QStringLiteral("3"));
    tag += Attribute(QStringLiteral("thumbnailRows"), QStringLiteral("5"));
    tag += Attribute(QStringLiteral("navPosition"), QStringLiteral("left"));
    tag += Attribute(QStringLiteral("navDirection"), QStringLiteral("LTR"));
    tag += Attribute(QStringLiteral("title"), QString());
    tag += Attribute(QStringLiteral("imagePath"), QString());
    tag += Attribute(QStringLiteral("thumbPath"), QString());
    tag += QLatin1Char('>');
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + tag + QLatin1Char('\n');
}

QString DescriptionItem(const Options& options, const QString& fileName, const QString& caption)
{
    // Only this element's name depends on the format; IMAGE and CAPTION stay in capitals in both.
    const QString element = options.secondFormat ? QStringLiteral("filename") : QStringLiteral("NAME");
    return QStringLiteral("<IMAGE>\n<") + element + QLatin1Char('>') + XmlEscaped(fileName) + QStringLiteral("</")
        + element + QStringLiteral(">\n<CAPTION>") + XmlEscaped(caption) + QStringLiteral("</CAPTION>\n</IMAGE>\n");
}

QString DescriptionTail(const Options& options)
{
    return options.secondFormat ? QStringLiteral("</simpleviewergallery>\n") : QStringLiteral("</SIMPLEVIEWER_DATA>\n");
}

QString IndexPage()
{
    // The two require_once paths climb two levels, so the page belongs two folders below the
    // header and footer files.
    const QStringList lines {
        QStringLiteral("<?php"),
        QStringLiteral("require_once(\"../../header2.php\");"),
        QStringLiteral("?>"),
        QString(),
        QStringLiteral("<div style=\"height: 400px; width: 750px; border: 1px solid white;\" >"),
        QString(),
        QStringLiteral("<iframe src=\"index.html\" title=\"Picture gallery\" "
                       "style=\"width: 100%; height: 100%; border: 0;\"></iframe>"),
        QString(),
        QStringLiteral("</div>"),
        QStringLiteral("<p><a href=\"index.html\">Open the picture gallery</a></p>"),
        QString(),
        QStringLiteral("<?php"),
        QStringLiteral("require_once(\"../../footer2.php\");"),
        QStringLiteral("?>"),
    };
    QString page;
    for (const QString& line : lines)
        page += line + QStringLiteral("\r\n");
    return page;
}

} // namespace WebGallery
