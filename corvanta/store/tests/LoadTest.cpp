/*
 * Loads whole projects from disk, sound, damaged, empty or without lists, and checks the tree, the
 * grid, the report of differences and what is written back. LoadFolders reconciles Folders.knvl
 * with the directories, raises the report through the host and shows the first folder, whose item
 * list is reconciled with its files in the same way. Fixtures build on one another: LoadFixture
 * catches the report, DamagedListFixture cuts a list short, BrowseFixture holds an intact project.
 * Much of the checking is that nothing is rewritten unless it changed, and that a damaged list is
 * copied aside before it is replaced.
 */
#include "FolderTime.h"
#include "StoreFixture.h"

#include "UnexpectedReport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

// The report as lines of text: kind, indent, height, bold and text.
QString ReportText(const UnexpectedReport& report)
{
    QString out = report.folderReport ? "folder report\n" : "item report\n";
    for (const UnexpectedReportRow& r : report.rows) {
        const char* kind = r.kind == UnexpectedReportRow::Kind::Blank ? "blank"
            : r.kind == UnexpectedReportRow::Kind::Heading           ? "heading"
                                                                     : "entry";
        out += QString("%1 %2 %3 %4|%5\n").arg(kind).arg(r.indent).arg(r.height).arg(r.bold ? "bold" : "-").arg(r.text);
    }
    return out;
}

// Hands over the folder and item findings together. While the folder lists hold something the
// result is a folder report, so a test that wants the item report must clear them first.
UnexpectedReport ReportOf(const ProjectStore& s)
{
    return BuildUnexpectedReport({s.UnexpectedFoldersFound, s.UnexpectedFoldersMissing, s.UnexpectedItemsFound,
        s.UnexpectedItemsMissing, s.FolderIndexFound, s.IndexFound});
}

QString Golden(const QString& name) { return QString::fromUtf8(cv::testing::ReadBytes(cv::testing::DataPath(name))); }

QString Folders(const FolderTree& tree)
{
    QString out;
    // Any child is indented by two spaces, whatever its depth. The numbers at the end are the
    // plain and the selected image, 1/2 for an ordinary folder and 3/4 for a free one.
    for (const FolderNode* n : tree.PreOrder())
        out += QString("%1%2 %3 %4/%5\n")
                   .arg(QString(n->Parent ? 2 : 0, ' '), n->Key, n->Text)
                   .arg(n->Image)
                   .arg(n->SelectedImage);
    return out;
}

// Copies recursively, hidden entries included. Leaving out "." and ".." is what lets the recursion
// end. QFile::copy does not replace an existing file, so the target has to be cleared beforehand.
void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir d(from);
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (f.isDir())
            CopyTree(f.filePath(), to + "/" + f.fileName());
        else
            QFile::copy(f.filePath(), to + "/" + f.fileName());
    }
}

} // namespace

class LoadFixture : public StoreFixture {
protected:
    // The report window: it shows the report and consumes a folder report.
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The text is taken before the lists are emptied, since the report is built from them.
        // Emptying them makes the next report of the same store an item report.
        host.onReport = [this] {
            report = ReportText(ReportOf(*store));
            store->UnexpectedFoldersFound.clear();
            store->UnexpectedFoldersMissing.clear();
        };
    }
    QString report;

    // The damaged project of the load tests.
    void MakeDamagedProject()
    {
        // Each record tries one case: FILES00000002 has no directory, the Orphan's parent does not
        // exist, files00000001 repeats a key in other capitals, and "tRUE" counts as true while
        // "YES" does not. Three names are no folder keys at all, and the Other object is no folder
        // record, so it does not claim FILES00000008.
        Write(files + "Folders.knvl", CrLf(R"(!~{Folder
	name &{FILES00000001}&
	title &{Family}&
	parent &{(root)}&
	default opened &{False}&
	free &{False}&
Folder}~!
!~{Folder
	name &{FILES00000002}&
	title &{Letters}&
	parent &{(root)}&
Folder}~!
!~{Folder
	name &{FILES00000006}&
	title &{Orphan}&
	parent &{FILES00000099}&
Folder}~!
!~{Folder
	name &{FILES00000003}&
	title &{Child}&
	parent &{FILES00000001}&
	default opened &{True}&
Folder}~!
!~{Folder
	name &{FILES00000004}&
	title &{Free & easy}&
	parent &{(root)}&
	free &{tRUE}&
Folder}~!
!~{Folder
	name &{files00000001}&
	title &{Duplicate}&
	parent &{(root)}&
Folder}~!
!~{Folder
	name &{FILES00000005}&
	title &{Yes}&
	parent &{(root)}&
	free &{YES}&
Folder}~!
!~{Folder
	name &{..\x}&
	title &{Up}&
Folder}~!
!~{Folder
	name &{a/b}&
	title &{Slash}&
Folder}~!
!~{Folder
	name &{}&
	title &{Empty}&
Folder}~!
!~{Other
	name &{FILES00000008}&
Other}~!
)"));
        // Directories 7 and 8 have no folder record and must be found as unexpected. FILESabcdefgh
        // has the right length but no digits and must be passed over.
        for (const char* key : {"FILES00000001", "FILES00000003", "FILES00000004", "FILES00000005", "FILES00000006",
                 "FILES00000007", "FILES00000008", "FILESabcdefgh"})
            MakeFolder(key);
        QDir().mkpath(files + "x"); // what "..\x" would name
        WritePicture(Folder("FILES00000001") + "photo.jpg");
        WritePicture(Folder("FILES00000001") + "extra.png");
        Write(Folder("FILES00000001") + "doc.rtf", "{\\rtf1 doc}");
        Write(Folder("FILES00000001") + "notes.txt", "notes");
        Write(Folder("FILES00000001") + "show.cslid", "slides");
        // The old list, the scratch file and the hidden file must not turn up as new items;
        // extra.png is the one stray file here that should.
        Write(Folder("FILES00000001") + "items.lst", "old list");
        Write(Folder("FILES00000001") + "a.CorvantaFile.tmp", "scratch");
        Write(Folder("FILES00000001") + ".hidden", "hidden");
        Write(Folder("FILES00000001") + "Sounds/photo.jpg.ogg", "narration");
        // The target of the "..\escape.txt" record really exists, so refusing it has to come from
        // the name and not from a failed search.
        Write(files + "escape.txt", "outside the folder");
        // gone.jpg has no file and ends up in the missing list. The thumbnail names are one good
        // path, "FILES00000001\photo.jpg", and two that must be refused, "ab\c" and one that
        // climbs out of the folder.
        Write(Folder("FILES00000001") + "Items.knvl", CrLf(R"(!~{Picture
	filename &{photo.jpg}&
	title &{Photo}&
	description &{Line one
Line two}&
	date &{1950}&
	original filename &{C:\pics\photo.jpg}&
	item thumbnail &{}&
	!~{Face Labels
		Font &{Arial}&
	Face Labels}~!
Picture}~!
!~{Picture
	filename &{gone.jpg}&
	title &{Gone}&
Picture}~!
!~{File
	filename &{..\escape.txt}&
	title &{Escape}&
File}~!
!~{File
	filename &{doc.rtf}&
	title &{Doc}&
	item thumbnail &{FILES00000001\photo.jpg}&
File}~!
!~{File
	filename &{notes.txt}&
	title &{Notes}&
	item thumbnail &{ab\c}&
File}~!
!~{File
	filename &{show.cslid}&
	title &{Show}&
	item thumbnail &{..\..\photo.jpg}&
File}~!
)"));
        WritePicture(Folder("FILES00000004") + "loose.jpg");
        // An empty list beside a picture, in the folder marked free, tests that free folders do
        // not take in stray files.
        Write(Folder("FILES00000004") + "Items.knvl", "\r\n");
    }
};

TEST_F(LoadFixture, ADamagedProjectLoadsReconciledAndReportsWhatChanged)
{
    MakeDamagedProject();
    Write(ProjectState.ProjectsFolder + "KVP00001/reload.txt", "done");
    QStringList found;
    // Replaces the fixture's handler with one that leaves the folder lists filled, because the
    // missing folders are still compared in the store after loading.
    host.onReport = [&] {
        found = store->UnexpectedFoldersFound;
        report = ReportText(ReportOf(*store));
    };
    store->LoadFolders();

    EXPECT_FALSE(QFile::exists(ProjectState.ProjectsFolder + "KVP00001/reload.txt"));
    EXPECT_TRUE(store->FolderIndexFound);
    // The Orphan moves to the top level instead of being dropped. Unexpected titles are counted
    // from 1 in the order found, so directory 7 becomes "Unexpected 1".
    EXPECT_EQ(Folders(store->tvFolders), "FILES00000001 Family 1/2\n"
                                         "  FILES00000003 Child 1/2\n"
                                         "FILES00000006 Orphan 1/2\n"
                                         "FILES00000004 Free & easy 3/4\n"
                                         "FILES00000005 Yes 1/2\n"
                                         "FILES00000007 Unexpected 1 1/2\n"
                                         "FILES00000008 Unexpected 2 1/2\n");
    EXPECT_EQ(found, QStringList({"FILES00000007", "FILES00000008"}));
    // Entries join the listed name and the title with "~!~". The record with a repeated key is not
    // among them, as its directory exists; it shows up as an AddNode error instead.
    EXPECT_EQ(store->UnexpectedFoldersMissing,
        QStringList({"FILES00000002~!~Letters", "..\\x~!~Up", "a/b~!~Slash", "~!~Empty"}));
    EXPECT_EQ(errors, QStringList({"AddNode "})) << "the duplicate key";
    EXPECT_EQ(report, Golden("damaged-folder-report.txt"));
    EXPECT_EQ(QString::fromUtf8(Read(files + "Folders.knvl")), Golden("damaged-Folders.knvl"));

    // Node 1 is shown: its rows, tags and the reconciliation.
    EXPECT_EQ(store->CurrentFolderPath, "FILES00000001");
    const ItemList& list = store->lstFiles;
    ASSERT_EQ(list.RowCount(), 5);
    // The columns are file name, icon, title, type, picture date, autoplay sound and row tag. The
    // tag is the number of the row's thumbnail, or -1 when it has none: doc.rtf gets 2 through its
    // item thumbnail, while the refused thumbnail names give -1.
    const QStringList expected[] = {
        {"photo.jpg", "Picture", "Photo", "jpg", "1950", "play", "1"},
        {"doc.rtf", "Document", "Doc", "rtf", "", "", "2"},
        {"notes.txt", "Document", "Notes", "txt", "", "", "-1"},
        {"show.cslid", "Slide", "Show", "", "", "", "-1"},
        {"extra.png", "Picture", "extra", "png", "(none)", "", "3"},
    };
    // Grid rows count from 1 and the expected array from 0, hence r - 1 below.
    for (int r = 1; r <= 5; ++r) {
        const QStringList got {list.Cell(r, ItemList::colFilename), list.Cell(r, ItemList::colIcon),
            list.Cell(r, ItemList::colTitle), list.Cell(r, ItemList::colType), list.Cell(r, ItemList::colPictureDate),
            list.Cell(r, ItemList::colAutoplaySound), QString::number(list.RowTag(r))};
        EXPECT_EQ(got, expected[r - 1]) << r;
        EXPECT_EQ(list.Cell(r, ItemList::colSort), QString::number(r));
    }
    EXPECT_EQ(list.Cell(1, ItemList::colFacelabels), "\t\tFont &{Arial}&\r\n");
    EXPECT_EQ(list.Cell(1, ItemList::colDescription), "Line one\r\nLine two");
    EXPECT_EQ(store->Thumbnails.RowThumbnailCount(), 3);
    // Thumbnail 2 belongs to doc.rtf but points at the small picture of photo.jpg, which its
    // record names.
    EXPECT_EQ(store->Thumbnails.Path(2), Folder("FILES00000001") + "THUMBS/photo.jpg.KNVL_SmallThumb.jpg");
    // This has to be asked before Picture(1), which needs the image itself.
    EXPECT_FALSE(store->Thumbnails.IsDecoded(1)) << "loading decodes no picture";
    EXPECT_EQ(store->Thumbnails.Picture(1).width(), 40) << "fitted, never enlarged";
    EXPECT_EQ(store->UnexpectedItemsFound, QStringList({"extra.png"}));
    EXPECT_EQ(store->UnexpectedItemsMissing, QStringList({"gone.jpg~!~Gone", "..\\escape.txt~!~Escape"}));
    EXPECT_TRUE(host.calls.contains("ShowUnexpectedLabel true"));
    EXPECT_TRUE(QFile::exists(files + "escape.txt")) << "nothing outside the folder is touched";
    EXPECT_EQ(QString::fromUtf8(Read(Folder("FILES00000001") + "Items.knvl")), Golden("damaged-Items.knvl"));
    store->UnexpectedFoldersFound.clear(); // as the report window does
    store->UnexpectedFoldersMissing.clear();
    EXPECT_EQ(ReportText(ReportOf(*store)), Golden("damaged-item-report.txt"));
}

TEST_F(LoadFixture, AFreeFolderAddsNothingAndAFolderWithoutListGetsOne)
{
    MakeDamagedProject();
    store->LoadFolders();
    // Taken after LoadFolders and before the click, so the later comparison covers the opening of
    // the free folder alone.
    const QByteArray before = Read(Folder("FILES00000004") + "Items.knvl");
    store->tvFolders_NodeClick(store->tvFolders.Find("FILES00000004"));
    EXPECT_EQ(store->lstFiles.RowCount(), 0);
    EXPECT_TRUE(store->UnexpectedItemsFound.isEmpty());
    EXPECT_EQ(Read(Folder("FILES00000004") + "Items.knvl"), before);

    WritePicture(Folder("FILES00000005") + "b.jpg");
    // Written after b.jpg, yet it comes first in the list and the report: new items are taken in
    // by name. Its record is a File, that of b.jpg a Picture.
    Write(Folder("FILES00000005") + "a.txt", "a");
    store->tvFolders_NodeClick(store->tvFolders.Find("FILES00000005"));
    EXPECT_FALSE(store->IndexFound);
    EXPECT_EQ(store->lstFiles.RowCount(), 2);
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder("FILES00000005") + "Items.knvl"));
    EXPECT_EQ(saved.ObjectNames, QStringList({"File", "Picture"}));
    EXPECT_EQ(ReportText(ReportOf(*store)), "item report\n"
                                            "blank 0 -1 -|\n"
                                            "heading 25 25 bold|Index file not found.  A new one was generated with "
                                            "the following items.\n"
                                            "entry 50 -1 -|a.txt\n"
                                            "entry 50 -1 -|b.jpg\n");
}

TEST_F(LoadFixture, WithoutAFolderListTheDirectoriesBecomeUnexpectedFolders)
{
    MakeFolder("FILES00000001");
    MakeFolder("FILES00000002");
    // With no Folders.knvl the two directories are the only source. They are taken in as ordinary
    // folders, and a new list is saved straight away.
    store->LoadFolders();
    EXPECT_FALSE(store->FolderIndexFound);
    EXPECT_EQ(Folders(store->tvFolders), "FILES00000001 Unexpected 1 1/2\nFILES00000002 Unexpected 2 1/2\n");
    EXPECT_EQ(report, "folder report\n"
                      "blank 0 -1 -|\n"
                      "heading 25 25 bold|Index file not found.  A new one was generated with the following folders.\n"
                      "entry 50 -1 -|FILES00000001\n"
                      "entry 50 -1 -|FILES00000002\n");
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "Folders.knvl"));
    ASSERT_EQ(saved.ObjectCount, 2);
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::ParseRecord(saved.ObjectBodies[1]), "title", ""), "Unexpected 2");
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::ParseRecord(saved.ObjectBodies[1]), "free", ""), "False");
}

TEST_F(LoadFixture, AnEmptyProjectShowsTheNoFoldersStateAndWritesNothing)
{
    store->LoadFolders();
    EXPECT_TRUE(host.calls.contains("ShowNoFolders true (no folders)\nClick below to add"));
    // The tree stays disabled until there is a folder in it. No report is raised and no list is
    // created, since an empty project differs from nothing.
    EXPECT_FALSE(store->tvFolders.Enabled());
    EXPECT_FALSE(host.calls.contains("ShowUnexpectedReport"));
    EXPECT_FALSE(QFile::exists(files + "Folders.knvl"));
}

// A folder "Family" whose item list names photo.jpg and then clara.jpg, the
// second record as the tests cut it.
class DamagedListFixture : public LoadFixture {
protected:
    // The folder list is intact, so in tests that leave it alone a damage message can only be
    // about the items. Both pictures exist on disk, which lets an unreadable record be told from a
    // lost file.
    void SetUp() override
    {
        LoadFixture::SetUp();
        Write(files + "Folders.knvl", CrLf("!~{Folder\n\tname &{FILES00000001}&\n\ttitle &{Family}&\n"
                                           "\tparent &{(root)}&\n\tdefault opened &{True}&\n\tfree &{False}&\n"
                                           "Folder}~!\n"));
        WritePicture(Folder("FILES00000001") + "photo.jpg");
        WritePicture(Folder("FILES00000001") + "clara.jpg");
    }
    // The organizer opened afresh on the project.
    void Reopen()
    {
        // The assignment destroys the previous store along with its grid and lists, so what is
        // checked afterwards was read from disk. FolderPath must be set before LoadFolders.
        store = std::make_unique<ProjectStore>(host);
        store->FolderPath = files;
        store->LoadFolders();
    }
    static QByteArray PhotoRecord()
    {
        // A complete record in the form SaveItems writes, so reading and saving it changes
        // nothing.
        return CrLf("!~{Picture\n\tfilename &{photo.jpg}&\n\ttitle &{Photo}&\n\tdescription &{One}&\n"
                    "\tdate &{1950}&\n\toriginal filename &{}&\n\titem thumbnail &{}&\nPicture}~!\n");
    }
    // The fields of the saved list's records, one line each.
    QStringList SavedRecords() const
    {
        QStringList out;
        const ParsedRecord list
            = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder("FILES00000001") + "Items.knvl"));
        for (const QString& body : list.ObjectBodies) {
            const ParsedRecord r = mdlFileFormat::ParseRecord(body);
            QStringList fields;
            for (qsizetype i = 0; i < r.FieldCount; ++i)
                fields << r.FieldNames[i] + '=' + r.FieldValues[i];
            out << fields.join('|') + (r.ObjectCount ? "|+" + r.ObjectNames.join(',') : QString());
        }
        return out;
    }
};

TEST_F(DamagedListFixture, ADamagedItemListIsKeptBesideAndWhatCouldBeReadIsWrittenOnce)
{
    // Left without its closing line, so each case can continue it or cut it off where it likes. It
    // has no original filename and no thumbnail; both are saved as empty fields.
    const QByteArray clara = CrLf("!~{Picture\n\tfilename &{clara.jpg}&\n\ttitle &{Clara at the lake}&\n"
                                  "\tdescription &{Summer.\nSecond line.}&\n\tdate &{July 1952}&\n");
    const QString claraFields = "filename=clara.jpg|title=Clara at the lake|description=Summer.\r\nSecond "
                                "line.|date=July 1952";
    const QString photo = "filename=photo.jpg|title=Photo|description=One|date=1950|original filename=|item "
                          "thumbnail=";
    // A field cut in the middle keeps what was there, such as "C:\Scans\cla", and a half-written
    // Face Labels object is dropped while the fields before it stay. A junk line between records
    // costs neither neighbour anything.
    const struct {
        const char* name;
        QByteArray list;
        QString claraSaved; // the second record as written back
    } cases[] = {
        {"cut in a field", PhotoRecord() + clara + "\toriginal filename &{C:\\Scans\\cla",
            claraFields + "|original filename=C:\\Scans\\cla|item thumbnail="},
        {"cut in its face labels", PhotoRecord() + clara + CrLf("\t!~{Face Labels\n\t\t!~{Face Label\n\t\t\tname &{Jo"),
            claraFields + "|original filename=|item thumbnail="},
        {"a line of junk between the records",
            PhotoRecord() + "\x01\x02 not a record\r\n" + clara + CrLf("\titem thumbnail &{}&\nPicture}~!\n"),
            claraFields + "|original filename=|item thumbnail="},
        // Nothing of the record could be read: the picture comes back as a
        // new item, as a file the list lacks always does.
        {"cut after its opening line", PhotoRecord() + CrLf("!~{Picture\n"),
            "filename=clara.jpg|title=clara|description=(none)|date=(none)|original filename=|item thumbnail="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy left by the previous case has to go, so that this one is kept under the plain
        // name as well.
        QFile::remove(Folder("FILES00000001") + "Items.knvl.damaged");
        Write(Folder("FILES00000001") + "Items.knvl", c.list);
        // Clearing the prompts lets the count of one below apply to this case and this opening
        // only.
        prompt.Reset();
        Reopen();
        ASSERT_EQ(prompt.Requests().size(), 1) << prompt.Texts().join('\n').toStdString();
        EXPECT_EQ(prompt.Requests()[0].text,
            "The item list of the folder \"Family\" was damaged:\r\n" + Folder("FILES00000001")
                + "Items.knvl\r\n\r\nWhat could be read was kept.  The file as it was is kept beside it as "
                  "\"Items.knvl.damaged\".");
        EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
        // The copy must hold the damaged bytes exactly, including the part that could not be read.
        EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl.damaged"), c.list);
        EXPECT_EQ(SavedRecords(), (QStringList {photo, c.claraSaved}));
        // clara.jpg is never reported as missing: either its record was saved or the file was
        // taken in again.
        EXPECT_TRUE(store->UnexpectedItemsMissing.isEmpty()) << store->UnexpectedItemsMissing.join(',').toStdString();

        // Whole again: the next opening says nothing and writes nothing.
        const QByteArray saved = Read(Folder("FILES00000001") + "Items.knvl");
        prompt.Reset();
        Reopen();
        EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join('\n').toStdString();
        EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl"), saved);
        // A second copy would mean that the repaired list was judged damaged too.
        EXPECT_FALSE(QFile::exists(Folder("FILES00000001") + "Items.knvl.damaged.1"));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DamagedListFixture, AFolderListCutInARecordKeepsItsTitleAndParent)
{
    // The second record is cut after its parent: the folder keeps its title
    // and its place; the third folder's record never reached the disk.
    const QByteArray cut = Read(files + "Folders.knvl")
        + CrLf("!~{Folder\n\tname &{FILES00000002}&\n\ttitle &{Letters}&\n\tparent &{FILES00000001}&\n\tdefault op");
    Write(files + "Folders.knvl", cut);
    MakeFolder("FILES00000002");
    MakeFolder("FILES00000003");
    // This item list is whole, so the single prompt expected below can only be about the folder
    // list.
    Write(Folder("FILES00000001") + "Items.knvl", PhotoRecord());
    store->LoadFolders();
    EXPECT_EQ(Folders(store->tvFolders), "FILES00000001 Family 1/2\n  FILES00000002 Letters 1/2\n"
                                         "FILES00000003 Unexpected 1 1/2\n");
    QStringList texts = prompt.Texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "The folder list of this project was damaged:\r\n" + files
            + "Folders.knvl\r\n\r\nWhat could be read was kept.  The file as it was is kept beside it as "
              "\"Folders.knvl.damaged\".");
    // FILES00000003 lost its record and is found by its directory, so the report lists it alone,
    // with the heading in the singular.
    EXPECT_EQ(report, "folder report\n"
                      "blank 0 -1 -|\n"
                      "heading 25 25 bold|The following unexpected folder was found and was added to your list.\n"
                      "entry 50 -1 -|FILES00000003\n");
    // Kept byte for byte, while Folders.knvl itself now has three complete records: the two that
    // were read and the folder found on disk.
    EXPECT_EQ(Read(files + "Folders.knvl.damaged"), cut);
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "Folders.knvl"));
    ASSERT_EQ(saved.ObjectCount, 3);
    const ParsedRecord letters = mdlFileFormat::ParseRecord(saved.ObjectBodies[1]);
    EXPECT_EQ(mdlFileFormat::GetField(letters, "title", ""), "Letters");
    EXPECT_EQ(mdlFileFormat::GetField(letters, "parent", ""), "FILES00000001");
}

TEST_F(DamagedListFixture, ADamagedListThatCannotBeKeptBesideIsNeverWrittenOver)
{
    const QByteArray cut = PhotoRecord() + CrLf("!~{Picture\n\tfilename &{clara.jpg}&\n\ttitle &{Cla");
    Write(Folder("FILES00000001") + "Items.knvl", cut);
    // Fails only the copy kept aside and lets other writes through, so the list itself could be
    // overwritten if the store tried.
    cv::SetWriteFaultForTesting([](const QString& path) { return path.contains(".damaged"); });
    store->LoadFolders();
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].endsWith(
        "It could not be kept aside, so it was left as it is.  What could be read is shown."))
        << prompt.Texts()[0].toStdString();
    // Both rows are shown, the second with the part of its title that was read, although nothing
    // could be saved.
    EXPECT_EQ(store->lstFiles.RowCount(), 2);
    EXPECT_EQ(store->lstFiles.Cell(2, ItemList::colTitle), "Cla");
    // A change is not saved over it either, until the copy can be made.
    store->SaveItems();
    EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl"), cut);
    // An empty function removes the fault. The next save first makes the copy that failed before
    // and only then replaces the list, so the copy still holds the cut bytes.
    cv::SetWriteFaultForTesting({});
    store->SaveItems();
    EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl.damaged"), cut);
    EXPECT_EQ(SavedRecords().size(), 2);
}

TEST_F(LoadFixture, SelectingTheShownFolderReloadsNothing)
{
    MakeDamagedProject();
    store->LoadFolders();
    host.calls.clear();
    // LoadFolders already shows this first folder. Clicking it again must not reach the host at
    // all, which also rules out a save or a second report.
    store->tvFolders_NodeClick(store->tvFolders.Find("FILES00000001"));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(StoreFixture, TheSampleProjectSavesBackAsItWasLoaded)
{
    const QString project = ProjectState.ProjectsFolder + "KVP00001";
    // CopyTree does not overwrite, so what the fixture put there is removed first.
    QDir(project).removeRecursively();
    CopyTree(CV_SAMPLE_PROJECT, project);
    store->LoadFolders();
    ASSERT_EQ(store->tvFolders.Count(), 3);
    for (const FolderNode* n : store->tvFolders.PreOrder()) {
        const QByteArray items = Read(Folder(n->Key) + "Items.knvl");
        // PreOrder hands out const nodes while the click handler takes a non-const one, hence the
        // cast.
        store->tvFolders_NodeClick(const_cast<FolderNode*>(n));
        // The save is asked for outright, so the bytes are really produced again from the grid and
        // compared.
        store->SaveItems();
        EXPECT_EQ(Read(Folder(n->Key) + "Items.knvl"), items) << n->Key.toStdString();
    }
    store->SaveFolders();
    QByteArray original = Read(QString(CV_SAMPLE_PROJECT) + "/Files/Folders.knvl");
    // One value does change on the way: FILES00000003 is stored as not opened and comes back as
    // opened. The expected bytes are the original with that single value replaced, and the
    // assertion on closed fails first if the sample no longer has that record.
    const QByteArray opened = "\tname &{FILES00000003}&\r\n\ttitle &{The Old House}&\r\n\tparent &{FILES00000002}&\r\n"
                              "\tdefault opened &{";
    const QByteArray closed = opened + QByteArray("False}&");
    ASSERT_TRUE(original.contains(closed));
    original.replace(closed, QByteArray(opened + QByteArray("True}&")));
    EXPECT_EQ(Read(files + "Folders.knvl"), original);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

namespace {

// Every file below the folder (hidden ones too) with its bytes and its time
// to the nanosecond.
QMap<QString, QString> FilesAsTheyAre(const QString& root)
{
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // stat is used because Qt's file times stop at milliseconds, too coarse to notice a quick
        // rewrite. Starting from a zeroed struct gives a fixed value should the call fail.
        struct stat st { };
        ::stat(QFile::encodeName(path).constData(), &st);
        const QByteArray sum = QCryptographicHash::hash(cv::testing::ReadBytes(path), QCryptographicHash::Sha1);
        out.insert(path.mid(root.size()),
            QString("%1.%2 %3").arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec).arg(QString::fromLatin1(sum.toHex())));
    }
    return out;
}

} // namespace

class BrowseFixture : public LoadFixture {
protected:
    void SetUp() override
    {
        LoadFixture::SetUp();
        Write(files + "Folders.knvl", CrLf(R"(!~{Folder
	name &{FILES00000001}&
	title &{Family}&
	parent &{(root)}&
Folder}~!
!~{Folder
	name &{FILES00000002}&
	title &{Letters}&
	parent &{(root)}&
Folder}~!
)"));
        // The second folder is there to be switched to, so that the first one can be left and
        // opened again.
        Write(Folder("FILES00000002") + "Items.knvl", "\r\n"); // an empty list
        WritePicture(Folder("FILES00000001") + "photo.jpg");
        WritePicture(Folder("FILES00000001") + "Scan.JPG");
        Write(Folder("FILES00000001") + "letter.rtf", "{\\rtf1 Dear Ann}");
        // A designer source beside photo.jpg gives that row the ImageDesigner icon instead of
        // Picture.
        Write(Folder("FILES00000001") + "ImageDesigner/photo.jpg.fim", "source");
        Write(Folder("FILES00000001") + "Sounds/photo.jpg.ogg", "narration");
        // Complete records in the saved form, with the closing empty line, naming each of the
        // three items in the folder. Loading then finds nothing to add, drop or rewrite.
        Write(Folder("FILES00000001") + "Items.knvl", CrLf(R"(!~{Picture
	filename &{photo.jpg}&
	title &{Photo}&
	description &{}&
	date &{}&
	original filename &{}&
	item thumbnail &{}&
Picture}~!
!~{Picture
	filename &{Scan.JPG}&
	title &{Scan}&
	description &{}&
	date &{}&
	original filename &{}&
	item thumbnail &{}&
Picture}~!
!~{File
	filename &{letter.rtf}&
	title &{Letter}&
	description &{}&
	date &{}&
	original filename &{}&
	item thumbnail &{FILES00000001\photo.jpg}&
File}~!

)"));
    }
    // Pairs each file name with its icon in grid order, such as "Scan.JPG Picture".
    QStringList Icons() const
    {
        QStringList out;
        for (int r = 1; r <= store->lstFiles.RowCount(); ++r)
            out << store->lstFiles.Cell(r, ItemList::colFilename) + " " + store->lstFiles.Cell(r, ItemList::colIcon);
        return out;
    }
};

TEST_F(BrowseFixture, LoadingAndLeavingAnUnchangedFolderLeavesEveryFileAsItWas)
{
    store->LoadFolders(); // makes the thumbnails
    ASSERT_EQ(store->CurrentFolderPath, "FILES00000001");
    EXPECT_EQ(Icons(), QStringList({"photo.jpg ImageDesigner", "Scan.JPG Picture", "letter.rtf Document"}));
    // Taken after the first load, which may still create thumbnails; from here on nothing may be
    // touched. The assertion below makes sure that thumbnails are part of the snapshot.
    const QMap<QString, QString> before = FilesAsTheyAre(files);
    ASSERT_TRUE(before.contains("FILES00000001/THUMBS/photo.jpg.KNVL_SmallThumb.jpg"));

    store->tvFolders_NodeClick(store->tvFolders.Find("FILES00000002"));
    store->tvFolders_NodeClick(store->tvFolders.Find("FILES00000001"));
    // An explicit reload of the folder already shown, on top of leaving it and coming back.
    store->LoadItems();
    EXPECT_EQ(store->lstFiles.RowCount(), 3);
    const QMap<QString, QString> after = FilesAsTheyAre(files);
    // Comparing the names first makes an added or removed file easy to spot before times and sums
    // are compared.
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // A list that did change is written when its folder is left.
    store->lstFiles.SetCell(2, ItemList::colTitle, "Scanned");
    store->tvFolders_NodeClick(store->tvFolders.Find("FILES00000002"));
    EXPECT_TRUE(Read(Folder("FILES00000001") + "Items.knvl").contains("\ttitle &{Scanned}&\r\n"));
}

TEST_F(BrowseFixture, ADesignerSourceMadeAMomentBeforeTheLoadIsFoundInAnyCapitals)
{
    const QString sources = Folder("FILES00000001") + "ImageDesigner";
    const timespec t = cv::testing::MomentAgo();
    // A folder time this recent cannot prove that a listing is complete, since another entry may
    // still arrive under the same timestamp. Both loads see this same time.
    cv::testing::SetFolderTime(sources, t);
    store->LoadFolders();
    EXPECT_EQ(Icons(), QStringList({"photo.jpg ImageDesigner", "Scan.JPG Picture", "letter.rtf Document"}));
    // Another program adds a source within the same timestamp tick, so the
    // folder's time stays as it was: the next load still finds it.
    Write(sources + "/SCAN.JPG.FIM", "source");
    // Adding the source changed the folder's time, so it is set back to t. A store that relied on
    // the time alone would reuse its first listing and leave Scan.JPG as Picture; the name
    // SCAN.JPG.FIM also has to match it in spite of the capitals.
    cv::testing::SetFolderTime(sources, t);
    store->LoadItems();
    EXPECT_EQ(Icons(), QStringList({"photo.jpg ImageDesigner", "Scan.JPG ImageDesigner", "letter.rtf Document"}));
}
