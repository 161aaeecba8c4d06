// Corvanta started on a fresh account with a family-tree export on its
// command line, as an exporting program would start it: its own process on a
// virtual X display (Xvfb), driven by pointer and keys (xdotool). The first
// run copies the jump-start templates, the import asks for a new project and
// brings in a data file and two pictures, and the jump-start offer that
// follows is taken: a template, a title, a picture, the family-file,
// scrapbook and e-mail buttons. Finish opens the designer on the built menu;
// the project keeps no page until Save. What it wrote is checked from the
// outside, and every page is kept as a picture.
#include "CorvantaUser.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using cv::testing::WaitFor;

namespace {

const QString kGrabs = QStringLiteral(CV_GRAB_DIR "/blackbox_jumpstart/");

QString Obj(const QString& name, const QString& body, const QString& tabs = QString())
{
    return tabs + "!~{" + name + "\r\n" + body + tabs + name + "}~!\r\n";
}

QString Fld(const QString& name, const QString& value, const QString& tabs = QStringLiteral("\t"))
{
    return tabs + name + " &{" + value + "}&\r\n";
}

// A family-tree program's export: its data file and one person with two
// pictures, a large one (red to yellow) and a small one.
QString WriteExport(const QString& dir)
{
    QImage harbour(640, 480, QImage::Format_RGB32);
    {
        QPainter p(&harbour);
        QLinearGradient g(0, 0, 0, 480);
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::yellow);
        p.fillRect(harbour.rect(), g);
    }
    harbour.save(dir + "/harbour.jpg", "JPG", 90);
    QImage portrait(200, 150, QImage::Format_RGB32);
    portrait.fill(QColor(70, 130, 180));
    portrait.save(dir + "/portrait.jpg", "JPG", 90);
    cv::testing::WriteBytes(dir + "/Hansen.ftw", "family data");

    const QString file = dir + "/Hansen.cvimport";
    cv::testing::WriteBytes(file,
        (Obj("GENERAL", Fld("WhichProgram", "Raredo Tree Maker") + Fld("Data Filename", dir + "/Hansen.ftw"))
            + Obj("MEDIA",
                Obj("MEDIAFILE",
                    Fld("id", "1", "\t\t") + Fld("filename", dir + "/harbour.jpg", "\t\t")
                        + Fld("caption", "The harbour", "\t\t"),
                    "\t")
                    + Obj("MEDIAFILE", Fld("id", "2", "\t\t") + Fld("filename", dir + "/portrait.jpg", "\t\t"), "\t"))
            + Obj("PEOPLE",
                Obj("Person",
                    Fld("RaredoName", "Hansen", "\t\t") + Fld("GivenName", "Karen", "\t\t")
                        + Fld("Media", "1~2", "\t\t"),
                    "\t")))
            .toUtf8());
    return file;
}

// The top-level sections of a page named `name`, in order.
QStringList Sections(const QString& page, const QString& name)
{
    QStringList found;
    const QString open = "\n!~{" + name + "\r\n", close = "\n" + name + "}~!";
    const QString text = '\n' + page;
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at + 1)) {
        const qsizetype end = text.indexOf(close, at);
        found << text.mid(at + 1, end < 0 ? -1 : end - at + close.size() - 1);
    }
    return found;
}

QString FieldOf(const QString& section, const QString& name)
{
    const QRegularExpressionMatch m
        = QRegularExpression("\n\\s*" + QRegularExpression::escape(name) + " &\\{([^}]*)\\}&").match(section);
    return m.hasMatch() ? m.captured(1) : QString();
}

int Brightness(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c);
}

} // namespace

TEST(JumpstartBlackBox, AFamilyTreeExportOnTheCommandLineJumpStartsTheFirstMenu)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(QFileInfo(cv::testing::kCorvanta).isExecutable());

    const QString home = cv::testing::MakeTempDir("blackbox-jumpstart");
    const QString exportFile = WriteExport(cv::testing::MakeTempDir("jumpstart-export"));
    const QString jumpStarts = home + "/.local/state/Corvanta/JumpStarts/";
    const QString project = home + "/.local/share/Corvanta/Projects/KVP00001/";
    const QString temp = home + "/.local/share/Corvanta/Temp/";
    ASSERT_FALSE(QFileInfo::exists(jumpStarts));
    QDir(kGrabs).removeRecursively();
    QDir().mkpath(kGrabs);

    cv::testing::ProgramOnDisplay corvanta(home, kGrabs);
    ASSERT_FALSE(corvanta.DisplayName().isEmpty()) << "Xvfb did not start";
    const cv::testing::Desktop desk = corvanta.Desk();
    ASSERT_TRUE(cv::testing::StartCorvanta(corvanta, {exportFile}));
    // Each window is answered once the program waits for the user.
    const auto settle = [&] { corvanta.Settle(); };

    // The import needs a project: none is open, so a new one is asked for
    // (no tip of the day before it, the program was started with a file).
    const QString details = desk.WaitForWindow("New Project");
    ASSERT_FALSE(details.isEmpty()) << "the import asked for no project";
    QString main;
    ASSERT_TRUE(WaitFor([&] {
        for (const QString& w : desk.Windows("Corvanta"))
            if (desk.Size(w).width() == 900)
                main = w;
        return !main.isEmpty();
    })) << "no main window";
    EXPECT_TRUE(desk.Windows("Tip of the Day").isEmpty());
    for (const char* name : {"Classic Blue", "Heritage Sepia", "Forest Green"}) {
        EXPECT_TRUE(QFileInfo::exists(jumpStarts + name + "/Image.knvl")) << name;
        EXPECT_TRUE(QFileInfo::exists(jumpStarts + name + "/FrontPageThumb.jpg")) << name;
    }
    settle();
    desk.Focus(details);
    desk.Type("Hansen Family");
    desk.Keys(details, {"Tab"});
    desk.Type("Ann");
    settle();
    desk.Grab(details, "01_new_project");
    desk.Click(details, 295, 304);
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(project + "project.knvl"); })) << "no project made";

    // The import window brings in the data file and the two pictures.
    const QString files = project + "Files/";
    const QString importWindow = desk.WaitForWindow("Import");
    ASSERT_FALSE(importWindow.isEmpty()) << "no import window";
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(project + "reload.txt"); })) << "the import did not finish";
    settle();
    EXPECT_TRUE(QFileInfo::exists(files + "FILES00000001/Hansen.ftw"));
    EXPECT_TRUE(QFileInfo::exists(files + "FILES00000002/harbour.jpg"));
    EXPECT_TRUE(QFileInfo::exists(files + "FILES00000002/portrait.jpg"));
    desk.Grab(importWindow, "02_import_finished");
    desk.Keys(importWindow, {"alt+o"});
    ASSERT_TRUE(desk.WindowGone(importWindow, "Import"));

    // The offer after the import: Yes.
    const QString offer = desk.WaitForWindow("Corvanta", main);
    ASSERT_FALSE(offer.isEmpty()) << "no jump-start offer";
    settle();
    desk.Grab(offer, "03_offer");
    const QByteArray projectBefore = cv::testing::ReadBytes(project + "project.knvl");
    desk.Keys(offer, {"alt+y"});

    // The wizard. Its buttons: Back, Next/Finish, Cancel.
    const QString wizard = desk.WaitForWindow("Menu Jumpstart");
    ASSERT_FALSE(wizard.isEmpty()) << "no wizard";
    ASSERT_EQ(desk.Size(wizard), QSize(500, 482));
    const auto next = [&] {
        desk.Click(wizard, 355, 443);
        settle();
    };
    const QRgb panel = qRgb(61, 94, 109);
    const auto near = [](QRgb a, QRgb b) { return std::abs(Brightness(a) - Brightness(b)) < 30; };
    settle();
    // 1: the three templates; the first is taken.
    QImage page = desk.Grab(wizard, "04_wizard_templates");
    EXPECT_TRUE(near(page.pixel(250, 330), qRgb(255, 255, 255))) << "no template list";
    desk.Click(wizard, 120, 185);
    desk.Click(wizard, 355, 443);
    // 2: the title replaced, the credits kept.
    desk.Click(wizard, 200, 154);
    desk.Keys(wizard, {"ctrl+a"});
    desk.Type("The Hansens of Bergen");
    settle();
    page = desk.Grab(wizard, "05_wizard_title");
    EXPECT_TRUE(near(page.pixel(250, 330), panel)) << "not on the title page";
    next();
    // 3: the project's pictures (listed once the page shows); the large one
    // is taken.
    page = desk.Grab(wizard, "06_wizard_pictures");
    const QRgb thumb = page.pixel(120, 160);
    EXPECT_GT(qRed(thumb), 200) << "the harbour picture is not first";
    EXPECT_LT(qBlue(thumb), 80);
    desk.Click(wizard, 120, 180);
    next();
    // 4: the family file, the scrapbook and e-mail with an address; each
    // tick shows dark in its white box.
    const QList<int> boxes {144, 200, 228};
    for (int y : boxes)
        desk.Click(wizard, 76, y);
    desk.Type("ann@example.org");
    settle();
    page = desk.Grab(wizard, "07_wizard_buttons");
    for (int y : boxes) {
        int darkest = 3 * 255;
        for (int dy = -4; dy <= 4; ++dy)
            for (int x = 71; x <= 80; ++x)
                darkest = std::min(darkest, Brightness(page.pixel(x, y + dy)));
        EXPECT_LT(darkest, 300) << "no tick to be seen at " << y;
    }
    desk.Click(wizard, 355, 443);
    // 5: built into Temp only.
    ASSERT_TRUE(WaitFor([&] {
        return QFileInfo::exists(temp + "Image.knvl") && QFileInfo::exists(temp + "FrontPageThumb.jpg");
    })) << "no menu built";
    settle();
    desk.Grab(wizard, "08_wizard_finished");
    EXPECT_FALSE(QFileInfo::exists(project + "FrontPg/Image.knvl"));
    desk.Click(wizard, 355, 443);
    ASSERT_TRUE(desk.WindowGone(wizard, "Menu Jumpstart"));

    // Finish opens the designer on the menu, with its information box.
    const QString designer = desk.WaitForWindow("Presentation Menu");
    ASSERT_FALSE(designer.isEmpty()) << "the designer did not open";
    const QString box = desk.WaitForWindow("Corvanta", main);
    ASSERT_FALSE(box.isEmpty()) << "no information box";
    settle();
    // The box stands on its own window: the screen shows both.
    desk.Grab("root", "09_designer_information");
    desk.Keys(box, {"Return"});
    ASSERT_TRUE(desk.WindowGone(box, "Corvanta"));
    settle();
    desk.Grab(designer, "10_designer_menu");
    EXPECT_TRUE(QDir(project + "FrontPg").entryList(QDir::Files).isEmpty()) << "the project changed before Save";
    EXPECT_EQ(cv::testing::ReadBytes(project + "project.knvl"), projectBefore);

    desk.Click(designer, 40, 50); // the Save tool
    const QString front = project + "FrontPg/";
    ASSERT_TRUE(WaitFor([&] {
        return QFileInfo::exists(front + "Image.knvl") && QFileInfo::exists(front + "FrontPage.jpg");
    })) << "Save wrote no page";
    settle();

    // File > Exit with nothing unsaved ends the program.
    desk.Keys(main, {"alt+f", "x"});
    ASSERT_TRUE(corvanta.WaitForEnd()) << "File > Exit did not end the program";
    corvanta.ExpectCleanExit();

    // The saved menu: the title and credits, the picture with its shadow,
    // and the buttons for the family file, the scrapbook and e-mail.
    const QString text = QString::fromUtf8(cv::testing::ReadBytes(front + "Image.knvl"));
    QStringList texts;
    for (const QString& t : Sections(text, "Text Object"))
        if (FieldOf(t, "part of button") == "False")
            texts << FieldOf(t, "text");
    EXPECT_EQ(texts, QStringList({"The Hansens of Bergen", "Compiled by Ann"})) << text.toStdString();
    QStringList pictures;
    for (const QString& p : Sections(text, "Picture"))
        if (FieldOf(p, "part of button") == "False")
            pictures << p;
    ASSERT_EQ(pictures.size(), 1) << text.toStdString();
    EXPECT_EQ(FieldOf(pictures[0], "shadow"), "True");
    EXPECT_EQ(FieldOf(pictures[0], "width") + 'x' + FieldOf(pictures[0], "height"), "360x270");
    QStringList functions, infos;
    for (const QString& b : Sections(text, "Button"))
        functions << FieldOf(b, "function"), infos << FieldOf(b, "function info");
    EXPECT_EQ(functions, QStringList({"3", "2", "7"})) << text.toStdString();
    EXPECT_EQ(infos, QStringList({"FILES00000001\\Hansen.ftw", "FILES00000001", "ann@example.org"}));

    const QImage saved(front + "FrontPage.jpg");
    ASSERT_EQ(saved.size(), QSize(720, 480));
    saved.save(kGrabs + "11_saved_menu.png");
    const int left = FieldOf(pictures[0], "left").toInt(), top = FieldOf(pictures[0], "top").toInt();
    const QRgb inside = saved.pixel(left + 180, top + 135);
    EXPECT_GT(qRed(inside), 200) << "the harbour is not on the menu";
    EXPECT_LT(qBlue(inside), 80);
    // The shadow falls right of the picture: darker than the background a
    // little further on.
    EXPECT_LT(Brightness(saved.pixel(left + 362, top + 135)) + 60, Brightness(saved.pixel(left + 375, top + 135)));
    EXPECT_EQ(QImage(front + "FrontPageThumb.jpg").size(), QSize(180, 120));
}
