/*
 * Checks the look given to windows, from plain geometry up to rendered pixels. The ThemePlan tests
 * compare tile origins and shadow rectangles as data, without a widget. Later tests run the theme
 * functions on small widget trees, where tags and object names decide the treatment, and read back
 * captions, cursors, tooltips and grabbed images. The application display name and the frmGraphics
 * form are shared by the whole process, so tests that set state there reset it before they end.
 */
#include "ControlTag.h"
#include "GrabPng.h"
#include "PictureBox.h"
#include "ThemePlan.h"
#include "frmGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using cv::ShadowPiece;

TEST(ThemePlan, TilesCoverTheTargetWithAnInclusiveBound)
{
    // The origins go column by column, with x and y stepping by 64 from 0 while they do not exceed
    // the size: 200 gives 0, 64, 128 and 192, and 100 gives 0 and 64. Comparing lists fixes the
    // order too.
    const QList<QPoint> tiles = cv::TileOrigins(200, 100);
    const QList<QPoint> expected = {{0, 0}, {0, 64}, {64, 0}, {64, 64}, {128, 0}, {128, 64}, {192, 0}, {192, 64}};
    EXPECT_EQ(tiles, expected);
    // A tile that starts exactly at the edge is still painted.
    EXPECT_TRUE(cv::TileOrigins(192, 64).contains(QPoint(192, 64)));
    // 2300 holds 35 whole steps of 64, which with the origin at 0 makes 36 columns; a height of 10
    // needs a single row.
    EXPECT_EQ(cv::TileOrigins(2300, 10).size(), 36);
}

QList<QRect> PiecesOf(const QList<cv::ShadowPlacement>& plan, ShadowPiece piece)
{
    QList<QRect> rects;
    for (const auto& p : plan)
        if (p.piece == piece)
            rects.append(p.rect);
    return rects;
}

TEST(ThemePlan, ShadowOfALowControlIsOneStripOfItsHeight)
{
    // 100 x 50 pixels at (30, 20).
    const auto plan = cv::PlanShadow(QRect(30, 20, 100, 50));
    // The control ends at x = 130 and y = 70, and the bottom-right piece starts 14 pixels left of
    // and 13 above that point, at (116, 57). The bottom strip has to end where that piece begins,
    // so one 64-pixel tile is laid from 116 - 64 = 52 and overlaps the bottom-left piece, which
    // reaches x = 70.
    EXPECT_EQ(PiecesOf(plan, ShadowPiece::Right), QList<QRect>({QRect(130, 20, 20, 50)}));
    EXPECT_EQ(PiecesOf(plan, ShadowPiece::Bottom), QList<QRect>({QRect(52, 70, 64, 20)}));
    // The corner pieces close the plan, so counting from the end finds them whatever the number of
    // strips before them.
    EXPECT_EQ(plan.at(plan.size() - 3), (cv::ShadowPlacement {ShadowPiece::TopRight, QRect(130, 20, 20, 40)}));
    EXPECT_EQ(plan.at(plan.size() - 2), (cv::ShadowPlacement {ShadowPiece::BottomLeft, QRect(30, 70, 40, 20)}));
    EXPECT_EQ(plan.last(), (cv::ShadowPlacement {ShadowPiece::BottomRight, QRect(116, 57, 34, 33)}));
}

TEST(ThemePlan, ShadowOfATallControlIsTiledDownTo13PixelsAboveTheBottom)
{
    const auto plan = cv::PlanShadow(QRect(0, 0, 40, 300));
    const QList<QRect> right = PiecesOf(plan, ShadowPiece::Right);
    // The strips start at 40, below the top-right piece, and advance by 64. After 168 the next
    // would run from 232 to 296, past the limit of 287, so it is pulled up to 287 - 64 = 223 and
    // overlaps its neighbour by 9 pixels.
    const QList<QRect> expected
        = {QRect(40, 40, 20, 64), QRect(40, 104, 20, 64), QRect(40, 168, 20, 64), QRect(40, 223, 20, 64)};
    EXPECT_EQ(right, expected);
    EXPECT_EQ(right.last().bottom() + 1, 300 - 13);
    // A narrow control gets one bottom strip as wide as itself.
    EXPECT_EQ(PiecesOf(plan, ShadowPiece::Bottom), QList<QRect>({QRect(0, 300, 40, 20)}));
    EXPECT_EQ(plan.last().piece, ShadowPiece::BottomRight);
}

// The word goes with its surrounding blanks and the other words stay. It thus marks work still to
// be done: once it is gone, a second pass leaves the label alone.
TEST(ApplyHandCursors, TakesTheWordOutOfTheTagOnce)
{
    QWidget w;
    struct Case {
        const char* before;
        const char* after;
    } cases[]
        = {{" NeedHand ", ""}, {"Large NeedHand ", "Large"}, {"AnchorR NeedHand ", "AnchorR"}, {"AnchorR", "AnchorR"}};
    QList<QLabel*> labels;
    for (const Case& c : cases) {
        auto* l = new QLabel(&w);
        cv::SetTag(l, QString::fromLatin1(c.before));
        labels.append(l);
    }
    mdlGeneralTheme::ApplyHandCursors(&w);
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(cv::Tag(labels[i]), QString::fromLatin1(cases[i].after)) << cases[i].before;
    EXPECT_EQ(labels[0]->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(labels[0]->cursor().hotSpot(), QPoint(13, 6));
    // A widget without its own cursor returns its parent's from cursor(), so the attribute is what
    // tells whether one was set here.
    EXPECT_FALSE(labels[3]->testAttribute(Qt::WA_SetCursor));
    mdlGeneralTheme::ApplyHandCursors(&w);
    EXPECT_EQ(cv::Tag(labels[1]), QStringLiteral("Large"));
}

// Sets the application display name for the life of the object. ApplyFormTheme writes that name
// into captions, so the destructor puts the old one back however the test is left, and later tests
// do not see it.
class TitleScope {
public:
    explicit TitleScope(const QString& title) : m_old(QGuiApplication::applicationDisplayName())
    {
        QGuiApplication::setApplicationDisplayName(title);
    }
    ~TitleScope() { QGuiApplication::setApplicationDisplayName(m_old); }

private:
    QString m_old;
};

// The replacement is case-sensitive and needs the tag word, which may stand among others. Unlike
// NeedHand, the word stays in the tag, so a later pass can still treat a changed caption.
TEST(ApplyFormTheme, ReplacesEveryProductNameInTaggedCaptions)
{
    TitleScope title(QStringLiteral("Pull Folder"));
    QWidget w;
    auto* tagged = new QLabel(QStringLiteral("Welcome to Corvanta. Corvanta, not corvanta."), &w);
    cv::SetTag(tagged, QStringLiteral("ReplaceAppTitle AnchorR"));
    auto* plain = new QPushButton(QStringLiteral("Corvanta"), &w);
    mdlGeneralTheme::ApplyFormTheme(&w);
    EXPECT_EQ(tagged->text(), QStringLiteral("Welcome to Pull Folder. Pull Folder, not corvanta."));
    EXPECT_EQ(plain->text(), QStringLiteral("Corvanta"));
    EXPECT_EQ(cv::Tag(tagged), QStringLiteral("ReplaceAppTitle AnchorR"));
}

// The title contains the name it replaces, so replacing again in the result would add a word on
// each pass, and three passes would end in "Plus Plus Plus". A pass therefore has to recognise the
// result of an earlier one.
TEST(ApplyFormTheme, ATitleHoldingTheProductNameDoesNotGrowOnEveryResize)
{
    TitleScope title(QStringLiteral("Corvanta Plus"));
    QWidget w;
    auto* tagged = new QCheckBox(QStringLiteral("Start Corvanta"), &w);
    cv::SetTag(tagged, QStringLiteral("ReplaceAppTitle"));
    for (int i = 0; i < 3; ++i)
        mdlGeneralTheme::ApplyFormTheme(&w);
    EXPECT_EQ(tagged->text(), QStringLiteral("Start Corvanta Plus"));
    // A caption the window changes later is replaced afresh.
    tagged->setText(QStringLiteral("Close Corvanta"));
    mdlGeneralTheme::ApplyFormTheme(&w);
    EXPECT_EQ(tagged->text(), QStringLiteral("Close Corvanta Plus"));
}

TEST(ApplyFormTheme, HelpIconsWithoutAPictureGetTheHelpTreatment)
{
    TitleScope title(QStringLiteral("Corvanta"));
    QWidget w;
    auto make = [&](const char* name) {
        auto* l = new QLabel(&w);
        l->setObjectName(QLatin1String(name));
        // QLabel starts without a frame, so one is set here to give the later NoFrame check
        // something to prove.
        l->setFrameShape(QFrame::Box);
        return l;
    };
    QLabel* help = make("imgHelpSmall");
    QLabel* green = make("imgHelpSmallGreen");
    QLabel* numbered = make("imgHelpSmall2");
    QLabel* drawn = make("imgHelpSmallBlue");
    QPixmap own(24, 24);
    own.fill(Qt::red);
    drawn->setPixmap(own);
    QLabel* bullet = make("imgFancyBullet3");
    mdlGeneralTheme::ApplyFormTheme(&w);

    const QString tip = QStringLiteral(" Click here for help on this part of Corvanta ");
    EXPECT_EQ(help->toolTip(), tip);
    EXPECT_EQ(help->pixmap().size(), QSize(24, 24));
    EXPECT_EQ(help->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(help->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(green->pixmap().toImage(), frmGraphics::Get().imgHelpSmallGreen.toImage());
    EXPECT_EQ(numbered->toolTip(), tip);
    EXPECT_TRUE(numbered->pixmap().isNull());
    // A label that already has a picture keeps it and gets neither tooltip nor cursor.
    EXPECT_TRUE(drawn->toolTip().isEmpty());
    EXPECT_FALSE(drawn->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(drawn->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(bullet->pixmap().size(), QSize(28, 27));
}

// With a picture box as the target its surface is tiled, but the children are left alone, although
// their tag and name would count if the window were the target.
TEST(ApplyFormTheme, APanelTargetIsTiledAndNothingElse)
{
    TitleScope title(QStringLiteral("Other"));
    QWidget w;
    auto* bar = new cv::PictureBox(&w);
    bar->resize(130, 70);
    auto* inside = new QLabel(QStringLiteral("Corvanta"), bar);
    cv::SetTag(inside, QStringLiteral("ReplaceAppTitle"));
    auto* help = new QLabel(bar);
    help->setObjectName(QStringLiteral("imgHelpSmall"));
    mdlGeneralTheme::ApplyFormTheme(bar);
    EXPECT_EQ(inside->text(), QStringLiteral("Corvanta"));
    EXPECT_TRUE(help->toolTip().isEmpty());
    const QImage tile = frmGraphics::Get().Image1.toImage();
    // (129, 69) is the last pixel of the 130 x 70 box. It falls in the tile that starts at (128,
    // 64), hence tile pixel (1, 5), and proves that the cut-off tiles at the edges are painted.
    EXPECT_EQ(bar->Surface().pixelColor(129, 69), tile.pixelColor(129 - 128, 69 - 64));
    EXPECT_EQ(bar->Surface().pixelColor(5, 5), tile.pixelColor(5, 5));
}

// The sample window that the look is checked on: a message panel with a
// shadow, help icons and a bullet.
class SampleWindow final : public QWidget {
public:
    // The help icons follow the right edge while the rest keeps fixed positions, so a large width
    // puts themed widgets far to the right. The children are owned by their parent widgets, which
    // delete them.
    explicit SampleWindow(int width)
    {
        setObjectName(QStringLiteral("frmSample"));
        resize(width, 300);
        panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Picture1"));
        panel->setGeometry(24, 24, 320, 200);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, QColor(61, 94, 109));
        panel->setPalette(pal);
        cv::SetTag(panel, QStringLiteral("NeedsShadow"));
        auto* text = new QLabel(QStringLiteral("The look of Corvanta: a tiled background, a panel with a drop "
                                               "shadow, help icons and a bullet."),
            panel);
        text->setGeometry(20, 20, 280, 100);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: white;"));
        cv::SetTag(text, QStringLiteral("ReplaceAppTitle"));
        const char* helps[] = {"imgHelpSmall", "imgHelpSmallGreen", "imgHelpSmallBlue"};
        for (int i = 0; i < 3; ++i) {
            auto* h = new QLabel(this);
            h->setObjectName(QLatin1String(helps[i]));
            h->setGeometry(width - 40, 24 + i * 34, 24, 24);
        }
        auto* bullet = new QLabel(this);
        bullet->setObjectName(QStringLiteral("imgFancyBullet1"));
        bullet->setGeometry(24, 250, 28, 27);
        auto* note = new QLabel(QStringLiteral("A themed window"), this);
        note->setGeometry(60, 254, 200, 20);
        picture = new QLabel(this);
        // No tag is set on this label, so its shadow depends on the object name.
        picture->setObjectName(QStringLiteral("imgPicture"));
        picture->setPixmap(frmGraphics::Get().pctTransition1);
        picture->setGeometry(380, 24, 102, 102);
    }
    QWidget* panel;
    QLabel* picture;
};

TEST(ApplyFormTheme, SampleWindowHasTilesAndShadows)
{
    TitleScope title(QStringLiteral("Corvanta"));
    SampleWindow w(560);
    mdlGeneralTheme::ApplyFormTheme(&w);
    const QImage shot = w.grab().toImage();
    cv::testing::GrabPng(&w, QStringLiteral("themed-sample-window"));
    const QImage tile = frmGraphics::Get().Image1.toImage();
    // Background: the tile, repeated.
    EXPECT_EQ(shot.pixelColor(500, 280), tile.pixelColor(500 % 64, 280 % 64));
    // The panel's shadow darkens the background just right of and below it.
    const QColor shaded = shot.pixelColor(24 + 320 + 2, 24 + 100);
    // The panel covers x from 24 to 343, so the probe at 346 is just outside it and within the
    // 20-pixel shadow. Lightness runs from 0 to 255, and the margin of 20 demands a clear
    // darkening.
    const QColor plain = tile.pixelColor((24 + 320 + 2) % 64, (24 + 100) % 64);
    EXPECT_LT(shaded.lightness(), plain.lightness() - 20);
    const QColor below = shot.pixelColor(24 + 160, 24 + 200 + 2);
    EXPECT_LT(below.lightness(), tile.pixelColor((24 + 160) % 64, (24 + 202) % 64).lightness() - 20);
    // The image named imgPicture is shadowed too.
    EXPECT_LT(shot.pixelColor(380 + 102 + 2, 60).lightness(), tile.pixelColor((484) % 64, 60).lightness() - 20);
}

// The right edge falls in the 36th tile column, which starts at 35 * 64 = 2240. The blue help icon
// at x = 2260 must be treated there as well.
TEST(ApplyFormTheme, AVeryWideWindowIsThemedToItsRightEdge)
{
    TitleScope title(QStringLiteral("Corvanta"));
    SampleWindow w(2300);
    mdlGeneralTheme::ApplyFormTheme(&w);
    const QImage shot = w.grab().toImage();
    const QImage tile = frmGraphics::Get().Image1.toImage();
    EXPECT_EQ(shot.pixelColor(2299, 299), tile.pixelColor(2299 % 64, 299 % 64));
    auto* help = w.findChild<QLabel*>(QStringLiteral("imgHelpSmallBlue"));
    EXPECT_FALSE(help->toolTip().isEmpty());
    EXPECT_LT(shot.pixelColor(24 + 320 + 2, 24 + 100).lightness(),
        tile.pixelColor((24 + 322) % 64, 124 % 64).lightness() - 20);
}

// The sample windows are themed before they are shown, when isVisible() is false for their
// children too. The shadow code therefore has to tell an explicit hide() from a window that is not
// yet on screen.
TEST(DrawShadow, AHiddenControlGetsNone)
{
    QWidget w;
    w.resize(200, 200);
    auto* panel = new QWidget(&w);
    panel->setGeometry(10, 10, 100, 100);
    panel->hide();
    mdlKNVL::DrawShadow(panel, &w);
    const QImage shot = w.grab().toImage();
    // A shadow would begin at x = 110 and be 20 pixels wide, so (112, 50) would lie in it and
    // (150, 150) would not; equal colours mean that nothing was drawn.
    EXPECT_EQ(shot.pixelColor(112, 50), shot.pixelColor(150, 150));
}

} // namespace

namespace {

TEST(frmGraphics, PicturesHaveTheirFixedSizes)
{
    const frmGraphics& g = frmGraphics::Get();
    // The shadow sizes match the rectangles expected from PlanShadow: strips of 20 x 64 and 64 x
    // 20, corners of 20 x 40, 40 x 20 and 34 x 33. A picture and the plan have to change together,
    // as do the 64 x 64 tile and TileOrigins.
    const std::pair<const QPixmap*, QSize> sizes[] = {{&g.Image1, {64, 64}}, {&g.pctHand, {32, 32}},
        {&g.imgFancyBulletOnGreen, {28, 27}}, {&g.imgHelpSmall, {24, 24}}, {&g.imgHelpSmallBlue, {24, 24}},
        {&g.imgRight, {20, 64}}, {&g.imgBottom, {64, 20}}, {&g.imgTopRight, {20, 40}}, {&g.imgBottomLeft, {40, 20}},
        {&g.imgBottomRight, {34, 33}}, {&g.pctTransition1, {102, 102}}, {&g.pctStereoPicture, {238, 95}},
        {&g.imgSmallStereo, {215, 69}}, {&g.imgVolumeOn, {69, 24}}};
    for (const auto& [picture, size] : sizes)
        EXPECT_EQ(picture->size(), size);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(g.imgSoundPlayDisabled[i].isNull());
        EXPECT_FALSE(g.imgSoundButtonDown[i].isNull());
    }
    EXPECT_TRUE(mdlKNVL::IsFormLoaded(QStringLiteral("FRMGRAPHICS")));
    EXPECT_FALSE(g.isVisible());
}

TEST(frmGraphics, SharedMenus)
{
    const frmGraphics& g = frmGraphics::Get();
    EXPECT_EQ(g.mnuSoundOptions->title(), QStringLiteral("Sound Options"));
    EXPECT_EQ(g.mnuAddSound->title(), QStringLiteral("&Add Sound"));
    EXPECT_FALSE(g.mnuAddProject->isVisible());
    EXPECT_FALSE(g.mnuUndo->isVisible());
    QStringList shown;
    for (QAction* a : g.mnuRichText->actions())
        if (a->isVisible())
            shown.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(shown, QStringList({"C&ut", "C&opy", "&Paste", "&Delete", "-", "Select &All"}));
}

TEST(frmGraphics, RichTextMenuKeepsFormattingInsideTheProgram)
{
    frmGraphics& g = frmGraphics::Get();
    QTextEdit from, to;
    from.setHtml(QStringLiteral("Dear <b>Grandma</b>"));
    QTextCursor c = from.textCursor();
    // "Dear " takes positions 0 to 4, so 5 to 12 selects the seven letters of the bold word.
    c.setPosition(5);
    c.setPosition(12, QTextCursor::KeepAnchor);
    from.setTextCursor(c);
    g.rt = &from;
    g.mnuCut_Click();
    EXPECT_EQ(from.toPlainText(), QStringLiteral("Dear "));
    g.rt = &to;
    g.mnuPaste_Click();
    EXPECT_EQ(to.toPlainText(), QStringLiteral("Grandma"));
    EXPECT_TRUE(to.toHtml().contains(QLatin1String("font-weight:700"))
        || to.toHtml().contains(QLatin1String("font-weight:600")));
    g.mnuSelectAll_Click();
    EXPECT_EQ(to.textCursor().selectedText(), QStringLiteral("Grandma"));
    g.mnuDelete_Click();
    EXPECT_TRUE(to.toPlainText().isEmpty());
    // Both boxes are locals while the form outlives the test, so a pointer left here would dangle.
    g.rt = nullptr;
    g.mnuPaste_Click(); // no box: nothing happens
}

} // namespace
