/*
 * Checks how a file name is sorted into a class, a movie kind and an item type word. GetFileClass
 * and GetVideoKind are given bare names, while ItemTypeName is also tried on real files because a
 * picture's word can depend on what lies beside it. Sound classes rest on lists shared by the
 * process, which SetSoundTypesForFormat has to fill first.
 */
#include "TestEnvironment.h"
#include "mdlKNVL.h"
#include "mdlRaredoItemTypeName.h"

#include <gtest/gtest.h>

using namespace mdlKNVL;
using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

TEST(FileClasses, ByExtensionUnderBothRecordingFormats)
{
    struct Case {
        const char* name;
        int ogg; // class under the OGG recording format
        int wav; // and under WAV
    };
    // The recording format decides only the row for narration.ogg: class 8 under OGG but 3 under
    // WAV. The extension runs from the last dot to the end.
    const Case cases[] = {
        {"Photo.JPEG", 1, 1}, {"Photo.jpe", 1, 1}, {"scan.J2K", 1, 1}, {"notes.txt", 10, 10}, {"story.RTF", 10, 10},
        {"letter.pdf", 2, 2}, {"readme", 7, 7}, {"raredo.ged", 5, 5}, {"family.FTW", 5, 5}, {"old.kslid", 6, 6},
        {"trip.dvd.mpg", 4, 4}, {"narration.ogg", 8, 3}, {"song.mp3", 3, 3}, {"tune.MP+", 3, 3}, {"voice.wav", 8, 8},
        {"C:\\my.pics\\photo", 7, 7}, // its extension is "pics\photo"
        {"/home/a.b/photo", 7, 7}, {"archive.tar.gz", 7, 7}, {"name.", 7, 7},
        {"x.JP", 7, 7}, // bars keep part of an extension from matching
        {"party.mp4", 4, 4}, {"clip.M4V", 4, 4}, {"holiday.mkv", 4, 4}, {"talk.webm", 4, 4}, {"old.mov", 4, 4},
    };
    SetSoundTypesForFormat(0);
    for (const Case& c : cases)
        EXPECT_EQ(int(GetFileClass(QString::fromUtf8(c.name))), c.ogg) << c.name;
    SetSoundTypesForFormat(1);
    for (const Case& c : cases)
        EXPECT_EQ(int(GetFileClass(QString::fromUtf8(c.name))), c.wav) << c.name;
    // Until the start-up sets the lists no sound is recognised.
    NativeSoundTypes.clear();
    // Both lists are left empty here, so a later test that needs sounds has to set the format
    // again itself.
    ConvertibleSoundTypes.clear();
    EXPECT_EQ(GetFileClass("voice.wav"), FileClass::Other);
}

TEST(FileClasses, MovieKinds)
{
    // The kind is the word just before the final extension, so x.svcd.avi.vcd.mpg is vcd and not
    // svcd. A .mov gets no kind even with dvd in its name.
    const std::pair<const char*, const char*> cases[] = {
        {"trip.svcd.mpg", "svcd"},
        {"TRIP.DVD.AVI", "dvd"},
        {"trip.vcd.avi", "vcd"},
        {"a.custom.MPG", "custom"},
        {"trip.mpg", "(unknown)"},
        {"trip.dvd.mov", "(unknown)"},
        {"x.svcd.avi.vcd.mpg", "vcd"},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(GetVideoKind(QString::fromUtf8(name)), QString::fromUtf8(kind)) << name;
}

TEST(FileClasses, ItemTypeWords)
{
    SetSoundTypesForFormat(0);
    // Designed.JPG has a .fim file of its own name under ImageDesigner and plain.jpg has none,
    // which is what separates their two words. The other rows name files that are not on disk, so
    // there the name alone decides.
    const QString item = MakeTempDir() + "/FILES00100001";
    WriteBytes(item + "/Designed.JPG", "x");
    WriteBytes(item + "/ImageDesigner/Designed.JPG.fim", "x");
    WriteBytes(item + "/plain.jpg", "x");
    WriteBytes(item + "/imagedesigner/other.jpg", "x");
    const std::pair<QString, const char*> cases[] = {
        {item + "/designed.jpg", "ImageDesigner"}, // the source follows the disk's spelling
        {item + "/plain.jpg", "Picture"},
        {item + "/missing.jpg", "Picture"},
        {item + "/talk.wma", "Sound"},
        {item + "/talk.OGG", "Sound"},
        {item + "/clip.mov", "Video"},
        {item + "/tree.ged", "Genealogy"},
        {item + "/show.cslid", "Slide"},
        {item + "/notes.txt", "Document"},
        {item + "/report.doc", "Other"},
        {item + "/readme", "Other"},
    };
    for (const auto& [path, word] : cases)
        EXPECT_EQ(mdlRaredo::ItemTypeName(path), QString::fromUtf8(word)) << path.toStdString();
}

} // namespace
