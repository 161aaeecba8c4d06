// The Chronwell wizard driven offscreen: the file, the preview, the import
// and the ways out.
#include "frmCW.h"
#include "FakeFileChooser.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "ImportHandOff.h"
#include "Jet4Writer.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>
#include <zlib.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// The wizard runs inside the test process, with its dialogs replaced by fakes that hand out
// answers queued beforehand. Each Fixture sets up an empty settings store, a project, a Jet file
// and the hand-off that names the project, so it has to exist before Form_Load is called. The
// tests then click buttons or call their handlers and read the labels, the files on disk and the
// count of Unloaded signals. Because the fakes answer at once and the import runs inside the
// click, results can be checked on the next line.
QString Grab(QWidget* w, const QString& name)
{
    QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    w->grab().save(path);
    return path;
}

QByteArray Pack(const QByteArray& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    // size holds the buffer's room before the call and the packed length after it, which the
    // truncate relies on.
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
        static_cast<uLong>(bytes.size()), 9);
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// Declare it before the wizard: locals are destroyed in reverse order, so the settings store and
// the fakes then outlive the window that uses them.
struct Fixture {
    explicit Fixture(int morePictures = 0)
    {
        // A fresh store in memory keeps the user's own settings out of the test and starts each
        // Fixture with no remembered file.
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        cv::fs::SetDriveMap({});
        dir = cv::testing::MakeTempDir("cw");
        project = dir + "/Project";
        QDir().mkpath(project + "/Files");
        jet::testing::Jet4Table topics;
        topics.Name = "Topics";
        topics.Columns = jet::testing::Jet4Columns({"ID", "Title", "Data"}, "LTO");
        const QByteArray hex = Pack(picture).toHex().toUpper();
        topics.Rows = {{1, QString("Porch"), Pack("<image type=\"jpeg\" data=\"" + hex + "\" />")},
            {2, QString("Notes"), Pack("<p>just words</p>")}};
        // IDs go on from the two fixed rows: with morePictures at 2, rows 3 and 4 are added as
        // "Porch 2" and "Porch 3". Each adds one picture, so the total is morePictures + 1.
        for (int i = 0; i < morePictures; ++i)
            topics.Rows.push_back({3 + i, QString("Porch %1").arg(i + 2), Pack("<image type=\"jpeg\" data=\"" + hex + "\" />")});
        file = dir + "/family.cwst";
        EXPECT_TRUE(jet::testing::WriteJet4(file, {topics}));
        QDir().mkpath(Module3::GetDataFolder(1));
        // Form_Load learns the project from this file. With no project to be found it returns
        // false, as the first test below shows.
        WriteBytes(cv::importers::HandOffPath("Pull Chronwell"), ("ProjectFolder &{" + project + "}&\r\n").toUtf8());
    }
    ~Fixture() { cv::SetSettingsStore(nullptr); }

    const QByteArray picture = "\xff\xd8 porch picture \xff\xd9";
    cv::FakePrompt prompt;
    cv::FakeFileChooser chooser;
    QString dir, project, file;
};

} // namespace

// There is no Fixture here, so the test writes no hand-off; only the prompt is faked, to catch the
// message.
TEST(frmCW, NoProjectEndsAtOnce)
{
    cv::FakePrompt prompt;
    frmCW w;
    EXPECT_FALSE(w.Form_Load("Pull Chronwell"));
    EXPECT_EQ(prompt.Texts(), QStringList({"No Project information found."}));
}

TEST(frmCW, BrowsePreviewFinishAndClose)
{
    Fixture f;
    frmCW w;
    QSignalSpy unloaded(&w, &frmCW::Unloaded);
    ASSERT_TRUE(w.Form_Load("Pull Chronwell"));
    w.show();
    EXPECT_EQ(w.CurrentStep(), 1);
    // No file is remembered, so there is nothing to preview yet, and the first page has nothing to
    // go back to.
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_FALSE(w.cmdBack->isEnabled());
    Grab(&w, "frmCW-1-file");
    // Not a Jet file: the box, and the first page stays.
    const QString other = f.dir + "/other.cwst";
    WriteBytes(other, "plain text");
    // The answer must be queued before the click, because the chooser is asked while the click is
    // being handled.
    f.chooser.QueueAnswer(other);
    w.cmdBrowse->click();
    EXPECT_EQ(f.prompt.Texts(), QStringList({"This doesn't appear to be a valid Chronwell file."}));
    EXPECT_EQ(w.CurrentStep(), 1);
    // An Access database of another program is named as one.
    const QString orders = f.dir + "/orders.cwst";
    jet::testing::Jet4Table table {
        "Orders", jet::testing::Jet4Columns({"ID", "Item"}, "LT"), {}, {{1, QString("tea")}}};
    ASSERT_TRUE(jet::testing::WriteJet4(orders, {table}));
    f.chooser.QueueAnswer(orders);
    w.cmdBrowse->click();
    // The prompt keeps all its messages, so the newest is the last one. This refusal names the
    // file, unlike the one for plain text.
    EXPECT_EQ(f.prompt.Texts().last(), "The file " + orders + " is an Access database, but not a Chronwell file.");
    EXPECT_EQ(w.CurrentStep(), 1);
    f.chooser.QueueAnswer(f.file);
    w.cmdBrowse->click();
    // Choosing a good file goes straight on to the preview, without a click on Next. The checks
    // that follow depend on this page, so a failure stops the test.
    ASSERT_EQ(w.CurrentStep(), 2);
    EXPECT_EQ(f.chooser.Titles().first(), "Find the Chronwell Project");
    EXPECT_EQ(w.lblPictures->text(), "1");
    EXPECT_TRUE(w.lblPreviewMessage->text().startsWith("Everything looks good to go!"));
    EXPECT_TRUE(w.cmdNext->isEnabled());
    // One button serves all pages and changes its caption: Finish on the preview, Close once the
    // import is done.
    EXPECT_EQ(w.cmdNext->text(), "&Finish");
    Grab(&w, "frmCW-2-preview");
    // Back remembers the file.
    w.cmdBack_Click();
    EXPECT_EQ(w.txtFilename->text(), f.file);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    // The first call previews the remembered file again, and the second is Finish, which has run
    // the whole import by the time it returns.
    w.cmdNext_Click();
    w.cmdNext_Click();
    ASSERT_EQ(w.CurrentStep(), 3);
    EXPECT_EQ(w.lblFilesImported->text(), "1 / 1");
    EXPECT_TRUE(w.lblProgressText->text().startsWith("Import complete!"));
    EXPECT_EQ(w.cmdNext->text(), "&Close");
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    Grab(&w, "frmCW-3-processing");
    // The import into an empty project makes this folder, and the single picture takes its topic's
    // title as its file name.
    EXPECT_EQ(ReadBytes(f.project + "/Files/FILES00000001/Porch.jpg"), f.picture);
    EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "CW\r\n");
    w.cmdNext_Click();
    EXPECT_EQ(unloaded.count(), 1);
}

TEST(frmCW, CancelWithoutAPassEndsWithoutAQuestion)
{
    Fixture f;
    frmCW w;
    QSignalSpy unloaded(&w, &frmCW::Unloaded);
    ASSERT_TRUE(w.Form_Load("Pull Chronwell"));
    w.cmdCancel->click();
    EXPECT_TRUE(f.prompt.Requests().isEmpty());
    EXPECT_EQ(unloaded.count(), 1);
}

// Cancel while the pictures are written: the question, No goes on to the end,
// Yes stops the pass and closes the wizard with what was written so far.
TEST(frmCW, CancelDuringThePassAsksAndYesStopsIt)
{
    // Each answer gets its own Fixture and wizard, so files written in the first round can't add
    // to the count in the second.
    for (const bool yes : {false, true}) {
        Fixture f(5);
        frmCW w;
        QSignalSpy unloaded(&w, &frmCW::Unloaded);
        ASSERT_TRUE(w.Form_Load("Pull Chronwell"));
        w.show();
        f.chooser.QueueAnswer(f.file);
        w.cmdBrowse->click();
        ASSERT_EQ(w.CurrentStep(), 2);
        EXPECT_EQ(w.lblPictures->text(), "6");
        // The question comes up inside cmdNext_Click further down, when the test can no longer
        // step in, so its answer is set now.
        f.prompt.QueueAnswer(yes ? cv::PromptAnswer::Yes : cv::PromptAnswer::No);
        // The click comes once the first picture is written.
        bool asked = false;
        QTimer poll;
        poll.setInterval(0);
        // With an interval of 0 the timer fires whenever the pass lets events through. It waits
        // for "1 / 6"; if that moment were missed, asked would stay false and the test would fail
        // instead of hanging.
        QObject::connect(&poll, &QTimer::timeout, &w, [&] {
            if (!w.lblFilesImported->text().startsWith("1 /"))
                return;
            // Stopped before the click, so that events handled during the question can't send a
            // second Cancel.
            poll.stop();
            w.cmdCancel->click();
            asked = true;
        });
        poll.start();
        w.cmdNext_Click(); // Finish: the pass runs, and lets the click in between pictures
        EXPECT_TRUE(asked) << yes;
        ASSERT_EQ(f.prompt.Texts(), QStringList({"Are you sure you want to cancel?"})) << yes;
        const int written = int(QDir(f.project + "/Files/FILES00000001").entryList({"*.jpg"}, QDir::Files).size());
        if (yes) {
            EXPECT_EQ(unloaded.count(), 1);
            // Only "fewer than 6" is required, so the test doesn't depend on the exact picture at
            // which the pass stops.
            EXPECT_LT(written, 6);
            EXPECT_FALSE(w.isVisible());
        } else {
            // After No the wizard stays open and the pass writes the remaining pictures.
            EXPECT_EQ(unloaded.count(), 0);
            EXPECT_EQ(written, 6);
            EXPECT_EQ(w.lblFilesImported->text(), "6 / 6");
            EXPECT_TRUE(w.lblProgressText->text().startsWith("Import complete!"));
        }
    }
}

TEST(frmCW, EscapeClosesTheWizardOnAnyPage)
{
    for (const int page : {1, 2}) {
        Fixture f;
        frmCW w;
        QSignalSpy unloaded(&w, &frmCW::Unloaded);
        ASSERT_TRUE(w.Form_Load("Pull Chronwell"));
        w.show();
        if (page == 2) {
            f.chooser.QueueAnswer(f.file);
            w.cmdBrowse->click();
            ASSERT_EQ(w.CurrentStep(), 2);
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to the widget that has the focus, as a real key press would, so Escape must
        // also work from inside a child such as the file name box. With no focus widget the window
        // gets it directly.
        QApplication::sendEvent(w.focusWidget() ? w.focusWidget() : &w, &esc);
        EXPECT_EQ(unloaded.count(), 1) << page;
        EXPECT_FALSE(w.isVisible()) << page;
        EXPECT_TRUE(f.prompt.Requests().isEmpty()) << page;
    }
}
