/*
 * Checks the plain rules behind the sound library and the CD grabber, with no window open. Folders
 * and small dummy files in a temporary directory show what counts as a category or a sound, and
 * tables of strings show which typed names are accepted and what path they lead to. The grabber's
 * helpers are called directly with row texts, album data and byte counts. One-byte files are
 * enough here, since the listing is judged by names and paths alone.
 */
#include "FileSystem.h"
#include "SoundLibrary.h"
#include "TestEnvironment.h"
#include "mdlGrabTrack.h"
#include "mdlKNVL.h"

#include <QDir>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

TEST(SoundLibrary, ListsCategoryFoldersAndTheirOwnSoundsOnly)
{
    // The expected list below belongs to format 0: ogg and wav files count as sounds, the mp3 does
    // not.
    mdlKNVL::SetSoundTypesForFormat(0);
    const QString library = MakeTempDir(QStringLiteral("lib")) + QStringLiteral("/Sounds/");
    EXPECT_TRUE(SoundLibrary::Categories(library).isEmpty()) << "a missing library has no categories";

    QDir().mkpath(library + QStringLiteral("Weddings/deeper"));
    QDir().mkpath(library + QStringLiteral(".hidden"));
    QDir().mkpath(library + QStringLiteral("Birthdays"));
    WriteBytes(library + QStringLiteral("loose.ogg"), "x");
    WriteBytes(library + QStringLiteral("Weddings/Our song.ogg"), "x");
    WriteBytes(library + QStringLiteral("Weddings/march.wav"), "x");
    WriteBytes(library + QStringLiteral("Weddings/other.mp3"), "x");
    WriteBytes(library + QStringLiteral("Weddings/notes.txt"), "x");
    WriteBytes(library + QStringLiteral("Weddings/deeper/inner.ogg"), "x");
    EXPECT_EQ(SoundLibrary::Categories(library), (QStringList {QStringLiteral("Birthdays"), QStringLiteral("Weddings")}));

    // Two of the five files in Weddings remain; inner.ogg lies a level deeper and must not appear.
    const QList<SoundLibrary::Sound> sounds = SoundLibrary::SoundsIn(library + QStringLiteral("Weddings"));
    ASSERT_EQ(sounds.size(), 2);
    // The order ignores case: by character code "Our song" would come before "march".
    EXPECT_EQ(sounds[0].description, QStringLiteral("march"));
    EXPECT_EQ(sounds[1].description, QStringLiteral("Our song"));
    EXPECT_EQ(sounds[1].path, library + QStringLiteral("Weddings/Our song.ogg"));
    EXPECT_TRUE(SoundLibrary::SoundsIn(library + QStringLiteral("Birthdays")).isEmpty());
}

TEST(SoundLibrary, TypedNamesMustBeBareNamesInsideTheLibrary)
{
    // Names are refused as typed, not trimmed or repaired: " padded " fails although "padded"
    // alone would be a plain name.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"Weddings", true}, {"Our song", true}, {"Ünïcode ok", true}, {"", false}, {"(untitled)", false},
        {"(Untitled)", false}, {"a/b", false}, {"a\\b", false}, {"..", false}, {".", false}, {".hidden", false},
        {"x:y", false}, {"what?", false}, {"star*", false}, {"pipe|", false}, {"tab\tname", false},
        {"trailing.", false}, {" padded ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundLibrary::IsAcceptableName(QString::fromUtf8(c.text)), c.ok) << c.text;

    const QString lib = QStringLiteral("/home/u/Sounds/");
    // The folder and name come from the typed texts, and the extension from the source file, so
    // Voice.ogg becomes "Our song.ogg".
    EXPECT_EQ(SoundLibrary::TargetFor(lib, QStringLiteral("Weddings"), QStringLiteral("Our song"),
                  QStringLiteral("/x/Sounds/Voice.ogg")),
        QStringLiteral("/home/u/Sounds/Weddings/Our song.ogg"));
    // An empty path is the refusal, whether the category or the description is bad.
    EXPECT_TRUE(SoundLibrary::TargetFor(lib, QStringLiteral(".."), QStringLiteral("x"), QStringLiteral("a.ogg")).isEmpty());
    EXPECT_TRUE(SoundLibrary::TargetFor(lib, QStringLiteral("W"), QStringLiteral("a/b"), QStringLiteral("a.ogg")).isEmpty());
}

TEST(GrabTrackRules, TitlesDescriptionsNamesAndLengths)
{
    EXPECT_EQ(mdlGrabTrack::TitleFromRow(QStringLiteral("3 - Evening Song")), QStringLiteral("Evening Song"));
    EXPECT_EQ(mdlGrabTrack::TitleFromRow(QStringLiteral("Track 3")), QStringLiteral("Track 3"));
    // The cut is made at the first " - " after the number, so a title may hold that separator
    // itself.
    EXPECT_EQ(mdlGrabTrack::TitleFromRow(QStringLiteral("5 - Rock - Live")), QStringLiteral("Rock - Live"));
    EXPECT_EQ(mdlGrabTrack::TitleFromRow(QStringLiteral("5 - ")), QString());

    EXPECT_EQ(mdlGrabTrack::DescriptionFrom(QStringLiteral("Album A"), QStringLiteral("Band")),
        QStringLiteral("Album: Album A\r\nArtist: Band"));
    // A blank artist counts as missing, and then no line break is left behind.
    EXPECT_EQ(mdlGrabTrack::DescriptionFrom(QStringLiteral("Album A"), QStringLiteral("  ")), QStringLiteral("Album: Album A"));
    EXPECT_EQ(mdlGrabTrack::DescriptionFrom(QString(), QStringLiteral("Band")), QStringLiteral("Artist: Band"));
    EXPECT_EQ(mdlGrabTrack::DescriptionFrom(QString(), QString()), QString());

    EXPECT_EQ(mdlGrabTrack::OutputFileName(1), QStringLiteral("temp.wav"));
    EXPECT_EQ(mdlGrabTrack::OutputFileName(0), QStringLiteral("temp.ogg"));
    EXPECT_TRUE(mdlGrabTrack::OutputFilePath(0).startsWith(cv::testing::TestHome()));

    // CD audio has 44100 frames a second of 2 channels with 2 bytes each: 44100 * 4 = 176400
    // bytes.
    EXPECT_EQ(mdlGrabTrack::MillisecondsFromBytes(176400), 1000);
    EXPECT_EQ(mdlGrabTrack::MillisecondsFromBytes(88200), 500);
    // A CD sector holds 2352 bytes and 75 of them make a second, so 150 sectors last 2000 ms.
    EXPECT_EQ(mdlGrabTrack::MillisecondsFromBytes(150 * 2352), 2000);
    EXPECT_EQ(mdlGrabTrack::MillisecondsFromBytes(0), 0);
}
