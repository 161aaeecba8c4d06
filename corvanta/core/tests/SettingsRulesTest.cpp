/*
 * Checks the rules behind the settings dialog without showing it. Single rules correct what was
 * typed or choose a list entry; ControlsFor and ApplyControls carry a whole PreferencesRecord into
 * the controls and back. In the tests of that round trip, ControlsFor comes first, single controls
 * are then changed as a user might, and ApplyControls writes the result. Stored supplies the
 * starting record.
 */
#include "AlternateDvdBurner.h"
#include "SettingsRules.h"
#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace SettingsRules;

TEST(SettingsRules, TheSectionToShowIsFoundWithoutRegardToCase)
{
    EXPECT_EQ(CategoryIndex(""), 0);
    EXPECT_EQ(CategoryIndex("project size"), 1);
    EXPECT_EQ(CategoryIndex("FILE READERS"), 5);
    // The older scanner interface's name finds the scanning panel.
    EXPECT_EQ(CategoryIndex("Scanning (TWAIN)"), 3);
    EXPECT_EQ(CategoryIndex("scanning (sane)"), 3);
    // An unknown name falls back to the first section, as the empty one does.
    EXPECT_EQ(CategoryIndex("Nothing"), 0);
}

TEST(SettingsRules, TheOtherSizeStaysBetween50And10000)
{
    // Text without digits counts as 0 and is raised to 50. The comma in "1,200 MB" is skipped,
    // which gives 1200 and not 1.
    const std::pair<QString, QString> cases[] = {
        {"20", "50"}, {"99999", "10000"}, {"650", "650"}, {"abc", "50"}, {"1,200 MB", "1200"}, {"", "50"}};
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(OtherSizeRule(typed), kept) << typed.toStdString();
    // The upper arrow lowers the spinner's value and adds 25; the lower one
    // takes 25 away; both keep the limits.
    EXPECT_EQ(SpinnerStep("650", 16000, 15999), "675");
    EXPECT_EQ(SpinnerStep("650", 16000, 16001), "625");
    // The limits cut the step short: 10000 + 25 stays 10000, and 60 - 25 = 35 becomes 50.
    EXPECT_EQ(SpinnerStep("10000", 16000, 15999), "10000");
    EXPECT_EQ(SpinnerStep("60", 16000, 16001), "50");
    // An unchanged spinner value counts as a step up.
    EXPECT_EQ(SpinnerStep("650", 16000, 16000), "675");
}

TEST(SettingsRules, PictureSizesMustBeReasonable)
{
    const struct {
        QString typed;
        QString kept;
        // Both ends, 10 and 3000, are still reasonable. A size outside is only flagged and keeps
        // its value, so 3001 stays 3001, whereas the project size is pulled back to its limit.
        bool reasonable;
    } cases[] = {{"5", "5", false}, {"12.9x", "12", true}, {"10", "10", true}, {"3000", "3000", true},
        {"3001", "3001", false}, {"", "0", false}, {"8o0", "80", true}};
    for (const auto& c : cases) {
        const PictureSize s = CheckPictureSize(c.typed);
        EXPECT_EQ(s.text, c.kept) << c.typed.toStdString();
        EXPECT_EQ(s.reasonable, c.reasonable) << c.typed.toStdString();
    }
}

TEST(SettingsRules, TheScanningList)
{
    // No scanning support: nothing listed, options hidden, "" stored.
    ScanList none = MakeScanList(false, {}, {}, "test:0");
    EXPECT_TRUE(none.optionsHidden);
    EXPECT_TRUE(none.entries.isEmpty());
    // Support without a device: only "(no item selected)", options hidden.
    ScanList empty = MakeScanList(true, {}, {}, "test:0");
    EXPECT_TRUE(empty.optionsHidden);
    EXPECT_EQ(empty.entries, QStringList({"(no item selected)"}));
    EXPECT_EQ(empty.selected, 0);

    const QStringList devices {"test:0", "test:1"};
    // Entry 0 is "(no item selected)", so devices start at 1 and "test:1" is entry 2. Any saved
    // name without an exact match, even one differing only in case, falls back to the default
    // "test:0" at entry 1.
    const std::pair<QString, int> cases[] = {
        {"test:1", 2}, {"gone:0", 1}, {"TEST:1", 1}, {"(no item selected)", 1}, {"", 1}};
    for (const auto& [saved, selected] : cases) {
        const ScanList l = MakeScanList(true, devices, "test:0", saved);
        EXPECT_FALSE(l.optionsHidden);
        EXPECT_EQ(l.entries, QStringList({"(no item selected)", "test:0", "test:1"}));
        EXPECT_EQ(l.selected, selected) << saved.toStdString();
    }
    // Without a default, a missing saved source selects nothing.
    EXPECT_EQ(MakeScanList(true, devices, "", "gone").selected, 0);
}

// The list values here all have an entry in their lists; tests that need one without an entry
// change that field themselves.
PreferencesRecord Stored()
{
    PreferencesRecord p;
    p.ShowTips = true;
    p.VideoType = 1;
    p.VideoDVD = 2;
    p.AudioRecordingFormat = 1;
    p.TwainName = "test:1";
    p.ProjectSizeSelection = 2;
    p.ProjectSizeOther = 1200;
    p.PictureMaxWidth = 800;
    p.PictureMaxHeight = 600;
    p.PictureWatermark = true;
    p.PictureWatermarkText = "Sample";
    p.PictureWatermarkColor = 0xFFFFFF;
    p.AutoUpdateHowOften = 2;
    p.AutoUpdateIncludeLibraries = true;
    p.FTPPass = "secret";
    p.AlternateDVDBurn = true;
    return p;
}

TEST(SettingsRules, OkCopiesTheControlsBackUnchanged)
{
    const PreferencesRecord before = Stored();
    Controls c = ControlsFor(before, true);
    // The name of the source goes back into TwainName from this text, which the test sets itself.
    c.scanDeviceText = "test:1";
    // This is a new record and not a copy, so a field that ApplyControls skipped would not simply
    // carry over its old value.
    PreferencesRecord after;
    ApplyControls(c, after);
    EXPECT_EQ(after.VideoType, 1);
    EXPECT_EQ(after.VideoDVD, 2);
    EXPECT_EQ(after.AudioRecordingFormat, 1);
    EXPECT_EQ(after.ProjectSizeSelection, 2);
    EXPECT_EQ(after.ProjectSizeOther, 1200);
    EXPECT_EQ(after.PictureMaxHeight, 600);
    EXPECT_EQ(after.TwainName, "test:1");
    EXPECT_EQ(after.FTPPass, "secret");
    EXPECT_TRUE(after.PictureWatermark);
    EXPECT_TRUE(after.AlternateDVDBurn);
    EXPECT_EQ(after.PictureWatermarkColor, 0xFFFFFF);
}

TEST(SettingsRules, AListWithoutASelectionKeepsItsStoredValue)
{
    PreferencesRecord p = Stored();
    // Neither 7 nor -3 has an entry in its list, so the controls show -1. ApplyControls must take
    // -1 as "leave alone"; writing it would destroy the stored value.
    p.AutoUpdateHowOften = 7;
    p.VideoDVD = -3;
    Controls c = ControlsFor(p, true);
    EXPECT_EQ(c.cboAutoUpdate, -1);
    EXPECT_EQ(c.cboVideoDVD, -1);
    EXPECT_FALSE(UpdateLibrariesEnabled(c.cboAutoUpdate));
    ApplyControls(c, p);
    EXPECT_EQ(p.AutoUpdateHowOften, 7);
    EXPECT_EQ(p.VideoDVD, -3);
}

TEST(SettingsRules, WhatOkChangesOnTheWay)
{
    PreferencesRecord p = Stored();
    p.ProjectSizeSelection = 5; // not an option: CD-ROM is checked
    // The second argument says whether the alternate burner box is there at all. With false, its
    // state is ignored when the controls are applied.
    Controls c = ControlsFor(p, false);
    EXPECT_EQ(c.optProjSize, 0);
    // The absent alternate burner box keeps the stored value.
    c.chkAlternateVideoDVD = false;
    // Blanks are no watermark text.
    c.txtWatermark = "   ";
    // A size confirmed with Enter never left its box.
    c.txtProjSizeOther = "40000";
    // ApplyControls changes the controls too: it unticks the watermark box because the text is
    // blank, though the blanks are still stored. It also applies the size limit again, so 40000
    // becomes 10000.
    ApplyControls(c, p);
    EXPECT_FALSE(c.chkWatermark);
    EXPECT_FALSE(p.PictureWatermark);
    EXPECT_EQ(p.PictureWatermarkText, "   ");
    EXPECT_TRUE(p.AlternateDVDBurn);
    // An unknown size option is replaced by 0, unlike the lists above, which keep a value they
    // cannot show.
    EXPECT_EQ(p.ProjectSizeSelection, 0);
    EXPECT_EQ(p.ProjectSizeOther, 10000);
}

TEST(SettingsRules, EnablingAndClosing)
{
    // Entry 0 turns the libraries box off, just as -1, no selection, does in the test above.
    EXPECT_FALSE(UpdateLibrariesEnabled(0));
    EXPECT_TRUE(UpdateLibrariesEnabled(1));
    EXPECT_TRUE(UpdateLibrariesEnabled(3));
    EXPECT_TRUE(WatermarkControlsEnabled(true));
    EXPECT_FALSE(WatermarkControlsEnabled(false));
    EXPECT_TRUE(AskBeforeClosing(true, false));
    EXPECT_FALSE(AskBeforeClosing(true, true));
    EXPECT_FALSE(AskBeforeClosing(false, false));
}

TEST(AlternateDvdBurner, OfferedWhereGrowisofsIsInstalled)
{
    // PATH belongs to the whole process. It points to a new folder during the test, so that a
    // growisofs installed on the machine cannot change the result, and is put back at the end for
    // the tests that follow.
    const QByteArray saved = qgetenv("PATH");
    const QString bin = cv::testing::MakeTempDir("bin");
    qputenv("PATH", QFile::encodeName(bin));
    EXPECT_FALSE(mdlRaredo::AlternateDvdBurnerInstalled());
    cv::testing::WriteBytes(bin + "/growisofs", "#!/bin/sh\n");
    // The file is made executable before the second look, as a program found through PATH has to
    // be.
    QFile::setPermissions(bin + "/growisofs", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(mdlRaredo::AlternateDvdBurnerInstalled());
    qputenv("PATH", saved);
}

} // namespace
