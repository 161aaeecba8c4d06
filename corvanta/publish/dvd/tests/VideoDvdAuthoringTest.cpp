/*
 * Checks the authoring of a Video DVD from a menu's button list, from the text of the job file to
 * the finished folder. The first tests call the static helpers alone, comparing job file text and
 * progress values. The fixture then lays out a project with short real movies, a menu movie and a
 * button list, and calls Run on it. One test builds a disc with the real tools and reads it back
 * with lsdvd, while the failure tests put a fake process runner in place or take a movie away, and
 * look at the outcome and the stamp file.
 */
#include "VideoDvdAuthoring.h"

#include "DvdImager.h"
#include "DvdMenuMovie.h"
#include "FakeProcessRunner.h"
#include "MovieWriter.h"
#include "VideoDvdFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using Outcome = VideoDvdAuthoring::Outcome;
using namespace VideoDvdFixtures;

namespace {

// Builds one button object in the button list's text form. A null value leaves its line out
// altogether, which is how the cases reach the defaults; an empty string that is not null would
// still write the field.
QString Button(const QString& file, const QString& left, const QString& top, const QString& width,
    const QString& height, const QString& number)
{
    QString s = QStringLiteral("!~{Button\r\n\tfilename &{") + file + QStringLiteral("}&\r\n");
    const auto field = [&](const char* name, const QString& v) {
        if (!v.isNull())
            s += QStringLiteral("\t") + QLatin1String(name) + QStringLiteral(" &{") + v + QStringLiteral("}&\r\n");
    };
    field("left", left);
    field("top", top);
    field("width", width);
    field("height", height);
    field("dvd movie number", number);
    return s + QStringLiteral("Button}~!\r\n");
}

// Builds the expected job file section. RightBottom is the sum of position and size, so 418,10
// with 300 x 50 gives 718,60.
QString Section(int n, int left, int top, int width, int height, const QString& file)
{
    return QStringLiteral("[%1]\r\nTopLeft=%2,%3\r\nRightBottom=%4,%5\r\nWidth=%6\r\nHeight=%7\r\nfile=%8\r\nLineWidth=0\r\n\r\n")
        .arg(n)
        .arg(left)
        .arg(top)
        .arg(left + width)
        .arg(top + height)
        .arg(width)
        .arg(height)
        .arg(file);
}

// The %1 takes the count of objects in the button list, which can be higher than the highest
// section number.
const QString kHeader = QStringLiteral("[Infos]\r\nSelections=%1\r\nmenu=/m/DVDMenu.mpg\r\n\r\n");

} // namespace

TEST(VideoDvdAuthoring, TheJobFileHoldsEachButtonInsideTheFrameByMovieNumber)
{
    struct Case {
        const char* what;
        QString buttons;
        int height;
        QString expected;
    };
    const QString f = QStringLiteral("/p/Files/");
    // Buttons are kept two pixels inside the right and bottom edges by moving them. With a width
    // of 300, left 500 becomes 720 - 2 - 300 = 418; with a height of 100, top 500 becomes 474 for
    // 576 lines and 378 for 480. Fractions are cut off, a negative top becomes 0, and an oversized
    // height shrinks to 478. Missing positions and sizes count as 100. Movie numbers are held to 1
    // to 9 and the section is the number less one, so a missing number and 0 both give section 0,
    // and 12 gives section 8.
    const QList<Case> cases {
        {"right edge", Button(QStringLiteral("a.mpg"), QStringLiteral("500"), QStringLiteral("10"), QStringLiteral("300"), QStringLiteral("50"), QStringLiteral("1")), 480,
            kHeader.arg(1) + Section(0, 418, 10, 300, 50, f + QStringLiteral("a.mpg"))},
        {"PAL bottom", Button(QStringLiteral("a.mpg"), QStringLiteral("5"), QStringLiteral("500"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("1")), 576,
            kHeader.arg(1) + Section(0, 5, 474, 100, 100, f + QStringLiteral("a.mpg"))},
        {"NTSC bottom", Button(QStringLiteral("a.mpg"), QStringLiteral("5"), QStringLiteral("500"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("1")), 480,
            kHeader.arg(1) + Section(0, 5, 378, 100, 100, f + QStringLiteral("a.mpg"))},
        {"fractions and signs", Button(QStringLiteral("a.mpg"), QStringLiteral("123.75"), QStringLiteral("-20"), QStringLiteral("40.5"), QStringLiteral("99999999"), QStringLiteral("1")), 480,
            kHeader.arg(1) + Section(0, 123, 0, 40, 478, f + QStringLiteral("a.mpg"))},
        {"numbers clamped", Button(QStringLiteral("a.mpg"), {}, {}, {}, {}, {}) + Button(QStringLiteral("b.mpg"), {}, {}, {}, {}, QStringLiteral("0"))
                + Button(QStringLiteral("c.mpg"), {}, {}, {}, {}, QStringLiteral("12")), 480,
            kHeader.arg(3) + Section(0, 100, 100, 100, 100, f + QStringLiteral("a.mpg"))
                + Section(0, 100, 100, 100, 100, f + QStringLiteral("b.mpg")) + Section(8, 100, 100, 100, 100, f + QStringLiteral("c.mpg"))},
        {"sorted by number", Button(QStringLiteral("FILES00000001\\SlideShowMovies\\three.DVD.mpg"), {}, {}, {}, {}, QStringLiteral("3"))
                + Button(QStringLiteral("one.mpg"), {}, {}, {}, {}, QStringLiteral("1")) + Button(QStringLiteral("two.mpg"), {}, {}, {}, {}, QStringLiteral("2")), 480,
            kHeader.arg(3) + Section(0, 100, 100, 100, 100, f + QStringLiteral("one.mpg"))
                + Section(1, 100, 100, 100, 100, f + QStringLiteral("two.mpg"))
                + Section(2, 100, 100, 100, 100, f + QStringLiteral("FILES00000001/SlideShowMovies/three.DVD.mpg"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString expected = c.expected;
        // Section ends in a line break and a blank line, but IniText leaves out the final line
        // break, so the last two characters go. The dvd.ini written by Run does end in the blank
        // line.
        expected.chop(2);
        EXPECT_EQ(VideoDvdAuthoring::IniText(c.buttons, QStringLiteral("/m/DVDMenu.mpg"), f, c.height), expected);
    }
    // Every object is counted, whatever its name and however many.
    QString many;
    for (int i = 0; i < 11; ++i)
        many += Button(QStringLiteral("x.mpg"), {}, {}, {}, {}, QString::number(i));
    many += QStringLiteral("!~{Other\r\nOther}~!\r\n");
    // Eleven buttons and one object of another kind make 12.
    EXPECT_TRUE(VideoDvdAuthoring::IniText(many, QStringLiteral("/m"), f, 480).startsWith(QStringLiteral("[Infos]\r\nSelections=12\r\n")));
}

TEST(VideoDvdAuthoring, TheBarFollowsTheImagersSteps)
{
    // Both results fit a bar whose steps share the first 60 percent: half of step 1 of 3 is 0.5 /
    // 3 * 60 = 10, and the end of step 3 is 60.
    EXPECT_FLOAT_EQ(VideoDvdAuthoring::StepPercent(0, 50, 1, 3), 10.0f);
    EXPECT_FLOAT_EQ(VideoDvdAuthoring::StepPercent(0, 100, 3, 3), 60.0f);
    // With a step count of 0 there is nothing to divide by, and the first argument, 42, comes back
    // unchanged.
    EXPECT_FLOAT_EQ(VideoDvdAuthoring::StepPercent(42, 50, 2, 0), 42.0f);
    EXPECT_EQ(VideoDvdAuthoring::StepText(2), QStringLiteral("Please wait...Preparing DVD (Step 2)"));
}

// Gives each test a fresh project and data folder in a temporary directory that is removed with
// the fixture. The imager is a member because the authoring objects are built on it and must not
// outlive it.
class VideoDvdAuthoringRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders.movie = dir.filePath(QStringLiteral("KVP00001/DVDMenu/Movie/"));
        folders.files = dir.filePath(QStringLiteral("KVP00001/Files/"));
        folders.temp = dir.filePath(QStringLiteral("data/Temp/"));
        folders.work = dir.filePath(QStringLiteral("data/DVDBurnTemp/"));
        folders.data = dir.filePath(QStringLiteral("data/"));
        folders.project = dir.filePath(QStringLiteral("KVP00001/"));
        // Only the project side is created here; the data, temp and work folders do not exist yet
        // when a test begins.
        QDir().mkpath(folders.movie);
        // Two movies, a two-second and a four-second one, and the menu.
        for (auto [name, seconds] : {std::pair {"one", 2}, std::pair {"two", 4}}) {
            // The movie sits in SlideShowMovies under the slideshow's name plus .dvd.mpg, while
            // the button list names just the slideshow, so Run has to find the one from the other.
            const QString path = folders.files + QStringLiteral("FILES00000001/SlideShowMovies/") + QLatin1String(name)
                + QStringLiteral(".cslid.dvd.mpg");
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(WriteMovie(path, seconds));
        }
        ASSERT_TRUE(WriteMovie(folders.movie + QStringLiteral("DVDMenu.mpg"), 2));
        QFile list(folders.movie + QStringLiteral("ButtonInfo.knvl"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The list order and the movie numbers disagree on purpose: "two" comes first but has
        // number 2. Titles taken in list order would therefore come out the wrong way round.
        list.write(DvdMenuMovie::GenerateButtonInfo(
            {{1, QRect(100, 100, 200, 100), QStringLiteral("FILES00000001\\two.cslid"), 2},
                {2, QRect(400, 100, 200, 100), QStringLiteral("FILES00000001\\one.cslid"), 1}})
                       .toUtf8());
    }

    // Writes a plain green DVD movie. Its length comes from the writer's own clock: frames are
    // added until the video time reaches the wanted milliseconds, 2000 for two seconds.
    static bool WriteMovie(const QString& path, int seconds)
    {
        auto writer = cv::CreateFfmpegMovieWriter();
        cv::MovieFormat f = cv::MovieFormat::For(cv::MovieKind::Dvd, 720, 480, true);
        f.ac3Audio = true;
        if (!writer->Create(path, f))
            return false;
        QImage frame(720, 480, QImage::Format_RGB32);
        frame.fill(Qt::darkGreen);
        while (writer->VideoTimeMs() < seconds * 1000)
            writer->WriteFrame(frame);
        return writer->Close();
    }

    // Gives an empty string when the stamp does not exist, since ReadAll returns no bytes for a
    // file it can't open.
    QString Stamp() const { return QString::fromUtf8(ReadAll(folders.data + QStringLiteral("DVDBurned.stamp"))); }

    QTemporaryDir dir;
    VideoDvdAuthoring::Folders folders;
    cv::dvd::DvdImager imager;
};

TEST_F(VideoDvdAuthoringRun, AuthorsTwoTitlesAndStampsTheProject)
{
    // No fake runner is set up here, so the build runs for real, and lsdvd must be installed to
    // read the result.
    VideoDvdAuthoring authoring(imager);
    QStringList texts;
    const Outcome o = authoring.Run(folders, false, {[&](float, const QString& t) { texts.append(t); }});
    ASSERT_EQ(o, Outcome::Ready) << authoring.ErrorText().toStdString();
    EXPECT_FALSE(authoring.CancelPressed());
    EXPECT_TRUE(texts.contains(QStringLiteral("Please wait...Preparing DVD (Step 1)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Please wait...Preparing DVD (Step 3)")));
    EXPECT_EQ(texts.last(), QStringLiteral("Please wait..."));
    // The stamp holds the project folder in capitals and a line break, so a comparison with it has
    // to use capitals too.
    EXPECT_EQ(Stamp(), folders.project.toUpper() + QStringLiteral("\r\n"));
    QByteArray listing;
    cv::testing::RunTool(QStringLiteral("lsdvd"), {folders.work + QStringLiteral("DVD")}, &listing);
    const QString text = QString::fromUtf8(listing);
    // Button number 1 plays "one" (two seconds) as the first title.
    EXPECT_TRUE(text.contains(QStringLiteral("Title: 01, Length: 00:00:02"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Title: 02, Length: 00:00:04"))) << text.toStdString();
    const QString ini = QString::fromUtf8(ReadAll(folders.temp + QStringLiteral("dvd.ini")));
    EXPECT_TRUE(ini.startsWith(QStringLiteral("[Infos]\r\nSelections=2\r\n")));
    EXPECT_TRUE(ini.endsWith(QStringLiteral("LineWidth=0\r\n\r\n")));
}

TEST_F(VideoDvdAuthoringRun, AFailedOrCancelledBuildLeavesNoStamp)
{
    // Making the work folder also makes its parent data folder, without which the old stamp could
    // not be opened for writing.
    QDir().mkpath(folders.work);
    QFile stamp(folders.data + QStringLiteral("DVDBurned.stamp"));
    ASSERT_TRUE(stamp.open(QIODevice::WriteOnly));
    stamp.write("OLD\r\n");
    stamp.close();
    {
        cv::FakeProcessRunner runner;
        runner.SetOutcome({true, true, 1, {}, {}});
        VideoDvdAuthoring authoring(imager);
        EXPECT_EQ(authoring.Run(folders, false, {}), Outcome::BuildFailed);
        // The old stamp must be gone as well, or it would still vouch for a disc folder that the
        // failed build has replaced or spoiled.
        EXPECT_FALSE(QFile::exists(folders.data + QStringLiteral("DVDBurned.stamp")));
    }
    {
        cv::FakeProcessRunner runner;
        VideoDvdAuthoring authoring(imager);
        bool once = false;
        // Cancel is called from inside Run, at its first progress report, as a click would arrive
        // while the job runs. The flag keeps later reports from cancelling again.
        const Outcome o = authoring.Run(folders, false, {[&](float, const QString&) {
            if (!once)
                authoring.Cancel();
            once = true;
        }});
        EXPECT_EQ(o, Outcome::Cancelled);
        EXPECT_TRUE(authoring.CancelPressed());
        EXPECT_FALSE(QFile::exists(folders.data + QStringLiteral("DVDBurned.stamp")));
    }
}

TEST_F(VideoDvdAuthoringRun, AMissingButtonMovieIsSaidSo)
{
    QFile::remove(folders.files + QStringLiteral("FILES00000001/SlideShowMovies/one.cslid.dvd.mpg"));
    cv::FakeProcessRunner runner;
    VideoDvdAuthoring authoring(imager);
    EXPECT_EQ(authoring.Run(folders, false, {}), Outcome::MovieMissing);
    // The missing movie has to be noticed before an external tool is started, so the fake runner
    // must have recorded nothing.
    EXPECT_TRUE(runner.Runs().isEmpty());
}
