/*
 * Opens the organizer window on a project folder, works it through clicks, keys, menu actions and
 * direct calls to its handlers, and checks what follows. Results are read from the widgets, the
 * item list, the files on disk, and the calls and prompts that the fixture records. A test that
 * needs the sample copies it before Open, because the window loads the project while opening.
 * Painting, thumbnails and some reactions arrive through the event loop, so many checks come after
 * processEvents, WaitIdle or Eventually. A test that opens a second window first resets the one
 * before.
 */
#include "OrganizerWindowFixture.h"

#include "ClipboardFileList.h"
#include "FolderTreeView.h"
#include "ItemGridView.h"
#include "SoundPanel.h"
#include "mdlKNVL.h"
#include "TaskPanel.h"
#include "../../../common/tests/ShellSandbox.h"
#include "ToolbarPictureButton.h"
#include "ThumbnailLoader.h"
#include "EditorSeams.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

// Gives the folder with a closing slash, so that callers can append a name directly. When
// CV_GRAB_DIR is unset or empty the result is a null string, which Grab takes as "save nothing".
QString GrabDir()
{
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/');
}

// Saves a picture of the widget for looking at. No expectation depends on it, so a run without
// CV_GRAB_DIR checks the same things.
void Grab(QWidget& w, const QString& name)
{
    if (!GrabDir().isEmpty())
        w.grab().save(GrabDir() + name + QStringLiteral(".png"));
}

// Writes each item as "id caption icon", so one list comparison covers numbers, texts, icons and
// order together. ItemAt counts from 1, hence the loop up to and including ItemCount.
QStringList Items(const cv::TaskPanelGroup* g)
{
    QStringList out;
    for (int i = 1; i <= g->ItemCount(); ++i) {
        const cv::TaskPanelItem* item = g->ItemAt(i);
        out << QStringLiteral("%1 %2 %3").arg(item->Id()).arg(item->Caption()).arg(item->Icon());
    }
    return out;
}

// A picture of one colour, written where a user's file would be.
QString SolidPicture(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // JPEG is lossy even at quality 95, so tests that read a pixel back compare it with a
    // threshold such as 200 and not with the exact colour.
    image.save(path, "JPG", 95);
    return path;
}

// Polls the event loop until the condition holds (generous bound).
template<typename F>
bool Eventually(F condition)
{
    // 6000 rounds of 10 ms give the condition at least a minute before the wait is given up. A
    // condition that already holds returns at once, without running the event loop.
    for (int i = 0; i < 6000; ++i) {
        if (condition())
            return true;
        QApplication::processEvents();
        QTest::qWait(10);
    }
    // Asked once more, because the condition may have come true during the last wait.
    return condition();
}

// The picture editor as a user leaves it after "Rotate": the file turned
// (here: its sides swapped and recoloured), the details confirmed.
class RotatingPictureEditor final : public PictureEditorSeam {
public:
    std::optional<PictureDetails> EditPicture(
        const QString& fileName, const PictureDetails& current, const QString&) override
    {
        // Overwrites the file in place with an upright blue picture. The test that uses this
        // editor starts from a red one of 80x40, so both shape and colour show whether the new
        // file was read.
        QImage turned(QSize(40, 80), QImage::Format_RGB32);
        turned.fill(Qt::blue);
        turned.save(fileName, "JPG", 95);
        return current;
    }
};

} // namespace

// Adds two helpers to the shared fixture: one selects a row as the view would, the other reads the
// recorded calls without the noise that selecting makes. A test can therefore select rows first
// and still compare the whole call list.
class OrganizerTest : public OrganizerWindowFixture {
protected:
    // The peers' calls without the sound panel's stops, which every selection makes.
    QStringList StoreCalls() const
    {
        QStringList out;
        for (const QString& c : peers.calls)
            if (c != QStringLiteral("sound stop"))
                out << c;
        return out;
    }
    // Takes a row counted from 1, as the item list does, while Qt's model counts from 0; hence the
    // two subtractions. ClearAndSelect with Rows leaves this whole row as the sole selection. The
    // events are processed so that reactions queued by the change have run before the caller
    // looks.
    void MakeCurrent(frmOrganizer& w, int row)
    {
        w.lstFiles->selectionModel()->setCurrentIndex(w.lstFiles->model()->index(row - 1, ItemList::colTitle - 1),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
    }
};

TEST_F(OrganizerTest, SampleProjectOpensWithFoldersThumbnailsAndTaskPanels)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    // The first wait covers the thumbnails asked for so far. Processing events afterwards can
    // paint rows and ask for more, so a second wait follows before the picture is taken.
    w.Thumbnails().WaitIdle();
    QApplication::processEvents();
    w.Thumbnails().WaitIdle();
    Grab(w, QStringLiteral("organizer-thumbnails"));

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Project Builder -- Sample Project"));
    EXPECT_EQ(Store().tvFolders.Count(), 3);
    // rowCount without a parent index counts the top level alone, which is why it gives 2 for 3
    // folders.
    EXPECT_EQ(w.tvFolders->model()->rowCount(), 2); // one folder lies below another
    ASSERT_GT(List().RowCount(), 0);
    EXPECT_FALSE(w.lstFiles->isColumnHidden(ItemList::colThumb - 1));
    EXPECT_EQ(w.lstFiles->rowHeight(0), 71);
    EXPECT_GT(w.Thumbnails().DoneCount(), 0) << "the rows in view were decoded";
    // Painting went through the worker's cache, never the store's own decoding.
    for (int i = 1; i <= Store().Thumbnails.RowThumbnailCount(); ++i)
        EXPECT_FALSE(Store().Thumbnails.IsDecoded(i)) << i;
    EXPECT_TRUE(w.pctNoFolders->isHidden());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // The task panels as built.
    const QStringList special = Items(w.TaskPanelItem->GroupAt(1));
    EXPECT_EQ(special.size(), 10);
    EXPECT_EQ(special.first(), QStringLiteral("1 Edit with ImageDesigner 11"));
    EXPECT_EQ(special.last(), QStringLiteral("10 Rotate Left 90\u00B0 25"));
    // The ids are not in the order of display: 14 comes first and 21 second. Find takes such an
    // id, whereas ItemAt takes the place in the group.
    EXPECT_EQ(Items(w.TaskPanelItem->GroupAt(2)),
        (QStringList {"14 Add Item(s) 33", "21 Edit Item Details 26", "17 Open with Default Application 16",
            "16 Open with... 16", "18 Copy 27", "19 Paste 28", "20 Delete 3", "22 Rename (Title) 26",
            "23 Sort Items in this Folder 29", "24 Select All 30", "25 Update from Original File 31"}))
        << "17 names the program of the current row";
    EXPECT_EQ(w.TaskPanelItem->GroupAt(1)->Find(1)->ToolTip(),
        QStringLiteral("This image has been created with Corvanta's Image Designer.  To edit, click here."));
    EXPECT_EQ(w.TaskPanelFolders->GroupAt(1)->Find(3)->ToolTip(),
        QStringLiteral("Click to delete this folder and its items, along with any subfolders underneath it."));
    EXPECT_FALSE(w.TaskPanelFolders->GroupAt(1)->Find(1)->Link()->icon().isNull());
}

// QPixmap::size counts device pixels and QWidget::size logical ones, so the comparison expects a
// display scale of 1.
TEST_F(OrganizerTest, ToolBarPicturesAreDrawnAtTheirButtonsSize)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    QApplication::processEvents();
    // Each tool-bar picture is drawn at its button's size: nothing shrinks
    // its caption.
    for (cv::ToolbarPictureButton* b : {w.pctFind, w.pctBrowse, w.pctText, w.pctScan, w.pctAudioCD, w.pctSlideshow,
             w.pctNewImageDesigner, w.pctImport, w.pctEdit, w.pctButtonFunction, w.pctHelp})
        EXPECT_EQ(b->pixmap().size(), b->size()) << b->objectName().toStdString();
    Grab(w, QStringLiteral("organizer-toolbar"));
}

// The tool bar's captions as the bar shows them: tall enough to read and
// standing out from the bar's dark colour as plainly as printed text.
TEST_F(OrganizerTest, ToolBarCaptionsReadOnTheBar)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    QApplication::processEvents();
    // Relative luminance as WCAG defines it: each channel is scaled to 0..1, made linear and
    // weighted. The weights add up to 1, so black gives 0 and white gives 1.
    auto luminance = [](QRgb c) {
        auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    // The WCAG contrast ratio runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and
    // white. Taking the larger luminance first makes the order of the arguments irrelevant.
    auto contrast = [&](QRgb a, QRgb b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (cv::ToolbarPictureButton* b : {w.pctFind, w.pctBrowse, w.pctText, w.pctScan, w.pctAudioCD, w.pctSlideshow,
             w.pctNewImageDesigner, w.pctImport, w.pctEdit, w.pctButtonFunction, w.pctHelp}) {
        const std::string name = b->objectName().toStdString();
        const QImage shown = b->grab().toImage();
        // One pixel near the bar's corner serves as the background colour. grab() draws child
        // widgets too, so this holds while no button covers that corner.
        const QRgb bar = w.pctToolbar->grab().toImage().pixel(1, 1);
        // The caption: the lowest rows of the picture.
        int textRows = 0;
        // 1 is the lowest ratio two colours can have, so any real contrast replaces it.
        double best = 1;
        // Looks at the bottom 14 rows of pixels. A row counts as text as soon as one of its pixels
        // reaches 3 to 1 against the bar, while best keeps the strongest contrast found in the
        // whole strip.
        for (int y = shown.height() - 14; y < shown.height(); ++y) {
            bool text = false;
            for (int x = 0; x < shown.width(); ++x) {
                const double c = contrast(shown.pixel(x, y), bar);
                best = std::max(best, c);
                text = text || c >= 3;
            }
            textRows += text;
        }
        // Six rows demand a readable height, so a single bright line under the picture would not
        // pass. 4.5 is the WCAG minimum for text of normal size.
        EXPECT_GE(textRows, 6) << name;
        EXPECT_GE(best, 4.5) << name << ": the caption hardly stands out from the bar";
    }
}

// The pictures the window shows (tool bar, task panels, the item kinds of
// the grid) are drawings, none a plain tile with a letter on it; its
// captions read whole.
TEST_F(OrganizerTest, NoLetterTileAmongTheWindowsPictures)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    MakeCurrent(w, 1);
    // Two passes: the second handles what was posted while the first one ran, such as a layout or
    // paint that follows from the new selection.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(cv::testing::LetterTiles(w), QStringList());
    cv::testing::LookSkips skips;
    // The task links wrap their captions themselves (their own test above).
    skips.widget = [](const QWidget* widget) { return widget->objectName().startsWith(QLatin1String("TaskItem_")); };
    // The grid's picture columns hold keys it draws as pictures.
    skips.cell = [&w](const QAbstractItemView* view, const QModelIndex& i) {
        // The column constants count from 1 and Qt's index from 0. Without the added 1 the
        // neighbouring columns would be skipped and the key columns reported as faulty captions.
        const int column = i.column() + 1;
        // The view is compared as well, so columns with the same numbers in another view are still
        // checked.
        return view == w.lstFiles
            && (column == ItemList::colIcon || column == ItemList::colThumb || column == ItemList::colAutoplaySound);
    };
    const QStringList faults = cv::testing::CaptionFaults(w, skips);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The grid draws the item kinds itself: its pictures as shipped.
    QStringList kinds;
    // Eight kinds, each with a plain and a "Hi" picture, make 16 resources, for instance
    // "Picture.png" and "PictureHi.png". One that does not load is reported by its kind before the
    // letter-tile test.
    for (const char* kind : {"Picture", "ImageDesigner", "Sound", "Video", "Genealogy", "Slide", "Document", "Other"})
        for (const char* hi : {"", "Hi"}) {
            const QImage picture(QStringLiteral(":/pictures/organizer/kinds/%1%2.png").arg(kind, hi));
            EXPECT_FALSE(picture.isNull()) << kind;
            if (cv::testing::IsLetterTile(picture))
                kinds << QString::fromLatin1(kind) + hi;
        }
    EXPECT_EQ(kinds, QStringList()) << "the grid's item kinds";
    Grab(w, QStringLiteral("organizer-pictures"));
}

// At the window's own size, with a picture current, no task caption is cut
// or drawn over another: each shown link's lines are its whole caption, fit
// its text room, stay inside the panel's fixed height and clear of the link
// above; also when the desktop's viewer of pictures has a long name.
TEST_F(OrganizerTest, EveryTaskCaptionShowsWholeAtTheWindowsOwnSize)
{
    CopySample();
    for (const char* viewer : {"", "ImageMagick (color depth=q16)"}) {
        SCOPED_TRACE(viewer);
        // Made anew in each round and before Open, so the window meets this round's file
        // associations. In the first round no application is added.
        ShellSandbox sandbox;
        if (*viewer) {
            sandbox.AddApplication("viewer.desktop", QString::fromUtf8(viewer), "viewer %f", "image/jpeg;");
            sandbox.SetMimeApps("[Default Applications]\nimage/jpeg=viewer.desktop;\n");
        }
        frmOrganizer& w = Open();
        w.show();
        // A picture added from elsewhere: "Update from Original File" too.
        const QString source = cv::testing::MakeTempDir(QStringLiteral("source")) + QStringLiteral("/portrait.jpg");
        // The source lies outside the project. Adding it from there makes the task for updating
        // from the original apply, which the assertion on item 25 below confirms.
        QImage portrait(300, 200, QImage::Format_RGB32);
        portrait.fill(Qt::darkGreen);
        portrait.save(source, "JPG");
        w.Store().AddItem(source, QString(), QString(), false);
        // The new item is the last row, so the row count is its number.
        MakeCurrent(w, w.Store().lstFiles.RowCount());
        QApplication::processEvents();
        QApplication::processEvents();
        // The panel's height is fixed, and the check below that the links lie inside the panel is
        // measured against it. A taller panel would let captions pass that do not fit at the
        // window's own size.
        ASSERT_EQ(w.TaskPanelItem->height(), 222);
        ASSERT_TRUE(w.TaskPanelItem->GroupAt(2)->Find(25)->Visible());
        if (*viewer)
            EXPECT_EQ(w.TaskPanelItem->GroupAt(2)->Find(17)->Caption(), QStringLiteral("Open with ") + viewer);
        int shown = 0;
        for (const cv::TaskPanel* panel : {w.TaskPanelItem, w.TaskPanelFolders}) {
            for (int g = 1; g <= panel->GroupCount(); ++g) {
                const cv::TaskPanelGroup* group = panel->GroupAt(g);
                // Hidden groups and items are passed over: their links take no room on screen, and
                // their positions would upset the overlap check.
                if (!group->Visible())
                    continue;
                // Starts as a null rectangle, which intersects nothing, so the first link of a
                // group passes. From then on it holds the link last checked.
                QRect above;
                for (int i = 1; i <= group->ItemCount(); ++i) {
                    const cv::TaskPanelItem* item = group->ItemAt(i);
                    if (!item->Visible())
                        continue;
                    ++shown;
                    const std::string name = item->Caption().toStdString();
                    const QFontMetrics metrics(item->Link()->font());
                    // Joining the lines with single spaces must give back the caption. A shortened
                    // text, a lost word or a break inside a word would all show up here.
                    EXPECT_EQ(item->Lines().join(QLatin1Char(' ')), item->Caption()) << name;
                    for (const QString& line : item->Lines())
                        EXPECT_LE(metrics.horizontalAdvance(line), item->TextRect().width()) << name;
                    // The room must hold the lines as wrapped: a caption broken into two lines
                    // needs twice the font's line spacing.
                    EXPECT_GE(item->TextRect().height(), int(item->Lines().size()) * metrics.lineSpacing()) << name;
                    // A widget's own position is relative to its parent, so the link is mapped to
                    // the panel first. That puts links with different parents in one coordinate
                    // system.
                    const QRect link(item->Link()->mapTo(panel, QPoint(0, 0)), item->Link()->size());
                    EXPECT_TRUE(panel->rect().contains(link)) << name << " at " << link.y() << "+" << link.height();
                    EXPECT_FALSE(link.intersects(above)) << name << " drawn over the task above it";
                    above = link;
                }
            }
        }
        // Guards the loops above: with few or no links visible their checks would pass without
        // having looked at much.
        EXPECT_GE(shown, 14) << "the picture's rotations, the standard tasks and the folder tasks";
        EXPECT_TRUE(w.TaskPanelItem->GroupAt(1)->Visible());
        const QString suffix = *viewer ? QStringLiteral("-long-viewer") : QString();
        if (!GrabDir().isEmpty()) {
            w.TaskPanelItem->grab().save(GrabDir() + QStringLiteral("organizer-item-tasks") + suffix + ".png");
            w.TaskPanelFolders->grab().save(GrabDir() + QStringLiteral("organizer-folder-tasks.png"));
        }
        Grab(w, QStringLiteral("organizer-tasks") + suffix);
        // Closes this round's window while its sandbox still exists, and clears the way for the
        // next Open. The reference w must not be used after this.
        window.reset();
    }
}

TEST_F(OrganizerTest, ResizeMovesAnchoredControlsAndKeepsTheFloor)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    // Taken after show, so that the layout made on showing does not count as a change caused by
    // the resize.
    const QRect grid = w.lstFiles->geometry();
    const QRect help = w.imgHelpSmall->geometry();
    const int tree = w.tvFolders->width();
    w.resize(w.width() + 100, w.height());
    QApplication::processEvents();
    EXPECT_EQ(w.lstFiles->width(), grid.width() + 100);
    EXPECT_EQ(w.imgHelpSmall->x(), help.x() + 100);
    EXPECT_EQ(w.tvFolders->width(), tree);
    // Both sides are asked for below the floor, 500 against 784 and 300 against 432, so a limit on
    // just one of them would not be enough.
    w.resize(500, 300);
    QApplication::processEvents();
    EXPECT_GE(w.width(), 784);
    EXPECT_GE(w.height(), 432);
}

TEST_F(OrganizerTest, UntickingThumbnailsGivesPlainRowsAndStoresTheSetting)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    // Both widths are read before the box is unticked, because Qt reports 0 for a hidden column.
    // The title column must then take over exactly the width that the thumbnail column gives up.
    const int title = w.lstFiles->columnWidth(ItemList::colTitle - 1);
    const int thumb = w.lstFiles->columnWidth(ItemList::colThumb - 1);
    w.chkThumbnails->setChecked(false);
    QApplication::processEvents();
    Grab(w, QStringLiteral("organizer-no-thumbnails"));
    EXPECT_TRUE(w.lstFiles->isColumnHidden(ItemList::colThumb - 1));
    EXPECT_EQ(w.lstFiles->columnWidth(ItemList::colTitle - 1), title + thumb);
    // The view's rows count from 0. 28 is the plain height; with thumbnails shown a row is 71
    // high.
    for (int r = 0; r < List().RowCount(); ++r)
        EXPECT_EQ(w.lstFiles->rowHeight(r), 28) << r;
    // The setting is stored as the text FALSE. A missing entry reads as an empty string here and
    // fails the comparison, so the value must really have been written.
    EXPECT_EQ(settings->read(mdlSettings::SettingsSection(), mdlSettings::SettingsSection(), QStringLiteral("Show Thumbnails"))
                  .value_or(QString()),
        QStringLiteral("FALSE"));
}

TEST_F(OrganizerTest, OnlyAnExact800By600ScreenMaximises)
{
    EXPECT_TRUE(Open(QSize(800, 600)).windowState() & Qt::WindowMaximized);
    window.reset();
    // One pixel more in width already rules it out. A test for "at least 800 by 600" would
    // maximise this window too.
    EXPECT_FALSE(Open(QSize(801, 600)).windowState() & Qt::WindowMaximized);
}

TEST_F(OrganizerTest, EmptyProjectShowsThePlacardAndHidesTheAddCommands)
{
    // Opened without CopySample, so the project starts with no folders.
    frmOrganizer& w = Open();
    w.show();
    QApplication::processEvents();
    Grab(w, QStringLiteral("organizer-no-folders"));
    EXPECT_FALSE(w.pctNoFolders->isHidden());
    EXPECT_EQ(w.lblNoFolders->text(), QStringLiteral("(no folders)\nClick below to add"));
    EXPECT_FALSE(w.tvFolders->isEnabled());
    EXPECT_FALSE(w.cmdDeleteFolder->isEnabled());
    EXPECT_FALSE(w.cmdAddItem->isEnabled());
    EXPECT_FALSE(w.TaskPanelItem->GroupAt(2)->Visible());
    EXPECT_FALSE(w.TaskPanelItem->GroupAt(2)->Find(14)->Visible());
    EXPECT_FALSE(w.TaskPanelItem->GroupAt(2)->Find(19)->Visible());
    // The folder panel stays in view, but this task is switched off, whereas the item tasks above
    // are hidden altogether.
    EXPECT_FALSE(w.TaskPanelFolders->GroupAt(1)->Find(2)->Enabled());

    // A drop without folders makes one first.
    const QString source = cv::testing::MakeTempDir(QStringLiteral("drop")) + QStringLiteral("/note.txt");
    cv::testing::WriteBytes(source, "hello");
    // The test keeps ownership: the drop handler is handed a bare pointer and the data is released
    // here at the end of the test.
    std::unique_ptr<QMimeData> data(cv::NewFileListMimeData({source}));
    w.lstFiles_OLEDragDrop(data.get());
    EXPECT_EQ(Store().tvFolders.Count(), 1);
    ASSERT_EQ(List().RowCount(), 1);
    EXPECT_EQ(List().Cell(1, ItemList::colFilename), QStringLiteral("note.txt"));
}

TEST_F(OrganizerTest, AnItemListCutInARecordIsKeptBesideAndWrittenWithWhatItHeld)
{
    // The project's files use CR LF. The literals are written with plain line feeds for easier
    // reading and converted here, so byte comparisons must go through this helper as well.
    const auto crlf = [](const char* text) { return QByteArray(text).replace("\n", "\r\n"); };
    QDir().mkpath(files + QStringLiteral("FILES00000001"));
    cv::testing::WriteBytes(files + QStringLiteral("Folders.knvl"),
        crlf("!~{Folder\n\tname &{FILES00000001}&\n\ttitle &{Family}&\n\tparent &{(root)}&\n"
             "\tdefault opened &{True}&\n\tfree &{False}&\nFolder}~!\n\n"));
    const QString folder = files + QStringLiteral("FILES00000001/");
    // Both records need their picture on disk. The test later expects that nothing was added or
    // dropped, which holds when the files in the folder and the records agree.
    SolidPicture(folder + QStringLiteral("photo.jpg"), QSize(120, 90), QColor(40, 90, 160));
    SolidPicture(folder + QStringLiteral("clara.jpg"), QSize(120, 90), QColor(170, 120, 40));
    const QByteArray photo = crlf("!~{Picture\n\tfilename &{photo.jpg}&\n\ttitle &{Photo}&\n\tdescription &{One}&\n"
                                  "\tdate &{1950}&\n\toriginal filename &{}&\n\titem thumbnail &{}&\nPicture}~!\n");
    // The second record stops inside the value of its original filename: the closing mark of the
    // value, the thumbnail field and the end of the record are all absent. The first record is
    // complete, so both kinds meet in one list.
    const QByteArray clara = crlf("!~{Picture\n\tfilename &{clara.jpg}&\n\ttitle &{Clara at the lake}&\n"
                                  "\tdescription &{Summer.\nSecond line.}&\n\tdate &{July 1952}&\n"
                                  "\toriginal filename &{C:\\Scans\\cla");
    const QByteArray cut = photo + clara;
    cv::testing::WriteBytes(folder + QStringLiteral("Items.knvl"), cut);

    frmOrganizer& w = Open();
    w.show();
    w.Thumbnails().WaitIdle();
    QApplication::processEvents();
    Grab(w, QStringLiteral("organizer-cut-item-list"));

    // The whole list of prompts is compared, so the damage must be reported once and nothing else
    // may be said.
    EXPECT_EQ(prompt.Texts(),
        QStringList {QStringLiteral("The item list of the folder \"Family\" was damaged:\r\n") + folder
            + QStringLiteral("Items.knvl\r\n\r\nWhat could be read was kept.  The file as it was is kept beside it "
                             "as \"Items.knvl.damaged\".")});
    ASSERT_EQ(List().RowCount(), 2);
    EXPECT_EQ(List().Cell(2, ItemList::colTitle), QStringLiteral("Clara at the lake"));
    // The break inside the description is kept as CR LF, just as crlf wrote it to the file.
    EXPECT_EQ(List().Cell(2, ItemList::colDescription), QStringLiteral("Summer.\r\nSecond line."));
    EXPECT_EQ(List().Cell(2, ItemList::colPictureDate), QStringLiteral("July 1952"));
    EXPECT_TRUE(w.lblUnexpected->isHidden()) << "nothing was added or dropped";
    EXPECT_EQ(Read(folder + QStringLiteral("Items.knvl.damaged")), cut);
    // The bytes up to the cut stay as they were, including the shortened path. Appended are the
    // mark that closes the value, the absent field with an empty value, the end of the record and
    // a blank line.
    EXPECT_EQ(Read(folder + QStringLiteral("Items.knvl")),
        photo + clara + crlf("}&\n\titem thumbnail &{}&\nPicture}~!\n\n"));

    // Closed and opened again, the list is whole: nothing is said or written.
    const QByteArray saved = Read(folder + QStringLiteral("Items.knvl"));
    EXPECT_TRUE(w.close());
    window.reset();
    // Clears the message from the first opening, so the check below sees the second one alone.
    prompt.Reset();
    Open().show();
    QApplication::processEvents();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Read(folder + QStringLiteral("Items.knvl")), saved);
    // The first copy took the plain ".damaged" name. A numbered one would mean that the repaired
    // list had been judged damaged again.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Items.knvl.damaged.1")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OrganizerTest, TheFirstFolderMadeBringsBackAddItemsAndPaste)
{
    frmOrganizer& w = Open();
    w.show();
    QApplication::processEvents();
    QTest::mouseClick(w.TaskPanelFolders->GroupAt(1)->Find(1)->Link(), Qt::LeftButton);
    QApplication::processEvents();
    // A new folder may open its name for editing in the tree. Return accepts the name, and the
    // test carries on if no editor is open.
    if (auto* editor = w.tvFolders->findChild<QLineEdit*>())
        QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    Grab(w, QStringLiteral("organizer-first-folder"));
    ASSERT_EQ(Store().tvFolders.Count(), 1);
    EXPECT_TRUE(w.pctNoFolders->isHidden());
    EXPECT_TRUE(w.cmdAddItem->isEnabled());
    // 14 is "Add Item(s)" and 19 is "Paste". The item's own state and its link are checked
    // separately, as an enabled item with a disabled link would not react to a click.
    for (int id : {14, 19}) {
        const cv::TaskPanelItem* item = w.TaskPanelItem->GroupAt(2)->Find(id);
        EXPECT_TRUE(item->Visible()) << id;
        EXPECT_TRUE(item->Enabled()) << id;
        EXPECT_TRUE(item->Link()->isEnabled()) << id;
    }
    // And the link does what it says: the add menu opens.
    QTest::mouseClick(w.TaskPanelItem->GroupAt(2)->Find(14)->Link(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.mnuAddItemParent->isVisible());
    // An open popup takes mouse and keyboard input for itself, so it is closed before the test
    // ends.
    w.mnuAddItemParent->hide();
}

TEST_F(OrganizerTest, AnItemAddedToANewFolderShowsItsThumbnailAtOnceAndAfterARotation)
{
    frmOrganizer& w = Open();
    w.show();
    // The thumbnail checks below depend on this box being ticked from the start; the test does not
    // tick it.
    ASSERT_TRUE(w.chkThumbnails->isChecked());
    Store().cmdAddFolder_Click();
    QApplication::processEvents();
    const QString source = cv::testing::MakeTempDir(QStringLiteral("pictures")) + QStringLiteral("/red.jpg");
    SolidPicture(source, QSize(80, 40), Qt::red);
    Store().AddItem(source, QString(), QString(), false);
    ASSERT_EQ(List().RowCount(), 1);
    // The tag is the key by which the store's thumbnails are found, and it must be above 0 for the
    // lookups below.
    const int tag = List().RowTag(1);
    ASSERT_GT(tag, 0);
    // No toggle of "View Thumbnails in list": the column and the row show it.
    EXPECT_FALSE(w.lstFiles->isColumnHidden(ItemList::colThumb - 1));
    EXPECT_GE(w.lstFiles->columnWidth(ItemList::colThumb - 1), 60);
    EXPECT_EQ(w.lstFiles->rowHeight(0), 71);
    // Asks for path and revision anew on each call. Values kept from before the rotation would go
    // on asking for the old picture. The result is null as long as the picture is not ready.
    auto shown = [&] {
        return w.Thumbnails().Picture(tag, Store().Thumbnails.Path(tag), Store().Thumbnails.Revision(tag));
    };
    ASSERT_TRUE(Eventually([&] { return !shown().isNull(); }));
    Grab(w, QStringLiteral("organizer-first-item"));
    QImage before = shown();
    // The source is 80x40, so the thumbnail must be wider than high. This is also the starting
    // point against which the rotation is recognised.
    EXPECT_GT(before.width(), before.height());
    EXPECT_GT(qRed(before.pixel(before.width() / 2, before.height() / 2)), 200);

    // Details turns the picture; the row shows the turned one at once.
    RotatingPictureEditor editor;
    // The details command reaches this editor through the pointer, so it must be set before the
    // click.
    Store().PicEdit = &editor;
    List().SetCurrentCell(1, ItemList::colTitle);
    Store().cmdDetails_Click();
    // Waiting for a picture that is merely present could end with the old one. The condition
    // therefore asks for an upright shape, which only the rewritten 40x80 file has.
    ASSERT_TRUE(Eventually([&] {
        const QImage now = shown();
        return !now.isNull() && now.height() > now.width();
    })) << "the row kept the picture from before the rotation";
    const QImage after = shown();
    EXPECT_GT(qBlue(after.pixel(after.width() / 2, after.height() / 2)), 200);
    // repaint draws at once instead of queuing, so the row has been painted with the new picture
    // before the grab.
    w.lstFiles->viewport()->repaint();
    Grab(w, QStringLiteral("organizer-rotated-item"));
    // The editor is a local object and the window outlives this function, so the store must not
    // keep its address.
    Store().PicEdit = nullptr;
}

TEST_F(OrganizerTest, DropAddsFilesInOrderAndHandsOnlyTheFirstFolderToTheImporter)
{
    CopySample();
    // The launch expected below names this file, so it is put in place before the window opens.
    cv::testing::WriteBytes(programs + QStringLiteral("Pull Folder"), "#!");
    frmOrganizer& w = Open();
    const int before = List().RowCount();
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("drop")) + QLatin1Char('/');
    QDir().mkpath(dir + QStringLiteral("first"));
    QDir().mkpath(dir + QStringLiteral("second"));
    cv::testing::WriteBytes(dir + QStringLiteral("b.txt"), "b");
    cv::testing::WriteBytes(dir + QStringLiteral("a.txt"), "a");
    cv::testing::WriteBytes(dir + QStringLiteral(".hidden.txt"), "h");
    // The order is chosen on purpose: "b.txt" before "a.txt" tells drop order from sorting, and
    // files stand between the two folders. Of the five paths, two become items, one goes to the
    // importer, and the second folder and the hidden file are left out.
    std::unique_ptr<QMimeData> data(cv::NewFileListMimeData({dir + QStringLiteral("first"), dir + QStringLiteral("b.txt"),
        dir + QStringLiteral("second"), dir + QStringLiteral(".hidden.txt"), dir + QStringLiteral("a.txt")}));
    w.lstFiles_OLEDragDrop(data.get());
    ASSERT_EQ(List().RowCount(), before + 2);
    EXPECT_EQ(List().Cell(before + 1, ItemList::colFilename), QStringLiteral("b.txt"));
    EXPECT_EQ(List().Cell(before + 2, ItemList::colFilename), QStringLiteral("a.txt"));
    // One launch for two dropped folders; the second must not start the importer again.
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, programs + QStringLiteral("Pull Folder"));
    // The folder travels in a file and not on the command line. Including the closing mark in the
    // search makes sure the stored value ends in "first".
    EXPECT_TRUE(Read(Module3::GetDataFolder(1) + QStringLiteral("Pull Folder.knvl")).contains("first}&"));
}

TEST_F(OrganizerTest, OwnRowsCarryFilesMarkerAndRowsAndAreNotDroppedBack)
{
    CopySample();
    frmOrganizer& w = Open();
    ASSERT_GE(List().RowCount(), 3);
    List().ClearSelection();
    // Rows 1 and 3 leave a gap, so a range from the first to the last selected row would wrongly
    // include row 2.
    List().SetRowSelected(1, true);
    List().SetRowSelected(3, true);
    std::unique_ptr<QMimeData> data(w.lstFiles_OLEStartDrag());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("Kinvale"));
    // The private format lists the selected rows, counted from 1 and separated by commas. It
    // accompanies the file paths, which other programs can read.
    EXPECT_EQ(data->data(QString::fromLatin1(kRowsMimeType)), QByteArray("1,3"));
    const auto paths = cv::FileListFromMimeData(data.get());
    ASSERT_TRUE(paths);
    EXPECT_EQ(*paths, (QStringList {files + QStringLiteral("FILES00000001/") + List().Cell(1, ItemList::colFilename),
                          files + QStringLiteral("FILES00000001/") + List().Cell(3, ItemList::colFilename)}));
    EXPECT_TRUE(IsOwnRows(data.get()));
    const int rows = List().RowCount();
    // The same data that would add files when it comes from elsewhere must leave the list alone,
    // because it carries the window's own rows.
    w.lstFiles_OLEDragDrop(data.get());
    EXPECT_EQ(List().RowCount(), rows);

    // Over the tree the rows reach a folder as Move.
    w.ShowMoveCopy(QStringLiteral("FILES00000002"), QPoint(10, 10));
    // Triggering the action replaces a click in the menu. The folder given to ShowMoveCopy must
    // still be known at that moment, as the recorded call shows.
    w.mnuMoveItemHere->trigger();
    w.mnuMoveCopy->hide();
    EXPECT_EQ(StoreCalls(), (QStringList {"copy FILES00000002 move"}));
    // The rows already lie in FILES00000001, so it is no target for them. The lower-case spelling
    // shows that the comparison must not depend on case.
    EXPECT_FALSE(OrganizerPeers::Store().CanDropOnFolder(QStringLiteral("files00000001"), Store().CurrentFolderPath));
}

TEST_F(OrganizerTest, TitleEditRefusesBlankAndEscapeWritesNothing)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    const QString list = files + QStringLiteral("FILES00000001/Items.knvl");
    const QByteArray original = Read(list);
    const QString oldTitle = List().Cell(1, ItemList::colTitle);

    // A request to edit the file name is refused, while the same row accepts one for the title.
    EXPECT_FALSE(w.lstFiles_RequestEdit(1, ItemList::colFilename));
    EXPECT_TRUE(w.lstFiles_RequestEdit(1, ItemList::colTitle));
    // The label and the check box swap visibility for the duration of an edit, and the cancelled
    // edit below must swap them back.
    EXPECT_FALSE(w.lblEditing->isHidden());
    EXPECT_TRUE(w.chkThumbnails->isHidden());
    // Three spaces count as blank. The refusal has to leave both the cell and the file on disk
    // untouched.
    EXPECT_FALSE(w.lstFiles_CommitTitle(1, QStringLiteral("   ")));
    EXPECT_EQ(List().Cell(1, ItemList::colTitle), oldTitle);
    EXPECT_EQ(Read(list), original);

    // A real edit cancelled with Esc.
    w.lstFiles->setFocus();
    // Goes through the view itself, so a real editor widget opens. The row is 0 here and 1 in the
    // calls above, as the view counts from 0.
    w.lstFiles->edit(w.lstFiles->model()->index(0, ItemList::colTitle - 1));
    auto* editor = w.lstFiles->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), oldTitle) << "the editor opens holding the title";
    // The text has to differ from the old title; otherwise a write caused by Esc would go
    // unnoticed in the file comparison.
    editor->setText(QStringLiteral("Changed"));
    Grab(w, QStringLiteral("organizer-editing"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(w.lblEditing->isHidden());
    EXPECT_FALSE(w.chkThumbnails->isHidden());
    EXPECT_EQ(Read(list), original);

    // A title holding a record marker is stored neutralised and shown as stored.
    EXPECT_TRUE(w.lstFiles_CommitTitle(1, QStringLiteral("Grandma }& Grandpa")));
    // The two characters "}&" end a value in these files. Written as typed, they would cut the
    // title short and leave the rest as stray text in the record.
    EXPECT_FALSE(Read(list).contains("Grandma }& Grandpa"));
    EXPECT_TRUE(Read(list).contains("Grandma"));
    EXPECT_EQ(List().RowCount(), 4);
    EXPECT_NE(List().Cell(1, ItemList::colTitle), QStringLiteral("Grandma }& Grandpa"));
}

TEST_F(OrganizerTest, GridKeysRunOneCommandEach)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    w.activateWindow();
    w.lstFiles->setFocus();
    ASSERT_GE(List().RowCount(), 3);

    // Row 1: moving up is blocked, the key is still taken.
    MakeCurrent(w, 1);
    // The button's enabled state decides whether the key does anything, and the first row has
    // nowhere to go. The same key on row 3 runs the command.
    EXPECT_FALSE(w.pctItemVert[0]->isEnabled());
    QTest::keyClick(w.lstFiles, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(StoreCalls().isEmpty()) << StoreCalls().join(", ").toStdString();
    // Row 3 moves up.
    MakeCurrent(w, 3);
    ASSERT_TRUE(w.pctItemVert[0]->isEnabled());
    QTest::keyClick(w.lstFiles, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(StoreCalls(), (QStringList {"item vert 0"}));

    // Ctrl+C copies once: the grid claims it before the menu's shortcut.
    QGuiApplication::clipboard()->clear();
    int copies = 0;
    QObject::connect(w.mnuCopyPicture, &QAction::triggered, [&] { ++copies; });
    // Qt sends ShortcutOverride before it looks for shortcuts. A widget that accepts it receives
    // the key as an ordinary press, and the menu's action stays silent; otherwise one press might
    // copy twice.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(w.lstFiles, &override);
    EXPECT_TRUE(override.isAccepted());
    QTest::keyClick(w.lstFiles, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 0) << "the menu's shortcut did not fire";
    // The copy is read back from the clipboard, which shows that the grid did the work although
    // the menu action was not triggered.
    const auto copied = cv::FileListFromMimeData(QGuiApplication::clipboard()->mimeData());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->size(), 1);
    // Shift+Delete copies and deletes nothing; Delete asks the store.
    peers.calls.clear();
    QTest::keyClick(w.lstFiles, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(StoreCalls().isEmpty());
    QTest::keyClick(w.lstFiles, Qt::Key_Delete);
    EXPECT_EQ(StoreCalls(), (QStringList {"remove items"}));
}

TEST_F(OrganizerTest, TreeDeleteWhileDisabledIsConsumed)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    w.tvFolders->setFocus();
    w.cmdDeleteFolder->setEnabled(false);
    // Called directly because the return value matters: true means the key goes no further, so no
    // other control can act on it.
    EXPECT_TRUE(w.Form_KeyDown(Qt::Key_Delete, Qt::NoModifier, w.tvFolders)) << "consumed although disabled";
    QTest::keyClick(w.tvFolders, Qt::Key_Delete);
    EXPECT_TRUE(StoreCalls().isEmpty());
    // Enabled again, the same key runs the command once, which shows that the disabled button was
    // what held it back before.
    w.cmdDeleteFolder->setEnabled(true);
    QTest::keyClick(w.tvFolders, Qt::Key_Delete);
    EXPECT_EQ(StoreCalls(), (QStringList {"delete folder"}));
    // With the focus elsewhere the key passes on.
    EXPECT_FALSE(w.Form_KeyDown(Qt::Key_Delete, Qt::NoModifier, w.chkThumbnails));
}

TEST_F(OrganizerTest, MenusFollowFolderAndEditors)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    // A blue-star folder ticks its entry and opens the file manager entry.
    FolderNode* node = Store().tvFolders.Selected();
    ASSERT_TRUE(node);
    // The picture number of the folder decides its entries in the menu, and mnuFolderClick_Click
    // works them out anew. It has to be called after each change: 4 ticks and enables, 2 does
    // neither.
    node->SelectedImage = 4;
    w.mnuFolderClick_Click();
    EXPECT_TRUE(w.mnuFreeFromIndex->isChecked());
    EXPECT_TRUE(w.mnuExploreFolder->isEnabled());
    EXPECT_EQ(w.mnuExploreFolder->text(), QStringLiteral("Open Folder in File Manager"));
    node->SelectedImage = 2;
    w.mnuFolderClick_Click();
    EXPECT_FALSE(w.mnuFreeFromIndex->isChecked());
    EXPECT_FALSE(w.mnuExploreFolder->isEnabled());

    // The slideshow editor "Family Reunion" names itself on both add entries.
    EditorState::SlideshowEditorOpen = true;
    peers.slideshow.title = QStringLiteral("Family Reunion");
    w.SetMenuVisibilities();
    w.mnuFolderClick_Click();
    EXPECT_TRUE(w.mnuAddSlide->isVisible());
    EXPECT_EQ(w.mnuAddSlide->text(), QStringLiteral("Add to Slideshow \"Family Reunion\""));
    EXPECT_EQ(w.mnuAddFolderSlide->text(), QStringLiteral("Add to Slideshow \"Family Reunion\""));
    EXPECT_TRUE(w.TaskPanelItem->GroupAt(1)->Find(6)->Visible());

    // The item popup, as it opens over the first row.
    w.mnuPictureItemClick->popup(w.mapToGlobal(QPoint(300, 200)));
    QApplication::processEvents();
    Grab(*w.mnuPictureItemClick, QStringLiteral("organizer-item-popup"));
    w.mnuPictureItemClick->hide();
    EXPECT_TRUE(w.mnuDetails->isEnabled());
    EXPECT_TRUE(w.mnuOpenItem->text().startsWith(QStringLiteral("Open with ")));

    // A hidden task item's click runs nothing; a shown one runs its command.
    cv::TaskPanelItem* maxSize = w.TaskPanelItem->GroupAt(1)->Find(8);
    maxSize->SetVisible(false);
    // Cleared, so that a command left from an earlier click cannot be mistaken for one run by the
    // hidden item.
    w.lastTaskCommand.clear();
    w.TaskPanelItem->Click(maxSize);
    EXPECT_TRUE(w.lastTaskCommand.isEmpty());
    w.TaskPanelItem->Click(w.TaskPanelItem->GroupAt(2)->Find(23));
    EXPECT_EQ(w.lastTaskCommand, QStringLiteral("mnuSort_Click"));
    // The command name shows that the panel chose the right handler; the recorded call shows that
    // the handler went on to the store.
    EXPECT_EQ(StoreCalls().last(), QStringLiteral("sort"));
}

TEST_F(OrganizerTest, CloseIsRefusedWhileTheSlideshowEditorShowsThenWritesTheFolderList)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    // Being open and being visible are two separate states of the slideshow editor, and the
    // refusal below is tested with both set.
    EditorState::SlideshowEditorOpen = true;
    peers.slideshow.visible = true;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompt.Texts().last(), QStringLiteral("Please close this slideshow before closing the file organizer."));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("sound stop")));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("slideshow front")));

    // The open flag stays true. Just the visibility changes between the two attempts, so it is
    // what decides whether the window may close.
    peers.slideshow.visible = false;
    // Removed first, so that the file's existence after closing proves it was written then and is
    // not the sample's copy.
    QFile::remove(files + QStringLiteral("Folders.knvl"));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(QFile::exists(files + QStringLiteral("Folders.knvl")));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("search unload")));
}

TEST_F(OrganizerTest, StartupMessagesTraceTheOpeningSteps)
{
    // Has to be set before Open, since the traced steps happen while the window is being opened.
    mdlRaredo::SetCommandLine(QStringLiteral("/STARTUPMESSAGES"));
    Open();
    QStringList want;
    // Steps 2 to 16 give 15 messages, and the form-load message makes 16. They are compared as one
    // list, so a step left out, repeated or out of order fails.
    for (int n = 2; n <= 16; ++n)
        want << QStringLiteral("Build Project %1").arg(n);
    want << QStringLiteral("Build Project form load!");
    QStringList traces;
    // Prompts that are not traces are passed over, so the test does not depend on what else is
    // said during opening.
    for (const QString& t : prompt.Texts())
        if (t.startsWith(QStringLiteral("Build Project")))
            traces << t;
    EXPECT_EQ(traces, want);
}

TEST_F(OrganizerTest, WithoutOtherCommandsTheWindowsOwnStoreRemovesItems)
{
    CopySample();
    // Takes away the fixture's recording store before the window opens. The window then registers
    // its own, and the commands below really change the list and the disk.
    OrganizerPeers::SetStore(nullptr);
    frmOrganizer& w = Open();
    ASSERT_TRUE(OrganizerPeers::HasStore());
    const int rows = List().RowCount();
    ASSERT_GT(rows, 1);
    MakeCurrent(w, 1);
    // Built before the removal, because the row's cell is gone afterwards.
    const QString first = Store().FolderPath + Store().CurrentFolderPath + QLatin1Char('/')
        + List().Cell(1, ItemList::colFilename);
    ASSERT_TRUE(QFile::exists(first));
    // Answers are queued ahead because the question is asked inside the command. No must leave
    // everything as it was; Yes takes away both the row and its file.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    OrganizerPeers::Store().cmdRemoveItem_Click();
    EXPECT_EQ(List().RowCount(), rows);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    OrganizerPeers::Store().cmdRemoveItem_Click();
    EXPECT_EQ(List().RowCount(), rows - 1);
    EXPECT_FALSE(QFile::exists(first));
    // The registered store belongs to the window, so destroying the window must also withdraw it;
    // otherwise the peers would keep a pointer to a dead object.
    window.reset();
    EXPECT_FALSE(OrganizerPeers::HasStore());
}

TEST_F(OrganizerTest, DeveloperSortTestAndUpdateFromOriginalReachTheStore)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    // Ctrl+Shift+F5 in the grid shows the store's sorting report and is consumed.
    const int before = prompt.Texts().size();
    EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier, w.lstFiles));
    ASSERT_EQ(prompt.Texts().size(), before + 1);
    EXPECT_TRUE(prompt.Texts().last().startsWith(QStringLiteral("Test: ")));

    // "Update from original" copies a changed original over the item's file.
    QList<int> pictures;
    // Two pictures are needed: one is the item to update, the other supplies the contents of its
    // changed original.
    for (int r = 1; r <= List().RowCount(); ++r)
        if (List().Cell(r, ItemList::colFilename).endsWith(QStringLiteral(".jpg")))
            pictures << r;
    ASSERT_GE(pictures.size(), 2);
    const int row = pictures[0];
    MakeCurrent(w, row);
    const QString original = cv::testing::MakeTempDir(QStringLiteral("originals")) + QStringLiteral("/new.jpg");
    // QFile::copy does not overwrite an existing file; the new temporary folder makes sure the
    // name is free.
    QFile::copy(files + Store().CurrentFolderPath + QLatin1Char('/') + List().Cell(pictures[1], ItemList::colFilename),
        original);
    {
        // The inner block closes the file before the update runs, so the new time is in place when
        // the command looks at it.
        QFile newer(original);
        ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
        // An hour ahead makes the original clearly newer than the item's file, however coarse the
        // file system's time stamps are.
        newer.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
    }
    // The sample item is pointed at this original before the command is triggered, as the column
    // is where the item's source is kept.
    List().SetCell(row, ItemList::colOriginalFilename, original);
    w.mnuUpdateItem->trigger();
    EXPECT_EQ(Read(files + Store().CurrentFolderPath + QLatin1Char('/') + List().Cell(row, ItemList::colFilename)),
        Read(original));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A sound item's row shows the small sound panel in the preview pane; any
// other row hides it again.
TEST_F(OrganizerTest, ASoundRowShowsTheSmallSoundPanelAndAPictureRowHidesIt)
{
    mdlKNVL::SetSoundTypesForFormat(0);  // as the start-up sets them
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    // CV_FIRST_RUN must be a string literal defined by the build, because it is joined with the
    // rest of the path at compile time.
    const QString source = QStringLiteral(CV_FIRST_RUN "/Sounds/Chimes/Gentle Chime.wav");
    std::unique_ptr<QMimeData> data(cv::NewFileListMimeData({source}));
    w.lstFiles_OLEDragDrop(data.get());
    // A dropped file is added at the end, so the last row is the sound; the assertion below
    // confirms it before the row is used.
    const int soundRow = List().RowCount();
    ASSERT_EQ(List().Cell(soundRow, ItemList::colFilename), QStringLiteral("Gentle Chime.wav"));
    // Searched by type among the window's children. It is found before the sound row is selected,
    // so the panel exists from the start and selection just shows or hides it.
    auto* panel = w.findChild<SoundPanel*>();
    ASSERT_NE(panel, nullptr);

    MakeCurrent(w, soundRow);
    EXPECT_TRUE(panel->isVisible());
    if (const QString dir = qEnvironmentVariable("CV_GRAB_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/organizer-sound-row.png"));
    // Moving to a row that is not a sound must hide the same panel again, which a check of the
    // sound row alone would not show.
    MakeCurrent(w, 1);
    EXPECT_FALSE(panel->isVisible());
}
