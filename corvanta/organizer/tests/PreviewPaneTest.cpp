/*
 * Checks what the organizer's preview pane shows for pictures, documents, sounds, videos and other
 * files, how narrations play from the list, and what a folder change does to the pane. SetUp
 * installs a simulated audio system, copies the sample project and shows the window. Most tests
 * then take one path: Add puts a file into the shown folder, MakeCurrent makes its row current and
 * tells the window, and the widgets' visibility and text are compared. The narration test presses
 * the list's symbol instead and moves the fake clock by hand. List rows and columns count from 1,
 * those of the Qt model from 0.
 */
#include "OrganizerWindowFixture.h"

#include "ItemFiles.h"
#include "ItemGridView.h"
#include "LedDisplay.h"
#include "SimulatedAudioSystem.h"
#include "SoundPanel.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtEndian>

namespace {

// Saves a PNG only when CV_GRAB_DIR is set, and the outcome of the save is not checked, so a grab
// never decides a test. The directory has to exist, as save creates none.
void Grab(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves this function only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A mono 16-bit PCM WAV of the given number of samples at 8000 Hz.
QByteArray Wav(int samples)
{
    QByteArray data(samples * 2, '\0');
    // A sawtooth that repeats after 40 samples, 200 times a second at 8000 Hz. It runs from -10000
    // at i = 0 to 9500 at i = 39, well inside 16 bits.
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i % 40) * 500 - 10000), data.data() + i * 2);
    QByteArray out;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and
    // 8 for the data header make 36, plus the samples. Wav(800) has 1600 data bytes, so 1636 goes
    // here and the whole array is 1644 long. Wav(0) is a complete header of 44 bytes with no
    // samples.
    u32(36 + quint32(data.size()));
    out += "WAVEfmt ";
    u32(16);
    // Format 1 is PCM, followed by one channel. The later fields must agree with each other: 8000
    // samples of 2 bytes give 16000 bytes a second, a block of 2 bytes and 16 bits a sample.
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out += "data";
    u32(quint32(data.size()));
    return out + data;
}

} // namespace

class PreviewPaneTest : public OrganizerWindowFixture {
protected:
    // The audio system is in place and the sample copied before the window opens. The folder path
    // comes last, since CurrentFolderPath is read from the window's store.
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        cv::SetAudioSystem(&audio);
        mdlKNVL::SetSoundTypesForFormat(0);
        CopySample();
        Open();
        window->show();
        dir = files + Store().CurrentFolderPath + QLatin1Char('/');
    }
    // Resets the window ahead of the base class, so that it is gone before the audio system is
    // taken away. The second reset in the base then finds nothing to do.
    void TearDown() override
    {
        window.reset();
        cv::SetAudioSystem(nullptr);
        OrganizerWindowFixture::TearDown();
    }
    // Compares names exactly, case included. Rows start at 1, which leaves 0 free to mean that no
    // row has the name; several tests assert a row above 0 before using it.
    int RowOf(const QString& fileName)
    {
        for (int r = 1; r <= List().RowCount(); ++r)
            if (List().Cell(r, ItemList::colFilename) == fileName)
                return r;
        return 0;
    }
    // Changes the list first, then copies it to the grid, then calls the window's handler
    // directly. The old selection is cleared so that it does not stay selected beside the new row.
    void MakeCurrent(int row)
    {
        List().ClearSelection();
        List().SetCurrentCell(row, ItemList::colTitle);
        List().SetRowSelected(row, true);
        window->SyncGridFromList();
        window->lstFiles_CurCellChange();
    }
    // A file of the given content added to the shown folder; its row.
    int Add(const QString& name, const QByteArray& bytes, const QString& description = QString())
    {
        // The source lies in a temporary folder of its own, outside the project. The row is looked
        // up by name after adding, so the result is 0 when the list has no such file.
        const QString source = cv::testing::MakeTempDir(QStringLiteral("source")) + QLatin1Char('/') + name;
        WriteFile(source, bytes);
        Store().AddItem(source, QStringLiteral("Item ") + name, description, false);
        return RowOf(name);
    }
    // Encodes a one-coloured picture in memory, so a test can choose the exact pixel size it
    // expects the pane to report.
    static QByteArray Jpeg(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(120, 90, 60));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }
    QPoint NarrationSymbol(int row)
    {
        // Both indexes drop by one for the Qt model: list row 1 is model row 0. The middle of the
        // cell counts as the symbol's place.
        const QModelIndex index = window->lstFiles->model()->index(row - 1, ItemList::colAutoplaySound - 1);
        return window->lstFiles->visualRect(index).center();
    }
    void Press(int row)
    {
        // Row and column are passed along with the point, yet the point matters by itself: the
        // narration test presses the same cell near its corner and expects nothing.
        window->lstFiles_MouseDown(Qt::LeftButton, NarrationSymbol(row), row, ItemList::colAutoplaySound);
    }
    QString Symbol(int row) { return List().Cell(row, ItemList::colAutoplaySound); }

    cv::SimulatedAudioSystem audio {1, 0};
    QString dir;
};

// A picture shows its size and its large thumbnail; one without a large
// thumbnail shows its size and no thumbnail (never the previous one); one
// that cannot be read shows neither and counts as 0 x 0 for the commands.
TEST_F(PreviewPaneTest, PicturesShowSizeAndLargeThumbnailOnlyTheirOwn)
{
    frmOrganizer& w = *window;
    MakeCurrent(RowOf(QStringLiteral("clara.jpg")));
    EXPECT_TRUE(w.pctThumb->isVisible());
    EXPECT_TRUE(w.lblPixels->isVisible());
    EXPECT_EQ(w.PreviewFileName(), QStringLiteral("clara.jpg"));
    Grab(w, QStringLiteral("preview-picture"));

    const int big = Add(QStringLiteral("big.jpg"), Jpeg(1024, 768));
    ASSERT_GT(big, 0);
    // With its large thumbnail gone, the picture has only its size to show. The thumbnail of
    // clara.jpg was visible just before, so one left standing would fail the next check.
    QFile::remove(ItemFiles::LargeThumb(dir, QStringLiteral("big.jpg")));
    MakeCurrent(big);
    EXPECT_FALSE(w.pctThumb->isVisible());
    EXPECT_TRUE(w.lblThumbnail->isVisible());
    EXPECT_TRUE(w.lblPixels->isVisible());
    EXPECT_EQ(w.lblPixels->text(), QStringLiteral(" (1024x768) pixels"));
    EXPECT_EQ(w.PreviewPictureWidth, 1024);
    // The fixture sets PictureMaxWidth to 800 and this picture is 1024 wide, so the entry is
    // expected.
    w.SetMenuVisibilities();
    EXPECT_TRUE(w.menuState.maxSize.visible);

    const int broken = Add(QStringLiteral("broken.jpg"), QByteArray("not a picture at all"));
    ASSERT_GT(broken, 0);
    errors.clear(); // adding it reported that no thumbnail could be made
    MakeCurrent(broken);
    EXPECT_FALSE(w.pctThumb->isVisible());
    EXPECT_FALSE(w.lblPixels->isVisible());
    EXPECT_EQ(w.PreviewPictureWidth, 0);
    EXPECT_EQ(w.PreviewPictureHeight, 0);
    // Worked out again because menuState still holds the result for the 1024 pixel picture; with 0
    // x 0 the entry has to go.
    w.SetMenuVisibilities();
    EXPECT_FALSE(w.menuState.maxSize.visible);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The type text of each other kind, with its icon.
TEST_F(PreviewPaneTest, OtherKindsShowIconAndTypeText)
{
    frmOrganizer& w = *window;
    const int show = Add(QStringLiteral("trip.kslid"), QByteArray("!~{Slideshow\nSlideshow}~!\n"));
    ASSERT_GT(show, 0);
    // An empty description leaves the brackets in the expected type text empty.
    List().SetCell(show, ItemList::colDescription, QString());
    MakeCurrent(show);
    EXPECT_EQ(w.lblType->text(), QStringLiteral("Corvanta Slideshow\r\n()"));
    EXPECT_TRUE(w.pctIcon->isVisible());
    Grab(w, QStringLiteral("preview-slideshow"));

    MakeCurrent(RowOf(QStringLiteral("family notes.txt")));
    EXPECT_EQ(w.lblType->text(), QStringLiteral("Document"));
    EXPECT_TRUE(w.cmdEditDocument->isVisible());
    EXPECT_EQ(w.lblType->y(), 89);
    Grab(w, QStringLiteral("preview-document"));

    const int mp3 = Add(QStringLiteral("song.mp3"), QByteArray("ID3"));
    MakeCurrent(mp3);
    EXPECT_EQ(w.lblType->text(), QStringLiteral("Sound (Not playable by Corvanta)"));
    EXPECT_TRUE(w.cmdConvertToWMA->isVisible());
    EXPECT_TRUE(w.lblWhyNot->isVisible());
    // Compares midpoints, not left edges: the label must be centred on the button. Integer halving
    // drops the half pixel of an odd width.
    EXPECT_EQ(w.lblWhyNot->x() + w.lblWhyNot->width() / 2, w.cmdConvertToWMA->x() + w.cmdConvertToWMA->width() / 2);
    // The rows share one window with no reset between them, so the negative checks look for
    // remains of an earlier row, here the text document's edit button.
    EXPECT_FALSE(w.cmdEditDocument->isVisible());
    Grab(w, QStringLiteral("preview-convert-sound"));

    const int other = Add(QStringLiteral("data.xyz"), QByteArray("x"));
    MakeCurrent(other);
    // Only a blank text fails here; the wording for this extension is left open.
    EXPECT_TRUE(w.lblType->text().endsWith(QStringLiteral(" File")) || !w.lblType->text().trimmed().isEmpty());
    EXPECT_TRUE(w.pctIcon->isVisible());
    EXPECT_FALSE(w.cmdConvertToWMA->isVisible());
    Grab(w, QStringLiteral("preview-other"));

    const int wav = Add(QStringLiteral("voice.wav"), Wav(800));
    MakeCurrent(wav);
    EXPECT_EQ(w.lblType->text(), QStringLiteral("Sound (Playable by Corvanta)"));
    auto* panel = w.findChild<SoundPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // QRect::right is the last pixel inside, left + width - 1. In a container 200 wide the panel
    // may therefore reach 199 at most.
    EXPECT_LE(panel->geometry().right(), w.fraContainer->width() - 1);
    Grab(w, QStringLiteral("preview-sound"));
}

// A video's prepared disc movie decides the status text and the burn entry.
TEST_F(PreviewPaneTest, VideoStatusFollowsThePreparedMovie)
{
    frmOrganizer& w = *window;
    struct Case {
        const char* video;
        const char* prepared; // "" none
        const char* status;   // nullptr hidden
        const char* burn;     // nullptr hidden
    };
    // The prepared movie's name is the video's name plus an ending, and the ending decides the
    // outcome. With .vcd.mpg there is a status and a burn entry, with .dvd.mpg a status only, with
    // .custom.avi neither. The last row has no movie and says so in the status. Erasing depends
    // just on whether a movie exists, so it is enabled for the first three.
    const Case cases[] = {
        {"clip.mpg", "clip.mpg.vcd.mpg", "Prepared to burn to VCD", "Burn VCD disc"},
        {"film.mpg", "film.mpg.dvd.mpg", "Prepared to burn to DVD", nullptr},
        {"home.mpg", "home.mpg.custom.avi", nullptr, nullptr},
        {"next.mpg", "", "Not ready to burn to Video DVD/CD", nullptr},
    };
    for (const Case& c : cases) {
        const QString video = QString::fromLatin1(c.video);
        const int row = Add(video, QByteArray("not really a movie"));
        ASSERT_GT(row, 0) << c.video;
        // The first character tells an empty string from a name. The movie has to be on disk
        // before MakeCurrent, which brings the status up to date.
        if (*c.prepared)
            WriteFile(dir + QStringLiteral("SlideShowMovies/") + QString::fromLatin1(c.prepared), QByteArray("m"));
        MakeCurrent(row);
        EXPECT_TRUE(w.pctVideoInfo->isVisible()) << c.video;
        EXPECT_EQ(w.MovieFile, dir + video);
        EXPECT_EQ(w.lblVideoType->text(), QStringLiteral("mpg Video"));
        EXPECT_EQ(w.lblVideoStatus->isVisible(), c.status != nullptr) << c.video;
        if (c.status) {
            EXPECT_EQ(w.lblVideoStatus->text(), QString::fromLatin1(c.status)) << c.video;
        }
        EXPECT_EQ(w.mnuBurnVCD->isVisible(), c.burn != nullptr) << c.video;
        if (c.burn) {
            EXPECT_EQ(w.mnuBurnVCD->text(), QString::fromLatin1(c.burn));
        }
        EXPECT_EQ(w.mnuEraseMovie->isEnabled(), *c.prepared != '\0') << c.video;
        EXPECT_EQ(w.imgMoviePrepared->isVisible(), *c.prepared != '\0') << c.video;
        EXPECT_EQ(w.ledTime->Text(), QStringLiteral("0:00"));
        if (video == QLatin1String("clip.mpg"))
            Grab(w, QStringLiteral("preview-video"));
    }
}

// The narration column's player: one row at a time, back to "play" at the
// end; a narration without samples never changes the symbol; a row change
// stops the sound panel but not the narration.
TEST_F(PreviewPaneTest, NarrationsPlayFromTheListOneAtATime)
{
    frmOrganizer& w = *window;
    const QStringList names {QStringLiteral("wedding.jpg"), QStringLiteral("clara.jpg"), QStringLiteral("picnic.jpg")};
    for (const QString& name : names)
        WriteFile(dir + QStringLiteral("Sounds/") + name + QStringLiteral(".wav"), Wav(4000)); // half a second
    const int empty = RowOf(QStringLiteral("family notes.txt"));
    WriteFile(dir + QStringLiteral("Sounds/family notes.txt.wav"), Wav(0));
    // The narrations were written straight to disk, behind the store's back, so the items are
    // loaded again for the symbols to appear. The grid follows, and pending events are handled
    // before cell positions are asked for.
    Store().LoadItems();
    w.SyncGridFromList();
    QApplication::processEvents();
    const int a = RowOf(names[0]);
    const int b = RowOf(names[2]);
    ASSERT_EQ(Symbol(a), QStringLiteral("play"));
    ASSERT_EQ(Symbol(empty), QStringLiteral("play"));

    Press(a);
    EXPECT_EQ(Symbol(a), QStringLiteral("stop"));
    EXPECT_EQ(w.InListPlayingRow, a);
    Grab(w, QStringLiteral("preview-narration-playing"));
    // A small step, meant to leave the first narration still playing, so that its return to "play"
    // comes from the second press and not from its own end.
    clock.Advance(100);
    Press(b);
    EXPECT_EQ(Symbol(a), QStringLiteral("play"));
    EXPECT_EQ(Symbol(b), QStringLiteral("stop"));

    // Another current row: the narration goes on.
    peers.calls.clear();
    // The recorded calls were just cleared, so a "sound stop" found now comes from this row
    // change.
    MakeCurrent(RowOf(names[1]));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("sound stop")));
    EXPECT_EQ(Symbol(b), QStringLiteral("stop"));
    // Stops as soon as no row is playing and gives up after 40 steps, so a narration that never
    // ends fails the checks below and does not hang the test.
    for (int i = 0; i < 40 && w.InListPlayingRow != 0; ++i)
        clock.Advance(100);
    EXPECT_EQ(w.InListPlayingRow, 0);
    EXPECT_EQ(Symbol(b), QStringLiteral("play"));
    EXPECT_FALSE(audio.Played().isEmpty());

    // The stop symbol stops.
    Press(a);
    ASSERT_EQ(Symbol(a), QStringLiteral("stop"));
    Press(a);
    EXPECT_EQ(Symbol(a), QStringLiteral("play"));
    EXPECT_EQ(w.InListPlayingRow, 0);

    // This WAV is a header with no samples. The symbol is offered because the file exists, but
    // there is nothing to play.
    Press(empty);
    EXPECT_EQ(Symbol(empty), QStringLiteral("play"));
    EXPECT_EQ(w.InListPlayingRow, 0);
    // A press beside the symbol does nothing.
    const QRect cell = w.lstFiles->visualRect(w.lstFiles->model()->index(a - 1, ItemList::colAutoplaySound - 1));
    // One pixel in from the corner: still the same cell, with the same row and column passed, but
    // off the symbol.
    w.lstFiles_MouseDown(Qt::LeftButton, QPoint(cell.left() + 1, cell.top() + 1), a, ItemList::colAutoplaySound);
    EXPECT_EQ(Symbol(a), QStringLiteral("play"));

    // Without an output device the symbol stays "play".
    cv::SimulatedAudioSystem none {0, 0};
    cv::SetAudioSystem(&none);
    Press(a);
    EXPECT_EQ(Symbol(a), QStringLiteral("play"));
    EXPECT_EQ(w.InListPlayingRow, 0);
    // The local system is destroyed when the test body ends, before TearDown, so the fixture's own
    // is put back first.
    cv::SetAudioSystem(&audio);
}

// Another folder with the same row current shows that folder's item, not
// the one the pane showed before: a sound's panel gives way to a picture,
// one picture to another.
TEST_F(PreviewPaneTest, AnotherFolderAtTheSameRowShowsItsOwnItem)
{
    const QString key = QStringLiteral("FILES00000004");
    QDir().mkpath(files + key);
    QFile folders(files + QStringLiteral("Folders.knvl"));
    // Appending keeps the sample's own folder records. The leading line break in the text starts a
    // new line even if the file does not end in one.
    ASSERT_TRUE(folders.open(QIODevice::Append));
    folders.write(("\r\n" + mdlFileFormat::FolderRecordText(key, QStringLiteral("Family Files"),
                                QStringLiteral("(root)"), true, false) + "\r\n")
            .toUtf8());
    folders.close();
    // The window from SetUp was opened before the record was written, so a new one is built. The
    // file is closed first to get its text onto disk, and the reference is taken only afterwards.
    Open().show();
    frmOrganizer& w = *window;
    const auto select = [&](const QString& folder) {
        FolderNode* node = Store().tvFolders.Find(folder);
        ASSERT_NE(node, nullptr) << folder.toStdString();
        // An ASSERT inside this lambda ends the lambda only, which is why its calls are wrapped in
        // ASSERT_NO_FATAL_FAILURE. Events are handled three times over because handling one may
        // post another.
        Store().tvFolders_NodeClick(node);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(select(key));
    dir = files + key + QLatin1Char('/');
    // The new folder has no other items, so the sound must land in row 1, the row the other
    // folders show as well.
    ASSERT_EQ(Add(QStringLiteral("voice.wav"), Wav(800)), 1);
    MakeCurrent(1);
    auto* panel = w.findChild<SoundPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());

    struct Case {
        const char* folder;
        const char* shown; // row 1 of that folder
    };
    // The first step goes from sound to picture, the second from picture to picture.
    const Case cases[] = {{"FILES00000001", "wedding.jpg"}, {"FILES00000002", "main street.jpg"}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(select(QString::fromLatin1(c.folder)));
        // The point of the test: the row number stays 1 across the change, so it cannot by itself
        // show that the item is a different one.
        ASSERT_EQ(List().CurRow(), 1) << c.folder;
        EXPECT_EQ(w.PreviewFileName(), QString::fromLatin1(c.shown)) << c.folder;
        EXPECT_TRUE(w.pctThumb->isVisible()) << c.folder;
        EXPECT_TRUE(w.lblPixels->isVisible()) << c.folder;
        EXPECT_FALSE(panel->isVisible()) << c.folder;
        EXPECT_FALSE(w.lblType->isVisible()) << c.folder;
    }
    Grab(w, QStringLiteral("preview-after-folder-change"));
    // And back to the sound: its panel again.
    ASSERT_NO_FATAL_FAILURE(select(key));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(w.pctThumb->isVisible());
}
