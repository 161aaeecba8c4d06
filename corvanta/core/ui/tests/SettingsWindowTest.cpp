/*
 * Runs the settings window, its reader dialog and the advisory message window with fakes in place
 * of prompts, choosers, scanners and the clock. The SettingsWindow fixture loads the preferences
 * from an empty store; Run then opens a window, executes a step inside its modal loop and closes
 * it. Answers for prompts and choosers are queued before the action that asks for them and are
 * used up in order. The results are read back from the store through Stored and from the readers
 * file.
 */
#include "../../tests/FreshAccount.h"
#include "FakeClock.h"
#include "FakeColorChooser.h"
#include "FakeFileChooser.h"
#include "FakePrompt.h"
#include "FakeScanSources.h"
#include "WindowLook.h"
#include "Grid.h"
#include "PictureBox.h"
#include "MessageWindowAdvisory.h"
#include "ReaderRecords.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "frmMessage.h"
#include "frmReader.h"
#include "frmSettings.h"
#include "mdlRaredoMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

void Grab(QWidget* w, const QString& name)
{
    QDir().mkpath("/tmp/corvanta-grabs");
    w->grab().save("/tmp/corvanta-grabs/" + name + ".png");
}

// Runs the step inside the next modal loop.
void WhileModal(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

// Gives null when no modal window is open or when it is of another class, so the steps check the
// pointer before they use it.
template<class W> W* Modal()
{
    return qobject_cast<W*>(QApplication::activeModalWidget());
}

QString Stored(const QString& key)
{
    return cv::Settings().read("Corvanta", "Corvanta", key).value_or("<none>");
}

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store has to be in place before LoadSettings reads from it. Preferences is global
        // and is reset first, so that no value survives from the test before.
        cv::SetSettingsStore(store);
        Preferences = PreferencesRecord {};
        mdlSettings::LoadSettings();
        scan.session.available = true;
        scan.session.sources = {"test:0", "test:1"};
        scan.session.defaultSource = "test:0";
        QDir().mkpath(mdlRaredo::ReadersFolder());
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }

    // Opens the window, runs the step while it is open, and closes it (the
    // close box) unless the step did.
    void Run(const QString& section, std::function<void(frmSettings&)> step)
    {
        // A new window for each call, so it takes up whatever the test has put into Preferences or
        // the fakes beforehand.
        frmSettings w;
        w.ShowSection = section;
        WhileModal([&] {
            step(w);
            // A step that clicked OK or Cancel has already hidden the window. Otherwise it is
            // closed through its native window, which can raise the question about unsaved
            // changes; without this exec would not return.
            if (w.isVisible())
                w.windowHandle()->close();
        });
        w.exec();
    }
    QString ReadersFile() const { return mdlRaredo::ReadersFolder() + "readers.knvl"; }

    // Members are built in this order, so the fresh account exists before SetUp creates the
    // readers folder.
    FreshAccount account;
    cv::FakePrompt prompt;
    cv::FakeScanSources scan;
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
};

TEST_F(SettingsWindow, OpensOnTheSectionWithItsIconHighlighted)
{
    Run("project size", [&](frmSettings& w) {
        // The request is cleared once it has been used.
        EXPECT_EQ(w.ShowSection, "");
        // CurRow counts from one, while picPanel and the item calls count from zero. Row 2 is
        // therefore picPanel[1] and item(1, 0).
        EXPECT_EQ(w.gridCategories->CurRow(), 2);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w.picPanel[size_t(i)]->isVisible(), i == 1) << i;
        const QImage hi = QIcon(":/pictures/settings/project_size_hi.png").pixmap(24).toImage();
        const QImage plain = QIcon(":/pictures/settings/general.png").pixmap(24).toImage();
        EXPECT_EQ(w.gridCategories->item(1, 0)->icon().pixmap(24).toImage(), hi);
        EXPECT_EQ(w.gridCategories->item(0, 0)->icon().pixmap(24).toImage(), plain);
        EXPECT_FALSE(w.changesMade);
        // Every panel, for a person to look at.
        const char* names[] = {"general", "project_size", "auto_update", "scanning", "max_picture_size", "readers"};
        for (int row = 1; row <= 6; ++row) {
            w.gridCategories->SetCurRow(row);
            Grab(&w, QStringLiteral("settings_") + names[row - 1]);
            // Each panel reads whole; the categories are drawings.
            const QStringList faults = cv::testing::CaptionFaults(w);
            EXPECT_TRUE(faults.isEmpty()) << names[row - 1] << ": " << faults.join('\n').toStdString();
            EXPECT_EQ(cv::testing::LetterTiles(w), QStringList()) << names[row - 1];
        }
    });
    EXPECT_TRUE(prompt.Requests().isEmpty()); // untouched: closing asks nothing
    EXPECT_EQ(store->read("Corvanta", "Corvanta", "Audio Recording Format"), std::nullopt);
}

TEST_F(SettingsWindow, TheOtherSizeAndThePictureSizesKeepTheirLimits)
{
    Run("", [&](frmSettings& w) {
        w.optProjSize[2]->click();
        EXPECT_TRUE(w.txtProjSizeOther->isEnabled());
        // The size is held between 50 and 10000: 20 is raised to 50, and 99999 is lowered to
        // 10000.
        for (const auto& [typed, kept] : {std::pair {"20", "50"}, {"99999", "10000"}}) {
            w.txtProjSizeOther->setText(typed);
            // setText does not emit this signal, so it is sent by hand to stand for leaving the
            // box.
            Q_EMIT w.txtProjSizeOther->editingFinished();
            EXPECT_EQ(w.txtProjSizeOther->text(), kept);
        }
        w.sclProjSizeOther->triggerAction(QAbstractSlider::SliderSingleStepSub); // the upper arrow
        EXPECT_EQ(w.txtProjSizeOther->text(), "10000");
        // The bar runs the other way round: adding a step lowers the value, by 25, from 10000 to
        // 9975. The step up before it had no effect because the upper limit was reached.
        w.sclProjSizeOther->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(w.txtProjSizeOther->text(), "9975");

        w.gridCategories->SetCurRow(5);
        // Without an active window setFocus would not take effect, and the checks of the focus
        // widget below would mean nothing.
        QApplication::setActiveWindow(&w);
        w.txtMaxPicWidth->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.txtMaxPicWidth);
        w.txtMaxPicWidth->setText("5");
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(w.txtMaxPicWidth, &tab);
        EXPECT_EQ(prompt.Texts(), QStringList({"Please keep the maximum size dimensions reasonable."}));
        EXPECT_EQ(QApplication::focusWidget(), w.txtMaxPicWidth);
        // Only the leading whole number is kept, so "12.9x" becomes 12. That is large enough, and
        // the number of prompts stays at one.
        w.txtMaxPicWidth->setText("12.9x");
        QApplication::sendEvent(w.txtMaxPicWidth, &tab);
        EXPECT_EQ(w.txtMaxPicWidth->text(), "12");
        EXPECT_EQ(prompt.Requests().size(), 1);
        // Queued in the step, but used after it, when Run closes the changed window and the
        // question about saving appears.
        prompt.QueueAnswer(cv::PromptAnswer::No);
    });
    // Changed, then closed: the question, answered No, saves nothing.
    EXPECT_EQ(prompt.Texts().value(1), "Save changed settings before exiting?");
    EXPECT_EQ(Stored("Project Size Other"), "<none>");
}

TEST_F(SettingsWindow, AnUnmarkedChangeIsSavedByOkOnly)
{
    Run("", [&](frmSettings& w) {
        w.cboAudioFormat->setCurrentIndex(1);
        // Changing the audio format alone does not mark the window as changed, so Cancel asks
        // nothing and the choice is dropped.
        w.cmdCancel->click();
    });
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_EQ(Stored("Audio Recording Format"), "<none>");
    Run("", [&](frmSettings& w) {
        w.cboAudioFormat->setCurrentIndex(1);
        // A watermark of blanks counts as none: the box is ticked below, yet FALSE is stored.
        w.txtWatermark->setText("   ");
        w.chkWatermark->setChecked(true);
        w.cmdOK->click();
        EXPECT_TRUE(w.clickedOK);
    });
    EXPECT_EQ(Stored("Audio Recording Format"), "1");
    EXPECT_EQ(Stored("Picture Watermark"), "FALSE");
    EXPECT_EQ(ReadBytes(ReadersFile()), "\r\n"); // OK writes the empty list too
}

TEST_F(SettingsWindow, AStoredListValueOutsideTheListStays)
{
    // SetUp has already loaded the settings, so they are loaded again after this write. No entry
    // of the list stands for 7; the box shows nothing selected, and OK must leave the stored 7
    // alone.
    store->write("Corvanta", "Corvanta", "Auto Update How Often", "7");
    mdlSettings::LoadSettings();
    Run("", [&](frmSettings& w) {
        EXPECT_EQ(w.cboAutoUpdate->currentIndex(), -1);
        EXPECT_FALSE(w.chkUpdateLibraries->isEnabled());
        w.cmdOK->click();
    });
    EXPECT_EQ(Stored("Auto Update How Often"), "7");
}

TEST_F(SettingsWindow, TheScanningSources)
{
    // A stored scanner that is no longer present gives way to the default source, and OK stores
    // the new name.
    Preferences.TwainName = "gone:0";
    Run("Scanning (TWAIN)", [&](frmSettings& w) {
        EXPECT_TRUE(w.picPanel[3]->isVisible());
        EXPECT_TRUE(w.pctScanOptions->isVisible());
        EXPECT_EQ(w.cboTWAINDevices->currentText(), "test:0");
        w.cmdOK->click();
    });
    EXPECT_EQ(Stored("Twain Name"), "test:0");

    // Scanning works but finds no device, so the list's placeholder text is stored. Further down,
    // scanning is not available at all and an empty name is stored instead.
    scan.session.sources.clear();
    scan.session.defaultSource.clear();
    Run("", [&](frmSettings& w) {
        // The scanning panel is not the one on show, so isVisible would be false in any case.
        // isVisibleTo asks whether the options would appear along with their panel.
        EXPECT_FALSE(w.pctScanOptions->isVisibleTo(w.picPanel[3]));
        EXPECT_EQ(w.lblNoTwain->text(), "No SANE Scanning device detected");
        w.gridCategories->SetCurRow(4);
        Grab(&w, "settings_scanning_no_device");
        w.cmdOK->click();
    });
    EXPECT_EQ(Stored("Twain Name"), "(no item selected)");

    scan.session.available = false;
    Run("", [&](frmSettings& w) {
        EXPECT_FALSE(w.pctScanOptions->isVisibleTo(w.picPanel[3]));
        w.cmdOK->click();
    });
    EXPECT_EQ(Stored("Twain Name"), "");
}

TEST_F(SettingsWindow, TheAlternateBurnerBoxFollowsGrowisofs)
{
    const QByteArray path = qgetenv("PATH");
    // An empty folder as the search path makes sure that growisofs is not found, whatever the
    // machine has installed.
    qputenv("PATH", QFile::encodeName(cv::testing::MakeTempDir("nobin")));
    Preferences.AlternateDVDBurn = true;
    Run("", [&](frmSettings& w) {
        EXPECT_FALSE(w.chkAlternateVideoDVD->isVisibleTo(w.picPanel[0]));
        EXPECT_FALSE(w.chkAlternateAudioPlayer->isVisibleTo(w.picPanel[0]));
        // The box is hidden, so its state must not count: although it is unticked here, OK keeps
        // the earlier TRUE.
        w.chkAlternateVideoDVD->setChecked(false);
        w.cmdOK->click();
    });
    qputenv("PATH", path);
    EXPECT_EQ(Stored("Alternate DVD Burn"), "TRUE");
}

TEST_F(SettingsWindow, TheWatermarkColourComesFromTheChooser)
{
    cv::FakeColorChooser colours;
    // The empty answer stands for a cancelled chooser and must leave the colour white; the second
    // answer changes it to 0x0000FF.
    colours.QueueAnswer(std::nullopt);
    colours.QueueAnswer(0x0000FF);
    Preferences.PictureWatermark = true;
    Run("", [&](frmSettings& w) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(w.pctWatermark, &press);
        EXPECT_EQ(w.WatermarkColor(), 0xFFFFFF);
        QApplication::sendEvent(w.pctWatermark, &press);
        EXPECT_EQ(w.WatermarkColor(), 0x0000FF);
        w.cmdOK->click();
    });
    // The chooser is given the current colour each time. It is white twice, because the cancelled
    // round changed nothing.
    EXPECT_EQ(colours.Initials(), QList<qint32>({0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(Stored("Picture Watermark Color"), "255");
}

// Builds the text of one reader as the window is expected to write it. Tabs, CR LF and the order
// of the fields all count, since the file is compared byte by byte.
QByteArray Block(const char* file, const char* ext, const char* desc, const char* use)
{
    return QByteArray("!~{Reader\r\n\tfilename &{") + file + "}&\r\n\textensions &{" + ext
        + "}&\r\n\tshort description &{" + desc + "}&\r\n\tuse &{" + use + "}&\r\nReader}~!\r\n";
}

TEST_F(SettingsWindow, AddModifyAndRemoveReaders)
{
    // Time moves only through Advance, so the delayed chooser opens at an exact point and not by
    // chance.
    cv::FakeClock clock;
    cv::FakeFileChooser chooser;
    const QString downloads = cv::testing::MakeTempDir("downloads");
    WriteBytes(downloads + "/pdfview", "pdf reader");
    WriteBytes(downloads + "/gedview", "ged reader");
    WriteBytes(mdlRaredo::ReadersFolder() + "gedview", "old ged reader");
    // The block spelled READER is not recognised, so one row is listed. The other block has no
    // description and holds an unknown note field, and its program file does not exist.
    WriteBytes(ReadersFile(),
        "!~{READER\r\n\tfilename &{x}&\r\nREADER}~!\r\n!~{Reader\r\n\tfilename &{old}&\r\n\tuse &{1}&\r\n\tnote &{n}&\r\n"
        "Reader}~!\r\n");

    Run("File Readers", [&](frmSettings& w) {
        ASSERT_EQ(w.gridReaders->RowCount(), 1);
        EXPECT_EQ(w.gridReaders->CellText(1, 2), "(no description)");
        // No row is chosen yet; choosing one further down enables the button.
        EXPECT_FALSE(w.cmdModifyReader->isEnabled());

        // Add: the chooser opens by itself 10 ms after the dialog shows.
        chooser.QueueAnswer(downloads + "/pdfview");
        WhileModal([&] {
            frmReader* r = Modal<frmReader>();
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(chooser.Titles().isEmpty());
            clock.Advance(10);
            EXPECT_EQ(chooser.Titles(), QStringList({"Select File Reader"}));
            EXPECT_EQ(r->txtProjectsFolder->text(), "pdfview");
            // OK without a description is refused: the dialog stays open, and the focus moves to
            // the box that needs filling.
            r->cmdOK->click();
            EXPECT_EQ(prompt.Texts().value(0), "Please enter a description.");
            EXPECT_EQ(QApplication::focusWidget(), r->txtDescription);
            r->txtDescription->setText("PDF viewer");
            r->txtExtensions->setText("pdf, PDFA");
            Grab(r, "reader_dialog");
            r->cmdOK->click();
        });
        w.cmdAddReader->click();
        ASSERT_EQ(w.gridReaders->RowCount(), 2);
        EXPECT_TRUE(w.changesMade);

        // Add again: the same window, no chooser by itself; the name exists
        // already: No changes nothing, Yes replaces.
        prompt.QueueAnswers({cv::PromptAnswer::Ok, cv::PromptAnswer::No, cv::PromptAnswer::Yes});
        // The same file is chosen twice. The first overwrite question is answered No, the second
        // Yes.
        chooser.QueueAnswer(downloads + "/gedview");
        chooser.QueueAnswer(downloads + "/gedview");
        WhileModal([&] {
            frmReader* r = Modal<frmReader>();
            ASSERT_EQ(r, w.ReaderDialog());
            clock.Advance(100);
            // The dialog is reused, and the chooser opens by itself only the first time. The one
            // title counted here is from the round before.
            EXPECT_EQ(chooser.Titles().size(), 1);
            r->cmdOK->click();
            EXPECT_EQ(prompt.Texts().value(1), "No Reader Program Selected");
            r->cmdBrowse->click();
            // After No the box is back at its prompt text and the file in the readers folder is
            // untouched.
            EXPECT_EQ(r->txtProjectsFolder->text(), mdlRaredo::kBrowseForReader);
            EXPECT_EQ(ReadBytes(mdlRaredo::ReadersFolder() + "gedview"), "old ged reader");
            r->cmdBrowse->click();
            EXPECT_EQ(r->txtProjectsFolder->text(), "gedview");
            r->txtDescription->setText("Tree viewer");
            r->txtExtensions->setText("ged");
            // This becomes the "use" value 0 in the file checked at the end; a ticked box is
            // written as 1.
            r->chkInclude->setChecked(false);
            r->cmdOK->click();
        });
        w.cmdAddReader->click();
        EXPECT_EQ(prompt.Texts().value(2), "Overwrite existing file?");
        EXPECT_EQ(ReadBytes(mdlRaredo::ReadersFolder() + "gedview"), "ged reader");

        // Modify the first (its program is missing): the prompt and "-".
        w.gridReaders->SetCurRow(1);
        EXPECT_TRUE(w.cmdModifyReader->isEnabled());
        WhileModal([&] {
            frmReader* r = Modal<frmReader>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->txtProjectsFolder->text(), mdlRaredo::kBrowseForReader);
            EXPECT_EQ(r->lblReaderSize->text(), "-");
            EXPECT_TRUE(r->chkInclude->isChecked());
            r->windowHandle()->close(); // the close box is Cancel
        });
        w.cmdModifyReader->click();
        EXPECT_TRUE(w.ReaderDialog()->clickedCancel);
        // Double-clicking Include opens nothing.
        Q_EMIT w.gridReaders->cellDoubleClicked(0, 0);
        // Remove it: its program is gone, so no question.
        const qsizetype asked = prompt.Requests().size();
        w.cmdRemoveReader->click();
        EXPECT_EQ(prompt.Requests().size(), asked);
        // Three readers were listed; with the first one gone, the PDF viewer moves up to row 1,
        // which the next step relies on.
        ASSERT_EQ(w.gridReaders->RowCount(), 2);

        // Modify the PDF viewer by double-clicking its description.
        w.gridReaders->SetCurRow(1);
        WhileModal([&] {
            frmReader* r = Modal<frmReader>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->txtProjectsFolder->text(), "pdfview");
            // The program is only 10 bytes long, so the size is rounded up to whole kilobytes.
            EXPECT_EQ(r->lblReaderSize->text(), "1 KB");
            r->txtDescription->setText("PDF reader");
            r->cmdOK->click();
        });
        // The signal counts from zero: row 0, column 1 is the description of the first reader, the
        // same cell that CellText calls (1, 2). Column 0 is the Include box, where a double click
        // opens nothing.
        Q_EMIT w.gridReaders->cellDoubleClicked(0, 1);
        w.cmdOK->click();
    });
    EXPECT_EQ(ReadBytes(ReadersFile()),
        Block("pdfview", "pdf, PDFA", "PDF reader", "1") + Block("gedview", "ged", "Tree viewer", "0") + "\r\n");

    // Remove asks, and No keeps the row and the program.
    prompt.Reset();
    // The two answers belong to the two Remove clicks below: No leaves both rows in place, and Yes
    // removes the second one.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    Run("File Readers", [&](frmSettings& w) {
        w.gridReaders->SetCurRow(2);
        w.cmdRemoveReader->click();
        EXPECT_EQ(w.gridReaders->RowCount(), 2);
        w.cmdRemoveReader->click();
        EXPECT_EQ(w.gridReaders->RowCount(), 1);
        // Left for a question when the window closes. The removal stands all the same: the program
        // and its block are gone without OK having been clicked.
        prompt.QueueAnswer(cv::PromptAnswer::No);
    });
    EXPECT_EQ(prompt.Texts().value(0), "Delete this reader?\r\n\r\n(You can always uncheck the \"Use\" box instead.)");
    EXPECT_FALSE(QFile::exists(mdlRaredo::ReadersFolder() + "gedview"));
    EXPECT_EQ(ReadBytes(ReadersFile()), Block("pdfview", "pdf, PDFA", "PDF reader", "1") + "\r\n");
}

// Message 0 is a question, where closing the window counts as No and gives false. Message 3 is a
// note with just an OK, and closing it gives true.
TEST(MessageWindowAdvisory, TheCloseBoxIsNoForAQuestionAndOkForANote)
{
    cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    MessageWindowAdvisory advisory;
    for (const auto& [n, expected] : {std::pair {0, false}, {3, true}}) {
        WhileModal([&, n = n] {
            frmMessage* m = Modal<frmMessage>();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->lblMessage->text(), mdlRaredo::AdvisoryMessageText(n));
            EXPECT_EQ(m->cmdNo->isVisible(), n == 0);
            EXPECT_EQ(m->cmdOK->isVisible(), n == 3);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            m->chkDontShowAgain->setChecked(true);
            if (n == 0)
                Grab(m, "advisory_message_0");
            m->windowHandle()->close();
        });
        // A caller may be busy when the message comes. The arrow must show while the message is
        // open, and the wait cursor must be back afterwards.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        EXPECT_EQ(mdlRaredo::DisplayMessage(n), expected) << n;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        // Override cursors are stacked. None may be left after the test has removed its own, which
        // shows that the message took off what it had put on.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    cv::SetSettingsStore(nullptr);
}

} // namespace
