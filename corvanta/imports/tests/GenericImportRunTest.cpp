/*
 * Runs whole imports against real files in a temporary folder and compares what they leave behind.
 * A test writes media files and an interchange file built with Obj and Fld, gets a run from Make,
 * calls Run, and then reads the project's files byte by byte along with the error text and the
 * jumpstart data. RecordingView keeps the notices sent while Run works, and its hook lets a test
 * step in halfway. The fixture replaces thumbnail creation with a list of paths, so no image has
 * to be readable and the media files can hold plain words.
 */
#include "GenericImportRun.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Wraps body in one object of the interchange format. The tabs go before the opening and closing
// lines only; body must bring its own tabs and line ends. Obj("P", Fld("id", "1")) gives the three
// lines "!~{P", a tab with "id &{1}&", and "P}~!", each ended by CR LF.
QString Obj(const QString& name, const QString& body, const QString& tabs = QString())
{
    return tabs + "!~{" + name + "\r\n" + body + tabs + name + "}~!\r\n";
}

// The default single tab suits a field of a top-level object. Fields of a nested object pass two
// tabs, one more than the object's own lines. The value is written as it is, with nothing escaped.
QString Fld(const QString& name, const QString& value, const QString& tabs = QStringLiteral("\t"))
{
    return tabs + name + " &{" + value + "}&\r\n";
}

// The expected bytes of one record in "Folders.knvl". The tests compare bytes, so the order of the
// four fields and the blank line after the record are part of what is checked.
QByteArray FolderRecord(const QString& name, const QString& title, const QString& parent)
{
    return Obj("Folder",
               Fld("name", name) + Fld("title", title) + Fld("parent", parent) + Fld("default opened", "True"))
               .toUtf8()
        + "\r\n";
}

// What the import window shows, kept in order.
class RecordingView final : public GenericImportRun::View {
public:
    QStringList statuses;
    QStringList labels;
    QList<int> progress;
    QString error;
    // Called from inside Run after the text has been recorded, so a test can act at a chosen point
    // of the import, such as asking for a cancel.
    std::function<void(const QString&)> onStatus;
    void StatusChanged(const QString& text) override
    {
        statuses << text;
        if (onStatus)
            onStatus(text);
    }
    void StatusLabel(const QString& text) override { labels << text; }
    void ProgressChanged(int percent) override { progress << percent; }
    // Keeps the last text and drops the flag; tests ask the run itself through ErrorHasDetails.
    void ErrorShown(const QString& text, bool) override { error = text; }
};

class GenericImportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetSettingsStore(nullptr);
        cv::fs::MakeFolders(project + "Files");
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }

    // Without a view the run must still work, which several tests rely on. The thumbnail callback
    // captures the fixture, so the run must not outlive it.
    GenericImportRun Make(RecordingView* view = nullptr)
    {
        GenericImportRun run(importFile, project, view);
        run.createThumbnail = [this](const QString& path) { thumbnails << path; };
        return run;
    }
    QString Folder(const QString& key) const { return project + "Files/" + key + "/"; }

    // Members are initialised in the order they are declared, and project and importFile are built
    // from dir, so dir has to stay first.
    QString dir = cv::testing::MakeTempDir(QStringLiteral("cvimport")) + "/";
    QString project = dir + "KVP00001/";
    QString importFile = dir + "family.cvimport";
    QStringList thumbnails;
};

TEST_F(GenericImportRunTest, InterchangeFileBecomesFoldersAndItems)
{
    // Two sources share one name but differ in content, so a copy that overwrote the other would
    // show up when the second file is read back.
    WriteBytes(dir + "media/Mary & John (1920).JPG", "wedding");
    WriteBytes(dir + "media/other/Mary & John (1920).JPG", "second");
    WriteBytes(dir + "media/letter.txt", "letter");
    WriteBytes(dir + "media/unused.png", "png");
    WriteBytes(dir + "tree.ftw", "family data");
    const QString media = dir + "media/";
    // The object names vary in case on purpose ("media", "MediaFile", "mediafile"), since they are
    // matched without regard to it. A person's Media field lists ids parted by "~": "1~2~3" names
    // two files that exist and, as id 2, one that does not.
    const QString text = Obj("General",
                             Fld("whichprogram", "Family Tree Deluxe") + Fld("Data Filename", dir + "tree.ftw")
                                 + Fld("Get Software URL", "http://example.com/get"))
        + Obj("media",
            Obj("MediaFile",
                Fld("id", "1", "\t\t") + Fld("filename", media + "Mary & John (1920).JPG", "\t\t")
                    + Fld("caption", "Wedding", "\t\t") + Fld("description", "At church", "\t\t")
                    + Fld("date", "1920", "\t\t"),
                "\t")
                + Obj("MEDIAFILE", Fld("id", "2", "\t\t") + Fld("filename", media + "gone.jpg", "\t\t"), "\t")
                + Obj("mediafile",
                    Fld("id", "3", "\t\t") + Fld("filename", media + "other/Mary & John (1920).JPG", "\t\t"), "\t")
                + Obj("MEDIAFILE", Fld("id", "4", "\t\t") + Fld("filename", media + "letter.txt", "\t\t"), "\t")
                + Obj("MEDIAFILE", Fld("id", "5", "\t\t") + Fld("filename", media + "unused.png", "\t\t"), "\t")
                + Obj("MEDIAFILE", Fld("filename", media + "letter.txt", "\t\t"), "\t") // no id: never taken
                + Obj("Note", Fld("id", "9", "\t\t") + Fld("filename", media + "letter.txt", "\t\t"), "\t"))
        + Obj("PEOPLE",
            Obj("Person",
                Fld("RaredoName", "Smith", "\t\t") + Fld("GivenName", "Mary", "\t\t") + Fld("Media", "1~2~3", "\t\t"),
                "\t")
                + Obj("Someone", Fld("FamilyName", "Jones", "\t\t") + Fld("Media", "4", "\t\t"), "\t")
                + Obj("Nobody", Fld("Media", "5", "\t\t"), "\t"));
    WriteBytes(importFile, text.toUtf8());
    RecordingView view;
    GenericImportRun run = Make(&view);

    run.Run();

    // Keys are handed out in the order the folders are made: 1 for the import itself, named after
    // "whichprogram", then 2 and 3 for the two people with a name, and 4 for "Media". The last
    // person has no name and gets no folder, so unused.png, listed only there, ends up in "Media".
    EXPECT_EQ(ReadBytes(project + "Files/Folders.knvl"),
        FolderRecord("FILES00000001", "Family Tree Deluxe Import", "(root)")
            + FolderRecord("FILES00000002", "Smith, Mary", "FILES00000001")
            + FolderRecord("FILES00000003", "Jones", "FILES00000001")
            + FolderRecord("FILES00000004", "Media", "FILES00000001"));
    // The program's own data file goes into the import's top folder, titled with its base name and
    // without an "original filename" field.
    EXPECT_EQ(ReadBytes(Folder("FILES00000001") + "Items.knvl"),
        Obj("File", Fld("filename", "tree.ftw") + Fld("title", "tree")).toUtf8() + "\r\n");
    EXPECT_EQ(ReadBytes(Folder("FILES00000001") + "tree.ftw"), "family data");
    // The stored name loses the "&", which leaves two spaces, and its extension becomes lower
    // case. "Mary & John (1920).JPG" turns into "Mary  John (1920).jpg"; the second file would get
    // the same name, so " 1" is added before the extension. The first title is the caption; the
    // second entry has none and falls back to the source's base name with the "&" kept.
    EXPECT_EQ(ReadBytes(Folder("FILES00000002") + "Items.knvl"),
        Obj("File",
            Fld("filename", "Mary  John (1920).jpg") + Fld("title", "Wedding")
                + Fld("original filename", media + "Mary & John (1920).JPG") + Fld("description", "At church")
                + Fld("date", "1920"))
                .toUtf8()
            + "\r\n"
            + Obj("File",
                Fld("filename", "Mary  John (1920) 1.jpg") + Fld("title", "Mary & John (1920)")
                    + Fld("original filename", media + "other/Mary & John (1920).JPG"))
                  .toUtf8()
            + "\r\n");
    EXPECT_EQ(ReadBytes(Folder("FILES00000002") + "Mary  John (1920) 1.jpg"), "second");
    EXPECT_TRUE(cv::fs::IsFile(Folder("FILES00000003") + "letter.txt"));
    EXPECT_TRUE(cv::fs::IsFile(Folder("FILES00000004") + "unused.png"));
    EXPECT_EQ(ReadBytes(project + "reload.txt"), "Generic Import\r\n");
    // Pictures alone are passed on for thumbnails: letter.txt and tree.ftw are copied but missing
    // here. The three entries match the last status, "Creating thumbnail 3 of 3".
    EXPECT_EQ(thumbnails,
        QStringList({Folder("FILES00000002") + "Mary  John (1920).jpg",
            Folder("FILES00000002") + "Mary  John (1920) 1.jpg", Folder("FILES00000004") + "unused.png"}));

    // A missing media file is counted and logged but does not stop the run, which still writes its
    // folders and reaches "Finished". The view gets the same text with a hint to click added, as
    // there are details to show.
    EXPECT_EQ(run.ErrorText(), "1 file not found");
    EXPECT_TRUE(run.ErrorHasDetails());
    EXPECT_EQ(view.error, "1 file not found   Click here to view details");
    EXPECT_EQ(run.Log(), media + "gone.jpg not found\r\n\r\n1 file not found\r\n");
    // The data file is given by folder key and file name, parted by a backslash, not by the path
    // it was copied from.
    EXPECT_EQ(run.JumpstartData(),
        "JumpstartDescription &{Family Tree Deluxe}&\r\nDataFile &{FILES00000001\\tree.ftw}&\r\n"
        "ScrapbookFolder &{FILES00000001}&\r\nGet Software URL &{http://example.com/get}&\r\n");
    EXPECT_EQ(view.labels, QStringList({"Analyzing import file...", "Finished"}));
    EXPECT_EQ(view.progress, QList<int>({15, 25, 45, 65, 85, 100}));
    EXPECT_EQ(view.statuses.first(), "Starting up");
    EXPECT_EQ(view.statuses.last(), "Creating thumbnail 3 of 3");
    EXPECT_TRUE(run.Done());

    // The details: the log beside the user's data.
    const QString logFile = run.WriteLogFile();
    EXPECT_TRUE(logFile.endsWith("/CVImport_error.txt"));
    EXPECT_EQ(ReadBytes(logFile), run.Log().toUtf8());
}

TEST_F(GenericImportRunTest, AMediaFileIsCopiedForTheFirstFivePeopleOnly)
{
    WriteBytes(dir + "shared.jpg", "x");
    QString people;
    // Seven people name the same file, two more than the limit.
    for (int i = 1; i <= 7; ++i)
        people += Obj("P" + QString::number(i),
            Fld("GivenName", "Child " + QString::number(i), "\t\t") + Fld("Media", "s", "\t\t"), "\t");
    // The media id is "S" while the people ask for "s", so the file is found only if ids are
    // looked up without regard to case.
    WriteBytes(importFile,
        (Obj("MEDIA", Obj("MEDIAFILE", Fld("id", "S", "\t\t") + Fld("filename", dir + "shared.jpg", "\t\t"), "\t"))
            + Obj("PEOPLE", people))
            .toUtf8());
    GenericImportRun run = Make();
    run.Run();

    const QByteArray list = ReadBytes(project + "Files/Folders.knvl");
    EXPECT_TRUE(list.startsWith(FolderRecord("FILES00000001", "Import", "(root)"))); // no GENERAL
    EXPECT_TRUE(list.contains("Child 5"));
    // Beyond the limit a person has no file to hold, and no folder is made for one either. This is
    // not reported as an error.
    EXPECT_FALSE(list.contains("Child 6"));
    EXPECT_FALSE(list.contains("\tMedia")); // every file went to a person
    EXPECT_TRUE(run.ErrorText().isEmpty());
    // Without a GENERAL object the fields are still written, with empty values, so a reader of
    // this text must accept them.
    EXPECT_TRUE(run.JumpstartData().startsWith("JumpstartDescription &{}&\r\nDataFile &{}&\r\n"));
}

TEST_F(GenericImportRunTest, IdsThatDifferOnlyInCaseFailBeforeAnyFolder)
{
    WriteBytes(dir + "a.jpg", "a");
    WriteBytes(importFile,
        Obj("MEDIA",
            Obj("MEDIAFILE", Fld("id", "a7", "\t\t") + Fld("filename", dir + "a.jpg", "\t\t"), "\t")
                + Obj("MEDIAFILE", Fld("id", "A7", "\t\t") + Fld("filename", dir + "a.jpg", "\t\t"), "\t"))
            .toUtf8());
    RecordingView view;
    GenericImportRun run = Make(&view);
    run.Run();

    // Because ids are compared without regard to case, "a7" and "A7" are duplicates. The run ends
    // while it reads the media, before the project is touched: no folder list, no "reload.txt" and
    // no jumpstart data.
    EXPECT_EQ(view.statuses.last(), "Reading media data");
    EXPECT_TRUE(run.ErrorText().endsWith("(error 457)")) << run.ErrorText().toStdString();
    EXPECT_FALSE(cv::fs::IsFile(project + "Files/Folders.knvl"));
    EXPECT_FALSE(cv::fs::IsFile(project + "reload.txt"));
    EXPECT_TRUE(run.JumpstartData().isEmpty());
}

TEST_F(GenericImportRunTest, CancelAmongThePeopleKeepsWhatWasMade)
{
    WriteBytes(dir + "a.jpg", "a");
    WriteBytes(dir + "b.jpg", "b");
    WriteBytes(importFile,
        (Obj("MEDIA",
             Obj("MEDIAFILE", Fld("id", "1", "\t\t") + Fld("filename", dir + "a.jpg", "\t\t"), "\t")
                 + Obj("MEDIAFILE", Fld("id", "2", "\t\t") + Fld("filename", dir + "b.jpg", "\t\t"), "\t"))
            + Obj("PEOPLE",
                Obj("P", Fld("RaredoName", "Ames", "\t\t") + Fld("Media", "1", "\t\t"), "\t")
                    + Obj("P", Fld("RaredoName", "Byrd", "\t\t") + Fld("Media", "2", "\t\t"), "\t")))
            .toUtf8());
    RecordingView view;
    GenericImportRun run = Make(&view);
    int peopleSeen = 0;
    // The hook captures run by reference, so it is set once run exists and before Run starts. The
    // status comes once for the section and once for each person; cancelling at the third leaves
    // Ames complete and Byrd not begun.
    view.onStatus = [&](const QString& text) {
        if (text == "Reading people data" && ++peopleSeen == 3) // the section, Ames, then Byrd
            run.RequestCancel(); // the user answered Yes to "Cancel the import?"
    };
    run.Run();

    const QByteArray list = ReadBytes(project + "Files/Folders.knvl");
    EXPECT_EQ(list,
        QByteArray(FolderRecord("FILES00000001", "Import", "(root)")
            + FolderRecord("FILES00000002", "Ames", "FILES00000001")));
    // The project did change, so "reload.txt" is written even after a cancel. The thumbnails and
    // the jumpstart data belong to steps that are no longer reached, which is why a.jpg has been
    // copied but has no thumbnail.
    EXPECT_EQ(ReadBytes(project + "reload.txt"), "Generic Import\r\n");
    EXPECT_EQ(run.ErrorText(), "Cancelled by user (error 50)");
    EXPECT_TRUE(run.JumpstartData().isEmpty());
    EXPECT_TRUE(thumbnails.isEmpty());
}

TEST_F(GenericImportRunTest, MissingInterchangeFileWritesNothing)
{
    GenericImportRun run = Make();
    run.Run();
    EXPECT_EQ(run.ErrorText(), "File not found: " + importFile);
    EXPECT_FALSE(run.ErrorHasDetails());
    // SetUp made this folder, so an empty listing shows that the run added nothing to it.
    EXPECT_TRUE(cv::fs::List(project + "Files").entries.isEmpty());
    EXPECT_TRUE(run.JumpstartData().isEmpty());
}

TEST_F(GenericImportRunTest, MediaDirectoryFindsFilesByName)
{
    WriteBytes(dir + "moved/photo.JPG", "p");
    // The stored path does not exist here, so its last part, "photo.JPG", is looked up in the
    // media directory; the backslashes must count as separators on any platform. Taken as a
    // pattern, "*.JPG" would match that same photo and the missing file would go unreported.
    WriteBytes(importFile,
        (Obj("GENERAL", Fld("Media Directory", dir + "moved"))
            + Obj("MEDIA",
                Obj("MEDIAFILE", Fld("id", "1", "\t\t") + Fld("filename", "C:\\Old\\photo.JPG", "\t\t"), "\t")
                    + Obj("MEDIAFILE", Fld("id", "2", "\t\t") + Fld("filename", "*.JPG", "\t\t"), "\t")))
            .toUtf8());
    GenericImportRun run = Make();
    run.Run();
    // The file found in the media directory goes to "Media"; a wildcard is a name, never a pattern.
    EXPECT_EQ(ReadBytes(Folder("FILES00000002") + "photo.jpg"), "p");
    EXPECT_EQ(run.ErrorText(), "1 file not found");
}

} // namespace
