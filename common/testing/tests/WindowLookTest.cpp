// What the window checks of the tests see: a letter tile among pictures, a
// cut, clipped or overlapped caption, a help mark given as a plain "?".
#include "WindowLook.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainterPath>
#include <QPushButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Size in pixels, not points, so the letters come out the same height whatever the resolution of
// the screen. Bold is the default, so every caption drawn through this function is bold.
QFont Sans(int px, bool bold = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// A tinted rounded tile with a caption on it, as the letter tiles were.
QImage Tile(int side, QColor tone, const QString& text, int px, QColor ink = Qt::white)
{
    QImage img(side, side, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without this fill the corners outside the rounded shape
    // would be random rather than transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tone.darker(150));
    p.setBrush(tone);
    // The half-pixel inset puts the one-pixel outline on pixel centres: for side 16 the rectangle
    // runs from 0.5 to 15.5 and the outline fills the border pixels 0 and 15. The radius is a
    // fifth of the side, here 3.2; dividing by 5.0 keeps the fraction.
    p.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), side / 5.0, side / 5.0);
    p.setPen(ink);
    p.setFont(Sans(px));
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, text);
    return img;
}

// An image filled with one colour, for the cases that draw their own shape. An opaque colour such
// as white also covers the corners, which a rounded tile leaves transparent.
QImage Blank(QSize size, QColor back = Qt::transparent)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(back);
    return img;
}

// One picture and the answer expected for it. The picture is kept as a function because the table
// is built before main runs, while drawing text needs the application object; it is drawn only
// once the test calls it.
struct PictureCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<QImage()> draw;
    bool tile;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// The cases expected to be tiles come first, the others after them. The latter stay close to a
// tile on purpose: a white shape on a tinted face, a letter that is only a small part, or, last, a
// face with no text stretched from 48 by 48 to 120 by 24.
const PictureCase kPictures[] = {
    {"task_letter", [] { return Tile(16, QColor(150, 90, 160), QStringLiteral("B"), 10); }, true},
    {"task_digit", [] { return Tile(16, QColor(150, 160, 165), QStringLiteral("4"), 10); }, true},
    {"settings_word", [] { return Tile(24, QColor(110, 120, 150), QStringLiteral("MB"), 9); }, true},
    {"product_word", [] { return Tile(48, QColor(160, 120, 60), QStringLiteral("Find"), 13); }, true},
    {"product_letters", [] { return Tile(48, QColor(140, 90, 60), QStringLiteral("CD"), 20); }, true},
    {"dark_letter_on_light", [] { return Tile(24, QColor(230, 230, 220), QStringLiteral("S"), 13, QColor(40, 60, 90)); },
        true},
    {"kind_page_with_letter",
        [] {
            // A white page with a coloured band and the kind's letter on it.
            QImage img = Blank(QSize(24, 24));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QColor(40, 90, 120));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(2.5, 1.5, 19, 21), 3, 3);
            p.fillRect(QRectF(3, 2, 18, 6), QColor(60, 130, 170));
            p.setPen(QColor(50, 110, 140));
            p.setFont(Sans(12));
            // The text box starts at y 8, just where the band (2 to 8) ends, so the letter stands
            // on the white part of the page.
            p.drawText(QRectF(2, 8, 20, 14), Qt::AlignCenter, QStringLiteral("P"));
            return img;
        },
        true},
    {"arrow_on_a_face",
        [] {
            // An empty caption leaves just the tinted face. The white arrow then has the colours
            // of a letter tile, and only its shape tells the two apart.
            QImage img = Tile(20, QColor(61, 94, 109), QString(), 10);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(15, 13), QPointF(5, 13)}));
            return img;
        },
        false},
    {"pause_bars",
        [] {
            QImage img = Tile(48, QColor(61, 94, 109), QString(), 10);
            QPainter p(&img);
            // Two upright white bars, at x 16 to 21 and 27 to 32, with a gap of five pixels:
            // separate strokes much like narrow letters, yet not to be read as text.
            p.fillRect(QRect(16, 12, 6, 24), Qt::white);
            p.fillRect(QRect(27, 12, 6, 24), Qt::white);
            return img;
        },
        false},
    {"play_on_white",
        [] {
            QImage img = Blank(QSize(16, 16), Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(74, 140, 92));
            p.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(13, 8), QPointF(4, 13)}));
            return img;
        },
        false},
    {"help_mark",
        [] {
            QImage img = Blank(QSize(24, 24));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(90, 130, 170));
            p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
            p.setPen(Qt::white);
            p.setFont(Sans(16));
            // This is real text on a tinted face, like the letter tiles, but the face is round and
            // the sign is a question mark; the expected answer is no.
            p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
            return img;
        },
        false},
    {"folder_drawing",
        [] {
            QImage img = Blank(QSize(32, 32));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(45, 70, 80), 2));
            p.setBrush(QColor(194, 181, 160));
            p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(15, 11), QPointF(29, 11), QPointF(29, 27),
                QPointF(3, 27)}));
            return img;
        },
        false},
    {"page_drawing_on_a_tile",
        [] {
            QImage img = Tile(24, QColor(60, 130, 170), QString(), 10);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(7, 4, 10, 16));
            // Three short lines inside the page outline, which spans y 4 to 20. They add fine
            // white detail on a tinted tile without being letters.
            for (int y : {8, 11, 14})
                p.drawLine(QPointF(9, y), QPointF(15, y));
            return img;
        },
        false},
    {"picture_with_small_caption",
        [] {
            QImage img = Blank(QSize(96, 84), QColor(246, 236, 214));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(45, 70, 80), 2));
            p.setBrush(QColor(250, 222, 150));
            p.drawRect(QRectF(30, 8, 36, 40));
            p.drawLine(QPointF(48, 18), QPointF(48, 38));
            p.drawLine(QPointF(38, 28), QPointF(58, 28));
            p.setFont(Sans(13));
            // The caption has only the strip from y 56 to 76, below a drawing that ends near y 48.
            // Letters under a real drawing must not turn the whole picture into a letter tile.
            p.drawText(QRect(0, 56, 96, 20), Qt::AlignCenter, QStringLiteral("New"));
            return img;
        },
        false},
    {"wide_caption_strip", [] { return Tile(48, QColor(60, 94, 109), QString(), 10).scaled(120, 24); }, false},
};

// Empty on purpose: it only ties the parameter type to the name that TEST_P and the instantiation
// below share.
class LetterTile : public ::testing::TestWithParam<PictureCase> { };

TEST_P(LetterTile, ReadsAPlainTileWithLettersAsOneAndADrawingAsNone)
{
    const PictureCase& c = GetParam();
    EXPECT_EQ(cv::testing::IsLetterTile(c.draw()), c.tile);
}

// Names each run after its case, such as
// Pictures/LetterTile.ReadsAPlainTileWithLettersAsOneAndADrawingAsNone/task_letter. Without the
// function the runs would end in bare indexes.
INSTANTIATE_TEST_SUITE_P(Pictures, LetterTile, ::testing::ValuesIn(kPictures),
    [](const ::testing::TestParamInfo<PictureCase>& i) { return std::string(i.param.name); });

// --- captions ------------------------------------------------------------------------

QLabel* Text(QWidget* parent, const QString& text, QRect r)
{
    // The parent owns the label and deletes it, so callers keep the pointer only to change the
    // label further. The rectangle is in the parent's coordinates.
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

// One window layout and the fault expected in it. The builder gets an empty window of 300 by 200
// that is not shown yet.
struct WindowCase {
    const char* name;
    std::function<void(QWidget&)> build;
    const char* fault; // the start of the one fault found, or "" for none
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Each layout with a fault is built to give exactly one, since the test refuses a second. Sizes
// are set by hand, without layouts, so nothing widens a caption that is meant not to fit.
const WindowCase kWindows[] = {
    {"all_whole",
        [](QWidget& w) {
            Text(&w, QStringLiteral("Title"), QRect(10, 10, 200, 20));
            (new QPushButton(QStringLiteral("&OK"), &w))->setGeometry(10, 40, 90, 28);
            auto* wrapped = Text(&w, QStringLiteral("A longer line that wraps onto a second one"), QRect(10, 80, 160, 40));
            wrapped->setWordWrap(true);
        },
        ""},
    {"label_too_narrow",
        [](QWidget& w) { Text(&w, QStringLiteral("(Cannot modify while slideshow is playing)"), QRect(10, 10, 90, 20)); },
        "cut: \"(Cannot modify"},
    {"wrapped_label_too_low",
        [](QWidget& w) {
            // With wrapping on, the width of 120 is no fault in itself; the height of 16 is what
            // leaves no room for the further lines.
            auto* l = Text(&w, QStringLiteral("A longer line that wraps onto a second one"), QRect(10, 10, 120, 16));
            l->setWordWrap(true);
        },
        "cut: \"A longer"},
    {"button_too_narrow",
        [](QWidget& w) { (new QPushButton(QStringLiteral("Autoplay Sound"), &w))->setGeometry(10, 10, 50, 26); },
        "cut: \"Autoplay Sound\""},
    {"label_over_a_panel",
        [](QWidget& w) {
            Text(&w, QStringLiteral("(Cannot modify while playing)"), QRect(10, 60, 220, 20));
            auto* panel = new QFrame(&w);
            // The label covers x 10 to 230 and the panel x 150 to 270, so they share 150 to 230.
            // The panel is created later and therefore lies on top. Its own caption falls in the
            // shared area too, yet just the one fault is expected, named after the covered label.
            panel->setGeometry(150, 40, 120, 60);
            Text(panel, QStringLiteral("Items"), QRect(4, 18, 60, 20));
        },
        "overlap: \"(Cannot modify"},
    {"label_clipped_by_its_panel",
        [](QWidget& w) {
            auto* panel = new QFrame(&w);
            panel->setGeometry(10, 10, 100, 30);
            // The label is 120 wide, but it starts at 60 in a panel of 100, so only 40 pixels of
            // it show. The fault therefore lies in the panel's edge and not in the label's own
            // size.
            Text(panel, QStringLiteral("Start in Left"), QRect(60, 4, 120, 20));
        },
        "clipped by its panel: \"Start in Left\""},
    {"list_cell_too_narrow",
        [](QWidget& w) {
            auto* list = new QListWidget(&w);
            list->setGeometry(10, 10, 90, 80);
            list->addItem(QStringLiteral("Fade"));
            // Only this item is too long for the list; the short one before it shows that cells
            // are judged one by one.
            list->addItem(QStringLiteral("Start in Left Bottom Corner"));
        },
        "cut: \"Start in Left Bottom Corner\""},
    {"help_as_a_question_mark",
        [](QWidget& w) { Text(&w, QStringLiteral("?"), QRect(10, 10, 20, 24)); }, "help as a plain \"?\""},
};

class CaptionLook : public ::testing::TestWithParam<WindowCase> { };

TEST_P(CaptionLook, FindsTheCaptionThatIsCutClippedOrOverlapped)
{
    const WindowCase& c = GetParam();
    QWidget window;
    window.resize(300, 200);
    // Built before the window is shown, because children added to a visible window stay hidden
    // until they are shown themselves.
    c.build(window);
    window.show();
    // Lets the pending show and layout events run, so that the check measures final sizes.
    QApplication::processEvents();
    const QStringList faults = cv::testing::CaptionFaults(window);
    // An empty fault text marks a layout that must give no faults at all; the return keeps it from
    // the count of one below.
    if (!*c.fault) {
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        return;
    }
    // Must be an ASSERT: going on with an empty list would make first() below invalid.
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.first().startsWith(QString::fromLatin1(c.fault))) << faults.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptionLook, ::testing::ValuesIn(kWindows),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

TEST(ShownPictures, NameTheLetterTilesOfAWindowByWhereTheyAre)
{
    QWidget window;
    window.resize(200, 100);
    auto* tile = new QLabel(&window);
    tile->setObjectName(QStringLiteral("imgTask"));
    tile->setPixmap(QPixmap::fromImage(Tile(16, QColor(60, 140, 130), QStringLiteral("S"), 10)));
    tile->setGeometry(10, 10, 16, 16);
    auto* button = new QPushButton(&window);
    button->setObjectName(QStringLiteral("cmdFind"));
    button->setIcon(QIcon(QPixmap::fromImage(Tile(48, QColor(160, 120, 60), QStringLiteral("Find"), 13))));
    // The default icon size of a button is smaller; without this line the 48-pixel tile would be
    // drawn scaled down.
    button->setIconSize(QSize(48, 48));
    button->setGeometry(40, 10, 56, 56);
    auto* list = new QListWidget(&window);
    list->setGeometry(100, 10, 90, 80);
    list->setObjectName(QStringLiteral("lstKinds"));
    list->setIconSize(QSize(24, 24));
    QImage plain = Blank(QSize(24, 24), QColor(200, 200, 200));
    // The list takes ownership of the item. This one has a plain grey icon, so it must be missing
    // from the result.
    list->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(plain)), QStringLiteral("Plain")));
    list->addItem(
        new QListWidgetItem(QIcon(QPixmap::fromImage(Tile(24, QColor(70, 110, 180), QStringLiteral("D"), 13))), QStringLiteral("Doc")));
    window.show();
    QApplication::processEvents();
    // Widgets are given by object name, list entries by list name and row. Rows count from 1: the
    // lettered icon is the second item, hence "row 2".
    EXPECT_EQ(cv::testing::LetterTiles(window), (QStringList {"imgTask", "cmdFind", "lstKinds row 2"}));
}

} // namespace
