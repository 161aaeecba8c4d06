/*
 * Checks how files are added to a project folder's item list, one at a time through AddItem and as
 * a batch through AddItems. AddFixture prepares one folder, makes it current and keeps a separate
 * directory of source files. A test writes its sources, calls the store, then compares the grid
 * rows with what is on disk: the stored files, the list in Items.knvl and the size total. Prompts,
 * started programs and host calls are recorded by fakes and checked as data. CurrentFolderPath
 * decides where an add lands, so tests that switch folders set it and call LoadItems first.
 */
#include "StoreFixture.h"

#include "ProcessLauncher.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

namespace {
// A JPEG with an XMP packet holding the description at the given offset.
QByteArray JpegWithDescription(const QString& description, int offset)
{
    QByteArray bytes("\xFF\xD8\xFF\xE1", 4);
    // The filler puts the packet's first byte exactly at index offset: for 100, 96 x's follow the
    // 4 header bytes. The offset must therefore be at least 4.
    bytes += QByteArray(offset - bytes.size(), 'x');
    bytes += "<x:xmpmeta><rdf:Description>\n\t<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">";
    // The description goes in without XML escaping, so callers pass plain text without < or &.
    bytes += description.toUtf8();
    bytes += "</rdf:li></rdf:Alt></dc:description></rdf:Description></x:xmpmeta>";
    bytes += "\xFF\xD9";
    return bytes;
}
} // namespace

class AddFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below already use its store and folder helpers.
        StoreFixture::SetUp();
        MakeFolder("FILES00000001");
        // The node's key, the folder on disk and CurrentFolderPath must be the same name, or the
        // adds would go somewhere other than where the tests look.
        store->tvFolders.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000001", "A", 1, 2, {});
        store->CurrentFolderPath = "FILES00000001";
        // The trailing slash lets tests build a path with a plain sources + name.
        sources = cv::testing::MakeTempDir("sources") + "/";
    }
    // Lists the top level alone: thumbnails sit in a subfolder and do not appear, while a saved
    // Items.knvl would.
    QStringList FolderFiles() const
    {
        return QDir(Folder("FILES00000001")).entryList(QDir::Files, QDir::Name);
    }
    QString sources;
};

TEST_F(AddFixture, AddedFilesGetSafeUniqueNamesAndTheirTitles)
{
    WritePicture(sources + "My Photo!.jpg");
    store->AddItem(sources + "My Photo!.jpg", "", "", false);
    store->AddItem(sources + "My Photo!.jpg", "", "", false);
    store->AddItem(sources + "My Photo!.jpg", "", "", false);
    auto& list = store->lstFiles;
    ASSERT_EQ(list.RowCount(), 3);
    // The "!" is dropped from the stored name. The second and third add find that name taken and
    // put a counter before the extension, starting at (1).
    EXPECT_EQ(list.Cell(1, ItemList::colFilename), "My Photo.jpg");
    EXPECT_EQ(list.Cell(2, ItemList::colFilename), "My Photo(1).jpg");
    EXPECT_EQ(list.Cell(3, ItemList::colFilename), "My Photo(2).jpg");
    // The title comes from the source's own name without its extension, so it keeps the "!" that
    // the file name lost.
    EXPECT_EQ(list.Cell(1, ItemList::colTitle), "My Photo!");
    EXPECT_EQ(list.Cell(1, ItemList::colPicdate), "(none)");
    EXPECT_EQ(list.Cell(1, ItemList::colDescription), "(none)");
    EXPECT_EQ(list.Cell(1, ItemList::colOriginalFilename), sources + "My Photo!.jpg");
    EXPECT_EQ(list.RowTag(3), 3);
    EXPECT_EQ(list.CurRow(), 3);
    // Each add saves the list.
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder("FILES00000001") + "Items.knvl"));
    EXPECT_EQ(saved.ObjectCount, 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A name is taken if the folder holds the same name, ignoring case, or a file whose name is the
// same stem followed by a dot. So "photo.png" blocks "photo.jpg", but "photo-old.png" and
// "photograph.png" do not, as another character follows "photo". A bare "readme" also blocks
// "readme.txt", and the reverse. For "abc..jpg" the stem is "abc.", which is why the counter lands
// after the first dot.
TEST_F(AddFixture, ANameCountsAsTakenByTheSameNameOrTheSameStemAndADot)
{
    struct Case {
        const char* present; // in the folder before
        const char* added;
        const char* stored;
    };
    const Case cases[] = {
        {"family notes.txt", "family.ged", "family.ged"},
        {"photo-old.png", "photo.jpg", "photo.jpg"},
        {"photograph.png", "photo.jpg", "photo.jpg"},
        {"photo.png", "photo.jpg", "photo(1).jpg"},
        {"Notes.RTF", "notes.rtf", "notes(1).rtf"},
        {"readme", "readme", "readme(1)"},
        {"readme", "readme.txt", "readme(1).txt"},
        {"readme.txt", "readme", "readme(1)"},
        {"abc", "abc..jpg", "abc.(1).jpg"},
    };
    int key = 1;
    for (const Case& c : cases) {
        // Pads the number to eight digits. The key is raised before use, so the first case gets
        // FILES00000002 and the folder from SetUp stays out of it. With a folder per case, files
        // of one case cannot block names in the next.
        const QString folder = QStringLiteral("FILES%1").arg(++key, 8, 10, QLatin1Char('0'));
        MakeFolder(folder);
        Write(Folder(folder) + c.present, "x");
        store->CurrentFolderPath = folder;
        store->LoadItems();
        Write(sources + c.added, "r");
        // One by one, and as one of a batch.
        store->AddItem(sources + c.added, "", "", false);
        store->AddItems({sources + c.added});
        auto& list = store->lstFiles;
        // LoadItems gave the file already in the folder row 1, so the single add is row 2 and the
        // batch add row 3.
        ASSERT_EQ(list.RowCount(), 3) << c.added;
        EXPECT_EQ(list.Cell(2, ItemList::colFilename), c.stored) << c.present << " + " << c.added;
        // The batch must see the name the single add has just taken. The check is for a different
        // name, whatever its number.
        EXPECT_NE(list.Cell(3, ItemList::colFilename), c.stored) << c.present << " + " << c.added;
        EXPECT_TRUE(QFile::exists(Folder(folder) + c.stored)) << c.stored;
    }
}

// Text passed in wins over what the store would work out itself: the title would otherwise come
// from the file name.
TEST_F(AddFixture, TitleAndDescriptionGivenByTheCallerAreKept)
{
    Write(sources + "notes.rtf", "{\\rtf1}");
    store->AddItem(sources + "notes.rtf", "Given", "Told", false);
    auto& list = store->lstFiles;
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.Cell(1, ItemList::colTitle), "Given");
    EXPECT_EQ(list.Cell(1, ItemList::colDescription), "Told");
    // The date of a document stays empty, whereas a picture without one shows "(none)".
    EXPECT_EQ(list.Cell(1, ItemList::colPicdate), "");
}

// When no character of the stem survives cleaning, "file" stands in for it and the extension is
// kept. The second source has no extension and becomes "file", which "file.jpg" blocks by its
// stem, hence "file(1)". Titles keep the original characters.
TEST_F(AddFixture, ANameThatCleansToNothingOrADotNameBecomesFile)
{
    Write(sources + QString::fromUtf8("★☆.jpg"), "x");
    Write(sources + QString::fromUtf8("♥♥"), "x");
    store->AddItem(sources + QString::fromUtf8("★☆.jpg"), "", "", false);
    store->AddItem(sources + QString::fromUtf8("♥♥"), "", "", false);
    EXPECT_EQ(store->lstFiles.Cell(1, ItemList::colFilename), "file.jpg");
    EXPECT_EQ(store->lstFiles.Cell(1, ItemList::colTitle), QString::fromUtf8("★☆"));
    EXPECT_EQ(store->lstFiles.Cell(2, ItemList::colFilename), "file(1)");
}

// Cleaning drops punctuation such as the colon in "Zoë: 1998.txt" but keeps accented and Cyrillic
// letters. The four names have different stems, so none gets a counter.
TEST_F(AddFixture, LettersOfEveryScriptStayInTheStoredName)
{
    struct Name {
        const char* source;
        const char* stored;
    };
    const Name names[] = {
        {"Großmutter Éva.jpg", "Großmutter Éva.jpg"},
        {"Фото.jpg", "Фото.jpg"},
        {"Ёж", "Ёж"},
        {"Zoë: 1998.txt", "Zoë 1998.txt"},
    };
    for (const Name& n : names) {
        const QString source = sources + QString::fromUtf8(n.source);
        Write(source, "x");
        store->AddItem(source, "", "", false);
        // An add appends its row at the end, so the row count is also the index of the file just
        // added. The assertion stops the test before row 0 is read.
        const int row = store->lstFiles.RowCount();
        ASSERT_GT(row, 0);
        const QString stored = QString::fromUtf8(n.stored);
        EXPECT_EQ(store->lstFiles.Cell(row, ItemList::colFilename), stored) << n.source;
        EXPECT_TRUE(QFile::exists(Folder("FILES00000001") + stored)) << n.stored;
    }
}

// With the last argument true, the file already lies in the current folder and is passed by bare
// name. "a~b.jpg" cleans to "ab.jpg", but "ab.txt" holds the stem "ab", so the file on disk is
// renamed to "ab(1).jpg".
TEST_F(AddFixture, AFoundFileKeepsACleanNameAndIsRenamedOtherwise)
{
    Write(Folder("FILES00000001") + "clean.txt", "x");
    Write(Folder("FILES00000001") + "a~b.jpg", "x");
    Write(Folder("FILES00000001") + "ab.txt", "x");
    ProjectState.ProjectSizeBytes = 0;
    store->AddItem("clean.txt", "", "", true);
    store->AddItem("a~b.jpg", "", "", true);
    EXPECT_EQ(store->lstFiles.Cell(1, ItemList::colFilename), "clean.txt");
    EXPECT_EQ(store->lstFiles.Cell(2, ItemList::colFilename), "ab(1).jpg");
    EXPECT_TRUE(QFile::exists(Folder("FILES00000001") + "ab(1).jpg"));
    EXPECT_EQ(ProjectState.ProjectSizeBytes, 0) << "found files cost no space";
    // SetUp makes no Items.knvl, so finding none proves that neither add wrote the list.
    EXPECT_FALSE(QFile::exists(Folder("FILES00000001") + "Items.knvl")) << "and cause no save";
    EXPECT_TRUE(host.CallsStartingWith("ShowWait Adding").isEmpty());
}

// Only the first of the three names is refused; one digit instead of two, or a small t, is enough
// to be added as an ordinary file.
TEST_F(AddFixture, AudioCdTracksAreRefused)
{
    for (const char* name : {"Track01.cda", "Track1.cda", "track01.cda"})
        Write(sources + name, "cd");
    // The answer must be queued before the call, as the message is shown from inside AddItem.
    prompt.QueueAnswer(cv::PromptAnswer::Ok);
    store->AddItem(sources + "Track01.cda", "", "", false);
    EXPECT_EQ(prompt.Texts(), QStringList({"To add audio CD tracks to your project, use the \"Grab from CD\" option."}));
    EXPECT_EQ(store->lstFiles.RowCount(), 0);
    store->AddItem(sources + "Track1.cda", "", "", false);
    store->AddItem(sources + "track01.cda", "", "", false);
    EXPECT_EQ(store->lstFiles.RowCount(), 2);
}

// The packet counts if it lies within the part of the file that is read. At offset 100 it does; at
// 20000 its first byte is already the one after the limit, so the result is the same "(none)" as
// for a picture without a packet.
TEST_F(AddFixture, TheEmbeddedDescriptionIsReadAsUtf8WithinTheFirst20000Bytes)
{
    const struct {
        const char* file;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"grandma.jpg", JpegWithDescription("Grandma", 100), "Grandma"},
        {"umlaut.jpg", JpegWithDescription(QString::fromUtf8("Großmutter"), 100), QString::fromUtf8("Großmutter")},
        {"late.jpg", JpegWithDescription("Late", 20000), "(none)"},
        {"plain.png", QByteArray("\x89PNG\r\n\x1a\n", 8), "(none)"},
    };
    for (const auto& c : cases) {
        Write(sources + c.file, c.bytes);
        EXPECT_EQ(store->TryToGetXPacketInfo(sources + c.file), c.expected) << c.file;
    }
    // A file that cannot be read gives an empty string, which callers can tell from "(none)", the
    // answer for a readable file without a description.
    EXPECT_EQ(store->TryToGetXPacketInfo(sources + "missing.jpg"), "");
    store->AddItem(sources + "grandma.jpg", "", "", false);
    // A description from the caller replaces the embedded one, though the same file holds
    // "Grandma".
    store->AddItem(sources + "grandma.jpg", "", "Given", false);
    EXPECT_EQ(store->lstFiles.Cell(1, ItemList::colDescription), "Grandma");
    EXPECT_EQ(store->lstFiles.Cell(2, ItemList::colDescription), "Given");
}

// Scans and screen captures saved in the data folder are working files, so their path is not worth
// recording. The name alone does not decide: a Scan.jpg from elsewhere keeps its original path.
TEST_F(AddFixture, ScratchFilesOfTheDataFolderRecordNoOriginal)
{
    const QString data = Module3::GetDataFolder(1);
    WritePicture(data + "Scan.jpg");
    WritePicture(data + "Screen Capture.jpg");
    WritePicture(sources + "Scan.jpg");
    store->AddItem(data + "Scan.jpg", "", "", false);
    store->AddItem(data + "Screen Capture.jpg", "", "", false);
    store->AddItem(sources + "Scan.jpg", "", "", false);
    EXPECT_EQ(store->lstFiles.Cell(1, ItemList::colOriginalFilename), "");
    EXPECT_EQ(store->lstFiles.Cell(2, ItemList::colOriginalFilename), "");
    EXPECT_EQ(store->lstFiles.Cell(3, ItemList::colOriginalFilename), sources + "Scan.jpg");
}

TEST_F(AddFixture, AFamilyFileGoesToItsImporterWhenTheUserAgrees)
{
    // The importer counts as installed when a file of this name is in the programs folder, so an
    // empty script is enough here.
    Write(programs + "Pull Raredo Tree Maker", "#!");
    Write(sources + "family.ftw", "tree");
    QList<int> asked;
    // The hook is shared beyond this test and the lambda refers to local variables, so the earlier
    // hook is kept and put back at the end.
    auto& hook = StoreDisplayMessageHook();
    const auto saved = hook;
    // Captured by reference: setting it to false further down changes the hook's reply without
    // installing it again.
    bool answer = true;
    hook = [&](int n) {
        asked << n;
        return answer;
    };
    store->AddItem(sources + "family.ftw", "", "", false);
    EXPECT_EQ(asked, QList<int>({10}));
    EXPECT_EQ(store->lstFiles.RowCount(), 0);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, programs + "Pull Raredo Tree Maker");
    // The importer gets its input through a file of named fields: project folder first, then the
    // source file, with CRLF line ends and a blank line to close.
    EXPECT_EQ(Read(Module3::GetDataFolder(1) + "Pull Raredo Tree Maker.knvl"),
        ("ProjectFolder &{" + ProjectState.ProjectsFolder + "KVP00001/}&\r\ntheFile &{" + sources
            + "family.ftw}&\r\n\r\n")
            .toUtf8());
    // The wait panel must come down on this path too, although no item was added.
    EXPECT_EQ(host.calls.last(), "HideWait");

    answer = false;
    store->AddItem(sources + "family.ftw", "", "", false);
    EXPECT_EQ(store->lstFiles.RowCount(), 1) << "No adds it as an ordinary item";
    EXPECT_EQ(launcher.Calls().size(), 1);

    // With the importer gone there is nothing to offer, so the same file is added without a
    // question, as a second row.
    QFile::remove(programs + "Pull Raredo Tree Maker");
    asked.clear();
    store->AddItem(sources + "family.ftw", "", "", false);
    EXPECT_TRUE(asked.isEmpty()) << "without the importer nothing is asked";
    EXPECT_EQ(store->lstFiles.RowCount(), 2);
    hook = saved;
}

// The hand-over file names the source folder first and the project folder second. The "(root)"
// argument does not appear in it.
TEST_F(AddFixture, PullFolderHandsOverTheFolderAndStartsTheImporter)
{
    store->pullFolder("(root)", "/home/me/pictures");
    EXPECT_EQ(Read(Module3::GetDataFolder(1) + "Pull Folder.knvl"),
        ("FromFolder &{/home/me/pictures}&\r\nProjectFolder &{" + ProjectState.ProjectsFolder + "KVP00001/}&\r\n\r\n")
            .toUtf8());
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, programs + "Pull Folder");
}

TEST_F(AddFixture, AFailedCopyLeavesNoRowNoSizeAndNoWaitPanel)
{
    // A start value other than zero shows both wrong outcomes: a size added for the missing file
    // and a total reset to 0.
    ProjectState.ProjectSizeBytes = 5;
    store->AddItem(sources + "missing.jpg", "", "", false);
    EXPECT_EQ(store->lstFiles.RowCount(), 0);
    EXPECT_EQ(ProjectState.ProjectSizeBytes, 5);
    EXPECT_EQ(host.calls.last(), "HideWait");
    // An empty folder also means that no Items.knvl was written for the failed add.
    EXPECT_TRUE(FolderFiles().isEmpty());
}

namespace {
// The folder's files, thumbnails included, with their bytes.
QMap<QString, QByteArray> FilesUnder(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Keys are paths relative to the folder, such as "THUMBS/x.jpg", so maps of two different
        // folders can be compared directly. QMap keeps them sorted, which makes the key lists
        // comparable as well.
        out.insert(path.mid(folder.size()), f.readAll());
    }
    return out;
}
} // namespace

TEST_F(AddFixture, SeveralFilesAtOnceEndAsTheyDoOneByOne)
{
    // Free names found against what the folder holds and what the batch
    // itself added: case, a prefix, a name without extension, "stem.*"
    // matching "stem" itself.
    const QStringList present {"PHOTO-old.txt", "readme", "abc", "Notes(1).rtf"};
    // The two rtf names show the batch's bookkeeping. "notes.rtf" is free, as "Notes(1).rtf" has
    // no dot after the stem. "Notes.rtf" is then blocked by it, (1) is blocked by the file already
    // present, and the result is "Notes(2).rtf". Likewise the second "photo.jpg" becomes
    // "photo(1).jpg".
    const QStringList added {"photo.jpg", "My Photo!.jpg", "My Photo!.jpg", "readme", "abc..jpg", "notes.rtf",
        "Notes.rtf", "photo.jpg"};
    for (const QString& name : added) {
        if (name.endsWith(".jpg"))
            WritePicture(sources + name);
        else
            Write(sources + name, name.toUtf8());
    }
    QStringList paths;
    for (const QString& name : added)
        paths << sources + name;
    QMap<QString, QByteArray> results[2];
    double grown[2] = {0, 0};
    // Way 0 adds one by one, way 1 as a batch, each into its own folder with the same files
    // present beforehand.
    for (int way = 0; way < 2; ++way) {
        const QString key = way == 0 ? "FILES00000001" : "FILES00000002";
        MakeFolder(key);
        for (const QString& name : present)
            Write(Folder(key) + name, "x");
        store->CurrentFolderPath = key;
        store->LoadItems();
        // Taken after LoadItems, so that whatever loading does to the total is not counted as
        // growth.
        const double before = ProjectState.ProjectSizeBytes;
        if (way == 0) {
            for (const QString& path : paths)
                store->AddItem(path, "", "", false);
        } else {
            store->AddItems(paths);
        }
        grown[way] = ProjectState.ProjectSizeBytes - before;
        // Four files were present and eight are added, repeats included, which makes 12 rows; the
        // last one is current.
        EXPECT_EQ(store->lstFiles.RowCount(), 4 + added.size()) << way;
        EXPECT_EQ(store->lstFiles.CurRow(), store->lstFiles.RowCount()) << way;
        results[way] = FilesUnder(Folder(key));
    }
    QStringList names = QDir(Folder("FILES00000002")).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    EXPECT_EQ(names.join('|'), "abc|abc.(1).jpg|Items.knvl|My Photo(1).jpg|My Photo.jpg|Notes(1).rtf|Notes(2).rtf|"
                               "notes.rtf|photo(1).jpg|PHOTO-old.txt|photo.jpg|readme|readme(1)");
    // The same files, thumbnails and list, byte for byte (the list names
    // the sources, which are the same).
    EXPECT_EQ(results[0].keys(), results[1].keys());
    for (const QString& name : results[0].keys()) {
        // Thumbnails are compared by name through keys() above; their bytes are left out of this
        // loop.
        if (!name.startsWith("THUMBS/")) {
            EXPECT_EQ(results[0][name], results[1][name]) << name.toStdString();
        }
    }
    EXPECT_TRUE(results[1].contains("THUMBS/photo(1).jpg.KNVL_SmallThumb.jpg"));
    EXPECT_EQ(grown[0], grown[1]);
    EXPECT_GT(grown[1], 0);
    // The total in memory must also be the one saved in size.dat, which lies one level above the
    // files folder.
    EXPECT_EQ(mdlFileFormat::LoadFile(files + "../size.dat").toDouble(), ProjectState.ProjectSizeBytes);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(AddFixture, SeveralFilesAtOnceWriteTheListAndTheSizeOnce)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << sources + QString("p%1.jpg").arg(i);
        WritePicture(paths.back());
    }
    Write(sources + "letter.rtf", "{\\rtf1}");
    paths << sources + "letter.rtf";
    QMap<QString, int> writes;
    // The callback sees the path of a write and returns false to let it go ahead, so it works here
    // as a counter by file name.
    cv::SetWriteFaultForTesting([&](const QString& path) {
        ++writes[QFileInfo(path).fileName()];
        return false;
    });
    store->AddItems(paths);
    // Removed before the next AddItems, which would otherwise go on counting, and before the local
    // map it refers to goes away.
    cv::SetWriteFaultForTesting({});
    EXPECT_EQ(writes.value("Items.knvl"), 1);
    EXPECT_EQ(writes.value("size.dat"), 1);
    EXPECT_EQ(writes.value("p5.jpg.KNVL_LargeThumb.jpg"), 1);
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder("FILES00000001") + "Items.knvl"));
    // Six pictures and the letter: the single write of the list must already hold the whole batch.
    EXPECT_EQ(saved.ObjectCount, 7);
    // A file that cannot be added costs the others nothing.
    store->AddItems({sources + "missing.jpg", sources + "p0.jpg"});
    // The missing file is skipped and the batch goes on: row 8 is the second copy of p0.jpg,
    // numbered because the first is still there.
    EXPECT_EQ(store->lstFiles.RowCount(), 8);
    EXPECT_EQ(store->lstFiles.Cell(8, ItemList::colFilename), "p0(1).jpg");
    EXPECT_EQ(mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder("FILES00000001") + "Items.knvl")).ObjectCount, 8);
}
