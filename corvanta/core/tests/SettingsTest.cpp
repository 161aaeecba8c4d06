/*
 * Runs the settings code against a real INI store in a temporary folder, and against a store whose
 * writes can be refused. The calls under test take no store or record as argument: they work
 * through the store installed with SetSettingsStore and the global Preferences record. A test
 * therefore writes texts into the store, loads, and looks at Preferences, or changes Preferences,
 * saves, and looks at the store and the disk. Store, record, configuration path and error reporter
 * outlive a single test, so each is put back before the next one runs.
 */
#include "AppInfo.h"
#include "ErrorReport.h"
#include "IniSettingsStore.h"
#include "InstallConfig.h"
#include "Module3.h"
#include "TestEnvironment.h"
#include "mdlRaredoInstalledProgram.h"
#include "mdlSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets a fresh INI store in its own folder and the installation's
// configuration of the build.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = cv::testing::MakeTempDir("settings");
        store = std::make_shared<cv::IniSettingsStore>(folder);
        // Has to come before the first load or save, since those find the store through this
        // global and not through the fixture.
        cv::SetSettingsStore(store);
        // CV_BIN_DIR is a string literal that the compiler joins to "/install.ini". The expected
        // default password is asked of the same InstallConfig, so no password text is repeated in
        // the tests.
        cv::InstallConfig::SetPathForTesting(QStringLiteral(CV_BIN_DIR "/install.ini"));
        // Preferences is global: without the reset, a value changed by one test would still be
        // there in the next.
        Preferences = PreferencesRecord{};
    }
    void TearDown() override
    {
        // Detaches the global from this test's store, so that later code cannot go on writing into
        // a folder that belongs to a finished test.
        cv::SetSettingsStore(nullptr);
        cv::InstallConfig::SetPathForTesting(QString());
    }
    QString folder;
    std::shared_ptr<cv::IniSettingsStore> store;
};

TEST_F(Settings, EmptyStoreGivesTheDefaults)
{
    mdlSettings::LoadSettings();
    const PreferencesRecord& p = Preferences;
    EXPECT_FALSE(p.OpenLastProject);
    EXPECT_FALSE(p.OpenDetails);
    EXPECT_FALSE(p.AlternateGrab);
    EXPECT_FALSE(p.AlternateDVDBurn);
    EXPECT_FALSE(p.AlternateAudioPlayer);
    EXPECT_TRUE(p.ShowTips);
    EXPECT_EQ(p.VideoType, 0);
    EXPECT_EQ(p.VideoDVD, 0);
    EXPECT_EQ(p.AudioRecordingFormat, 0);
    EXPECT_TRUE(p.ImageQuickLoad);
    EXPECT_EQ(p.TwainName, QString());
    EXPECT_TRUE(p.TwainShowBox);
    EXPECT_FALSE(p.TwainScanMultiple);
    EXPECT_EQ(p.ProjectSizeSelection, 0);
    EXPECT_EQ(p.ProjectSizeOther, 650);
    EXPECT_FALSE(p.ProjectSizeIncludeMovies);
    EXPECT_FALSE(p.PictureMaxSize);
    EXPECT_EQ(p.PictureMaxWidth, 800);
    EXPECT_EQ(p.PictureMaxHeight, 800);
    EXPECT_FALSE(p.PictureWatermark);
    EXPECT_EQ(p.PictureWatermarkText, QStringLiteral("Sample"));
    EXPECT_EQ(p.PictureWatermarkColor, 16777215);
    EXPECT_EQ(p.AutoUpdateHowOften, 2);
    EXPECT_TRUE(p.AutoUpdateIncludeLibraries);
    // Compared with the configuration instead of a literal; the next check makes sure that two
    // empty texts do not pass as equal.
    EXPECT_EQ(p.FTPPass, cv::InstallConfig::DefaultFtpPassword());
    EXPECT_FALSE(p.FTPPass.isEmpty());
    EXPECT_EQ(p.ProjectCapacityMB, 650);

    // Loading and saving writes every key.
    mdlSettings::SaveSettings();
    // One name serves as both application and section in the calls below.
    const QString app = mdlSettings::SettingsSection();
    QStringList stored = store->keys(app, app);
    EXPECT_EQ(stored.size(), 24);
    // The password is looked up through readSecret because it is kept apart from the plain values;
    // the other keys must appear in the plain list.
    for (const QString& key : mdlSettings::PreferenceKeys()) {
        if (key == QLatin1String("FTP Pass"))
            EXPECT_TRUE(store->readSecret(app, app, key).has_value());
        else
            EXPECT_TRUE(stored.contains(key)) << key.toStdString();
    }
}

TEST_F(Settings, StoredTextsReadAsTheStoreSays)
{
    // kind picks the getter to call. Results of all three getters are compared as qint32, so a
    // bool counts as 0 or 1.
    struct Case {
        const char* key;
        const char* stored;
        const char* kind;
        qint32 expected;
    };
    // "True" and "true" both give 1, while "1" and "YES" give 0. Halves go to the even neighbour:
    // 2.5 becomes 2 and 3.5 becomes 4. Text that is no number gives the offered 650, and so does
    // 40000, which a signed 16-bit number cannot hold. 9999999999 is beyond 2147483647, the
    // largest signed 32-bit number, and gives the offered 16777215.
    const Case cases[] = {
        {"Show Tips", "true", "bool", 1},      {"Show Tips", "1", "bool", 0},
        {"Show Tips", "YES", "bool", 0},       {"Open Details", "True", "bool", 1},
        {"Project Size Other", "abc", "int", 650}, {"Project Size Other", "40000", "int", 650},
        {"Project Size Other", "1200", "int", 1200}, {"Project Size Other", " 2.5 ", "int", 2},
        {"Project Size Other", "3.5", "int", 4},   {"Project Size Other", "-7", "int", -7},
        {"Picture Watermark Color", "255", "long", 255}, {"Picture Watermark Color", "9999999999", "long", 16777215},
    };
    const QString app = mdlSettings::SettingsSection();
    for (const Case& c : cases) {
        // Overwrites what the previous case left under the same key, so the order of the cases
        // does not matter.
        store->write(app, app, c.key, c.stored);
        qint32 got = 0;
        if (QLatin1String(c.kind) == QLatin1String("bool"))
            got = mdlSettings::GetBoolSetting(c.key, false);
        else if (QLatin1String(c.kind) == QLatin1String("int"))
            got = mdlSettings::GetIntSetting(c.key, 650);
        else
            got = mdlSettings::GetLongSetting(c.key, 16777215);
        EXPECT_EQ(got, c.expected) << c.key << " = " << c.stored;
    }
}

TEST_F(Settings, ProjectCapacityFollowsTheSelection)
{
    const QString app = mdlSettings::SettingsSection();
    // Selection 2 takes the capacity from "Project Size Other", here 1200. LoadSettings works it
    // out itself; no separate call is needed after a load.
    store->write(app, app, "Project Size Selection", "2");
    store->write(app, app, "Project Size Other", "1200");
    mdlSettings::LoadSettings();
    EXPECT_EQ(Preferences.ProjectCapacityMB, 1200);
    // A change made in memory reaches the capacity only when SetProjectCapacity is called.
    // Selection 1 gives 4700, whatever the 1200 in ProjectSizeOther says.
    Preferences.ProjectSizeSelection = 1;
    mdlSettings::SetProjectCapacity();
    EXPECT_EQ(Preferences.ProjectCapacityMB, 4700);
    Preferences = PreferencesRecord{};
    // 5 is no known selection and gives 0. The 1200 is still stored, so this also shows that an
    // unknown selection does not fall back on it.
    store->write(app, app, "Project Size Selection", "5");
    mdlSettings::LoadSettings();
    EXPECT_EQ(Preferences.ProjectCapacityMB, 0);
}

TEST_F(Settings, AlternateAudioMarker)
{
    // The folder text is joined without a separator, so GetDataFolder has to end in a slash.
    const QString marker = Module3::GetDataFolder(2) + "PrjFiles/AlternateAudioPlayer.txt";
    mdlSettings::LoadSettings();
    mdlSettings::SaveSettings();
    // With the option off, a save leaves no marker, even though the test has not made the folder
    // yet.
    EXPECT_FALSE(QFileInfo::exists(marker));
    QDir().mkpath(Module3::GetDataFolder(2) + "PrjFiles");
    Preferences.AlternateAudioPlayer = true;
    mdlSettings::SaveSettings();
    // The bytes are compared whole, so the Windows line end is part of the format on each
    // platform.
    EXPECT_EQ(cv::testing::ReadBytes(marker), QByteArray("true\r\n"));
    Preferences.AlternateAudioPlayer = false;
    // The option off means no file at all, not a file that says "false"; a marker left by an
    // earlier save has to go.
    mdlSettings::SaveSettings();
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(Settings, UpdatePasswordNeverStandsInPlainText)
{
    const QString secret = QStringLiteral("s3cret-Password!");
    const QString app = mdlSettings::SettingsSection();
    // An older store kept it unprotected: it is read and moved into protection.
    store->write(app, app, "FTP Pass", secret);
    mdlSettings::LoadSettings();
    EXPECT_EQ(Preferences.FTPPass, secret);
    // Loading alone already takes the plain value away; no save is needed for that.
    EXPECT_FALSE(store->read(app, app, "FTP Pass").has_value());
    // A full round trip: after the move the password must still come back unchanged from its
    // protected place.
    mdlSettings::SaveSettings();
    mdlSettings::LoadSettings();
    EXPECT_EQ(Preferences.FTPPass, secret);

    const QString protectedFile = folder + "/" + app + ".protected";
    // Only the rights of group and others are masked out and must be empty; the owner's rights are
    // left open.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_TRUE(QFileInfo::exists(protectedFile));
    EXPECT_EQ(QFileInfo(protectedFile).permissions() & others, QFileDevice::Permissions());
    // Looks for the stored password and for the installation's default, since either could end up
    // in a file.
    for (const QString& needle : {secret, cv::InstallConfig::DefaultFtpPassword()}) {
        // Walks the whole test home with hidden files and subfolders, not just the store's folder,
        // so a copy in a log or another settings file would be found too.
        QDirIterator it(cv::testing::TestHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_FALSE(cv::testing::ReadBytes(path).contains(needle.toUtf8())) << path.toStdString();
        }
    }
}

TEST_F(Settings, InstalledProgramRecordIsStable)
{
    QDir().mkpath(Module3::GetDataFolder(1));
    const QString path = Module3::GetDataFolder(1) + "currentpgm.knvl";
    cv::testing::WriteBytes(path, "old");
    // The old record is made read-only first: the writer has to replace such a file and not give
    // up on it.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    ASSERT_TRUE(mdlRaredo::WriteInstalledProgramFile());
    const QByteArray first = cv::testing::ReadBytes(path);
    // Each arg call fills the lowest numbered place still open, so the three calls must stay in
    // the order major, minor, revision.
    const QByteArray expected = QStringLiteral("program &{Kinvale}&\r\nversion1 &{%1}&\r\nversion2 &{%2}&\r\n"
                                               "version3 &{%3}&\r\n!~{Special File\r\n\tfilename &{corvanta.exe}&\r\n"
                                               "\ttitle &{Corvanta program}&\r\nSpecial File}~!\r\n!~{Special File\r\n"
                                               "\tfilename &{Help.chm}&\r\n\ttitle &{Corvanta Help}&\r\nSpecial File}~!\r\n\r\n")
                                    .arg(App::Major())
                                    .arg(App::Minor())
                                    .arg(App::Revision())
                                    .toUtf8();
    EXPECT_EQ(first, expected);
    // Writing again over its own output must give the same bytes, so nothing that changes between
    // runs, such as a time, may enter the record.
    ASSERT_TRUE(mdlRaredo::WriteInstalledProgramFile());
    EXPECT_EQ(cv::testing::ReadBytes(path), first);
}

}  // namespace

namespace {

// A store on a full disk: it reads, and every write fails.
class FullDiskStore final : public cv::SettingsStore {
public:
    // Public so that a test can make the disk "free" again between two saves on the same store.
    bool failWrites = true;
    std::optional<QString> read(const QString& a, const QString& s, const QString& k, bool* ok) override
    {
        return m_kept.read(a, s, k, ok);
    }
    bool write(const QString& a, const QString& s, const QString& k, const QString& v) override
    {
        // The flag is tested first, so a refused write never reaches m_kept and the earlier value
        // stays readable. The removing methods and writeSecret work the same way.
        return !failWrites && m_kept.write(a, s, k, v);
    }
    bool removeKey(const QString& a, const QString& s, const QString& k) override
    {
        return !failWrites && m_kept.removeKey(a, s, k);
    }
    bool removeSection(const QString& a, const QString& s) override { return !failWrites && m_kept.removeSection(a, s); }
    QStringList sections(const QString& a) override { return m_kept.sections(a); }
    QStringList keys(const QString& a, const QString& s) override { return m_kept.keys(a, s); }
    QStringList applications() override { return m_kept.applications(); }
    bool removeApplication(const QString& a) override { return !failWrites && m_kept.removeApplication(a); }
    std::optional<QString> readSecret(const QString& a, const QString& s, const QString& k) override
    {
        return m_kept.readSecret(a, s, k);
    }
    bool writeSecret(const QString& a, const QString& s, const QString& k, const QString& v) override
    {
        return !failWrites && m_kept.writeSecret(a, s, k, v);
    }

private:
    cv::MemorySettingsStore m_kept;
};

TEST(SettingsSave, AFullDiskGivesOneMessageForTheWholeSave)
{
    // Kept under its own type, because failWrites is not part of the SettingsStore interface.
    auto store = std::make_shared<FullDiskStore>();
    cv::SetSettingsStore(store);
    std::vector<cv::ErrorReport> reports;
    // The reporter holds a reference to the local vector, which is why it is replaced at the end,
    // while the vector still exists.
    cv::SetErrorReporter([&](const cv::ErrorReport& r) { reports.push_back(r); });
    mdlSettings::SaveSettings();
    // A save writes many keys and each of these writes fails, yet one report must come out, named
    // after the save as a whole. The assertion also guards the index below.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].procedure, "SaveSettings");
    EXPECT_FALSE(reports[0].silent);
    // A single setting still tells of its own failure, once.
    reports.clear();
    mdlSettings::SaveBoolSetting("Show Thumbnails", true);
    EXPECT_EQ(reports.size(), 1u);
    // And a save that works says nothing.
    reports.clear();
    store->failWrites = false;
    mdlSettings::SaveSettings();
    EXPECT_TRUE(reports.empty());
    cv::SetErrorReporter({});
    cv::SetSettingsStore(nullptr);
}

}  // namespace
