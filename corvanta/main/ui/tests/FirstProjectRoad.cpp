// A new user's first project, from New Project to the published folder
// played on the same desktop: the built Corvanta on a fresh account, on a
// virtual X display of its own (Xvfb), driven by pointer and keys (xdotool).
// New Project; Build Project; Add Folder; the task panel's "Add Item(s)" with
// a picture, a 12000 x 9000 JPEG and a GEDCOM file, chosen by pasting their
// paths into the file chooser; the thumbnails in the list; a title edited in
// the row; a rotation in Picture Details seen in the row; Design Menu with
// an Exit button (one click in the function dialog) and a button for the
// whole project; Publish to a folder with "Auto-run project". Then the
// folder's autorun.sh starts its Playdeck on the same display: the project
// is opened, the large picture is shown, and the GEDCOM item starts the
// folder's own StirpexLite on that file. What the screen cannot tell is read
// from the files; every step is pictured into the grab folder.
#include "CorvantaUser.h"
#include "DesktopClipboard.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

using cv::testing::WaitFor;

namespace {

const QString kGrabs = QStringLiteral(CV_GRAB_DIR "/first_project_road/");
// A step of a sanitized build on a machine shared with other builds.
constexpr int kStepMs = 4 * 60 * 1000;

// The user's own files: a picture (red at the top, yellow at the bottom), a
// 12000 x 9000 photograph (grey left half, white right half; a low quality
// keeps the file small) and a family file of three people.
struct UserFiles {
    QString harbour, large, family;
    QString meadow, pond; // in a second folder: green, blue
};

UserFiles WriteUserFiles(const QString& dir, const QString& garden)
{
    UserFiles files {dir + "/harbour.jpg", dir + "/large.jpg", dir + "/family.ged", garden + "/meadow.jpg",
        garden + "/pond.jpg"};
    for (const auto& [path, colour] : {std::pair {files.meadow, QColor(40, 160, 60)}, std::pair {files.pond, QColor(40, 90, 200)}}) {
        QImage plain(640, 480, QImage::Format_RGB32);
        plain.fill(colour);
        plain.save(path, "JPG", 90);
    }
    QImage harbour(640, 480, QImage::Format_RGB32);
    {
        QPainter p(&harbour);
        QLinearGradient g(0, 0, 0, 480);
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::yellow);
        p.fillRect(harbour.rect(), g);
    }
    harbour.save(files.harbour, "JPG", 90);
    // Grey keeps the test's own memory at one byte a pixel.
    QImage large(12000, 9000, QImage::Format_Grayscale8);
    for (int y = 0; y < large.height(); ++y) {
        uchar* line = large.scanLine(y);
        std::memset(line, 128, 6000);
        std::memset(line + 6000, 240, 6000);
    }
    large.save(files.large, "JPG", 10);
    cv::testing::WriteBytes(files.family,
        "0 HEAD\r\n1 CHAR UTF-8\r\n1 GEDC\r\n2 VERS 5.5.1\r\n"
        "0 @I1@ INDI\r\n1 NAME Karen /Hansen/\r\n1 SEX F\r\n1 FAMS @F1@\r\n"
        "0 @I2@ INDI\r\n1 NAME Olaf /Hansen/\r\n1 SEX M\r\n1 FAMS @F1@\r\n"
        "0 @I3@ INDI\r\n1 NAME Ingrid /Hansen/\r\n1 SEX F\r\n1 FAMC @F1@\r\n"
        "0 @F1@ FAM\r\n1 HUSB @I2@\r\n1 WIFE @I1@\r\n1 CHIL @I3@\r\n0 TRLR\r\n");
    return files;
}

int Brightness(QRgb c)
{
    return (qRed(c) + qGreen(c) + qBlue(c)) / 3;
}

bool Reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 110 && qBlue(c) < 90;
}

bool Yellowish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 110;
}

bool Greenish(QRgb c)
{
    return qGreen(c) > 130 && qRed(c) < 100 && qBlue(c) < 110;
}

// The box of the dark pixels of picture inside area (empty when none).
QRect DarkBox(const QImage& picture, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < picture.width(); ++x)
            if (Brightness(picture.pixel(x, y)) < 90)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The value of a record file's field, first match in text.
QString FieldOf(const QString& text, const QString& name)
{
    const QRegularExpressionMatch m
        = QRegularExpression("\n\\s*" + QRegularExpression::escape(name) + " &\\{([^}]*)\\}&").match('\n' + text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The record blocks of a file that open with "!~{" + name.
QStringList Blocks(const QString& text, const QString& name)
{
    QStringList blocks;
    const QString head = "!~{" + name + "\r\n";
    for (qsizetype at = text.indexOf(head); at >= 0;) {
        const qsizetype next = text.indexOf(head, at + head.size());
        blocks << text.mid(at, next < 0 ? -1 : next - at);
        at = next;
    }
    return blocks;
}

// The centre of the page's button whose function is `function`.
QPoint ButtonCentre(const QString& page, const QString& function)
{
    for (const QString& b : Blocks(page, "Button"))
        if (FieldOf(b, "function") == function)
            return QPoint(qRound(FieldOf(b, "left").toDouble() + FieldOf(b, "width").toDouble() / 2),
                qRound(FieldOf(b, "top").toDouble() + FieldOf(b, "height").toDouble() / 2));
    return QPoint(-1, -1);
}

// No window titled title is shown any more (false after a step's bound).
bool GoneWithin(const cv::testing::Desktop& desk, const QString& title)
{
    return WaitFor([&] { return desk.Windows(title).isEmpty(); }, kStepMs);
}

// The shown windows whose title matches pattern.
QStringList WindowsMatching(const cv::testing::Desktop& desk, const QString& pattern)
{
    return desk.Run({"search", "--onlyvisible", "--name", pattern}, 10000).split('\n', Qt::SkipEmptyParts);
}

// The shown windows of the process pid. (The player's viewer carries its
// title only in the desktop's own property, which a search by name does not
// see.)
QStringList WindowsOf(const cv::testing::Desktop& desk, qint64 pid)
{
    return desk.Run({"search", "--onlyvisible", "--pid", QString::number(pid)}, 10000)
        .split('\n', Qt::SkipEmptyParts);
}

// A shown window of pid, more than 300 pixels wide, other than those known.
QString NewWindowOf(const cv::testing::Desktop& desk, qint64 pid, const QStringList& known, int limitMs)
{
    QString found;
    WaitFor(
        [&] {
            for (const QString& w : WindowsOf(desk, pid))
                if (!known.contains(w) && desk.Size(w).width() > 300)
                    found = w;
            return !found.isEmpty();
        },
        limitMs);
    return found;
}

// The window pictured as name once two pictures in a row are the same: it
// has drawn what it was given. (For a program whose CPU time says nothing:
// the viewer's folder tree follows a busy temporary folder.) Null at once
// when the window is gone, as a dialog closing under the search may be.
QImage SteadyGrab(const cv::testing::Desktop& desk, const QString& window, const QString& name)
{
    QImage last, now;
    WaitFor(
        [&] {
            last = now;
            now = desk.Grab(window, name);
            return now.isNull() || now == last;
        },
        kStepMs);
    return now;
}

qint64 WindowPid(const cv::testing::Desktop& desk, const QString& window)
{
    return desk.Run({"getwindowpid", window}).toLongLong();
}

// Every file below folder, relative to it.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool Executable(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && (info.permissions() & QFile::ExeOwner) && (info.permissions() & QFile::ExeOther);
}

} // namespace

TEST(FirstProjectRoad, FromNewProjectToThePublishedFolderPlayedWithItsLargePictureAndFamilyFile)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(QFileInfo(cv::testing::kCorvanta).isExecutable());
    ASSERT_TRUE(QFileInfo(cv::testing::kDisplayClipboard).isExecutable());

    const QString home = cv::testing::MakeTempDir("road-home");
    const UserFiles mine = WriteUserFiles(cv::testing::MakeTempDir("road-pictures"), cv::testing::MakeTempDir("road-garden"));
    const QString published = cv::testing::MakeTempDir("road-published");
    QDir(kGrabs).removeRecursively();
    QDir().mkpath(kGrabs);

    cv::testing::ProgramOnDisplay corvanta(home, kGrabs);
    ASSERT_FALSE(corvanta.DisplayName().isEmpty()) << "Xvfb did not start";
    const cv::testing::Desktop desk = corvanta.Desk();
    // Ended before the display, as is the player below.
    cv::testing::DesktopClipboard clipboard(desk, corvanta.Environment());
    ASSERT_TRUE(cv::testing::StartCorvanta(corvanta));
    // The organizer's inline editor and the designer's text box may hold
    // the focus, whose blinking cursor costs a tick now and then.
    const auto settle = [&] { corvanta.Settle(600, 2); };
    const cv::testing::CorvantaUser user(desk, home, settle);
    QString main;
    int menuBar = 0;
    ASSERT_NO_FATAL_FAILURE(user.AnswerTheTip(main, menuBar));
    ASSERT_NO_FATAL_FAILURE(user.NewProject(main, "First Road", "01_new_project"));
    const QString project = user.FirstProject();
    const QString folder = project + "Files/FILES00000001/";

    // Build Project: the empty organizer; Add Folder makes the first folder
    // and offers its item tasks at once.
    desk.Click(main, 150, menuBar + 196);
    const QString organizer = desk.WaitForWindow("Project Builder -- First Road", QString(), kStepMs);
    ASSERT_FALSE(organizer.isEmpty()) << "Build Project opened no organizer";
    settle();
    desk.Grab(organizer, "02_organizer_empty");
    desk.Click(organizer, 72, 394);
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(folder).isDir(); }, kStepMs)) << "Add Folder made no folder";
    settle();
    desk.Grab(organizer, "03_folder_added");

    // The task panel's "Add Item(s)": its menu, "Browse for file", and the
    // three paths pasted into the chooser, read back before Return.
    desk.Click(organizer, 575, 370);
    settle();
    desk.Grab("root", "04_add_menu");
    desk.Click(organizer, 593, 358);
    const QString chooserTitle = "Select File(s) to Add";
    const QString chooser = desk.WaitForWindow(chooserTitle, QString(), kStepMs);
    ASSERT_FALSE(chooser.isEmpty()) << "Add Item(s) > Browse for file opened no chooser (04_add_menu.png)";
    settle();
    const QString chosen = '"' + mine.harbour + "\" \"" + mine.large + "\" \"" + mine.family + '"';
    ASSERT_TRUE(clipboard.Paste(chooser, chosen));
    settle();
    ASSERT_EQ(clipboard.FieldText(chooser), chosen);
    desk.Grab(chooser, "05_chooser");
    desk.Keys(chooser, {"Return"});
    ASSERT_TRUE(GoneWithin(desk, chooserTitle)) << "the chooser stayed (05_chooser.png)";
    ASSERT_TRUE(WaitFor(
        [&] {
            return Blocks(QString::fromUtf8(cv::testing::ReadBytes(folder + "Items.knvl")), "Picture").size() == 2
                && QFileInfo::exists(folder + "THUMBS/large.jpg.KNVL_SmallThumb.jpg")
                && QFileInfo::exists(folder + "family.ged");
        },
        kStepMs))
        << "the three items did not arrive";
    settle();

    // The thumbnails show in the list without touching "View Thumbnails in
    // list": the harbour red above yellow, the large picture grey and white.
    QImage list;
    const auto thumbnailsShown = [&] {
        list = desk.Grab(organizer, "06_items_added");
        return Reddish(list.pixel(575, 97)) && Yellowish(list.pixel(575, 152))
            && std::abs(Brightness(list.pixel(545, 195)) - 128) < 30 && Brightness(list.pixel(607, 195)) > 210;
    };
    EXPECT_TRUE(WaitFor(thumbnailsShown, kStepMs)) << "no thumbnails in the list (06_items_added.png)";

    // A click on the selected row's title opens the editor holding the
    // title; the new one is pasted and kept with Return.
    desk.Click(organizer, 350, 124);
    settle();
    desk.Click(organizer, 352, 124);
    settle();
    desk.Grab(organizer, "07_title_editor");
    EXPECT_EQ(clipboard.FieldText(organizer), "harbour") << "07_title_editor.png";
    ASSERT_TRUE(clipboard.Paste(organizer, "The Harbour at Dawn"));
    settle();
    desk.Keys(organizer, {"Return"});
    ASSERT_TRUE(WaitFor(
        [&] {
            const QString items = QString::fromUtf8(cv::testing::ReadBytes(folder + "Items.knvl"));
            return FieldOf(Blocks(items, "Picture").value(0), "title") == "The Harbour at Dawn";
        },
        kStepMs))
        << "the edited title was not stored: " << cv::testing::ReadBytes(folder + "Items.knvl").toStdString();
    settle();

    // Edit Item Details: Picture Details' Edit Image, "Rotate (clockwise)"
    // by 90, Apply, OK.
    desk.Click(organizer, 730, 387);
    const QString details = desk.WaitForWindow("Picture Details", QString(), kStepMs);
    ASSERT_FALSE(details.isEmpty()) << "Edit Item Details opened no Picture Details";
    settle();
    desk.Click(details, 730, 72);
    settle();
    desk.Click(details, 638, 123);
    settle();
    desk.Click(details, 564, 189);
    settle();
    desk.Click(details, 571, 476);
    settle();
    desk.Grab(details, "08_rotated_in_details");
    desk.Click(details, 635, 558);
    ASSERT_TRUE(GoneWithin(desk, "Picture Details")) << "OK left Picture Details open";
    ASSERT_TRUE(WaitFor([&] { return QImageReader(folder + "harbour.jpg").size() == QSize(480, 640); }, kStepMs))
        << "the picture's file was not rotated";
    settle();
    // The row's thumbnail turned with it: yellow on the left, red on the
    // right.
    EXPECT_TRUE(WaitFor(
        [&] {
            list = desk.Grab(organizer, "09_rotated_row");
            return Yellowish(list.pixel(556, 124)) && Reddish(list.pixel(594, 124));
        },
        kStepMs))
        << "the row kept the old thumbnail (09_rotated_row.png)";
    // A second folder, filled from a second folder of the user's: the
    // chooser opens where the last adding ended, so the pond is taken there
    // by its name alone.
    desk.Click(organizer, 72, 394); // Add Folder
    const QString second = project + "Files/FILES00000002/";
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(second).isDir(); }, kStepMs)) << "the second Add Folder made no folder";
    settle();
    const auto addThroughChooser = [&](QPoint addItems, const QString& typed, const QString& picture) {
        desk.Click(organizer, addItems.x(), addItems.y());
        settle();
        desk.Click(organizer, addItems.x() + 18, addItems.y() - 12); // Browse for file
        const QString again = desk.WaitForWindow(chooserTitle, QString(), kStepMs);
        ASSERT_FALSE(again.isEmpty()) << "Add Item(s) > Browse for file opened no chooser";
        settle();
        ASSERT_TRUE(clipboard.Paste(again, typed));
        settle();
        desk.Grab(again, picture);
        desk.Keys(again, {"Return"});
        ASSERT_TRUE(GoneWithin(desk, chooserTitle)) << "the chooser stayed (" << picture.toStdString() << ".png)";
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(addThroughChooser(QPoint(575, 370), '"' + mine.meadow + '"', "09a_chooser_second_folder"));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(second + "meadow.jpg"); }, kStepMs)) << "the meadow did not arrive";
    ASSERT_NO_FATAL_FAILURE(addThroughChooser(QPoint(670, 365), "pond.jpg", "09b_chooser_where_it_ended"));
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(second + "pond.jpg"); }, kStepMs))
        << "the chooser did not open in the meadow's folder (09b_chooser_where_it_ended.png)";
    settle();

    // The first row current in each folder in turn: the preview shows that
    // folder's own first item, the meadow's green or the harbour turned.
    const auto previewShows = [&](const std::function<bool(const QImage&)>& seen, const QString& picture) {
        return WaitFor([&] { return seen(desk.Grab(organizer, picture)); }, kStepMs);
    };
    const auto meadow = [](const QImage& shown) { return Greenish(shown.pixel(377, 418)); };
    const auto harbour = [](const QImage& shown) {
        return Yellowish(shown.pixel(337, 418)) && Reddish(shown.pixel(418, 418));
    };
    desk.Click(organizer, 575, 124); // the second folder's first row, by its thumbnail
    settle();
    EXPECT_TRUE(previewShows(meadow, "09c_second_folder")) << "09c_second_folder.png";
    desk.Click(organizer, 85, 94); // the first folder
    settle();
    EXPECT_TRUE(previewShows(harbour, "09d_first_folder_again")) << "the preview kept the meadow (09d_first_folder_again.png)";
    desk.Click(organizer, 85, 112); // the second folder
    settle();
    EXPECT_TRUE(previewShows(meadow, "09e_second_folder_again")) << "the preview kept the harbour (09e_second_folder_again.png)";

    desk.Click(organizer, 713, 572); // Close Project Builder
    ASSERT_TRUE(GoneWithin(desk, "Project Builder -- First Road"));
    settle();

    // Design Menu on a blank page: an Exit button, its function taken with
    // one click in the dialog, and a button for the whole project, dragged
    // below it.
    QString designer;
    ASSERT_NO_FATAL_FAILURE(
        user.DesignBlankMenu(main, menuBar, {"", "", "10_designer_blank", "10a_getting_started_screen"}, designer));
    const auto chooseFunction = [&](const QString& caption, int row, const QString& picture) {
        desk.Click(designer, 45, 150); // the Button tool
        settle();
        ASSERT_TRUE(clipboard.Paste(designer, caption));
        settle();
        desk.Click(designer, 92, 8); // Selected Object
        settle();
        desk.Click(designer, 118, 73); // Choose Function
        const QString function = desk.WaitForWindow("Select Button Function", QString(), kStepMs);
        ASSERT_FALSE(function.isEmpty()) << "Choose Function opened no dialog";
        settle();
        desk.Click(function, 61, row);
        settle();
        desk.Grab(function, picture);
        desk.Click(function, 425, 387); // OK
        ASSERT_TRUE(GoneWithin(desk, "Select Button Function")) << "OK did not take the function (" << picture.toStdString()
                                                         << ".png)";
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(chooseFunction("Exit", 259, "11_exit_function"));
    ASSERT_NO_FATAL_FAILURE(chooseFunction("Pictures", 51, "12_project_function"));
    desk.Run({"mousemove", "--window", designer, "360", "355", "mousedown", "1"});
    for (int y = 375; y <= 455; y += 20) {
        desk.Run({"mousemove", "--window", designer, "360", QString::number(y)});
        corvanta.Settle(200, 2);
    }
    desk.Run({"mouseup", "1"});
    settle();
    desk.Grab(designer, "13_menu_designed");
    desk.Click(designer, 40, 50); // Save
    const QString pageFile = project + "FrontPg/Image.knvl";
    QString page;
    ASSERT_TRUE(WaitFor(
        [&] {
            page = QString::fromUtf8(cv::testing::ReadBytes(pageFile));
            return QFileInfo::exists(project + "FrontPg/FrontPage.jpg") && Blocks(page, "Button").size() == 2;
        },
        kStepMs))
        << "Save wrote no menu with two buttons";
    settle();
    const QPoint exitButton = ButtonCentre(page, "8"), projectButton = ButtonCentre(page, "1");
    ASSERT_NE(exitButton, QPoint(-1, -1)) << page.toStdString();
    ASSERT_NE(projectButton, QPoint(-1, -1)) << page.toStdString();
    EXPECT_GT(projectButton.y() - exitButton.y(), 70) << "the buttons overlap: " << page.toStdString();
    const QSize pageSize = QImageReader(project + "FrontPg/FrontPage.jpg").size();
    desk.Click(designer, 971, 50); // Close
    ASSERT_TRUE(GoneWithin(desk, "Presentation Menu"));
    settle();

    // Open: the project list shows the menu's thumbnail whole in its cell,
    // in the page's own shape.
    desk.Click(main, 711, menuBar + 41);
    const QString projects = desk.WaitForWindow("Projects", QString(), kStepMs);
    ASSERT_FALSE(projects.isEmpty()) << "Open showed no project list";
    settle();
    QRect thumbnail;
    const QRect thumbCell(33, 134, 200, 120); // the first row: this project
    WaitFor([&] { return !(thumbnail = DarkBox(desk.Grab(projects, "13a_project_list"), thumbCell)).isEmpty(); }, kStepMs);
    ASSERT_FALSE(thumbnail.isEmpty()) << "no thumbnail in the list (13a_project_list.png)";
    const double pageShape = double(pageSize.width()) / pageSize.height();
    EXPECT_NEAR(double(thumbnail.width()) / thumbnail.height(), pageShape, 0.08)
        << "the thumbnail is cut: " << thumbnail.width() << " x " << thumbnail.height() << " (13a_project_list.png)";
    desk.Click(projects, 715, 529); // Close
    ASSERT_TRUE(GoneWithin(desk, "Projects"));
    settle();

    // Publish: "Save to Disk or Device", the folder pasted into the folder
    // chooser, "Auto-run project" as it is offered (ticked), Finish.
    desk.Click(main, 150, menuBar + 336);
    const QString wizard = desk.WaitForWindow("Package and Send", QString(), kStepMs);
    ASSERT_FALSE(wizard.isEmpty()) << "Publish opened no wizard";
    settle();
    desk.Click(wizard, 111, 129);
    settle();
    desk.Click(wizard, 440, 405); // Next
    settle();
    desk.Click(wizard, 540, 107); // Browse...
    const QString pickerTitle = "Please select the folder where you would like to send your project.";
    const QString picker = desk.WaitForWindow(pickerTitle, QString(), kStepMs);
    ASSERT_FALSE(picker.isEmpty()) << "Browse... opened no folder chooser";
    settle();
    ASSERT_TRUE(clipboard.Paste(picker, published + '/'));
    settle();
    ASSERT_EQ(clipboard.FieldText(picker), published + '/');
    desk.Keys(picker, {"Return"});
    ASSERT_TRUE(GoneWithin(desk, pickerTitle)) << "the folder chooser stayed";
    settle();
    desk.Grab(wizard, "14_send_page");
    desk.Click(wizard, 440, 405); // Finish
    const QString sent = desk.WaitForWindow("Corvanta", main, kStepMs);
    ASSERT_FALSE(sent.isEmpty()) << "sending ended with no message";
    settle();
    desk.Grab("root", "15_sent");
    desk.Keys(sent, {"Return"});
    ASSERT_TRUE(GoneWithin(desk, "Package and Send"));
    settle();

    // The folder as a disc: the project, the player with its libraries, the
    // reader program, the start files; nothing of the project's locks.
    const QStringList files = FilesBelow(published);
    for (const char* name : {"Autorun.inf", "autorun.sh", "project.knvl", "Files/masteritems.cvx",
             "Files/FILES00000001/Items.knvl", "Files/FILES00000001/harbour.jpg", "Files/FILES00000001/large.jpg",
             "Files/FILES00000001/family.ged", "Files/FILES00000001/THUMBS/masterthumbs.cvx",
             "FrontPg/Image.knvl", "FrontPg/FrontPage.jpg", "FrontPg/ButtonAlpha.gif", "PrjFiles/Playdeck",
             "PrjFiles/qt.conf", "Readers/StirpexLite", "Readers/readers.knvl"})
        EXPECT_TRUE(files.contains(name)) << name << " missing from " << files.join(' ').toStdString();
    EXPECT_FALSE(files.filter(QRegularExpression("^PrjFiles/lib/libQt6Core\\.so")).isEmpty())
        << files.join(' ').toStdString();
    for (const char* name : {"lock.dat", "whoHasLock.dat", "size.dat", "open.dat"})
        EXPECT_TRUE(files.filter(QRegularExpression(QStringLiteral("(^|/)%1$").arg(name))).isEmpty()) << name;
    EXPECT_TRUE(Executable(published + "/autorun.sh"));
    EXPECT_TRUE(Executable(published + "/PrjFiles/Playdeck"));
    EXPECT_TRUE(Executable(published + "/Readers/StirpexLite"));
    const QString readers = QString::fromUtf8(cv::testing::ReadBytes(published + "/Readers/readers.knvl"));
    EXPECT_EQ(FieldOf(readers, "filename"), "StirpexLite") << readers.toStdString();
    EXPECT_TRUE(FieldOf(readers, "extensions").split(',').contains("ged")) << readers.toStdString();
    const QString disc = published + "/Files/FILES00000001/";
    EXPECT_EQ(QImageReader(disc + "harbour.jpg").size(), QSize(480, 640));
    EXPECT_EQ(QImageReader(disc + "large.jpg").size(), QSize(12000, 9000));
    EXPECT_EQ(FieldOf(QString::fromUtf8(cv::testing::ReadBytes(disc + "Items.knvl")), "title"), "The Harbour at Dawn");
    EXPECT_EQ(cv::testing::ReadBytes(published + "/FrontPg/Image.knvl"), page.toUtf8());

    // The folder's autorun.sh started as a user starts it, on the same
    // display and account.
    cv::testing::ProgramOnFreshHome player(home);
    player.Environment().insert("DISPLAY", corvanta.DisplayName());
    player.Environment().insert("QT_QPA_PLATFORM", "xcb");
    const QStringList shownBefore = desk.Windows("Playdeck");
    ASSERT_TRUE(player.Start(published + "/autorun.sh", {}));
    QString menu;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QString& w : desk.Windows("Playdeck"))
                if (!shownBefore.contains(w) && desk.Size(w) == pageSize)
                    menu = w;
            return !menu.isEmpty();
        },
        kStepMs))
        << "the published Playdeck showed no menu page of " << pageSize.width() << " x " << pageSize.height() << " "
        << player.ErrorText();
    player.Settle();
    desk.Grab(menu, "16_player_menu");
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(player.Pid())).symLinkTarget(),
        QFileInfo(published + "/PrjFiles/Playdeck").canonicalFilePath());

    // The whole project's button opens the viewer; its folder, then the
    // large picture, shown fitted (grey and white, no message).
    desk.Click(menu, projectButton.x(), projectButton.y());
    const QString viewer = NewWindowOf(desk, player.Pid(), {menu}, kStepMs);
    ASSERT_FALSE(viewer.isEmpty()) << "the project button opened no viewer";
    player.Settle();
    desk.Grab(viewer, "17_viewer");
    desk.Click(viewer, 114, 54); // the folder
    player.Settle();
    desk.Grab(viewer, "18_viewer_folder");
    desk.Click(viewer, 104, 97); // its second item, the large picture
    QImage shown;
    EXPECT_TRUE(WaitFor(
        [&] {
            player.Settle();
            shown = desk.Grab(viewer, "19_large_picture");
            return std::abs(Brightness(shown.pixel(330, 210)) - 128) < 30 && Brightness(shown.pixel(580, 210)) > 210;
        },
        kStepMs))
        << "the 12000 x 9000 picture was not shown (19_large_picture.png)";

    // The family file's Open starts the folder's own StirpexLite on it; a
    // fresh account's first start asks three things first.
    desk.Click(viewer, 114, 117); // the third item, the family file
    player.Settle();
    desk.Grab(viewer, "20_family_item");
    desk.Click(viewer, 483, 371); // Open
    const QString viewerTitle = "^Brackwater Stirpex Lite [0-9.]+ - " + QRegularExpression::escape(disc + "family.ged") + '$';
    QString stirpex;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Each question answered once its program waits for the user
            // (the questions come before the folder tree fills).
            const auto ready = [&](const QString& w) { cv::testing::WaitUntilIdle(WindowPid(desk, w), 600, 2); };
            for (const QString& w : desk.Windows("Brackwater Stirpex Lite")) { // the default viewer question
                ready(w);
                desk.Keys(w, {"Escape"});
            }
            for (const QString& w : desk.Windows("Brackwater Stirpex Lite - Updates and News")) {
                ready(w);
                desk.Keys(w, {"alt+n"});
            }
            for (const QString& w : desk.Windows("Quick Help")) {
                SteadyGrab(desk, w, "21_quick_help");
                desk.Click(w, 15, 387); // Stop displaying these help dialog boxes
                desk.Click(w, 477, 388); // Close
            }
            const QStringList found = WindowsMatching(desk, viewerTitle);
            stirpex = found.value(0);
            return !stirpex.isEmpty() && desk.Windows("Quick Help").isEmpty();
        },
        kStepMs))
        << "no StirpexLite window on the family file " << player.ErrorText();
    const qint64 readerPid = WindowPid(desk, stirpex);
    ASSERT_GT(readerPid, 0);
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(readerPid)).symLinkTarget(),
        QFileInfo(published + "/Readers/StirpexLite").canonicalFilePath());
    SteadyGrab(desk, stirpex, "22_stirpexlite");
    desk.Keys(stirpex, {"alt+f", "x"}); // File > Exit
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(readerPid)); }, kStepMs))
        << "File > Exit did not end StirpexLite";

    // The viewer's Close, then the menu's Exit button ends the player.
    player.Settle();
    desk.Click(viewer, 649, 520);
    ASSERT_TRUE(WaitFor([&] { return !WindowsOf(desk, player.Pid()).contains(viewer); }, kStepMs)) << "Close left the viewer open";
    player.Settle();
    desk.Grab(menu, "23_menu_again");
    desk.Click(menu, exitButton.x(), exitButton.y());
    ASSERT_TRUE(player.WaitForEnd(kStepMs)) << "the Exit button did not end the player";
    // The reader was started detached from the player and wrote to the
    // player's error output: no sanitizer report from either.
    player.ExpectCleanExit();

    // File > Exit ends Corvanta.
    desk.Keys(main, {"alt+f", "x"});
    ASSERT_TRUE(corvanta.WaitForEnd(kStepMs)) << "File > Exit did not end the program";
    corvanta.ExpectCleanExit();
}
