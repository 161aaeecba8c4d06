/*
 * Runs the organizer's item commands on a copy of the sample project, from adding, copying and
 * pasting to turning, converting, dragging and asking to delete, along with the tool bar, the
 * space bar and the slideshow fill. Files, pictures and clipboard are real, while the converter,
 * the sound windows, the file chooser and the prompt are fakes. Files to add are first written to
 * a source directory outside the project and then go through the store, which copies them into the
 * shown folder. Many checks compare grid, folder and Items.knvl, which have to agree after a
 * command. Converter, sound windows and settings hook are shared by the whole program, so TearDown
 * takes them out again.
 */
#include "OrganizerWindowFixture.h"

#include "ClipboardFileList.h"
#include "FolderTreeModel.h"
#include "FolderTreeView.h"
#include "ImageList.h"
#include "FakeFileChooser.h"
#include "ImageControl.h"
#include "ItemGridView.h"
#include "SoundSourceWindows.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A picture with some detail, so that turning it changes its bytes.
QImage Pattern(int width, int height)
{
    // The two blocks differ in colour, size and place, so no turn gives the same picture. At 64 x
    // 48 the red one is 21 x 24 at the top left and the blue one 16 x 16 from (32, 24).
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, width / 3, height / 2, Qt::red);
    p.fillRect(width / 2, height / 2, width / 4, height / 3, Qt::blue);
    // The painter must let go of the image before it is handed on.
    p.end();
    return image;
}

// Asks the reader for the size without loading the whole picture; a file it can't read gives an
// invalid size.
QSize SizeOf(const QString& path) { return QImageReader(path).size(); }

// Converts by renaming: one.wav becomes one.ogg with the same bytes, and the old file is gone. The
// calls keep the bare file names, in order.
struct FakeConverter final : OrganizerPeers::SoundConverter {
    QStringList calls;
    bool fail = false;
    QString ConvertToOGG(const QString& path) override
    {
        calls << QFileInfo(path).fileName();
        // The word "none" is how a converter reports failure. The file is left where it is, so the
        // caller must leave its row alone too.
        if (fail)
            return QStringLiteral("none");
        const QString to = path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".ogg");
        QFile::rename(path, to);
        return to;
    }
};

// Answers from fields a test fills in. An empty library path means nothing was chosen, and a grab
// without its done flag means the window was closed.
struct FakeSources final : SoundSourceWindows {
    QString library;
    Grab grab;
    QStringList calls;
    QString ChooseFromSoundLibrary(QWidget*) override
    {
        calls << QStringLiteral("library");
        return library;
    }
    Grab GrabFromCD(QWidget*, bool alternate) override
    {
        // Notes which kind of grab was asked for, the only trace of the AlternateGrab preference.
        calls << (alternate ? QStringLiteral("grab alternate") : QStringLiteral("grab"));
        return grab;
    }
    void AddToSoundLibrary(QWidget*, const QString&) override { }
};

} // namespace

// Adds to the window fixture a source directory, the fake converter and helpers that work on grid
// rows, which count from 1.
class ItemCommandsTest : public OrganizerWindowFixture {
protected:
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        // The slash at the end lets Source() and the tests append a file name directly.
        source = cv::testing::MakeTempDir(QStringLiteral("source")) + QLatin1Char('/');
        OrganizerPeers::SetConverter(&converter);
    }
    // The hooks may hold addresses of objects that lived in a test body. Clearing them here rather
    // than in the tests also covers a test that an ASSERT ends early.
    void TearDown() override
    {
        OrganizerPeers::SetConverter(nullptr);
        SetSoundSourceWindows(nullptr);
        OrganizerSettingsHook() = nullptr;
        OrganizerWindowFixture::TearDown();
    }
    // The sample project open at its first folder (four items).
    frmOrganizer& OpenSample()
    {
        CopySample();
        frmOrganizer& w = Open();
        prompt.Reset();
        return w;
    }
    QString Folder() { return files + Store().CurrentFolderPath + QLatin1Char('/'); }
    // Writes the file and returns its full path, ready for the chooser or the store. The default
    // single byte will do where only the name matters.
    QString Source(const QString& name, const QByteArray& bytes = "x")
    {
        cv::testing::WriteBytes(source + name, bytes);
        return source + name;
    }
    // Select({}, 2) gives a current row with no selection, and Select({}, 0) neither of the two.
    void Select(std::initializer_list<int> rows, int current)
    {
        List().ClearSelection();
        List().SetCurrentCell(current, ItemList::colTitle);
        for (int r : rows)
            List().SetRowSelected(r, true);
        // The current cell counts as selected only when asked for.
        if (std::find(rows.begin(), rows.end(), current) == rows.end() && current > 0)
            List().SetRowSelected(current, false);
    }
    // Returns the new item's row, which is the last one as long as the store accepted the file.
    // The empty title leaves naming to the store.
    int Add(const QString& path)
    {
        Store().AddItem(path, QString(), QString(), false);
        // The pane follows the new current row once events run.
        QApplication::processEvents();
        return List().RowCount();
    }
    // Row r stands at index r - 1 of the result, so with four rows before, mid(4) begins with the
    // first new file.
    QStringList FileNames() const
    {
        QStringList out;
        for (int r = 1; r <= window->Store().lstFiles.RowCount(); ++r)
            out << window->Store().lstFiles.Cell(r, ItemList::colFilename);
        return out;
    }

    QString source;
    FakeConverter converter;
};

TEST_F(ItemCommandsTest, BrowsingAddsTheChosenFilesInOrderAndCancelAddsNothing)
{
    frmOrganizer& w = OpenSample();
    cv::FakeFileChooser chooser;
    const int before = List().RowCount();
    // Not in alphabetical order, so a sorted result would fail the check below.
    chooser.QueueFiles({Source("zeta.txt"), Source("alpha.txt"), Source("beta.txt")});
    w.mnuAddItem->trigger();
    ASSERT_EQ(List().RowCount(), before + 3);
    EXPECT_EQ(FileNames().mid(before), (QStringList {"zeta.txt", "alpha.txt", "beta.txt"}));
    EXPECT_EQ(chooser.Titles().value(0), QStringLiteral("Select File(s) to Add"));
    // The new items must also be in the list on disk, not just in the grid.
    EXPECT_TRUE(mdlFileFormat::LoadFile(Folder() + "Items.knvl").contains(QStringLiteral("beta.txt")));

    // An empty choice is how the fake chooser plays Cancel.
    chooser.QueueFiles({});
    w.mnuAddItem_Click();
    EXPECT_EQ(List().RowCount(), before + 3);
    // One file is one item; the tool-bar button runs the same command.
    chooser.QueueFiles({Source("d.txt")});
    Q_EMIT w.pctBrowse->Click();
    // Three files were added before, so d.txt is the fourth new one and has index before + 3.
    EXPECT_EQ(FileNames().value(before + 3), QStringLiteral("d.txt"));

    // While the designer picks a button's item, browsing does nothing.
    peers.designer.selectionMode = true;
    chooser.QueueFiles({Source("e.txt")});
    w.mnuAddItem_Click();
    EXPECT_EQ(List().RowCount(), before + 4);
}

TEST_F(ItemCommandsTest, CopyPutsSelectedRowsInRowOrderAndPasteAddsCopies)
{
    frmOrganizer& w = OpenSample();
    ASSERT_GE(List().RowCount(), 3);
    const QString one = Folder() + List().Cell(1, ItemList::colFilename);
    const QString three = Folder() + List().Cell(3, ItemList::colFilename);
    // Row 3 is named first and is current, yet the clipboard must list row 1 before it.
    Select({3, 1}, 3);
    w.mnuCopyPicture->trigger();
    // The result is empty as an optional when the clipboard holds no file list at all. That
    // differs from a list without entries, which the next step expects.
    auto paths = cv::FileListFromMimeData(QGuiApplication::clipboard()->mimeData());
    ASSERT_TRUE(paths);
    EXPECT_EQ(*paths, (QStringList {one, three}));

    // A current cell without a selected row: an empty list.
    Select({}, 2);
    w.mnuCopyPicture_Click();
    paths = cv::FileListFromMimeData(QGuiApplication::clipboard()->mimeData());
    ASSERT_TRUE(paths);
    EXPECT_TRUE(paths->isEmpty());

    // Pasting a list adds copies under new names.
    Select({1, 3}, 1);
    w.mnuCopyPicture_Click();
    const int before = List().RowCount();
    w.mnuPastePictures->trigger();
    ASSERT_EQ(List().RowCount(), before + 2);
    EXPECT_TRUE(QFileInfo::exists(Folder() + List().Cell(before + 1, ItemList::colFilename)));
    // The source lies in the same folder, so its name is taken and the copy needs another. The
    // original's column keeps the full path it was copied from.
    EXPECT_NE(List().Cell(before + 1, ItemList::colFilename), List().Cell(1, ItemList::colFilename));
    EXPECT_EQ(List().Cell(before + 1, ItemList::colOriginalFilename), one);
}

TEST_F(ItemCommandsTest, AClipboardPicturePastedTwiceGivesTwoItemsWithoutAnOriginal)
{
    frmOrganizer& w = OpenSample();
    const int before = List().RowCount();
    // The same picture is pasted twice, so the second file has to get a name of its own instead of
    // overwriting the first.
    QGuiApplication::clipboard()->setImage(Pattern(64, 48));
    w.mnuPastePictures_Click();
    w.mnuPastePictures_Click();
    ASSERT_EQ(List().RowCount(), before + 2);
    const QString first = List().Cell(before + 1, ItemList::colFilename);
    const QString second = List().Cell(before + 2, ItemList::colFilename);
    EXPECT_TRUE(first.startsWith(QStringLiteral("Screen Capture")));
    EXPECT_NE(first, second);
    // The picture came from no file, so there is no original path to note.
    EXPECT_TRUE(List().Cell(before + 1, ItemList::colOriginalFilename).isEmpty());
    EXPECT_TRUE(List().Cell(before + 2, ItemList::colOriginalFilename).isEmpty());
    EXPECT_EQ(SizeOf(Folder() + second), QSize(64, 48));
    // The capture is saved with the quality factor 2.
    cv::ImageControl check;
    // Encodes the same picture in the same way, as JPEG with 24 bits and factor 2. Comparing bytes
    // then catches a change of format or quality that the size would not show.
    ASSERT_EQ(check.SetImageAsPicture(Pattern(64, 48)), 0);
    QByteArray expected;
    ASSERT_EQ(check.EncodeImage(expected, cv::ImgFormatJpeg, 24, 2), 0);
    EXPECT_EQ(Read(Module3::GetDataFolder(1) + "Screen Capture.jpg"), expected);
}

TEST_F(ItemCommandsTest, RotateTurnsOnlyPicturesAndTheThumbnailsFollow)
{
    frmOrganizer& w = OpenSample();
    // Wider than high, so that a quarter turn can be seen in the size: 640 x 480 becomes 480 x
    // 640.
    const QString png = source + "turn.png";
    ASSERT_TRUE(Pattern(640, 480).save(png));
    const int pngRow = Add(png);
    const int docRow = Add(Source("notes.txt", "words"));
    const QString pngPath = Folder() + List().Cell(pngRow, ItemList::colFilename);
    const QString docPath = Folder() + List().Cell(docRow, ItemList::colFilename);
    // A thumbnail is named after the full file name, extension included, and kept in THUMBS beside
    // the picture. It must exist before the turn, or the comparison below would mean nothing.
    const QString thumb = Folder() + "THUMBS/" + List().Cell(pngRow, ItemList::colFilename) + ".KNVL_SmallThumb.jpg";
    const QByteArray doc = Read(docPath);
    const QString sizeBefore = List().Cell(pngRow, ItemList::colFileSize);
    ASSERT_TRUE(QFileInfo::exists(thumb)) << thumb.toStdString();
    const QSize thumbBefore = SizeOf(thumb);

    // The expected bytes: the same turn saved as PNG with quality factor 2.
    cv::ImageControl lead;
    ASSERT_EQ(lead.LoadImageFile(pngPath, 0), 0);
    ASSERT_EQ(lead.RotateImage(9000, cv::ImgRotateResize, 0), 0);
    QByteArray expected;
    ASSERT_EQ(lead.EncodeImage(expected, cv::ImgFormatPng, lead.BitsPerPixel(), 2), 0);

    // The text document is selected along with the picture and has to come through with its bytes
    // unchanged.
    Select({pngRow, docRow}, pngRow);
    w.mnuRotate->actions().at(0)->trigger();
    EXPECT_EQ(SizeOf(pngPath), QSize(480, 640));
    EXPECT_EQ(Read(pngPath), expected);
    EXPECT_EQ(Read(docPath), doc);
    // The change watch ran at once: size cell and thumbnails are new.
    EXPECT_NE(List().Cell(pngRow, ItemList::colFileSize), sizeBefore);
    const QSize thumbAfter = SizeOf(thumb);
    // Landscape before and portrait after shows that the thumbnail was made anew from the turned
    // picture.
    EXPECT_GT(thumbBefore.width(), thumbBefore.height());
    EXPECT_LT(thumbAfter.width(), thumbAfter.height());

    // "&Other" with nothing selected shows its message and turns nothing.
    Select({}, 0);
    w.mnuRotatePic_Click(3);
    EXPECT_EQ(prompt.Texts().value(0),
        QStringLiteral("For more image-editing options, go into this picture's details."));
    EXPECT_EQ(SizeOf(pngPath), QSize(480, 640));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // A picture that cannot be read or written is reported and left as it was.
    const int broken = Add(Source("broken.png", "not a picture"));
    const QString brokenPath = Folder() + List().Cell(broken, ItemList::colFilename);
    Select({broken}, broken);
    w.mnuRotatePic_Click(2);
    // Must stop here when nothing was reported, as last() needs a list with at least one entry.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().startsWith(QStringLiteral("RotatePicture "))) << errors.join('\n').toStdString();
    EXPECT_EQ(Read(brokenPath), QByteArray("not a picture"));
}

TEST_F(ItemCommandsTest, MaximumSizeShrinksOnlyLargerPictures)
{
    frmOrganizer& w = OpenSample();
    const QString big = source + "big.jpg";
    const QString small = source + "small.jpg";
    ASSERT_TRUE(Pattern(1024, 768).save(big, "JPG"));
    ASSERT_TRUE(Pattern(640, 480).save(small, "JPG"));
    const int bigRow = Add(big);
    const int smallRow = Add(small);
    const QString bigPath = Folder() + List().Cell(bigRow, ItemList::colFilename);
    const QString smallPath = Folder() + List().Cell(smallRow, ItemList::colFilename);
    // Kept to compare byte by byte, since a picture saved again as JPEG could keep its size and
    // still change.
    const QByteArray bigBytes = Read(bigPath);
    const QByteArray smallBytes = Read(smallPath);

    // Below 10 pixels nothing is done.
    Preferences.PictureMaxWidth = 5;
    Select({bigRow, smallRow}, bigRow);
    w.mnuMaxSize_Click();
    EXPECT_EQ(Read(bigPath), bigBytes);

    // 1024 x 768 has to fit into 800 x 800: the width allows a factor of 800 / 1024 = 0.78125, and
    // 768 times that is 600. The 640 x 480 picture fits already.
    Preferences.PictureMaxWidth = 800;
    Preferences.PictureMaxHeight = 800;
    // The date would show a rewrite even if it produced the same bytes.
    const QDateTime smallDate = QFileInfo(smallPath).lastModified();
    w.mnuMaxSize->trigger();
    EXPECT_EQ(SizeOf(bigPath), QSize(800, 600));
    cv::ImageControl info;
    ASSERT_EQ(info.ReadFileInfo(bigPath), 0);
    // The shrunk picture must be saved in the format and colour depth it had.
    EXPECT_EQ(info.FileInfoFormat(), cv::ImgFormatJpeg);
    EXPECT_EQ(info.FileInfoBitsPerPixel(), 24);
    EXPECT_EQ(Read(smallPath), smallBytes);
    EXPECT_EQ(QFileInfo(smallPath).lastModified(), smallDate);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ItemCommandsTest, ConvertingASoundRenamesRowListAndNarration)
{
    frmOrganizer& w = OpenSample();
    Preferences.AudioRecordingFormat = 0;
    const int row = Add(Source("song.wav", "RIFF"));
    ASSERT_EQ(List().Cell(row, ItemList::colFilename), QStringLiteral("song.wav"));
    QDir().mkpath(Folder() + "Sounds");
    // A narration carries the item's full file name plus .ogg, so this one belongs to song.wav.
    // After the conversion it must be called song.ogg.ogg, or the item would lose it.
    cv::testing::WriteBytes(Folder() + "Sounds/song.wav.ogg", "narration");
    Select({row}, row);
    w.mnuConvertSound->trigger();
    EXPECT_EQ(converter.calls, QStringList {"song.wav"});
    EXPECT_EQ(List().Cell(row, ItemList::colFilename), QStringLiteral("song.ogg"));
    EXPECT_EQ(List().Cell(row, ItemList::colType), QStringLiteral("ogg"));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "song.wav"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "Sounds/song.ogg.ogg"));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "Sounds/song.wav.ogg"));
    // The list on disk needs the new name too; with the old one, the next load would look for a
    // file that is gone.
    const QString list = mdlFileFormat::LoadFile(Folder() + "Items.knvl");
    EXPECT_TRUE(list.contains(QStringLiteral("filename &{song.ogg}&")));
    EXPECT_FALSE(list.contains(QStringLiteral("filename &{song.wav}&")));
}

TEST_F(ItemCommandsTest, AnMp3StopsTheConversionAndNoneLeavesTheRow)
{
    frmOrganizer& w = OpenSample();
    const int wav = Add(Source("one.wav", "RIFF"));
    const int mp3 = Add(Source("two.mp3", "ID3"));
    const int last = Add(Source("three.wav", "RIFF"));
    // The rows are worked through in order: one.wav is converted, two.mp3 brings the message and
    // ends the run, and three.wav is not reached.
    Select({wav, mp3, last}, wav);
    w.cmdConvertToWMA_Click();
    EXPECT_EQ(converter.calls, QStringList {"one.wav"});
    EXPECT_EQ(List().Cell(wav, ItemList::colFilename), QStringLiteral("one.ogg"));
    EXPECT_EQ(List().Cell(last, ItemList::colFilename), QStringLiteral("three.wav"));
    // Without a converter page the box only informs.
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::Ok);
    EXPECT_TRUE(prompt.Texts()[0].startsWith(QStringLiteral("Because of royalty reasons, Corvanta currently cannot")));
    EXPECT_FALSE(prompt.Texts()[0].contains(QStringLiteral("web site")));

    // With a page it asks; No opens nothing.
    mdlSettings::SaveStringSetting(QStringLiteral("MP3 Converter Page"), QStringLiteral("https://example.org/convert"));
    prompt.QueueAnswer(cv::PromptAnswer::No);
    Select({mp3}, mp3);
    w.cmdConvertToWMA_Click();
    EXPECT_TRUE(prompt.Texts().last().endsWith(QStringLiteral("Would you like to visit its web site?")));
    EXPECT_TRUE(launcher.Calls().isEmpty());

    // The converter is called and answers "none", so both the file name and the type in the row
    // have to stay.
    converter.fail = true;
    converter.calls.clear();
    Select({last}, last);
    w.cmdConvertToWMA->click();
    EXPECT_EQ(converter.calls, QStringList {"three.wav"});
    EXPECT_EQ(List().Cell(last, ItemList::colFilename), QStringLiteral("three.wav"));
    EXPECT_EQ(List().Cell(last, ItemList::colType), QStringLiteral("wav"));
}

TEST_F(ItemCommandsTest, SoundLibraryAndCdGrabAddThroughTheSoundWindows)
{
    frmOrganizer& w = OpenSample();
    FakeSources sources;
    // The fake is a local of this test and is registered by its address; TearDown removes it.
    SetSoundSourceWindows(&sources);
    const int before = List().RowCount();
    // Nothing chosen, or a file that is gone: nothing added, nothing said.
    w.mnuAddFromSoundLibrary_Click();
    sources.library = source + "gone.ogg";
    w.mnuAddFromSoundLibrary_Click();
    EXPECT_EQ(List().RowCount(), before);
    sources.library = Source("bells.ogg", "OggS");
    w.mnuAddFromSoundLibrary_Click();
    ASSERT_EQ(List().RowCount(), before + 1);
    EXPECT_EQ(List().Cell(before + 1, ItemList::colFilename), QStringLiteral("bells.ogg"));

    // A closed grab window adds nothing; a grab adds its title and description.
    w.mnuAddSoundGrabTrack_Click();
    EXPECT_EQ(List().RowCount(), before + 1);
    sources.grab.done = true;
    sources.grab.file = Source("temp.ogg", "OggS");
    sources.grab.title = QStringLiteral("3 - Blue Moon");
    sources.grab.description = QStringLiteral("Artist: Ann\r\nAlbum: Songs");
    // The preference is passed on to the grab window, where it shows as "grab alternate" in the
    // calls.
    Preferences.AlternateGrab = true;
    Q_EMIT w.pctAudioCD->Click();
    ASSERT_EQ(List().RowCount(), before + 2);
    EXPECT_EQ(List().Cell(before + 2, ItemList::colTitle), QStringLiteral("3 - Blue Moon"));
    // Three visits to the library although only one added an item: the window is opened again for
    // each command.
    EXPECT_EQ(sources.calls, (QStringList {"library", "library", "library", "grab", "grab alternate"}));
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

TEST_F(ItemCommandsTest, SelectionModeLeavesOpenRenameCopyAndDeleteAlone)
{
    frmOrganizer& w = OpenSample();
    peers.designer.selectionMode = true;
    Select({1, 2}, 1);
    // Emptied first, so that a file list found afterwards could only come from the copy command
    // below.
    QGuiApplication::clipboard()->clear();
    w.mnuCopyPicture_Click();
    w.mnuOpenItem_Click();
    w.mnuOpenWith_Click();
    w.mnuRemovePicture_Click();
    w.mnuRenamePicture_Click();
    EXPECT_FALSE(w.lstFiles->IsEditing());
    EXPECT_FALSE(cv::FileListFromMimeData(QGuiApplication::clipboard()->mimeData()).has_value());
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_FALSE(peers.calls.contains(QStringLiteral("remove items")));

    // Outside it, rename edits the current row's title.
    peers.designer.selectionMode = false;
    w.show();
    w.mnuRenamePicture_Click();
    EXPECT_TRUE(w.lstFiles->IsEditing());
    EXPECT_EQ(List().CurCol(), ItemList::colTitle);
}

TEST_F(ItemCommandsTest, IndexingSwitchAsksAndFreeFoldersTakeNewFilesOnlyWhenIndexedAgain)
{
    frmOrganizer& w = OpenSample();
    FolderNode* node = Store().tvFolders.Selected();
    ASSERT_TRUE(node);
    const int rows = List().RowCount();
    // The raw bytes of the folder list, to show that answering No writes nothing to disk.
    const QByteArray folders = Read(files + "Folders.knvl");
    // No to message 0: mark, star and list stay.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    w.mnuFolderClick_Click();
    w.mnuFreeFromIndex->trigger();
    EXPECT_FALSE(w.mnuFreeFromIndex->isChecked());
    EXPECT_NE(node->SelectedImage, 4);
    EXPECT_EQ(Read(files + "Folders.knvl"), folders);
    EXPECT_EQ(List().RowCount(), rows);

    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.mnuFreeFromIndex_Click();
    // Image 4 is the one the tree shows for a folder that is free from indexing.
    EXPECT_EQ(node->SelectedImage, 4);
    EXPECT_TRUE(w.mnuFreeFromIndex->isChecked());
    // Copied straight into the folder past the store. While the folder is free, loading its items
    // does not pick up such a file.
    QFile::copy(Source("outside.txt"), Folder() + "outside.txt");
    Store().LoadItems();
    EXPECT_EQ(List().RowCount(), rows);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.mnuFreeFromIndex_Click();
    EXPECT_NE(node->SelectedImage, 4);
    // Switching the index back on takes in the waiting file by itself; no further load is called
    // for.
    EXPECT_EQ(List().RowCount(), rows + 1);
    EXPECT_TRUE(FileNames().contains(QStringLiteral("outside.txt")));
    // One No and two Yes: the switch asks in both directions.
    EXPECT_EQ(prompt.Requests().size(), 3);

    // The folder importer must stand beside the program.
    prompt.Reset();
    w.mnuPullFolder->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList {"The Folder Import program could not be found."});
    EXPECT_TRUE(launcher.Calls().isEmpty());
}

TEST_F(ItemCommandsTest, ToolbarHighlightsOneButtonAtATime)
{
    frmOrganizer& w = OpenSample();
    w.show();
    Q_EMIT w.pctBrowse->MouseMove();
    EXPECT_EQ(w.tbHighlightedButton, static_cast<cv::ToolbarButton*>(w.pctBrowse));
    Q_EMIT w.pctText->MouseMove();
    EXPECT_EQ(w.tbHighlightedButton, static_cast<cv::ToolbarButton*>(w.pctText));
    // Moving to the next button has to give the last one its normal picture back, as only one
    // button is remembered as highlighted.
    EXPECT_EQ(w.pctBrowse->pixmap().toImage(), w.imgListToolbar().ItemPicture("pctBrowse_Normal").toImage());
    EXPECT_EQ(w.pctText->pixmap().toImage(), w.imgListToolbar().ItemPicture("pctText_Hi").toImage());
    // Onto the bar between the buttons: none is highlighted.
    QTest::mouseMove(w.pctToolbar, QPoint(w.pctText->x() + w.pctText->width() + 1, 2));
    // A move sent to the bar itself, with no button held. The bar has to clear the highlight,
    // since the button gets no sign of its own here that the pointer has left.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.pctToolbar, &move);
    EXPECT_EQ(w.tbHighlightedButton, nullptr);
    EXPECT_EQ(w.pctText->pixmap().toImage(), w.imgListToolbar().ItemPicture("pctText_Normal").toImage());
    // Pressed, then released over it.
    Q_EMIT w.pctScan->MouseDown();
    EXPECT_EQ(w.pctScan->pixmap().toImage(), w.imgListToolbar().ItemPicture("pctScan_Down").toImage());
    // After the release the button goes back to its highlighted picture, not the normal one,
    // because the pointer is still over it.
    Q_EMIT w.pctScan->MouseUp();
    EXPECT_EQ(w.pctScan->pixmap().toImage(), w.imgListToolbar().ItemPicture("pctScan_Hi").toImage());
}

TEST_F(ItemCommandsTest, SpaceBarOpensTheSettingsOnceAndTakesTheNewCapacity)
{
    frmOrganizer& w = OpenSample();
    QStringList opened;
    // Stands in for the settings window and runs while the click is still being handled, so the
    // click inside it tests that a second window is not opened. The single entry in opened
    // confirms it.
    OrganizerSettingsHook() = [&](QWidget*, const QString& section) {
        opened << section;
        // A click meanwhile does nothing.
        w.pctCDSpace_MouseUp(1, QPoint(5, 5));
        EXPECT_TRUE(w.SpaceSettingsShowing());
        Preferences.ProjectSizeSelection = 1;
        Preferences.ProjectCapacityMB = 4700;
        // Movies now count: the project is measured again.
        Preferences.ProjectSizeIncludeMovies = !Preferences.ProjectSizeIncludeMovies;
        cv::testing::WriteBytes(files + QStringLiteral("FILES00000001/big.bin"), QByteArray(200000, 'x'));
    };
    ProjectState.ProjectSizeBytes = 0;
    QTest::mouseClick(w.lblCDSpacePercent, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList {"Project Size"});
    EXPECT_FALSE(w.SpaceSettingsShowing());
    // The capacity chosen in the settings becomes the upper end of the bar.
    EXPECT_EQ(w.pgbCDSpace->maximum(), 4700);
    EXPECT_GE(ProjectState.ProjectSizeBytes, 200000);

    // The right button on the percentage: the Refresh popup.
    w.show();
    // Must open the popup and not the settings; opened still holds one entry at the end.
    QTest::mouseClick(w.lblCDSpacePercent, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.mnuRefreshClick->isVisible());
    ASSERT_EQ(w.mnuRefreshClick->actions().size(), 1);
    EXPECT_EQ(w.mnuRefreshClick->actions()[0]->text(), QStringLiteral("Refresh"));
    w.mnuRefreshClick->hide();
    EXPECT_EQ(opened.size(), 1);

    // The progress bar opens the settings too, without a recount.
    ProjectState.ProjectSizeBytes = 0;
    QTest::mouseClick(w.pgbCDSpace, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(ProjectState.ProjectSizeBytes, 0);
}

TEST_F(ItemCommandsTest, TheWholeProjectGoesToTheSlideshowInTreeOrder)
{
    frmOrganizer& w = OpenSample();
    // Makes ogg a playable sound, so that tune.ogg is left out for its kind and not because it
    // can't be played.
    mdlKNVL::SetSoundTypesForFormat(0);
    // A playable sound in the first folder: the picture list takes none.
    Add(Source("tune.ogg", "OggS"));
    peers.calls.clear();
    w.AddEverythingToSlideshow(false);
    QStringList added;
    // Other peers write into the same list, so only picture and sound lines are kept, and of these
    // the second word, the path. A file name with a blank would be cut at the blank.
    for (const QString& c : peers.calls)
        if (c.startsWith(QStringLiteral("picture ")) || c.startsWith(QStringLiteral("sound ")))
            added << c.section(QLatin1Char(' '), 1, 1);
    // Three pictures each from folders 1 and 2 and two from folder 3.
    EXPECT_EQ(added.size(), 8);
    EXPECT_TRUE(added.first().startsWith(QStringLiteral("FILES00000001\\")));
    EXPECT_TRUE(added.last().startsWith(QStringLiteral("FILES00000003\\")));
    EXPECT_FALSE(added.join(' ').contains(QStringLiteral("tune.ogg")));
    EXPECT_FALSE(added.join(' ').contains(QStringLiteral("family notes")));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("slideshow changed")));

    // No duplicates: what the slideshow holds is skipped.
    peers.calls.clear();
    // The first pass filled the fake's list of held items. Taking the last one out leaves exactly
    // one picture that is not a duplicate.
    peers.slideshow.held.removeAll(added.last());
    w.AddEverythingToSlideshow(true);
    EXPECT_EQ(peers.calls.filter(QStringLiteral("picture ")).size(), 1);

    // The music list takes the sound; the folder add takes both kinds.
    peers.calls.clear();
    // With this list shown the project command takes sounds in place of pictures. The folder
    // command further down does not look at it and sends three pictures and the sound.
    peers.slideshow.itemType = 1;
    w.AddEverythingToSlideshow(false);
    EXPECT_EQ(peers.calls.filter(QStringLiteral("sound ")).size(), 1);
    EXPECT_EQ(peers.calls.filter(QStringLiteral("picture ")).size(), 0);
    peers.calls.clear();
    w.mnuAddFolderSlide_Click();
    EXPECT_EQ(peers.calls.filter(QStringLiteral("picture FILES00000001")).size(), 3);
    EXPECT_EQ(peers.calls.filter(QStringLiteral("sound FILES00000001")).size(), 1);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('\n').toStdString();
}

TEST_F(ItemCommandsTest, WithoutPicturesNothingIsFoundForTheSlideshow)
{
    // No sample is copied, so the project starts out empty and a folder has to be made before the
    // document can be added.
    frmOrganizer& w = Open();
    Store().cmdAddFolder_Click();
    prompt.Reset();
    Add(Source("notes.txt"));
    w.AddEverythingToSlideshow(false);
    EXPECT_EQ(prompt.Texts(), QStringList {"Nothing found in project to add to slideshow."});
}

TEST_F(ItemCommandsTest, TheItemMenuWithItsAddSubmenu)
{
    frmOrganizer& w = OpenSample();
    w.show();
    Select({1}, 1);
    w.CheckListEnables();
    w.mnuPictureItemClick->popup(w.mapToGlobal(QPoint(300, 120)));
    QApplication::processEvents();
    // Opens the submenu as a user would with the keyboard: its entry is made active, then the
    // right arrow key is pressed. The menus appear only once events have been processed.
    w.mnuPictureItemClick->setActiveAction(w.mnuAddItemParentAction);
    QTest::keyClick(w.mnuPictureItemClick, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_TRUE(w.mnuAddItemParent->isVisible());
    QStringList captions;
    for (QAction* a : w.mnuAddItemParent->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList {"&Browse for file", "&Pull Folder", "Create New Document (RTF)", "Scan &Image",
                            "Create New &Slideshow", "Create new Corvanta Image", "S&ound/Music", "From Image Library"}));
    // The sound menu lies one level deeper and is found by its object name, so renaming that
    // object breaks this check.
    auto* sound = w.mnuAddItemParent->findChild<QMenu*>(QStringLiteral("mnuAddSound"));
    ASSERT_TRUE(sound);
    captions.clear();
    for (QAction* a : sound->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList {"&Browse for file", "From Sound Library", "&Grab Track from Audio CD"}));
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    // The screenshot is made only when the variable is set; here there is no directory to fall
    // back on.
    if (!dir.isEmpty()) {
        const QPixmap item = w.mnuPictureItemClick->grab();
        const QPixmap add = w.mnuAddItemParent->grab();
        QPixmap both(item.width() + add.width(), std::max(item.height(), add.height()));
        both.fill(Qt::white);
        QPainter p(&both);
        p.drawPixmap(0, 0, item);
        // Drawn lower by the distance between the two menus on screen, so the picture shows them
        // as they stood.
        p.drawPixmap(item.width(), w.mnuAddItemParent->y() - w.mnuPictureItemClick->y(), add);
        p.end();
        both.save(dir + QStringLiteral("/organizer-item-menu-add.png"));
    }
    // popup() returns at once and leaves the menus open, so they are closed by hand, the inner one
    // first.
    w.mnuAddItemParent->hide();
    w.mnuPictureItemClick->hide();
}

namespace {
// Answers No and notes the grid's and the tree's look while it is asked.
struct LookingPrompt final : cv::Prompt {
    // Has to be set before a question is asked, as Ask uses it without a check.
    frmOrganizer* window = nullptr;
    QColor highlight;
    bool treeHidden = false;
    // The colours change only while the question is open, so they must be read from inside it;
    // afterwards they are normal again. Answering No keeps the rows and the folder for the next
    // step.
    cv::PromptAnswer Ask(const cv::PromptRequest&) override
    {
        highlight = window->lstFiles->palette().color(QPalette::Active, QPalette::Highlight);
        treeHidden = window->TreeSelectionHidden;
        return cv::PromptAnswer::No;
    }
};
} // namespace

TEST_F(ItemCommandsTest, RowsDraggedOntoAFolderGoThroughTheStoresMoveCopyMenu)
{
    frmOrganizer& w = OpenSample();
    w.show();
    QApplication::processEvents();
    const int rows = List().RowCount();
    Select({1}, 1);
    const QString moved = List().Cell(1, ItemList::colFilename);
    // The test takes over the drag data and reuses it for both drops.
    std::unique_ptr<QMimeData> data(w.lstFiles_OLEStartDrag());
    ASSERT_TRUE(data);
    FolderNode* second = Store().tvFolders.Find(QStringLiteral("FILES00000002"));
    ASSERT_TRUE(second);
    FolderTreeModel* model = static_cast<FolderTreeModel*>(w.tvFolders->model());
    // The points are taken from the laid-out rows, so they hit the right folder at any font size.
    // That needs the window shown and its events processed first.
    const QPoint over = w.tvFolders->visualRect(model->IndexOf(second)).center();
    const QPoint own = w.tvFolders->visualRect(model->IndexOf(Store().tvFolders.Selected())).center();

    // The rows already lie in this folder, so it must be refused as a target.
    EXPECT_FALSE(w.tvFolders_DragOver(data.get(), own));
    EXPECT_FALSE(w.DragRowCanDrop);
    EXPECT_TRUE(w.tvFolders_DragOver(data.get(), over));
    EXPECT_TRUE(w.DragRowCanDrop);
    EXPECT_TRUE(second->DropHighlight);

    // Cancel moves nothing.
    QTimer::singleShot(100, &w, [&] {
        w.mnuMoveCopy->setActiveAction(w.mnuCancelItemHere);
        QTest::keyClick(w.mnuMoveCopy, Qt::Key_Return);
    });
    w.tvFolders_Drop(data.get(), over);
    QTest::qWait(300);
    EXPECT_EQ(List().RowCount(), rows);
    EXPECT_FALSE(second->DropHighlight);

    QTimer::singleShot(100, &w, [&] {
        EXPECT_TRUE(w.mnuMoveCopy->isVisible());
        w.mnuMoveCopy->setActiveAction(w.mnuMoveItemHere);
        QTest::keyClick(w.mnuMoveCopy, Qt::Key_Return);
    });
    // The cancelled drop ended the drag and cleared the highlight, so the pointer passes over the
    // folder again before the second drop.
    w.tvFolders_DragOver(data.get(), over);
    w.tvFolders_Drop(data.get(), over);
    QTest::qWait(300);
    EXPECT_EQ(List().RowCount(), rows - 1);
    // The file itself must have moved, not only its row. Folder() still names the first folder,
    // since a drop does not change which one is shown.
    EXPECT_TRUE(QFileInfo::exists(files + QStringLiteral("FILES00000002/") + moved));
    EXPECT_FALSE(QFileInfo::exists(Folder() + moved));

    // A folder from the file manager goes to the folder importer; a text is refused.
    cv::testing::WriteBytes(programs + QStringLiteral("Pull Folder"), "#!");
    QDir().mkpath(source + "holiday");
    std::unique_ptr<QMimeData> folder(cv::NewFileListMimeData({source + "holiday"}));
    EXPECT_TRUE(w.tvFolders_DragOver(folder.get(), over));
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(w.tvFolders_DragOver(&text, over));
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.tvFolders_Drop(folder.get(), over);
    QTest::qWait(50);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, programs + QStringLiteral("Pull Folder"));
}

TEST_F(ItemCommandsTest, AskingToDeleteShowsTheRowsAndTheFolderInRed)
{
    frmOrganizer& w = OpenSample();
    LookingPrompt look;
    look.window = &w;
    // Replaces the fixture's prompt with a local one. The last line puts the fixture's back,
    // before the local goes away.
    cv::SetPrompt(&look);
    const QColor normal = w.lstFiles->palette().color(QPalette::Active, QPalette::Highlight);
    Select({2}, 2);
    Store().cmdRemoveItem_Click();
    // The red seen during the question has to be gone after it, even though the answer was No.
    EXPECT_EQ(look.highlight, QColor(210, 74, 74));
    EXPECT_EQ(w.lstFiles->palette().color(QPalette::Active, QPalette::Highlight), normal);
    EXPECT_EQ(w.GridColoursShown, StoreHost::GridColours::Normal);

    Store().cmdDeleteFolder_Click();
    // For a folder the tree's own selection is hidden during the question and has to come back
    // afterwards.
    EXPECT_TRUE(look.treeHidden);
    EXPECT_FALSE(w.TreeSelectionHidden);
    EXPECT_EQ(w.GridColoursShown, StoreHost::GridColours::Normal);
    cv::SetPrompt(&prompt);
}

TEST_F(ItemCommandsTest, CopyToOtherProjectTakesTheTargetFromTheProjectManager)
{
    frmOrganizer& w = OpenSample();
    // Not installed: the command says so.
    OrganizerPeers::ChooseTargetProject() = nullptr;
    w.mnuCopyToOtherProject->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList {"Copying to another project is not available in this version yet."});

    QString answer;
    // Holds answer by reference, so assigning it later changes the next choice; while it is empty
    // the choice counts as cancelled.
    OrganizerPeers::ChooseTargetProject() = [&](QWidget*) { return answer; };
    prompt.Reset();
    w.mnuCopyToOtherProject_Click(); // cancelled
    EXPECT_TRUE(prompt.Texts().isEmpty());
    answer = mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject);
    w.mnuCopyToOtherProject_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"You selected this same project."});

    const QString other = cv::testing::MakeTempDir(QStringLiteral("other")) + QStringLiteral("/KVP00002/");
    // The target has no folders, so the copy gets the first number. Items list, pictures and
    // folder record must all arrive, as a folder without its record would not be in the tree.
    QDir().mkpath(other + "Files");
    answer = other;
    w.mnuCopyToOtherProject_Click();
    const QString folder = other + "Files/FILES00000001/";
    EXPECT_TRUE(QFileInfo::exists(folder + "Items.knvl"));
    EXPECT_TRUE(QFileInfo::exists(folder + "wedding.jpg"));
    EXPECT_TRUE(Read(other + "Files/Folders.knvl").contains("FILES00000001"));
    OrganizerPeers::ChooseTargetProject() = nullptr;
}
