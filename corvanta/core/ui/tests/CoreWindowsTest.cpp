/*
 * Drives the project details dialog, the copy progress window and several mdlRaredo helpers
 * through real Qt widgets, and checks what they show, return and store. Show blocks until its
 * dialog is closed, so a step is queued with WhileModal first; it runs in the dialog's event loop,
 * inspects the widgets and must close the dialog so that Show can return. The CoreWindows fixture
 * gives each test an empty settings store in memory, which Setting reads back. Some tests also use
 * state shared by the whole process, such as the clipboard, frmGraphics and ProjectState, so they
 * put it into a known condition themselves.
 */
#include "FakePrompt.h"
#include "ListControls.h"
#include "ProjectDetailsWindow.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "Twips.h"
#include "frmGraphics.h"
#include "frmProjectDetails.h"
#include "frmShellCopy.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoShellCopy.h"
#include "mdlRaredoWindows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mdlRaredo;

namespace {

// Runs the step once the dialog's own event loop runs.
void WhileModal(std::function<void()> step)
{
    // The zero-delay timer is only queued here, so this has to be called before the blocking Show.
    // The steps capture the test's locals by reference; that holds because Show returns after the
    // step has closed the dialog.
    QTimer::singleShot(0, qApp, std::move(step));
}

QString Setting(const QString& key)
{
    return cv::Settings().read("Corvanta", "Corvanta", key).value_or("<none>");
}

class CoreWindows : public ::testing::Test {
protected:
    void SetUp() override { cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>()); }
    void TearDown() override { cv::SetSettingsStore(nullptr); }
};

TEST_F(CoreWindows, ProjectDetailsForANewProjectWithTheImportNote)
{
    ProjectDetailsWindow details;
    frmProjectDetails& w = details.Window();
    // The panel lost its margin and moved right when the dialog loaded.
    EXPECT_EQ(w.Picture1->geometry(), QRect(16, 16, 428, 260));

    ProjectDetailsRequest request;
    request.caption = "New Project";
    request.layOut = true;
    request.showImportNote = true;
    request.author = "Ann";
    WhileModal([&] {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("New Project"));
        EXPECT_TRUE(w.lblFTM->isVisible());
        // The import note pushes the fields down by 16 pixels: the title box is at 52 here and at
        // 36 in the next test, which shows no note. The rows stay 44 apart: 52, 96, 140.
        EXPECT_EQ(w.txtTitle->y(), 52);
        EXPECT_EQ(w.txtAuthor->y(), 96);
        EXPECT_EQ(w.txtDescription->y(), 140);
        // The label indexes do not follow the rows from top to bottom: 0 belongs to the title, 2
        // to the author and 1 to the description.
        EXPECT_EQ(w.Label2[0]->y(), 52);
        EXPECT_EQ(w.Label2[2]->y(), 96);
        EXPECT_EQ(w.Label2[1]->y(), 140);
        EXPECT_EQ(w.txtAuthor->text(), QStringLiteral("Ann"));
        EXPECT_FALSE(w.cmdOK->isEnabled());
        // Blanks alone do not count as a title, so OK stays disabled. The title itself is not
        // trimmed, though: "  Our family " comes back with its blanks in the answer.
        w.txtTitle->setText("   ");
        EXPECT_FALSE(w.cmdOK->isEnabled());
        w.txtTitle->setText("  Our family ");
        EXPECT_TRUE(w.cmdOK->isEnabled());
        w.txtAuthor->setText("Bob");
        w.txtDescription->setPlainText("one\ntwo");
        w.grab().save("/tmp/frmProjectDetails-new.png");
        w.cmdOK->click();
    });
    const ProjectDetailsAnswer a = details.Show(request);
    EXPECT_FALSE(a.cancelPressed);
    EXPECT_EQ(a.title, QStringLiteral("  Our family "));
    EXPECT_EQ(a.author, QStringLiteral("Bob"));
    // The text box holds bare line feeds, while the answer carries CR LF. The editing test checks
    // the other direction, where "a\r\nb" is shown as "a\nb".
    EXPECT_EQ(a.notes, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(Setting("Author"), QStringLiteral("Bob"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CoreWindows, ProjectDetailsEditingKeepsPlacesAndCancels)
{
    ProjectDetailsWindow details;
    frmProjectDetails& w = details.Window();
    ProjectDetailsRequest request;
    request.caption = "New Project";
    request.layOut = true;
    // This first round is cancelled on purpose. It runs the layout without the import note, so
    // that the second round can show whether the places are kept.
    WhileModal([&] { w.cmdCancel->click(); });
    EXPECT_TRUE(details.Show(request).cancelPressed);
    EXPECT_EQ(w.txtTitle->y(), 36);

    // layOut is not set in this request, so the title box must still be at 36 from the round
    // before.
    ProjectDetailsRequest edit;
    edit.caption = "Project Details";
    edit.title = "Trip";
    edit.author = "Ann";
    edit.notes = "a\r\nb";
    WhileModal([&] {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Project Details"));
        EXPECT_FALSE(w.lblFTM->isVisible());
        EXPECT_EQ(w.txtTitle->y(), 36);
        EXPECT_EQ(w.txtDescription->toPlainText(), QStringLiteral("a\nb"));
        EXPECT_TRUE(w.cmdOK->isEnabled());
        w.grab().save("/tmp/frmProjectDetails-edit.png");
        // Escape goes straight to the dialog, not to a focused child; the placeholder test sends
        // it to the notes box instead.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape);
    });
    const ProjectDetailsAnswer a = details.Show(edit);
    EXPECT_TRUE(a.cancelPressed);
    // The author "Ann" was in the request, but only OK stores an author, so after two cancelled
    // rounds the key does not exist.
    EXPECT_EQ(Setting("Author"), QStringLiteral("<none>"));

    // The close box only hides the dialog too.
    WhileModal([&] {
        // If the close event leaves the dialog open, reject ends its loop, so that Show returns
        // and the test cannot hang.
        QCloseEvent event;
        QApplication::sendEvent(&w, &event);
        if (w.isVisible())
            w.reject();
    });
    EXPECT_TRUE(details.Show(edit).cancelPressed);
}

TEST_F(CoreWindows, ProjectDetailsKeysPlaceholdersAndLook)
{
    ProjectDetailsWindow details;
    frmProjectDetails& w = details.Window();
    EXPECT_EQ(w.txtTitle->toolTip(), "Type the title of this item here.");
    EXPECT_EQ(w.txtAuthor->toolTip(), "Type the author's name here (not required).");
    EXPECT_EQ(w.txtDescription->toolTip(), "Type the description of this item here. (as much as you want)");
    EXPECT_EQ(w.cmdOK->toolTip(), "Click here to save your changes.");
    EXPECT_EQ(w.cmdCancel->toolTip(), "Click here to cancel your changes.");
    EXPECT_FALSE(w.imgHelpSmall->pixmap().isNull());
    // The alignment value may also hold a vertical flag, so it is masked before the comparison.
    EXPECT_EQ(w.lblFTM->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(w.lblFTM->frameShape(), QFrame::Box);

    ProjectDetailsRequest edit;
    edit.caption = "Project Details";
    edit.title = "Trip";
    // The first two texts are placeholders in full, in differing letter case; the third only
    // begins with one. Notes that are a placeholder get selected on focus so that typing replaces
    // them, while "(Untitled) and more" is the user's own text and must stay unselected.
    for (const char* placeholder : {"(none)", "(UNTITLED)", "(Untitled) and more"}) {
        edit.notes = placeholder;
        bool selectedAll = false;
        // Starts as true so that the check after Show fails if the step never ran.
        bool enterClosed = true;
        WhileModal([&] {
            // Enter in the title box or on OK does nothing special.
            for (QWidget* target : {static_cast<QWidget*>(w.txtTitle), static_cast<QWidget*>(w.cmdOK)}) {
                target->setFocus();
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(target, &enter);
            }
            enterClosed = !w.isVisible();
            w.activateWindow();
            w.txtDescription->setFocus();
            // The focus event is sent by hand, so the check does not depend on the window system
            // really giving the dialog the focus.
            QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(w.txtDescription, &focus);
            // selectedText separates paragraphs with U+2029 where toPlainText uses a line feed, so
            // this comparison works for one-line notes like these.
            selectedAll = w.txtDescription->textCursor().selectedText() == w.txtDescription->toPlainText();
            if (w.isVisible()) {
                // Esc with the caret in the notes cancels.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w.txtDescription, &escape);
            }
        });
        EXPECT_TRUE(details.Show(edit).cancelPressed) << placeholder;
        EXPECT_FALSE(enterClosed) << placeholder;
        EXPECT_EQ(selectedAll, QString(placeholder) != "(Untitled) and more") << placeholder;
    }
}

TEST_F(CoreWindows, CopyWindowShowsProgressAndCancels)
{
    frmShellCopy w;
    w.Begin(3, 300);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Step("/data/a/one.jpg", "/data/b/one.jpg", 0));
    EXPECT_TRUE(w.Step("/data/a/two.jpg", "/data/b/two.jpg", 150));
    // The last argument of Step is measured against the second one of Begin: 150 of 300 gives 50
    // percent. The "2 of 3" in the label comes from this being the second Step call.
    EXPECT_EQ(w.percent, 50);
    EXPECT_EQ(w.lblAction->text(), QStringLiteral("Copying 2 of 3: two.jpg"));
    w.grab().save("/tmp/frmShellCopy.png");
    // The click stops nothing by itself. The copying code learns of it from the false that the
    // next Step returns.
    w.cmdCancel->click();
    EXPECT_FALSE(w.Step("/data/a/three.jpg", "/data/b/three.jpg", 200));
    w.End();
    EXPECT_FALSE(w.isVisible());

    // Installed, every copy shows one.
    const QString dir = cv::testing::MakeTempDir();
    cv::testing::WriteBytes(dir + "/src/a.txt", "a");
    cv::testing::WriteBytes(dir + "/src/sub/b.txt", "b");
    InstallShellCopyWindow();
    EXPECT_TRUE(ShellCopy(dir + "/src/*", dir + "/dst"));
    // The factory is global, so it is taken out again; otherwise later copies in this process
    // would open a window too.
    SetShellCopyProgressFactory(nullptr);
    EXPECT_TRUE(QFileInfo::exists(dir + "/dst/sub/b.txt"));
}

TEST_F(CoreWindows, AbsolutePlacesWalkUpToTheWindow)
{
    QWidget window;
    window.setObjectName("frmTest");
    QWidget* parent = &window;
    QList<QWidget*> nested;
    // Each panel is the child of the one before it, so Panel5 at (60, 600) is the innermost and
    // Panel0 at (10, 100) sits directly in the window.
    for (int i = 0; i < 6; ++i) {
        auto* w = new QWidget(parent);
        w->setObjectName(QStringLiteral("Panel%1").arg(i));
        w->move(10 * (i + 1), 100 * (i + 1));
        nested.append(w);
        parent = w;
    }
    auto* button = new QPushButton(parent);
    button->move(1, 2);
    // Six panels: the left adds five of them, the top four.
    EXPECT_EQ(GetAbsoluteLeft(button), cv::PixelsToTwips(1 + 60 + 50 + 40 + 30 + 20));
    // In pixels this is 2 + 600 + 500 + 400 + 300 = 1802; the 200 of Panel1 and the 100 of Panel0
    // are beyond the reach of the walk. The left reaches one level further, to the 20 of Panel1.
    EXPECT_EQ(GetAbsoluteTop(button), cv::PixelsToTwips(2 + 600 + 500 + 400 + 300));
    // The walk ends at the window named frmTest, whose own place on the screen is not added.
    EXPECT_EQ(GetAbsoluteLeft(nested[0]), cv::PixelsToTwips(10));

    // A parent whose name begins with "frm" or "mdi" counts as the window. With Panel3 renamed,
    // its own 40 is left out as well and the sum is 1 + 60 + 50 = 111.
    nested[3]->setObjectName("frmInner");
    EXPECT_EQ(GetAbsoluteLeft(button), cv::PixelsToTwips(1 + 60 + 50));
    nested[3]->setObjectName("mdiInner");
    EXPECT_EQ(GetAbsoluteTop(button), cv::PixelsToTwips(2 + 600 + 500));
    // The prefix is compared with its letter case: "FrmInner" does not stop the walk, and the full
    // sum of 201 pixels is back.
    nested[3]->setObjectName("FrmInner");
    EXPECT_EQ(GetAbsoluteLeft(button), cv::PixelsToTwips(1 + 60 + 50 + 40 + 30 + 20));
}

TEST_F(CoreWindows, RichTextMenuFollowsSelectionAndClipboard)
{
    QWidget window;
    window.setObjectName("frmEditor");
    window.resize(400, 300);
    auto* box = new QTextEdit(&window);
    box->setGeometry(20, 30, 300, 200);
    box->setPlainText("Some words");
    window.show();
    // Paste depends on the clipboard, which other tests and programs may have filled, so it is
    // emptied before the disabled state is checked.
    QGuiApplication::clipboard()->clear();
    frmGraphics& g = frmGraphics::Get();

    // With button 1 the menu does not open, yet the target box and the enabled states of the
    // entries are still brought up to date.
    ShowRichTextMenu(&window, box, 1, 0, 150, 150);
    EXPECT_EQ(g.rt, box);
    EXPECT_FALSE(g.mnuCut->isEnabled());
    EXPECT_FALSE(g.mnuCopy->isEnabled());
    EXPECT_FALSE(g.mnuDelete->isEnabled());
    EXPECT_FALSE(g.mnuPaste->isEnabled());
    EXPECT_FALSE(g.mnuRichText->isVisible());

    QTextCursor c = box->textCursor();
    // The caret is still at the start, so the word selected is "Some", and that enables Cut, Copy
    // and Delete.
    c.select(QTextCursor::WordUnderCursor);
    box->setTextCursor(c);
    QGuiApplication::clipboard()->setText("pasted");
    ShowRichTextMenu(&window, box, 2, 0, 150, 300);
    EXPECT_TRUE(g.mnuCut->isEnabled());
    EXPECT_TRUE(g.mnuCopy->isEnabled());
    EXPECT_TRUE(g.mnuDelete->isEnabled());
    EXPECT_TRUE(g.mnuPaste->isEnabled());
    EXPECT_TRUE(g.mnuRichText->isVisible());
    // The mouse position was given in twips, 15 to the pixel: 150 becomes 10 and 300 becomes 20.
    // They are added to the box's corner at (20, 30), which puts the menu at (30, 50) in the
    // window.
    EXPECT_EQ(g.mnuRichText->pos(), window.mapToGlobal(QPoint(20 + 10, 30 + 20)));
    g.mnuRichText->hide();
    QGuiApplication::clipboard()->clear();
}

TEST_F(CoreWindows, TrimPanelBorderMovesOnlyThePanelsControls)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    panel->setObjectName("Picture1");
    panel->setGeometry(10, 10, 200, 100);
    auto* inside = new QLabel("x", panel);
    inside->setGeometry(20, 30, 50, 20);
    auto* deeper = new QWidget(panel);
    deeper->setGeometry(40, 40, 30, 30);
    auto* deepest = new QLabel("y", deeper);
    deepest->move(3, 4);
    auto* outside = new QLabel("z", &window);
    outside->move(300, 5);

    // Direct children move 8 pixels left and up and the panel loses 16 in both directions: (20,
    // 30) becomes (12, 22), and 200 x 100 becomes 184 x 84. The panel's own corner stays.
    TrimPanelBorder(panel, &window);
    EXPECT_EQ(inside->geometry(), QRect(12, 22, 50, 20));
    EXPECT_EQ(deeper->pos(), QPoint(32, 32));
    // Its parent has already moved and carries it along, so its position within that parent must
    // not change.
    EXPECT_EQ(deepest->pos(), QPoint(3, 4));
    EXPECT_EQ(outside->pos(), QPoint(300, 5));
    EXPECT_EQ(panel->geometry(), QRect(10, 10, 184, 84));
    // The trim is not remembered: a second call takes another 8 and 16 pixels off, so a panel
    // should be trimmed once.
    TrimPanelBorder(panel, &window);
    EXPECT_EQ(inside->pos(), QPoint(4, 14));
    EXPECT_EQ(panel->size(), QSize(168, 68));
}

TEST_F(CoreWindows, ComboBoxTakesTheProjectList)
{
    const ProjectStateRecord saved = ProjectState;
    ProjectState.ProjectsFolder = cv::testing::MakeTempDir() + "/";
    // Project 2 is written before project 1, and the list must still begin with "First". The item
    // data is the number from the folder name, so KVP00002 gives 2.
    cv::testing::WriteBytes(ProjectState.ProjectsFolder + "KVP00002/project.knvl", "title &{Second}&\r\n\r\n");
    cv::testing::WriteBytes(ProjectState.ProjectsFolder + "KVP00001/project.knvl", "title &{First}&\r\n\r\n");
    QComboBox combo;
    // An entry left from earlier has to go when the list is filled; otherwise the count would be
    // 3.
    combo.addItem("stale");
    cv::ComboBoxListControl list(&combo);
    FillProjectCombo(list);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("First"));
    EXPECT_EQ(combo.itemData(1).toInt(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    ProjectState = saved;
}

} // namespace
