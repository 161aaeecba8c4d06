// A first menu made from a library template in the real program, on a fresh
// account: Corvanta in its own process on a virtual X display (Xvfb), driven
// by pointer and keys (xdotool). A new project; Design Menu on a blank page;
// File > Import Image > From File... with a shipped template typed into the
// file chooser; a new button whose function is the web site
// "www.example.org"; "Liberation Serif" from the font list (opened by a click
// on the font's name; the Font button shows it again, and Esc keeps the
// font); the text's shadow 6 deep; Save. What was written is
// read from the outside; the page opened again writes nothing, and a save of
// it writes every file of the page the same again.
#include "CorvantaUser.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

using cv::testing::WaitFor;

namespace {

// Every file of a folder by name.
QMap<QString, QByteArray> FolderBytes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files.insert(name, cv::testing::ReadBytes(folder + name));
    return files;
}

// The blocks of the page file that start with `head` ("!~{Text Object").
QStringList Blocks(const QString& text, const QString& head)
{
    QStringList blocks;
    qsizetype at = text.indexOf(head);
    while (at >= 0) {
        const qsizetype next = text.indexOf(head, at + head.size());
        blocks << text.mid(at, next < 0 ? -1 : next - at);
        at = next;
    }
    return blocks;
}

} // namespace

TEST(MenuDesignerBlackBox, AMenuFromALibraryTemplateWithAWebSiteButtonIsSavedAndSavedAgainTheSame)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(QFileInfo(cv::testing::kCorvanta).isExecutable());

    const QString home = cv::testing::MakeTempDir("blackbox-menu");
    cv::testing::ProgramOnDisplay corvanta(home, QStringLiteral(CV_GRAB_DIR "/blackbox_menu"));
    ASSERT_FALSE(corvanta.DisplayName().isEmpty()) << "Xvfb did not start";
    const cv::testing::Desktop desk = corvanta.Desk();
    ASSERT_TRUE(cv::testing::StartCorvanta(corvanta));

    // Each window is answered once the program waits for the user: at most
    // two clock ticks of CPU in the last 600 ms, as the designer's text box
    // may have the focus, and its blinking cursor costs a tick now and then.
    const auto settle = [&] { corvanta.Settle(600, 2); };
    const cv::testing::CorvantaUser user(desk, home, settle);
    QString main;
    int menuBar = 0;
    ASSERT_NO_FATAL_FAILURE(user.AnswerTheTip(main, menuBar));

    // The first run put the shipped templates into the user's library.
    const QString templateFile = home + "/.local/state/Corvanta/Templates/Evening Blue.fim";
    ASSERT_TRUE(QFileInfo(templateFile).isFile()) << templateFile.toStdString();

    ASSERT_NO_FATAL_FAILURE(user.NewProject(main, "Evening Menu", "01_new_project"));
    // Design Menu: a blank page of the presentation size.
    QString designer;
    ASSERT_NO_FATAL_FAILURE(
        user.DesignBlankMenu(main, menuBar, {"02_getting_started_blank", "", "03_designer_blank"}, designer));

    // File > Import Image > From File...: the template's path typed into the
    // file chooser.
    desk.Click(designer, 20, 8);
    settle();
    desk.Click(designer, 74, 75);
    settle();
    desk.Grab("root", "04_import_image_menu");
    desk.Click(designer, 370, 141);
    const QString chooser = desk.WaitForWindow("Open Template...");
    ASSERT_FALSE(chooser.isEmpty()) << "From File... opened no file chooser";
    ASSERT_TRUE(desk.ChooseFile(corvanta.Pid(), chooser, "Open Template...", templateFile))
        << "the file chooser stayed";
    settle();
    desk.Grab(designer, "06_template_in");

    // The Button tool adds a button, which stays selected.
    desk.Click(designer, 45, 150);
    settle();
    desk.Grab(designer, "07_button_added");

    // Selected Object > Choose Function: Web Site with its address.
    desk.Click(designer, 92, 8);
    settle();
    desk.Click(designer, 118, 73);
    const QString function = desk.WaitForWindow("Select Button Function");
    ASSERT_FALSE(function.isEmpty()) << "Choose Function opened no dialog";
    settle();
    desk.Click(function, 80, 207); // Web Site
    settle();
    desk.Click(function, 398, 286); // the address box
    desk.Type("www.example.org");
    settle();
    desk.Grab(function, "08_web_site");
    desk.Click(function, 425, 387); // OK
    ASSERT_TRUE(desk.Gone("Select Button Function")) << "OK left the function dialog open";
    settle();

    // A click on the font's name opens the font list; "Liberation Serif" is
    // found by typing and taken with Enter.
    desk.Click(designer, 578, 669);
    const QString fonts = desk.WaitForWindow("Font List");
    ASSERT_FALSE(fonts.isEmpty()) << "a click on the font name opened no font list";
    settle();
    desk.Click(fonts, 100, 47);
    desk.Type("Liberation Serif");
    settle();
    desk.Grab(fonts, "09_font_list");
    desk.Keys(fonts, {"Return"});
    ASSERT_TRUE(desk.Gone("Font List"));
    settle();
    desk.Grab(designer, "10_serif_text");

    // The Font button shows the list again; Esc leaves the font as it is.
    desk.Click(designer, 755, 669);
    const QString fontsAgain = desk.WaitForWindow("Font List");
    ASSERT_FALSE(fontsAgain.isEmpty()) << "the Font button opened no font list";
    settle();
    desk.Grab(fontsAgain, "10b_font_list_again");
    desk.Keys(fontsAgain, {"Escape"});
    ASSERT_TRUE(desk.Gone("Font List")) << "Esc left the font list open";
    settle();

    // The category list's Text Special Effects (the list scrolled to its end,
    // then one step back), and the shadow's offset slider set to 6 by keys.
    desk.Wheel(designer, 120, 720, 5, 10);
    settle();
    desk.Wheel(designer, 124, 716, 4, 1);
    settle();
    desk.Click(designer, 92, 724);
    settle();
    // A click at the slider's left end takes it towards 0 and gives it the
    // keys: Home, then two page steps of 3.
    desk.Click(designer, 320, 692);
    desk.Keys(designer, {"Home", "Page_Up", "Page_Up"});
    settle();
    desk.Grab(designer, "11_shadow_6");

    // Save.
    desk.Click(designer, 40, 50);
    const QString page = user.FirstProject() + "FrontPg/";
    ASSERT_TRUE(WaitFor([&] {
        return QFileInfo::exists(page + "Image.knvl") && QFileInfo::exists(page + "FrontPage.jpg");
    })) << "Save wrote no page";
    settle();

    const QByteArray savedText = cv::testing::ReadBytes(page + "Image.knvl");
    const QString text = QString::fromUtf8(savedText);
    EXPECT_TRUE(text.contains("text &{Our Family}&")) << "the template did not come in";
    const QStringList buttons = Blocks(text, "!~{Button");
    const auto web = std::find_if(buttons.begin(), buttons.end(),
        [](const QString& b) { return b.contains("\tfunction &{6}&"); });
    ASSERT_NE(web, buttons.end()) << text.toStdString();
    EXPECT_TRUE(web->contains("function info &{www.example.org}&")) << web->toStdString();
    EXPECT_TRUE(web->contains("function info caption &{www.example.org}&")) << web->toStdString();
    const QStringList texts = Blocks(text, "!~{Text Object");
    const auto serif = std::find_if(texts.begin(), texts.end(),
        [](const QString& t) { return t.contains("font &{Liberation Serif}&"); });
    ASSERT_NE(serif, texts.end()) << text.toStdString();
    EXPECT_TRUE(serif->contains("\t\tshadow &{True}&")) << serif->toStdString();
    EXPECT_TRUE(serif->contains("shadow depth &{6}&")) << serif->toStdString();
    EXPECT_TRUE(serif->contains("part of button &{True}&")) << serif->toStdString();
    EXPECT_EQ(QImage(page + "FrontPage.jpg").size(), QSize(720, 480));

    // Closed and opened again: the page as saved, nothing written.
    const QMap<QString, QByteArray> saved = FolderBytes(page);
    desk.Click(designer, 971, 50); // Close
    ASSERT_TRUE(desk.Gone("Presentation Menu")) << "Close left the designer open";
    settle();
    desk.Click(main, 150, menuBar + 266);
    const QString again = desk.WaitForWindow("Presentation Menu");
    ASSERT_FALSE(again.isEmpty()) << "the designer did not open again";
    settle();
    desk.Grab(again, "12_reopened");
    EXPECT_EQ(cv::testing::ReadBytes(page + "Image.knvl"), savedText);
    EXPECT_TRUE(FolderBytes(page) == saved) << "opening the page changed its files";

    // File > Save Image Changes writes every file of the page the same again.
    QMap<QString, QDateTime> written;
    for (const QFileInfo& f : QDir(page).entryInfoList(QDir::Files))
        written.insert(f.fileName(), f.lastModified());
    const QDateTime before = written.value("Image.knvl");
    desk.Click(again, 20, 8);
    settle();
    desk.Grab("root", "13_file_menu");
    desk.Click(again, 97, 29);
    ASSERT_TRUE(WaitFor([&] {
        const QFileInfo info(page + "Image.knvl");
        return info.exists() && info.lastModified() != before;
    })) << "Save Image Changes wrote nothing";
    settle();
    const QMap<QString, QByteArray> resaved = FolderBytes(page);
    EXPECT_EQ(resaved.keys(), saved.keys());
    for (auto it = saved.begin(); it != saved.end(); ++it)
        EXPECT_TRUE(resaved.value(it.key()) == it.value()) << it.key().toStdString() << " differs";
    QStringList kept;
    for (auto it = written.begin(); it != written.end(); ++it)
        if (QFileInfo(page + it.key()).lastModified() == it.value())
            kept << it.key();
    EXPECT_TRUE(kept.isEmpty()) << "not written again: " << kept.join(", ").toStdString();

    // File > Exit ends the program, the designer closed first.
    desk.Keys(main, {"alt+f", "x"});
    ASSERT_TRUE(corvanta.WaitForEnd()) << "File > Exit did not end the program";
    corvanta.ExpectCleanExit();
}
