/*
 * Drives the creating, opening, converting and editing of projects in real folders, while the
 * dialog, the prompt boxes and the main window are fakes that record what they are asked. Many
 * tests share one path: OpenPrevious makes project 3 current and locked, an operation is then
 * cancelled, refused or made to fail, and ExpectPreviousStillCurrent checks that state, settings,
 * window and lock file still speak of project 3. FailingConversion and a write fault supply the
 * failures. The other tests look mainly at project.knvl: what a new, outdated, edited or damaged
 * record holds afterwards. Answers must be queued before the call that asks for them.
 */
#include "AppInfo.h"
#include "AtomicFile.h"
#include "OldProjectConversion.h"
#include "ProjectFixture.h"
#include "ProjectLock.h"
#include "RaisedError.h"
#include "mdlRaredoProject.h"

#include <QFileInfo>

using namespace mdlRaredo;
using cv::testing::ReadBytes;

namespace {

// A converter that fails, as a conversion that meets a damaged old project.
class FailingConversion final : public OldProjectConversion {
public:
    // Installs itself for exactly its own lifetime, so a test arms the failure by declaring a
    // local. The destructor puts back nullptr, not an earlier converter, so two of these must not
    // overlap.
    explicit FailingConversion(long number) : m_number(number) { SetOldProjectConversion(this); }
    ~FailingConversion() override { SetOldProjectConversion(nullptr); }
    void ConvertOldProject() override
    {
        // The number decides how SetProject reports the failure: ErrDiskFull gives a box with this
        // message, while ErrFileNotFound and ErrPathNotFound give none.
        throw cv::RaisedError(m_number, QStringLiteral("ConvertOldProject"), QStringLiteral("Conversion broke"));
    }
    void DeleteOldFormatFiles() override { }

private:
    long m_number;
};

class ProjectLifecycle : public ProjectFixture {
protected:
    // Project 3, "Old", current and locked, as before every failure below.
    void OpenPrevious()
    {
        // The record has to exist before SetProject can open it. The prompt and the window calls
        // are cleared last, so that later checks on counts and on call order see only what the
        // tested operation did.
        MakeProject(3, QStringLiteral("Old"));
        ASSERT_TRUE(SetProject(3));
        prompt.Reset();
        window.calls.clear();
    }
    // Compares every place that remembers the current project. Restoring ProjectState alone would
    // not pass: the LastOpenProject setting, the window title, the thumbnail and the lock must
    // agree with it.
    void ExpectPreviousStillCurrent()
    {
        EXPECT_EQ(ProjectState.ProjectNumber, 3);
        EXPECT_EQ(ProjectState.ProjectTitle, QStringLiteral("Old"));
        EXPECT_EQ(ProjectState.ProjectAuthor, QStringLiteral("A"));
        EXPECT_EQ(ProjectState.ProjectNotes, QStringLiteral("N"));
        EXPECT_EQ(Setting(QStringLiteral("LastOpenProject")), QStringLiteral("3"));
        EXPECT_EQ(window.title, QStringLiteral("Old"));
        EXPECT_EQ(window.thumbProject, 3);
        // The lock is checked from two sides, first by what the program believes and then by
        // probing lock.dat. The probe reports a lock held by this same process as well, so it
        // notices a lock that was dropped while ProjectLockHeld still said true.
        EXPECT_TRUE(ProjectLockHeld());
        EXPECT_TRUE(cv::ProjectLock::IsHeldElsewhere(ProjectFolder(3) + "lock.dat"));
    }
};

TEST_F(ProjectLifecycle, NewProjectTakesTheNextFreeNumberAndWritesItsRecord)
{
    // The counter says 5, so 6 is the next candidate, but folders 6 and 7 are already there. The
    // search must step over them and end at 8, and the counter must then be stored as 8, not 6.
    mdlSettings::SaveLongSetting(QStringLiteral("KVP"), 5);
    mdlSettings::SaveStringSetting(QStringLiteral("Author"), QStringLiteral("Ann"));
    QDir().mkpath(ProjectFolder(6));
    QDir().mkpath(ProjectFolder(7));
    // The blanks around title and author and the line break in the notes are there to show that
    // nothing is trimmed: they come back in the record, the window title and the Author setting.
    dialog.AnswerOk(QStringLiteral("  Our family "), QStringLiteral("Bob "), QStringLiteral("First\r\nSecond"));

    ASSERT_TRUE(NewProject(true));

    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests[0].caption, QStringLiteral("New Project"));
    EXPECT_TRUE(dialog.requests[0].layOut);
    EXPECT_TRUE(dialog.requests[0].showImportNote);
    // The author used last is offered again from the Author setting, while the title starts out
    // empty.
    EXPECT_EQ(dialog.requests[0].author, QStringLiteral("Ann"));
    EXPECT_EQ(dialog.requests[0].title, QString());

    EXPECT_EQ(ProjectState.ProjectNumber, 8);
    EXPECT_EQ(Setting(QStringLiteral("KVP")), QStringLiteral("8"));
    EXPECT_EQ(Setting(QStringLiteral("LastOpenProject")), QStringLiteral("8"));
    EXPECT_EQ(Setting(QStringLiteral("Author")), QStringLiteral("Bob "));
    const QString folder = ProjectFolder(8);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/KVP00008/")));
    EXPECT_TRUE(QFileInfo(folder + "FrontPg").isDir());
    EXPECT_TRUE(QFileInfo(folder + "Files").isDir()); // made at its first opening
    EXPECT_TRUE(QFileInfo(GetFolder(ImageDesignerFolderKind, CurrentProject)).isDir());
    // The whole file is compared, so field order, CR LF line ends and the single version line at
    // the end are all part of the format. A value may run over several lines, as the notes do.
    EXPECT_EQ(ReadBytes(folder + "project.knvl"),
        QByteArray("title &{  Our family }&\r\nauthor &{Bob }&\r\nnotes &{First\r\nSecond}&\r\nCorvanta version &{")
            + ProgramVersionText().toUtf8() + "}&\r\n");
    EXPECT_EQ(ProjectState.ProjectTitle, QStringLiteral("  Our family "));
    EXPECT_EQ(window.title, QStringLiteral("  Our family "));
    EXPECT_TRUE(QFileInfo::exists(folder + "size.dat"));
    EXPECT_EQ(ReadBytes(folder + "whoHasLock.dat"), QByteArray("4711\r\n"));
    EXPECT_TRUE(ProjectLockHeld());
    // Our own record is current: no "has been updated" box.
    EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join("|").toStdString();
}

TEST_F(ProjectLifecycle, FirstProjectWithoutCounterIsOne)
{
    // With no KVP setting the counter counts as 0, so the first number is 1.
    dialog.AnswerOk(QStringLiteral("T"), QString(), QString());
    ASSERT_TRUE(NewProject(false));
    EXPECT_EQ(ProjectState.ProjectNumber, 1);
    EXPECT_EQ(Setting(QStringLiteral("KVP")), QStringLiteral("1"));
    EXPECT_FALSE(dialog.requests[0].showImportNote);
}

TEST_F(ProjectLifecycle, CancellingCreatesNothing)
{
    OpenPrevious();
    dialog.AnswerCancel();
    // Cancelling must come before a number is taken: the counter is still unset and project 3 has
    // the only folder.
    EXPECT_FALSE(NewProject(false));
    EXPECT_EQ(Setting(QStringLiteral("KVP")), QStringLiteral("<none>"));
    EXPECT_EQ(QDir(ProjectState.ProjectsFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("KVP00003")});
    ExpectPreviousStillCurrent();
}

TEST_F(ProjectLifecycle, FailedNewProjectLeavesThePreviousProjectCurrent)
{
    OpenPrevious();
    dialog.AnswerOk(QStringLiteral("New"), QString(), QString());
    // Only writes to a path ending in project.knvl fail, so the number and the folder are already
    // taken when NewProject breaks off.
    cv::SetWriteFaultForTesting([](const QString& path) { return path.endsWith(QStringLiteral("project.knvl")); });
    const bool made = NewProject(false);
    // The fault is global, so it is removed before any check runs. The result is kept in a
    // variable for that reason.
    cv::SetWriteFaultForTesting(nullptr);

    EXPECT_FALSE(made);
    ExpectPreviousStillCurrent();
    // The number stays used.
    EXPECT_EQ(Setting(QStringLiteral("KVP")), QStringLiteral("1"));
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_TRUE(prompt.Texts().last().contains(QStringLiteral("An error occurred in NewProject.")));
    // The log names the folder of project 1, the one being made, although project 3 is current
    // again by the time the box is checked.
    EXPECT_TRUE(prompt.Texts().last().contains(QStringLiteral("Log: 6 - ") + ProjectFolder(1) + " - True"))
        << prompt.Texts().last().toStdString();
}

TEST_F(ProjectLifecycle, NewProjectWhoseOpeningFailsLeavesThePreviousProjectCurrent)
{
    OpenPrevious();
    // Here the record can be written and the failure comes later, when NewProject opens what it
    // has made. The way back therefore has to undo a half-done opening and not just a half-made
    // folder.
    FailingConversion failing(cv::ErrDiskFull);
    dialog.AnswerOk(QStringLiteral("New"), QString(), QString());
    EXPECT_FALSE(NewProject(false));
    ExpectPreviousStillCurrent();
    // The fake window notes the project number current at the time of each call. Ending with
    // project 3 shows that the state was put back before the window was refreshed; the other order
    // would leave the controls set for the failed project.
    EXPECT_EQ(window.calls.last(), QStringLiteral("CheckEnables (project 3)"));
}

TEST_F(ProjectLifecycle, FailureInTheMiddleOfSetProjectPutsEverythingBack)
{
    OpenPrevious();
    MakeProject(4, QStringLiteral("Other"));
    // The converter is installed after both projects exist and project 3 is open, so it can strike
    // only in the opening of project 4.
    FailingConversion failing(cv::ErrDiskFull);

    EXPECT_FALSE(SetProject(4));

    ExpectPreviousStillCurrent();
    // The window showed the other project for a moment, then the previous one again.
    EXPECT_TRUE(window.calls.contains(QStringLiteral("ShowProjectTitle Other")));
    EXPECT_EQ(window.calls.last(), QStringLiteral("CheckEnables (project 3)"));
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith(QStringLiteral("An error occurred in SetProject.")));
    EXPECT_TRUE(prompt.Texts()[0].contains(QStringLiteral("Conversion broke")));
    // No lock file may stay behind in the project that failed to open.
    EXPECT_FALSE(QFileInfo::exists(ProjectFolder(4) + "lock.dat"));
}

TEST_F(ProjectLifecycle, FileNotFoundDuringSetProjectShowsNoBox)
{
    OpenPrevious();
    MakeProject(4, QStringLiteral("Other"));
    // Each round installs a new converter after the last one has been destroyed. The project is
    // still put back in full; only the box is left out for these two numbers.
    for (long number : {cv::ErrFileNotFound, cv::ErrPathNotFound}) {
        FailingConversion failing(number);
        EXPECT_FALSE(SetProject(4));
        EXPECT_TRUE(prompt.Requests().isEmpty()) << number;
        ExpectPreviousStillCurrent();
    }
}

TEST_F(ProjectLifecycle, MissingFolderIsReported)
{
    OpenPrevious();
    // SetProject tests for the folder itself and gives this exact text, not the general "An error
    // occurred" box.
    EXPECT_FALSE(SetProject(42));
    EXPECT_EQ(prompt.Texts(), QStringList {QStringLiteral("Tried to open project 42, but couldn't find the folder.")});
    ExpectPreviousStillCurrent();
}

TEST_F(ProjectLifecycle, OldFormatProjectIsOnlyOpenedAfterConsent)
{
    OpenPrevious();
    // A project with these folders and no project.knvl is taken for one of the old format.
    QDir().mkpath(ProjectFolder(5) + "EnSetup");
    QDir().mkpath(ProjectFolder(5) + "Pictures/PCT00001");

    // One answer is queued, for the Yes/No question. After No a second box tells the user that the
    // project stays closed, which makes two requests in all.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    EXPECT_FALSE(SetProject(5));
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNo);
    EXPECT_EQ(prompt.Texts()[0],
        QStringLiteral("This is a Kinvale project.  Do you want to convert it to a Corvanta project?\r\n\r\n"
                       "(This is not reversible.  It might be a good idea to create a CD with Kinvale before "
                       "converting your project to Corvanta, just in case you ever want to go back to the \"old "
                       "way\" for any reason."));
    EXPECT_EQ(prompt.Texts()[1],
        QStringLiteral("Cannot open in Corvanta until you convert it.\r\n\r\n"
                       "Open this project again when you're ready to do that."));
    ExpectPreviousStillCurrent();
}

TEST_F(ProjectLifecycle, RecordsOfOlderProgramsAreBroughtUpToDateOnce)
{
    struct Case {
        const char* version; // nullptr: no record at all
        bool updated;
    };
    // The border lies between 2.0.9 and 2.1.0: records from 2.1.0 on are left alone. A missing
    // record and an empty version count as older.
    const Case cases[]
        = {{nullptr, true}, {"", true}, {"1.5.2", true}, {"2.0.9", true}, {"2.1.0", false}, {"2.10.1", false}};
    qint32 n = 10;
    for (const Case& c : cases) {
        ++n;
        // Each case has its own project, 11 to 16. Making Files also makes the project folder,
        // which the case without a record needs in order to be found at all.
        QDir().mkpath(ProjectFolder(n) + "Files");
        const QString record = ProjectFolder(n) + "project.knvl";
        if (c.version)
            cv::testing::WriteBytes(
                record, QByteArray("title &{T}&\r\nextra &{x}&\r\nCorvanta version &{") + c.version + "}&\r\n\r\n");
        const QByteArray before = ReadBytes(record);
        prompt.Reset();
        ASSERT_TRUE(SetProject(n)) << n;
        const bool boxShown = !prompt.Requests().isEmpty();
        EXPECT_EQ(boxShown, c.updated) << (c.version ? c.version : "(no record)");
        if (!c.updated) {
            // A record that is recent enough is not rewritten, so even the unknown "extra" field
            // stays in it.
            EXPECT_EQ(ReadBytes(record), before);
            continue;
        }
        EXPECT_TRUE(prompt.Texts()[0].startsWith(
            QStringLiteral("Corvanta has been updated since this project was open last.")));
        // Bringing a record up to date writes the four known fields only: "extra" is lost, the
        // title is kept, and gaps are filled with "(untitled)", "(none)" or empty notes.
        EXPECT_EQ(ReadBytes(record),
            (c.version ? QByteArray("title &{T}&\r\nauthor &{(none)}&\r\n")
                       : QByteArray("title &{(untitled)}&\r\nauthor &{(none)}&\r\n"))
                + "notes &{}&\r\nCorvanta version &{" + ProgramVersionText().toUtf8() + "}&\r\n");
        EXPECT_EQ(ProjectState.ProjectAuthor, QStringLiteral("(none)"));
        prompt.Reset();
        // The second opening finds the version written by the first one, so the box does not come
        // again.
        ASSERT_TRUE(SetProject(n));
        EXPECT_TRUE(prompt.Requests().isEmpty());
    }
}

TEST_F(ProjectLifecycle, ReopeningTheCurrentProjectReadsItAgain)
{
    OpenPrevious();
    // The record changes on disk while project 3 is open. Reopening must not stop early because
    // the number is the same, nor be turned away by the lock this program already holds.
    MakeProject(3, QStringLiteral("Renamed elsewhere"));
    // A wrong number is planted so that the later 3 can only come from SetProject writing the
    // setting again.
    mdlSettings::SaveLongSetting(QStringLiteral("LastOpenProject"), 99);
    ASSERT_TRUE(SetProject(3));
    EXPECT_EQ(ProjectState.ProjectTitle, QStringLiteral("Renamed elsewhere"));
    EXPECT_EQ(Setting(QStringLiteral("LastOpenProject")), QStringLiteral("3"));
    EXPECT_TRUE(ProjectLockHeld());
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(ProjectLifecycle, SwitchingProjectsMovesTheLock)
{
    OpenPrevious();
    MakeProject(4, QStringLiteral("Other"));
    ASSERT_TRUE(SetProject(4));
    EXPECT_FALSE(cv::ProjectLock::IsHeldElsewhere(ProjectFolder(3) + "lock.dat"));
    EXPECT_TRUE(cv::ProjectLock::IsHeldElsewhere(ProjectFolder(4) + "lock.dat"));
    // The order matters as well as the calls: title, thumbnail and then the enabling of controls,
    // the last two already with project 4 current.
    EXPECT_EQ(window.calls,
        (QStringList {QStringLiteral("ShowProjectTitle Other"),
            QStringLiteral("DisplayFrontPageThumb 0 true (project 4)"), QStringLiteral("CheckEnables (project 4)")}));
}

TEST_F(ProjectLifecycle, EditProjectDetailsRewritesTheRecordWithFourFields)
{
    MakeProject(2, QStringLiteral("Old title"));
    const QString record = ProjectFolder(2) + "project.knvl";
    // The unknown field and the Thing object are there to be dropped: the record is written anew
    // from the four fields, not patched.
    cv::testing::WriteBytes(record, "title &{Old title}&\r\nfavourite &{x}&\r\n!~{Thing\r\nThing}~!\r\n\r\n");
    // Editing works on the Details fields and the file they name. Project 2 is never opened here,
    // so the caller has to fill these in first.
    ProjectState.DetailsFile = record;
    ProjectState.DetailsTitle = QStringLiteral("Old title");
    ProjectState.DetailsAuthor = QStringLiteral("Ann");
    ProjectState.DetailsNotes = QStringLiteral("n");

    dialog.AnswerCancel();
    EXPECT_FALSE(EditProjectDetails());
    EXPECT_EQ(ProjectState.DetailsTitle, QStringLiteral("Old title"));

    dialog.AnswerOk(QStringLiteral("New title"), QStringLiteral("Bea"), QStringLiteral("a\r\nb"));
    ASSERT_TRUE(EditProjectDetails());
    // Index 1 is the second request, as the cancelled one is index 0. It still offers "Old title",
    // since cancelling changed nothing.
    EXPECT_EQ(dialog.requests[1].caption, QStringLiteral("Project Details"));
    EXPECT_FALSE(dialog.requests[1].layOut);
    EXPECT_FALSE(dialog.requests[1].showImportNote);
    EXPECT_EQ(dialog.requests[1].title, QStringLiteral("Old title"));
    EXPECT_EQ(dialog.requests[1].author, QStringLiteral("Ann"));
    EXPECT_EQ(ProjectState.DetailsTitle, QStringLiteral("New title"));
    EXPECT_EQ(ProjectState.DetailsAuthor, QStringLiteral("Bea"));
    EXPECT_EQ(ProjectState.DetailsNotes, QStringLiteral("a\r\nb"));
    EXPECT_EQ(ReadBytes(record),
        QByteArray("title &{New title}&\r\nauthor &{Bea}&\r\nnotes &{a\r\nb}&\r\n"
                   "Corvanta version &{")
            + ProgramVersionText().toUtf8() + "}&\r\n");
}

TEST_F(ProjectLifecycle, RecordValuesCannotBreakTheRecord)
{
    const QString record = cv::testing::MakeTempDir() + "/project.knvl";
    // "}&" closes a field and "!~{" opens an object, so raw values like these could end the title
    // early or start an object. Reading back exactly four fields and no object shows the structure
    // holds.
    WriteProjectRecord(record, QStringLiteral("A }& title\r\nx"), QStringLiteral("!~{B"), QStringLiteral("c"));
    const ParsedRecord r = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(record));
    EXPECT_EQ(r.FieldCount, 4);
    EXPECT_EQ(r.ObjectCount, 0);
}

} // namespace

namespace {

TEST_F(ProjectLifecycle, ADamagedRecordKeepsWhatCanBeReadAndItsBytesAndIsToldOnce)
{
    // The current version goes into the junk case, so that only the junk, and not the record's
    // age, can set off the box.
    const QByteArray version = "Corvanta version &{" + ProgramVersionText().toUtf8() + "}&\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* title;
        const char* notes;
    };
    // The notes of the first case are never closed, so everything up to the end of the file is
    // taken as their text. The empty file counts as damaged, unlike a record that does not exist,
    // which is treated as merely outdated.
    const Case cases[] = {
        {"cut in the notes", "title &{Trip}&\r\nauthor &{Gran}&\r\nnotes &{Summer of 64\r\nat the la", "Trip",
         "Summer of 64\r\nat the la"},
        {"junk after the title", "title &{Trip}&\r\n\x01\x02\xff\xfe junk\r\n" + version, "Trip", ""},
        {"empty", "", "(untitled)", ""},
    };
    qint32 n = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        QDir().mkpath(ProjectFolder(n) + "Files");
        const QString record = ProjectFolder(n) + "project.knvl";
        cv::testing::WriteBytes(record, c.bytes);
        prompt.Reset();
        ASSERT_TRUE(SetProject(n));
        EXPECT_EQ(ProjectState.ProjectTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(ProjectState.ProjectNotes, QString::fromUtf8(c.notes));
        EXPECT_EQ(ReadBytes(record + ".damaged"), c.bytes);
        // Two of the cases have no version either, yet there is only one box: the message about
        // damage takes the place of the one about an update.
        ASSERT_EQ(prompt.Requests().size(), 1);
        EXPECT_EQ(prompt.Texts()[0], DamagedRecordMessage(n, record, record + ".damaged"));
        EXPECT_EQ(prompt.Requests()[0].title, App::Title());
        EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
        EXPECT_TRUE(prompt.Texts()[0].contains(QStringLiteral("project ") + QString::number(n)));
        EXPECT_TRUE(prompt.Texts()[0].contains(record));
        // What was read is the record now: the next opening is silent.
        const QByteArray rewritten = ReadBytes(record);
        EXPECT_TRUE(rewritten.startsWith(QByteArray("title &{" + QByteArray(c.title) + "}&\r\n"))) << rewritten.toStdString();
        EXPECT_TRUE(rewritten.contains(QByteArray("notes &{" + QByteArray(c.notes) + "}&\r\n")));
        prompt.Reset();
        ASSERT_TRUE(SetProject(n));
        EXPECT_TRUE(prompt.Requests().isEmpty());
        // The second opening must leave both files alone. Copying again would replace the saved
        // damaged bytes with the repaired record.
        EXPECT_EQ(ReadBytes(record), rewritten);
        EXPECT_EQ(ReadBytes(record + ".damaged"), c.bytes);
    }
}

}  // namespace
