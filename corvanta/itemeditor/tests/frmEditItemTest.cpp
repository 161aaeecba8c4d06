#include "OrganizerWindowFixture.h"

#include "ClipboardFileList.h"
#include "ItemEditorSoundHost.h"
#include "ItemFiles.h"
#include "ItemGridView.h"
#include "RichTextBox.h"
#include "SimulatedAudioSystem.h"
#include "RichTextEditor.h"
#include "SoundPanel.h"
#include "frmEditItem.h"
#include "mdlAutoPlaySound.h"
#include "mdlKNVL.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

void Grab(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The editor that the description button opens, answering with a fixed text.
class ScriptedRichText final : public RichTextEditor::Window {
public:
    QString answer;
    int shown = 0;
    void Show(QWidget*, const QString& theFile) override
    {
        ++shown;
        if (theFile.isEmpty())
            RichTextEditor::RichTextBuffer = answer;
    }
};

} // namespace

// A plain text whose markup in the box is exactly length characters long.
QString TextOfMarkupLength(cv::RichTextBox& box, qsizetype length)
{
    box.SetText(QString());
    qsizetype fill = length - box.TextRTF().size();
    for (int tries = 0; tries < 200 && fill > 0; ++tries) {
        box.SetText(QString(fill, QLatin1Char('x')));
        const qsizetype got = box.TextRTF().size();
        if (got == length)
            return box.Text();
        fill += got > length ? -1 : 1;
    }
    ADD_FAILURE() << "no text gives " << length << " characters of markup";
    return QString();
}

class ItemEditorTest : public OrganizerWindowFixture {
protected:
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        cv::SetAudioSystem(&audio);
        mdlKNVL::SetSoundTypesForFormat(0);
        CopySample();
        // The editor registers before the organizer takes its editors.
        connection = std::make_unique<ItemEditorConnection>();
        Open();
        window->show();
    }
    void TearDown() override
    {
        RichTextEditor::SetWindow(nullptr);
        window.reset();
        connection.reset();
        mdlAutoPlaySound::ASHost = nullptr;
        cv::SetAudioSystem(nullptr);
        OrganizerWindowFixture::TearDown();
    }
    int RowOf(const QString& fileName)
    {
        for (int r = 1; r <= List().RowCount(); ++r)
            if (List().Cell(r, ItemList::colFilename) == fileName)
                return r;
        return 0;
    }
    void MakeCurrent(int row)
    {
        List().ClearSelection();
        List().SetCurrentCell(row, ItemList::colTitle);
        List().SetRowSelected(row, true);
        window->SyncGridFromList();
        window->lstFiles_CurCellChange();
    }
    // Enter on the row, as the grid's key handler takes it.
    frmEditItem& DetailsOn(const QString& fileName)
    {
        const int row = RowOf(fileName);
        EXPECT_GT(row, 0) << fileName.toStdString();
        MakeCurrent(row);
        window->lstFiles_KeyDown(Qt::Key_Return, Qt::NoModifier);
        EXPECT_NE(connection->Window(), nullptr);
        return *connection->Window();
    }
    QString ItemsFile(const QString& key) const { return files + key + QStringLiteral("/Items.knvl"); }
    QString SelectFolder(const QString& key)
    {
        Store().tvFolders_NodeClick(Store().tvFolders.Find(key));
        return Store().CurrentFolderPath;
    }

    cv::SimulatedAudioSystem audio {1, 1};
    std::unique_ptr<ItemEditorConnection> connection;
};

// Enter on a document opens the editor on it; a blank title only disables
// OK; OK writes the title as typed and the description as RTF to the grid and
// the folder's item list, and the window leaves service.
TEST_F(ItemEditorTest, EnterOpensTheEditorAndOkWritesTitleAndRichDescription)
{
    frmEditItem& e = DetailsOn(QStringLiteral("family notes.txt"));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Edit this item"));
    EXPECT_TRUE(EditorState::ItemEditorOpen);
    EXPECT_EQ(e.txtTitle->text(), QStringLiteral("Family Notes"));
    EXPECT_EQ(e.rtfCaption->Text(), QStringLiteral("What we know so far, written down by Ann."));
    EXPECT_FALSE(e.lblType->text().isEmpty());
    EXPECT_TRUE(e.lblNoThumbnail->isVisible());
    EXPECT_FALSE(e.cmdClear->isEnabled());
    Grab(e, QStringLiteral("item-editor-document"));

    for (const char* blank : {"", "   "}) {
        e.txtTitle->setText(QString::fromLatin1(blank));
        EXPECT_FALSE(e.cmdOK->isEnabled()) << blank;
    }
    e.txtTitle->setText(QStringLiteral(" Ann's notes "));
    EXPECT_TRUE(e.cmdOK->isEnabled());
    e.rtfCaption->SetText(QStringLiteral("Written in 1990."));
    e.cmdOK->click();

    EXPECT_FALSE(e.isVisible());
    EXPECT_FALSE(EditorState::ItemEditorOpen);
    const int row = RowOf(QStringLiteral("family notes.txt"));
    EXPECT_EQ(List().Cell(row, ItemList::colTitle), QStringLiteral(" Ann's notes "));
    const QString stored = List().Cell(row, ItemList::colDescription);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("{\\rtf"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Written in 1990.")));
    const QString list = QString::fromUtf8(Read(ItemsFile(QStringLiteral("FILES00000001"))));
    EXPECT_TRUE(list.contains(QStringLiteral("title &{ Ann's notes }&"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("Written in 1990.")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// With the organizer on another folder, OK goes back to the item's own
// folder and writes the row there.
TEST_F(ItemEditorTest, OkAfterChangingFolderWritesIntoTheItemsOwnFolder)
{
    frmEditItem& e = DetailsOn(QStringLiteral("family notes.txt"));
    ASSERT_EQ(SelectFolder(QStringLiteral("FILES00000002")), QStringLiteral("FILES00000002"));
    e.txtTitle->setText(QStringLiteral("Notes"));
    e.cmdOK->click();
    EXPECT_EQ(Store().CurrentFolderPath, QStringLiteral("FILES00000001"));
    EXPECT_EQ(List().Cell(RowOf(QStringLiteral("family notes.txt")), ItemList::colTitle), QStringLiteral("Notes"));
    EXPECT_TRUE(QString::fromUtf8(Read(ItemsFile(QStringLiteral("FILES00000001")))).contains(QStringLiteral("title &{Notes}&")));
    EXPECT_FALSE(QString::fromUtf8(Read(ItemsFile(QStringLiteral("FILES00000002")))).contains(QStringLiteral("Notes")));
}

// A grid row of a picture dropped on the thumbnail area becomes the item's
// thumbnail; a document's row changes nothing; Clear then OK empties the cell.
TEST_F(ItemEditorTest, DroppedPictureRowSetsTheThumbnailAndClearEmptiesIt)
{
    frmEditItem& e = DetailsOn(QStringLiteral("family notes.txt"));
    const QString large = ItemFiles::LargeThumb(files + QStringLiteral("FILES00000001/"), QStringLiteral("clara.jpg"));
    ASSERT_TRUE(QFileInfo::exists(large)) << large.toStdString();

    auto dropRow = [&](const QString& fileName) -> bool {
        MakeCurrent(RowOf(fileName));
        std::unique_ptr<QMimeData> data(window->lstFiles_OLEStartDrag());
        if (!data)
            return false;
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.lblNoThumbnail, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.lblNoThumbnail, &drop);
        return enter.isAccepted();
    };
    EXPECT_FALSE(dropRow(QStringLiteral("family notes.txt")));
    EXPECT_TRUE(e.ItemThumbPictureName.isEmpty());
    EXPECT_TRUE(dropRow(QStringLiteral("clara.jpg")));
    EXPECT_EQ(e.ItemThumbPictureName, QStringLiteral("FILES00000001\\clara.jpg"));
    EXPECT_TRUE(e.lblNoThumbnail->isHidden());
    EXPECT_TRUE(e.cmdClear->isEnabled());
    EXPECT_NE(e.leadThumb->pixmap().cacheKey(), QPixmap().cacheKey());
    Grab(e, QStringLiteral("item-editor-thumbnail"));

    e.cmdOK->click();
    const int row = RowOf(QStringLiteral("family notes.txt"));
    EXPECT_EQ(List().Cell(row, ItemList::colItemThumbnail), QStringLiteral("FILES00000001\\clara.jpg"));
    EXPECT_NE(List().RowTag(row), -1); // the grid shows the chosen thumbnail

    frmEditItem& again = DetailsOn(QStringLiteral("family notes.txt"));
    EXPECT_TRUE(again.cmdClear->isEnabled());
    again.cmdClear->click();
    EXPECT_TRUE(again.ItemThumbPictureName.isEmpty());
    again.cmdOK->click();
    EXPECT_TRUE(List().Cell(row, ItemList::colItemThumbnail).isEmpty());
    EXPECT_TRUE(QString::fromUtf8(Read(ItemsFile(QStringLiteral("FILES00000001")))).contains(QStringLiteral("item thumbnail &{}&")));
}

// The close box only hides the window; Details on another item refills it.
// While it shows, the organizer refuses to close; Details on another item
// over unsaved changes asks first, and No keeps them.
TEST_F(ItemEditorTest, CloseBoxHidesAndTheNextDetailsRefillsTheSameWindow)
{
    const QString sound = QStringLiteral(CV_FIRST_RUN "/Sounds/Chimes/Gentle Chime.wav");
    Store().AddItem(sound, QStringLiteral("Chime"), QString(), false);
    frmEditItem& e = DetailsOn(QStringLiteral("family notes.txt"));
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompt.Texts().contains(QStringLiteral("Please close this window before closing the file organizer.")));

    prompt.Reset();
    e.close();
    EXPECT_FALSE(e.isVisible());
    EXPECT_FALSE(EditorState::ItemEditorOpen);
    frmEditItem& same = DetailsOn(QStringLiteral("Gentle Chime.wav"));
    EXPECT_EQ(&same, &e);
    EXPECT_TRUE(same.isVisible());
    EXPECT_EQ(same.txtTitle->text(), QStringLiteral("Chime"));
    EXPECT_EQ(same.theFilename, QStringLiteral("Gentle Chime.wav"));

    same.txtTitle->setText(QStringLiteral("Changed"));
    prompt.QueueAnswer(cv::PromptAnswer::No);
    DetailsOn(QStringLiteral("family notes.txt"));
    EXPECT_EQ(same.txtTitle->text(), QStringLiteral("Changed"));
    EXPECT_EQ(same.theFilename, QStringLiteral("Gentle Chime.wav"));
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    DetailsOn(QStringLiteral("family notes.txt"));
    EXPECT_EQ(same.txtTitle->text(), QStringLiteral("Family Notes"));
    EXPECT_EQ(prompt.UnscriptedCount(), 0);
}

// OK whose row has gone tells the user nothing was saved; a description of
// more than 20000 characters of markup is refused and the window stays.
TEST_F(ItemEditorTest, GoneRowAndOversizedDescriptionAreNotWritten)
{
    frmEditItem& e = DetailsOn(QStringLiteral("family notes.txt"));
    const QString atLimit = TextOfMarkupLength(*e.rtfCaption, 20000);
    const QString overLimit = TextOfMarkupLength(*e.rtfCaption, 20001);
    e.rtfCaption->SetText(overLimit);
    prompt.Reset();
    e.cmdOK->click();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(prompt.Texts(), QStringList {RichTextEditor::DescriptionTooLargeText()});
    e.rtfCaption->SetText(atLimit);
    e.cmdOK->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(List().Cell(RowOf(QStringLiteral("family notes.txt")), ItemList::colDescription).size(), 20000);

    frmEditItem& again = DetailsOn(QStringLiteral("family notes.txt"));
    List().RemoveRow(RowOf(QStringLiteral("family notes.txt")));
    prompt.Reset();
    again.txtTitle->setText(QStringLiteral("Lost"));
    again.cmdOK->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(prompt.Texts(), QStringList {QStringLiteral("This item is no longer in its folder, so your changes were not saved.")});
}

// The description button hands the rich text to the text editor and takes
// back what it returns.
TEST_F(ItemEditorTest, DescriptionButtonGoesThroughTheTextEditor)
{
    ScriptedRichText editor;
    RichTextEditor::SetWindow(&editor);
    frmEditItem& e = DetailsOn(QStringLiteral("family notes.txt"));
    editor.answer = QStringLiteral("{\\rtf1\\ansi {\\b Bold} notes\\par}");
    e.cmdRTF->click();
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(e.rtfCaption->Text(), QStringLiteral("Bold notes"));
}

// The narration: a file dropped on "Narration" is attached as the item's
// narration at once; after OK the row's narration cell reads "play"; after
// erasing and OK it is empty again. "Item Thumbnail" takes no files.
TEST_F(ItemEditorTest, NarrationDroppedThenErasedFollowsInTheRow)
{
    frmEditItem& e = DetailsOn(QStringLiteral("family notes.txt"));
    const QString sound = QStringLiteral(CV_FIRST_RUN "/Sounds/Chimes/Gentle Chime.wav");
    std::unique_ptr<QMimeData> data(cv::NewFileListMimeData({sound}));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.Label2[2], &refused);
    EXPECT_FALSE(refused.isAccepted());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.Label2[3], &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.Label2[3], &drop);
    const QString folder = files + QStringLiteral("FILES00000001/");
    EXPECT_FALSE(ItemFiles::FindNarration(folder, QStringLiteral("family notes.txt")).isEmpty());
    EXPECT_TRUE(e.Sound().HasNarration());
    Grab(e, QStringLiteral("item-editor-narration"));
    e.cmdOK->click();
    const int row = RowOf(QStringLiteral("family notes.txt"));
    EXPECT_EQ(List().Cell(row, ItemList::colAutoplaySound), QStringLiteral("play"));

    frmEditItem& again = DetailsOn(QStringLiteral("family notes.txt"));
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    again.Sound().TakeHost();
    mdlAutoPlaySound::AS_EraseSound();
    EXPECT_TRUE(ItemFiles::FindNarration(folder, QStringLiteral("family notes.txt")).isEmpty());
    again.cmdOK->click();
    EXPECT_TRUE(List().Cell(row, ItemList::colAutoplaySound).isEmpty());
}
