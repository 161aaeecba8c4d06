/*
 * Checks the helpers that windows share, from the list of loaded windows and the fitting of
 * captions to the choice of fonts and the scaling of controls. Several helpers keep their state in
 * mdlKNVL globals, which outlive a test, so the tests set the ones they depend on. Message boxes
 * are caught by BoxRecorder, so no test waits for a user. Where a caption test needs a text width,
 * it measures with the label's own font.
 */
#include "ControlTag.h"
#include "FormMessageBox.h"
#include "TestEnvironment.h"
#include "mdlKNVLForms.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Reads the plain boxes instead of showing them.
class BoxRecorder {
public:
    BoxRecorder()
    {
        // The handler holds this object's address, so it has to be taken away again before the
        // recorder is gone.
        cv::SetFormBoxHandler([this](const QString& text, const QString& title, cv::FormBoxIcon) {
            texts.append(text);
            titles.append(title);
        });
    }
    ~BoxRecorder() { cv::SetFormBoxHandler({}); }
    QStringList texts;
    QStringList titles;
};

TEST(FormList, RegistersWindowsByNameInLoadingOrder)
{
    BoxRecorder boxes;
    // The list is global and may hold names from an earlier test.
    mdlKNVL::FormList.clear();
    QWidget a, b, c;
    a.setObjectName(QStringLiteral("frmItem"));
    b.setObjectName(QStringLiteral("frmOrganizer"));
    c.setObjectName(QStringLiteral("frmItem"));
    mdlKNVL::FormLoaded(&a);
    mdlKNVL::FormLoaded(&b);
    mdlKNVL::FormLoaded(&c);
    EXPECT_EQ(mdlKNVL::FormList, QStringList({"frmItem", "frmOrganizer", "frmItem"}));
    // The name is found whatever its letter case.
    EXPECT_TRUE(mdlKNVL::IsFormLoaded(QStringLiteral("FRMORGANIZER")));
    mdlKNVL::FormUnloaded(&a);
    // Entries are names, not windows: unloading one frmItem takes away the first such entry, and
    // the other stays for the second window.
    EXPECT_EQ(mdlKNVL::FormList, QStringList({"frmOrganizer", "frmItem"}));
    EXPECT_TRUE(mdlKNVL::IsFormLoaded(QStringLiteral("frmItem")));

    QWidget stranger;
    stranger.setObjectName(QStringLiteral("frmNeverLoaded"));
    mdlKNVL::FormUnloaded(&stranger);
    // An unknown name is reported in a box and leaves the list alone.
    EXPECT_EQ(boxes.texts, QStringList({"Not found in FormList: frmNeverLoaded"}));
    EXPECT_EQ(mdlKNVL::FormList, QStringList({"frmOrganizer", "frmItem"}));
    mdlKNVL::FormUnloaded(&b);
    mdlKNVL::FormUnloaded(&c);
    EXPECT_FALSE(mdlKNVL::IsFormLoaded(QStringLiteral("frmItem")));
}

TEST(FitLabelCaption, ShortensWithDotsAndKeepsTheFullTextAsToolTip)
{
    QLabel label;
    label.resize(80, 20);
    const QString text = QStringLiteral("C:/Users/Someone/Pictures/Family Reunion 1987/Grandma at the lake.jpg");
    mdlKNVL::FitLabelCaption(&label, text);
    const QString shown = label.text();
    ASSERT_TRUE(shown.endsWith(QLatin1String("...")));
    // Without the three dots, what is left must be the beginning of the text.
    const QString kept = shown.chopped(3);
    EXPECT_TRUE(text.startsWith(kept));
    const QFontMetrics fm(label.font());
    // The text must be narrower than the label, not just as wide; together with the next check
    // this pins the longest beginning that fits.
    EXPECT_LT(fm.horizontalAdvance(shown), 80);
    // One more character would not fit.
    EXPECT_GE(fm.horizontalAdvance(text.left(kept.size() + 1) + QStringLiteral("...")), 80);
    EXPECT_EQ(label.toolTip(), text);

    mdlKNVL::FitLabelCaption(&label, QStringLiteral("Short"));
    EXPECT_EQ(label.text(), QStringLiteral("Short"));
    EXPECT_TRUE(label.toolTip().isEmpty());

    // "NO STRING HERE" fits the present caption again after a resize.
    label.setText(text);
    label.resize(120, 20);
    mdlKNVL::FitLabelCaption(&label, QStringLiteral("NO STRING HERE"));
    EXPECT_TRUE(label.text().endsWith(QLatin1String("...")));
    // The same text gets 120 pixels instead of 80, so more of it must show.
    EXPECT_GT(label.text().size(), shown.size());
}

TEST(FitLabelCaption, TooNarrowEvenForDotsKeepsTheFullCaption)
{
    QLabel label;
    label.resize(6, 20);
    mdlKNVL::FitLabelCaption(&label, QStringLiteral("Slideshow Music"));
    EXPECT_EQ(label.text(), QStringLiteral("Slideshow Music"));
    // The tool tip is set here although no dots were added, because the label cannot show the
    // whole caption.
    EXPECT_EQ(label.toolTip(), QStringLiteral("Slideshow Music"));
}

TEST(FitLabelCaption, ABorderTakesTwoPixels)
{
    QLabel label;
    const QString text = QStringLiteral("Exactly");
    // One pixel more than the text, the least that counts as fitting. The box then takes two,
    // which leaves one pixel less than the text needs.
    const int w = QFontMetrics(label.font()).horizontalAdvance(text) + 1;
    label.resize(w, 20);
    mdlKNVL::FitLabelCaption(&label, text);
    EXPECT_EQ(label.text(), text);
    label.setFrameShape(QFrame::Box);
    mdlKNVL::FitLabelCaption(&label, text);
    EXPECT_NE(label.text(), text);
}

TEST(GetValidFontName, FallsBackToArialThenToASystemFont)
{
    // Each name stands between ~@~ marks, the first and last too, so a whole name can be searched
    // for with its marks. The capitals copy is separate and has to be renewed with each change of
    // the list.
    mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~");
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    QString empty;
    EXPECT_EQ(mdlKNVL::GetValidFontName(empty), QStringLiteral("ARIAL"));
    // The argument is passed by reference and receives the chosen name as well.
    EXPECT_EQ(empty, QStringLiteral("ARIAL"));
    QString lower = QStringLiteral("arial");
    // A name that is found comes back in the caller's letter case, not the list's.
    EXPECT_EQ(mdlKNVL::GetValidFontName(lower), QStringLiteral("arial"));
    QString missing = QStringLiteral("Comic Sans MS");
    EXPECT_EQ(mdlKNVL::GetValidFontName(missing), QStringLiteral("Arial"));
    mdlKNVL::InstalledFonts = QStringLiteral("~@~Times New Roman~@~");
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    // With Arial gone from the list too, the result depends on the machine, so the test asks only
    // for some name.
    EXPECT_FALSE(mdlKNVL::GetValidFontName(missing).isEmpty());
    mdlKNVL::InstalledFonts.clear();
    mdlKNVL::InstalledFontsUpper.clear();
    mdlKNVL::LoadFontList();
    // Needs Liberation Sans installed where the test runs.
    EXPECT_TRUE(mdlKNVL::InstalledFontsUpper.contains(QLatin1String("~@~LIBERATION SANS~@~")));
}

TEST(SmallHelpers, DarkenColorAndMegabytes)
{
    // The results agree with 40 % of each colour byte, rounded to nearest: 255 gives 102, and
    // below 1 gives 0.4 and so 0, 3 gives 1.2 and so 1, 4 gives 1.6 and so 2.
    EXPECT_EQ(mdlKNVL::DarkenColor(0xFFFFFF), 102 + 256 * 102 + 65536 * 102);
    EXPECT_EQ(mdlKNVL::DarkenColor(1 + 256 * 3 + 65536 * 4), 0 + 256 * 1 + 65536 * 2);

    QLabel label;
    // With false the property counts bytes and one megabyte is added to the result, so 5 MB shows
    // as 6 and 0 as 1. With true it already counts megabytes and is shown as it is, with a
    // thousands separator.
    label.setProperty(mdlKNVL::kMegabytesProperty, 5.0 * 1024 * 1024);
    mdlKNVL::ShowMegabytes(&label, false);
    EXPECT_EQ(label.text(), QStringLiteral("6 MB"));
    label.setProperty(mdlKNVL::kMegabytesProperty, 0);
    mdlKNVL::ShowMegabytes(&label, false);
    EXPECT_EQ(label.text(), QStringLiteral("1 MB"));
    label.setProperty(mdlKNVL::kMegabytesProperty, 4700);
    mdlKNVL::ShowMegabytes(&label, true);
    EXPECT_EQ(label.text(), QStringLiteral("4,700 MB"));
}

TEST(SmallHelpers, PlaceholderTextIsSelected)
{
    for (const char* text : {"(none)", "(Untitled)", "(NONE)"}) {
        QLineEdit box(QString::fromLatin1(text));
        // Starts with nothing selected, so a selection can come only from the helper.
        box.deselect();
        mdlKNVL::SelectPlaceholderText(&box);
        EXPECT_EQ(box.selectedText(), QString::fromLatin1(text));
    }
    QLineEdit other(QStringLiteral("Grandma"));
    other.deselect();
    mdlKNVL::SelectPlaceholderText(&other);
    EXPECT_TRUE(other.selectedText().isEmpty());
}

TEST(SmallHelpers, DebugMessagesOnlyInDebugMode)
{
    BoxRecorder boxes;
    mdlKNVL::DebugMode = false;
    mdlKNVL::DebugMessage(QStringLiteral("hidden"));
    mdlKNVL::DebugMode = true;
    mdlKNVL::DebugMessage(QStringLiteral("shown"));
    // Off again, as later tests share this global.
    mdlKNVL::DebugMode = false;
    EXPECT_EQ(
        boxes.texts, QStringList({"shown\n\n(To turn off debug messages, do Ctrl-Shift-F12 from the main menu.)"}));
    EXPECT_EQ(boxes.titles, QStringList({"Debug Message"}));
}

TEST(SmallHelpers, ShowTaggedControls)
{
    QWidget w;
    auto* a = new QPushButton(&w);
    auto* b = new QPushButton(&w);
    cv::SetTag(a, QStringLiteral("AnchorR Advanced"));
    mdlKNVL::ShowTaggedControls(&w, QStringLiteral("Advanced"), false);
    // The window is never shown, so isVisible would be false for both buttons; isHidden tells
    // whether the button itself was hidden.
    EXPECT_TRUE(a->isHidden());
    EXPECT_FALSE(b->isHidden());
    mdlKNVL::ShowTaggedControls(&w, QStringLiteral("Advanced"), true);
    EXPECT_FALSE(a->isHidden());
}

TEST(SmallHelpers, ShowFileIconKeepsTheTypeName)
{
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/notes.txt");
    cv::testing::WriteBytes(path, "family notes");
    QLabel icon;
    EXPECT_EQ(mdlKNVL::ShowFileIcon(path, &icon), 0);
    EXPECT_FALSE(mdlKNVL::FileTypeName.isEmpty());
    EXPECT_EQ(mdlKNVL::FileDisplayName, QStringLiteral("notes.txt"));
    mdlKNVL::ShowFileIcon(path + QStringLiteral(".missing"), &icon);
    // A missing file must clear the type name and the icon left by the call before.
    EXPECT_TRUE(mdlKNVL::FileTypeName.isEmpty());
    EXPECT_TRUE(icon.pixmap().isNull());
}

TEST(ScaleFormControls, LargeFontsShrinkOnlyTheNamedContainer)
{
    QWidget w;
    auto* bar = new QWidget(&w);
    bar->setObjectName(QStringLiteral("pctToolbar"));
    bar->setGeometry(0, 0, 400, 60);
    auto* button = new QPushButton(bar);
    button->setGeometry(50, 10, 100, 40);
    auto* autoLabel = new QLabel(QStringLiteral("Auto"), bar);
    autoLabel->setGeometry(200, 10, 50, 20);
    autoLabel->setProperty("AutoSize", true);
    auto* outside = new QPushButton(&w);
    outside->setGeometry(50, 100, 100, 40);

    mdlKNVL::ScreenScaleFactor = 1.0f;
    mdlKNVL::ScaleFormControls(&w, QStringLiteral("pctToolbar"));
    EXPECT_EQ(button->geometry(), QRect(50, 10, 100, 40));

    mdlKNVL::ScreenScaleFactor = 0.8f;
    mdlKNVL::ScaleFormControls(&w, QStringLiteral("pctToolbar"));
    // Put back before the checks, so a failing one cannot leave the factor for later tests.
    mdlKNVL::ScreenScaleFactor = 1.0f;
    // Position and size times 0.8: 50 to 40, 10 to 8, 100 to 80, 40 to 32.
    EXPECT_EQ(button->geometry(), QRect(40, 8, 80, 32));
    // A label marked AutoSize is moved but keeps its size.
    EXPECT_EQ(autoLabel->geometry(), QRect(160, 8, 50, 20));
    EXPECT_EQ(outside->geometry(), QRect(50, 100, 100, 40));
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 400, 60));
}

} // namespace
