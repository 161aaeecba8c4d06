/*
 * Drives the real file and folder choosers from inside their modal loops and checks the paths they
 * return. Each chooser call blocks, so a test first arms WhenModal with what the user would do and
 * then makes the call. The fixture installs an empty in-memory settings store, where the last used
 * folders are kept during the test. The dialog's parts are found by the object names Qt gives
 * them, so these tests depend on Qt's own widget dialog.
 */
#include "ModalHelper.h"

#include "FileDialogFileChooser.h"
#include "FileDialogFolderPicker.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::WriteBytes;

namespace {

class FileChooserTest : public ::testing::Test {
protected:
    // A new store for each test, so a folder remembered by one does not change where another
    // starts.
    void SetUp() override { SetSettingsStore(store); }
    void TearDown() override { SetSettingsStore(nullptr); }
    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
};

// The dialog's list once it shows the folder's rows.
QTreeView* LoadedList(QFileDialog* d, int rows)
{
    auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    QElapsedTimer t;
    t.start();
    // The file model reads folders in the background, so its rows arrive only while events run.
    // After 20 seconds the view is returned even when rows are still lacking.
    while (view && view->model()->rowCount(view->rootIndex()) < rows && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return view;
}

QPushButton* OpenButton(QFileDialog* d)
{
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(QDialogButtonBox::Open) : nullptr;
}

void Look(QWidget& w, const QString& name)
{
    QDir().mkpath(QStringLiteral(CV_GRAB_DIR));
    // The pictures are for looking at; no test here compares them.
    w.grab().save(QStringLiteral(CV_GRAB_DIR "/") + name + QStringLiteral(".png"));
}

// Each chooser starts in the folder its own kind last ended in, also after a
// new start of the program (the same settings); another kind keeps its own.
TEST_F(FileChooserTest, EachChooserStartsWhereItsKindLastEnded)
{
    const QString a = cv::testing::MakeTempDir("chooser-a"), b = cv::testing::MakeTempDir("chooser-b");
    WriteBytes(a + "/one.jpg", "j");
    WriteBytes(b + "/two.ged", "g");
    const QString add = QStringLiteral("Select File(s) to Add"), other = QStringLiteral("Choose a Picture");
    QStringList started;
    // pick is captured by copy: the caller's temporary string is gone by the time the dialog
    // shows.
    const auto choose = [&](const QString& pick) {
        WhenModal<QFileDialog>([&, pick](QFileDialog* d) {
            started << d->directory().absolutePath();
            if (pick.isEmpty()) {
                d->reject();
                return;
            }
            d->setDirectory(QFileInfo(pick).absolutePath());
            // Typed in whole: selectFile() depends on the list having
            // been read, which a busy machine may not have done yet.
            d->template findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(pick);
            // accept() is protected in QFileDialog, so it is invoked by name.
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    FileDialogFileChooser chooser;
    choose(a + "/one.jpg");
    EXPECT_EQ(chooser.ChooseOpenFiles(nullptr, add, QString()), QStringList {a + "/one.jpg"});
    choose(b + "/two.ged");
    EXPECT_EQ(chooser.ChooseOpenFiles(nullptr, add, QString()), QStringList {b + "/two.ged"});
    choose(QString()); // cancelled: the folder stays
    EXPECT_TRUE(chooser.ChooseOpenFiles(nullptr, add, QString()).isEmpty());
    choose(QString());
    chooser.ChooseOpenFile(nullptr, other, QString());
    FileDialogFileChooser afterRestart;
    choose(QString());
    afterRestart.ChooseOpenFiles(nullptr, add, QString());
    // A folder chooser too.
    FileDialogFolderPicker picker;
    const QString send = QStringLiteral("Please select the folder where you would like to send your project.");
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        started << d->directory().absolutePath();
        d->setDirectory(a);
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(a);
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(picker.PickFolder(nullptr, send), a);
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        started << d->directory().absolutePath();
        d->reject();
    });
    picker.PickFolder(nullptr, send);
    const QString home = QDir::homePath();
    // In order: nothing stored for the add title, then a, then b before the cancel; the other
    // title has no folder yet; the new chooser finds b again; the folder title starts at home,
    // then in a.
    EXPECT_EQ(started, (QStringList {home, a, b, home, b, home, a}));
}

// A choice of several files in the list opens whatever the names hold: a
// double quote, which the name field cannot spell, or Ctrl+A, which takes
// the folder as well; what is pasted into the name field still opens too.
TEST_F(FileChooserTest, ASelectionOfAnyNamesInTheListOpens)
{
    const QString dir = cv::testing::MakeTempDir("chooser-names");
    const QStringList names {"a.jpg", "say \"hi\".txt", "b.ged"};
    for (const QString& n : names)
        WriteBytes(dir + '/' + n, "x");
    // The folder makes a fourth row, which Ctrl+A selects too but which must not be among the
    // chosen files.
    QDir(dir).mkdir("sub");
    struct Case {
        const char* name;
        std::function<void(QFileDialog*, QTreeView*)> act;
        QStringList chosen;
    };
    const Case cases[] = {
        {"ctrl-a",
            [](QFileDialog*, QTreeView* view) {
                view->setFocus();
                QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
                QCoreApplication::sendEvent(view, &key);
            },
            {dir + "/a.jpg", dir + "/b.ged", dir + "/say \"hi\".txt"}},
        {"quote",
            [&](QFileDialog*, QTreeView* view) {
                view->setFocus();
                for (const QString& n : {names[1], names[0]}) {
                    QModelIndex at;
                    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                        if (view->model()->index(r, 0, view->rootIndex()).data().toString() == n)
                            at = view->model()->index(r, 0, view->rootIndex());
                    // Select without Clear adds to the rows already selected, so both files stay
                    // chosen.
                    view->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
            },
            {dir + "/a.jpg", dir + "/say \"hi\".txt"}},
        {"pasted",
            [&](QFileDialog* d, QTreeView*) {
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                edit->setFocus();
                // The field holds full paths, each in double quotes, with a space between.
                edit->setText('"' + dir + "/b.ged\" \"" + dir + "/a.jpg\"");
            },
            {dir + "/b.ged", dir + "/a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool openEnabled = false;
        WhenModal<QFileDialog>([&](QFileDialog* d) {
            d->setDirectory(dir);
            QTreeView* view = LoadedList(d, 4);
            // Without a view the dialog is rejected and openEnabled stays false, so the case fails
            // instead of hanging.
            if (!view) {
                d->reject();
                return;
            }
            c.act(d, view);
            // Lets the dialog react to the new selection or text before the Open button's state is
            // read.
            QCoreApplication::processEvents();
            Look(*d, QStringLiteral("chooser-") + QLatin1String(c.name));
            QPushButton* open = OpenButton(d);
            openEnabled = open && open->isEnabled();
            if (open)
                open->click();
            // A dialog that Open did not close would keep ChooseOpenFiles waiting for ever.
            if (d->isVisible())
                d->reject();
        });
        QStringList chosen = FileDialogFileChooser().ChooseOpenFiles(nullptr, QStringLiteral("Select File(s) to Add"), QString());
        EXPECT_TRUE(openEnabled);
        // The order of a list selection is not part of the test, but pasted names must keep their
        // typed order, b.ged before a.jpg.
        if (QLatin1String(c.name) != QLatin1String("pasted"))
            chosen.sort();
        EXPECT_EQ(chosen, c.chosen);
    }
}

} // namespace
