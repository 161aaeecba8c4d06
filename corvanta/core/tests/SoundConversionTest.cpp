/*
 * Converts real sound files with ConvertToOGG and ConvertToWAV and checks names, format, messages
 * and what is left in the folder; the last two tests cover the reading and showing of durations. A
 * conversion returns the path of the new file and removes its source, or returns the text "none"
 * and keeps the source. Progress goes to two recorders and questions to FakePrompt, all held by
 * the fixture. The progress receivers, writer factory and input box are global hooks, so they are
 * set before a conversion and cleared afterwards.
 */
#include "AudioFile.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "TestEnvironment.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoSoundConversion.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mdlRaredo;

namespace {

QString SoundFixture(const QString& name)
{
    return QStringLiteral(CV_SOUND_DATA_DIR "/") + name;
}

// Records what a conversion shows of its progress.
struct RecordedProgress final : ConversionProgress {
    QStringList events;
    void Begin(const QString& message) override { events << QStringLiteral("begin ") + message; }
    void Progress(qint64 position, qint64 length) override
    {
        // Checked at each call, so a position beyond the length fails in whichever test it
        // happens.
        EXPECT_LE(position, length);
        events << QStringLiteral("progress");
    }
    void End() override { events << QStringLiteral("end"); }
};

// A writer that fails at its second block, as a full disk would.
class FailingWriter final : public cv::AudioFile {
public:
    // The first block is really written, so a partly filled target exists when the second one
    // fails. That is the state the cleaning up has to deal with.
    bool WriteFile(const cv::SampleArray& samples) override
    {
        if (++m_calls >= 2) {
            SetLastError(-21);
            return false;
        }
        return AudioFile::WriteFile(samples);
    }

private:
    int m_calls = 0;
};

class SoundConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ends in a slash, so that the tests can append file names directly.
        folder = cv::testing::MakeTempDir(QStringLiteral("sounds")) + QStringLiteral("/");
        // The hooks keep plain pointers to members of this fixture, so TearDown must clear them
        // before the members are destroyed.
        SetWaitConversionProgress(&wait);
        SetPanelConversionProgress(&panel);
    }
    void TearDown() override
    {
        SetWaitConversionProgress(nullptr);
        SetPanelConversionProgress(nullptr);
        SetConversionWriterFactory(nullptr);
    }
    QString Copy(const QString& fixture, const QString& as)
    {
        // QFile::copy does not overwrite: the name must be free. A second Copy to voice.wav works
        // only because the conversion before it removed the first.
        EXPECT_TRUE(QFile::copy(SoundFixture(fixture), folder + as));
        // The copy takes over the fixture's rights, which may be read-only, so the owner's rights
        // are set explicitly.
        QFile::setPermissions(folder + as, QFile::ReadOwner | QFile::WriteOwner);
        return folder + as;
    }
    // Includes hidden files, so a forgotten temporary file would show up in the comparisons.
    QStringList Files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString folder;
    RecordedProgress wait;
    RecordedProgress panel;
    cv::FakePrompt prompt;
};

TEST_F(SoundConversion, NamesFollowTheFreeNameRule)
{
    Copy(QStringLiteral("voice.wav"), QStringLiteral("voice.wav"));
    EXPECT_EQ(ConvertToOGG(folder + QStringLiteral("voice.wav"), false), folder + QStringLiteral("voice.ogg"));
    EXPECT_EQ(Files(), QStringList {QStringLiteral("voice.ogg")});

    Copy(QStringLiteral("voice.wav"), QStringLiteral("voice.wav"));
    Copy(QStringLiteral("voice.wav"), QStringLiteral("voice.1.ogg"));
    // voice.ogg exists from the first conversion and voice.1.ogg was just put there, so 2 is the
    // first free number.
    EXPECT_EQ(ConvertToOGG(folder + QStringLiteral("voice.wav"), true), folder + QStringLiteral("voice.2.ogg"));

    Copy(QStringLiteral("stereo.ogg"), QStringLiteral("song.ogg"));
    // An Ogg source stands in the way of its own target name, because it is removed only after the
    // conversion. The result is therefore song.1.ogg, and for the WAV below take.1.wav.
    EXPECT_EQ(ConvertToOGG(folder + QStringLiteral("song.ogg"), false), folder + QStringLiteral("song.1.ogg"));
    Copy(QStringLiteral("voice.wav"), QStringLiteral("a.b.wav"));
    // Only the last suffix is replaced; "a.b" stays whole.
    EXPECT_EQ(ConvertToOGG(folder + QStringLiteral("a.b.wav"), false), folder + QStringLiteral("a.b.ogg"));
    Copy(QStringLiteral("voice.wav"), QStringLiteral("take.wav"));
    EXPECT_EQ(ConvertToWAV(folder + QStringLiteral("take.wav"), false), folder + QStringLiteral("take.1.wav"));
    // Five sources are gone. voice.1.ogg, which was only there to occupy the name, is untouched.
    EXPECT_EQ(Files(),
        (QStringList {"a.b.ogg", "song.1.ogg", "take.1.wav", "voice.1.ogg", "voice.2.ogg", "voice.ogg"}));
    EXPECT_EQ(prompt.Requests().size(), 0);
    EXPECT_EQ(panel.events.first(), QStringLiteral("begin Converting voice to readable format"));
    EXPECT_EQ(panel.events.last(), QStringLiteral("end"));
}

TEST_F(SoundConversion, WritesTheOutputFormatWhateverTheSource)
{
    const QString source = Copy(QStringLiteral("voice.wav"), QStringLiteral("narration.wav")); // 22050 mono
    QFile::setPermissions(source, QFile::ReadOwner); // a read-only source goes too
    const QString ogg = ConvertToOGG(source, false);
    ASSERT_EQ(ogg, folder + QStringLiteral("narration.ogg"));
    EXPECT_FALSE(QFile::exists(source));
    cv::AudioFile back;
    ASSERT_TRUE(back.OpenFile(ogg));
    // The source is 22050 mono, the result 44100 stereo: the output format does not follow the
    // input.
    EXPECT_EQ(back.ArrayFrequency(), 44100);
    EXPECT_EQ(back.ArrayChannels(), 2);
    EXPECT_NEAR(double(back.LengthMs()), 1000.0, 20.0);
    // Releases the file before the next conversion reads and removes it.
    back.CloseFile();

    const QString wav = ConvertToWAV(ogg, true);
    // No number is added, since the first narration.wav was removed and its name is free again.
    ASSERT_EQ(wav, folder + QStringLiteral("narration.wav"));
    const QByteArray bytes = cv::testing::ReadBytes(wav);
    // A plain WAV header has 44 bytes; the checks below read inside it. Its numbers are
    // little-endian, so 44100, hexadecimal AC44, is stored as 44 ac 00 00.
    ASSERT_GE(bytes.size(), 44);
    EXPECT_EQ(bytes.mid(20, 2), QByteArray::fromHex("0100")); // PCM
    EXPECT_EQ(bytes.mid(22, 2), QByteArray::fromHex("0200"));
    EXPECT_EQ(bytes.mid(24, 4), QByteArray::fromHex("44ac0000")); // 44100
    EXPECT_EQ(Files(), QStringList {QStringLiteral("narration.wav")});
}

TEST_F(SoundConversion, RefusalsAndFailuresKeepTheSourceAndLeaveNoTarget)
{
    // MP3 to Ogg: the royalty text; to WAV it converts.
    const QString mp3 = Copy(QStringLiteral("stereo.mp3"), QStringLiteral("tune.mp3"));
    // The refusal leaves the MP3 where it is, which the conversion to WAV right below relies on.
    EXPECT_EQ(ConvertToOGG(mp3, false), QStringLiteral("none"));
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.contains(
        QStringLiteral("Because of royalty reasons, MP3 files aren't currently supported by Corvanta.")));
    EXPECT_EQ(ConvertToWAV(mp3, false), folder + QStringLiteral("tune.wav"));

    // Missing: the path and " not found".
    prompt.Reset();
    EXPECT_EQ(ConvertToOGG(folder + QStringLiteral("gone.wav"), false), QStringLiteral("none"));
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.contains(folder + QStringLiteral("gone.wav not found")));

    // Not a sound.
    prompt.Reset();
    // The name says WAV but the content is text, so the refusal has to come from opening the file
    // and not from its suffix.
    Copy(QStringLiteral("notasound.txt"), QStringLiteral("notes.wav"));
    EXPECT_EQ(ConvertToWAV(folder + QStringLiteral("notes.wav"), false), QStringLiteral("none"));
    EXPECT_EQ(prompt.Requests().size(), 1);

    // A write failure part way.
    prompt.Reset();
    wait.events.clear();
    const QString source = folder + QStringLiteral("long.wav");
    // Gives out a new writer each time, so the count of blocks starts at zero for each conversion.
    SetConversionWriterFactory([] { return std::make_unique<FailingWriter>(); });
    // Two chunks of one second are needed: make the source longer.
    {
        cv::AudioFile longer;
        longer.SetFormatPCM(44100, 2);
        ASSERT_TRUE(longer.CreateFile(source));
        // 44100 samples a second, two channels and three seconds make 264600 samples, enough for
        // the second block at which the writer fails.
        ASSERT_TRUE(longer.WriteFile(cv::SampleArray(44100 * 2 * 3, 1000)));
        ASSERT_TRUE(longer.CloseFile());
    }
    const QByteArray longerBytes = cv::testing::ReadBytes(source);
    EXPECT_EQ(ConvertToOGG(source, false), QStringLiteral("none"));
    EXPECT_EQ(cv::testing::ReadBytes(source), longerBytes);
    // There is no long.ogg: the partly written target was removed. tune.mp3 became tune.wav, and
    // the refused notes.wav is still there.
    EXPECT_EQ(Files(), (QStringList {"long.wav", "notes.wav", "tune.wav"}));
    EXPECT_EQ(prompt.Requests().size(), 1);
    // End must come after a failure too, otherwise the progress window would stay open.
    EXPECT_EQ(wait.events.last(), QStringLiteral("end"));
}

TEST(Durations, InputDurationAnswers)
{
    struct Case {
        const char* answer;
        qint32 seconds;
    };
    // A lone number counts as seconds, two parts as minutes and seconds, three as hours, minutes
    // and seconds: 1:30:00 is 3600 + 1800 = 5400. 40000000 minutes would be 2400000000 seconds,
    // more than a qint32 holds, so the offered 77 comes back.
    const Case cases[] = {
        {"2:30", 150},
        {"90", 90},
        {" 2 : 05 ", 125},
        {"1.5", 1},
        {"1:00:00", 3600},
        {"1:30:00", 5400},
        {"abc", 0},
        {"0:59", 59},
        {"99999999999:00", 0}, // digits beyond 32 bits give 0 for that part
        {"40000000:00", 77}, // the sum does not fit: the offered value
    };
    for (const Case& c : cases)
        EXPECT_EQ(DurationFromAnswer(QString::fromLatin1(c.answer), 77), c.seconds) << c.answer;

    QStringList asked;
    std::optional<QString> answer = QStringLiteral("1:00:00");
    // Captures answer by reference, so changing the variable below changes what the next call gets
    // without installing the box again.
    SetTextInputBox([&](const QString& prompt, const QString& title, const QString& offer) {
        asked << prompt << title << offer;
        return answer;
    });
    EXPECT_EQ(InputDuration(3600), 3600);
    EXPECT_EQ(asked, (QStringList {"Enter the period of time (minutes:seconds)", "Duration", "1:00:00"}));
    // No value stands for a dismissed box. It gives 0 and not the offered 30, and so do a blank
    // answer and, at the end, no box at all.
    answer = std::nullopt;
    EXPECT_EQ(InputDuration(30), 0);
    answer = QStringLiteral("  ");
    EXPECT_EQ(InputDuration(30), 0);
    SetTextInputBox(nullptr);
    EXPECT_EQ(InputDuration(30), 0);
}

TEST(Durations, MovieLengthText)
{
    EXPECT_EQ(GetMovieDurationText(SoundFixture(QStringLiteral("movie.mpg"))), QStringLiteral("0:02"));
    // A file that is no movie and a file that does not exist both give an empty text instead of an
    // error.
    EXPECT_EQ(GetMovieDurationText(SoundFixture(QStringLiteral("notasound.txt"))), QString());
    EXPECT_EQ(GetMovieDurationText(SoundFixture(QStringLiteral("nosuch.avi"))), QString());
}

} // namespace
