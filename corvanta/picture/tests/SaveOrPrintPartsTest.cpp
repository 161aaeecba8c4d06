#include "SaveOrPrintParts.h"

#include <gtest/gtest.h>

using namespace mdlSaveOrPrint;

namespace {

// Fixed metrics: a "T" is twice the point size high, any other text 40
// pixels a line; every character is as wide as the point size.
class FixedMeasure final : public TextMeasure {
public:
    double Width(const QString& text, const QFont& font) const override
    {
        qsizetype widest = 0;
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            widest = std::max(widest, line.size());
        return double(widest) * font.pointSize();
    }
    double Height(const QString& text, const QFont& font) const override
    {
        if (text == QStringLiteral("T"))
            return 2.0 * font.pointSize();
        return 40.0 * (text.count(QStringLiteral("\r\n")) + 1);
    }
};

QFont Ten()
{
    QFont f;
    f.setPointSize(10);
    return f;
}

} // namespace

TEST(SaveOrPrintParts, StripSizesForA1200x900Picture)
{
    const FixedMeasure m;
    EXPECT_EQ(TitleStripSize(1200, 900), QSize(2400, 150));
    EXPECT_EQ(DateStripSize(1200, 900), QSize(2400, 75));
    EXPECT_EQ(CaptionStripSize(1200, 900, 120), QSize(2400, 220));
    EXPECT_EQ(CaptionStripSize(1200, 100, 400), QSize(2400, 200)); // at most 2H
    EXPECT_EQ(TitlePointSize(m, "Arial", "Grandma", 1200, 900), 38); // "T" reaches 2 x 38 = 76
    EXPECT_EQ(TitlePointSize(m, "Arial", QString(100, 'x'), 1200, 900), 22); // 100 x 22 fits 2300
    EXPECT_EQ(TitlePointSize(m, "Arial", QString(5000, 'x'), 1200, 900), 2); // never below 2 points

    EXPECT_EQ(TitleStrip(m, "Arial", "Grandma", 1200, 900).size(), QSize(1200, 75));
    EXPECT_EQ(DateStrip(m, "Arial", "1950", 1200, 900).size(), QSize(1200, 38));
    // Three lines at the caption size (26 points: 2300 / 26 = 88 characters a line).
    const QString caption = QString(60, 'a') + " " + QString(60, 'b') + " " + QString(60, 'c');
    EXPECT_EQ(CaptionStrip(m, "Arial", caption, 1200, 900).size(), QSize(1200, 110));
    EXPECT_TRUE(TitleStrip(m, "Arial", " (none) ", 1200, 900).isNull());
    EXPECT_TRUE(CaptionStrip(m, "Arial", "", 1200, 900).isNull());

    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QImage title = TitleStrip(m, "Arial", "Grandma", 1200, 900);
    const QImage composed = Compose(title, QImage(), picture, QImage());
    EXPECT_EQ(composed.size(), QSize(1200, 975));
    EXPECT_EQ(composed.pixel(600, 80), qRgb(255, 0, 0));
    EXPECT_EQ(composed.pixel(1190, 2), qRgb(255, 255, 255));
}

TEST(SaveOrPrintParts, CaptionWrapping)
{
    const FixedMeasure m;
    const struct {
        const char* caption;
        const char* wrapped;
    } cases[] = {
        {"aaaa bbbbbbb", "aaaa\r\nbbbbbbb"},              // the blank goes
        {"abcdefghijklmno", "abcdefghijklmno"},           // no break before: whole
        {"aaaaaaaaaa b", "aaaaaaaaaa\r\n b"},             // the overflowing blank starts the line
        {"aaa.bbbbbbbbb", "aaa\r\nbbbbbbbbb"},            // a full stop at the break goes
        {"ab-cdefghijkl", "ab\r\ncdefghijkl"},            // so does a hyphen
        {"aa bb\r\ncccccccc", "aa bb\r\ncccccccc"},      // a line break is kept
        {"aaaaaaaaa\r\nbb cc dd ee", "aaaaaaaaa\r\nbb cc dd\r\nee"}, // only the current line is measured
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapCaption(m, Ten(), QString::fromLatin1(c.caption), 100), QString::fromLatin1(c.wrapped))
            << c.caption;
}

TEST(SaveOrPrintParts, PresenceAndPrintedSize)
{
    EXPECT_FALSE(TextPresent("  "));
    EXPECT_FALSE(TextPresent("(None)"));
    EXPECT_TRUE(TextPresent("None"));
    // Five-fold only strictly inside 85 %: 340 x 5 = 1700 = 0.85 x 2000 is fitted.
    EXPECT_EQ(PrintedSize(QSize(100, 50), QSizeF(2000, 4000)), QSizeF(500, 250));
    EXPECT_EQ(PrintedSize(QSize(340, 100), QSizeF(2000, 4000)), QSizeF(1700, 500));
    EXPECT_EQ(PrintedSize(QSize(100, 400), QSizeF(2000, 1000)), QSizeF(212.5, 850));
}
