#include "FakeFolderPicker.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoFTMPlugin.h"
#include "mdlSettings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mdlRaredo;

namespace {

// Creates the parent folders too, then leaves an empty file, as only its presence matters here. A
// failed ASSERT leaves just this helper: the test is marked as failed but runs on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A missing file reads as empty, so a comparison with expected bytes fails plainly.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// C: mapped to a Wine-like drive_c, the plug-in libraries in a program
// folder of their own, settings in memory.
class FTMPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = cv::testing::MakeTempDir(QStringLiteral("ftm"));
        driveC = root + QStringLiteral("/drive_c");
        program = root + QStringLiteral("/program");
        QDir().mkpath(driveC);
        QDir().mkpath(program);
        // The drive map is shared by the process, so the one in force is kept for TearDown. With
        // C: mapped, "C:\Program Files" leads to drive_c/Program Files under the temporary folder
        // and no real installation is touched.
        m_map = cv::fs::DriveMap();
        cv::fs::SetDriveMap({{QLatin1Char('C'), driveC}});
        cv::SetSettingsStore(store);
        FTMProgramFolder() = program;
        FTMPluginInstalled() = false;
    }
    // Undoes each shared setting. The text input box matters in particular: a test may have
    // installed a lambda that refers to its own local variables, which are gone by now.
    void TearDown() override
    {
        FTMPluginInstalled() = false;
        FTMProgramFolder().clear();
        cv::SetSettingsStore(nullptr);
        cv::fs::SetDriveMap(m_map);
        SetTextInputBox(nullptr);
    }
    // A version installed in its default folder, with or without FTM.exe.
    QString InstallFtm(const QString& version, bool withExe = true, bool x86 = false)
    {
        const QString folder = driveC + (x86 ? QStringLiteral("/Program Files (x86)") : QStringLiteral("/Program Files"))
            + QStringLiteral("/Raredo Tree Maker ") + version;
        QDir().mkpath(folder);
        if (withExe)
            Touch(folder + QStringLiteral("/FTM.exe"));
        return folder;
    }
    // The library is looked up by version in the program folder, for example CVPluginFTM2012.DLL.
    void Library(const QString& version) { Touch(program + QStringLiteral("/CVPluginFTM") + version + QStringLiteral(".DLL")); }

    QString root, driveC, program;
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
    cv::FakePrompt prompt;

private:
    QHash<QChar, QString> m_map;
};

TEST_F(FTMPlugin, StartUpRegistersTheLowestVersionFoundOnlyByteExact)
{
    const QString v2011 = InstallFtm(QStringLiteral("2011"));
    const QString v2014 = InstallFtm(QStringLiteral("2014"));
    Library(QStringLiteral("2011"));
    Library(QStringLiteral("2014"));
    // Both versions are complete, so only the order decides. Set-up takes 2011 and stops, which is
    // why 2014 gets not even a "plugins" folder.
    EXPECT_TRUE(SetupFTMDLL(true));
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_FALSE(QFile::exists(v2014 + QStringLiteral("/plugins")));
    const QString where = WindowsViewOfFolder(program);
    // The temporary program folder lies outside the mapped drive, so it must be named through Z:.
    EXPECT_TRUE(where.startsWith(QLatin1String("Z:\\"))) << where.toStdString();
    // The folder's Windows form has no closing backslash, so the file adds one: Z:\opt\corvanta
    // would be written as location="Z:\opt\corvanta\". Line ends are CR LF, and the spaces before
    // them count too, as the comparison is by bytes.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n\r\n<plugins>\r\n    <plugin \r\n"
                                "        name=\"CorvantaPlugin2011\" \r\n"
                                "        description=\"Import Data into Corvanta Software\" \r\n"
                                "        active=\"true\" \r\n        location=\""
        + where.toUtf8() + "\\\" \r\n        dll=\"CVPluginFTM2011.DLL\"/>\r\n</plugins>\r\n\r\n";
    EXPECT_EQ(Read(v2011 + QStringLiteral("/plugins/CorvantaPlugin2011.xml")), expected);
    // One file only: the write must leave no second copy or leftover beside the registration.
    EXPECT_EQ(QDir(v2011 + QStringLiteral("/plugins")).entryList(QDir::Files).size(), 1);
    // The folder found is remembered in Windows form, this time with the closing backslash.
    EXPECT_EQ(mdlSettings::GetStringSetting(QStringLiteral("FTM 2011 Location"), QString()),
              QStringLiteral("C:\\Program Files\\Raredo Tree Maker 2011\\"));
}

TEST_F(FTMPlugin, NamesByVersionAndTheWindowsViewOfAFolder)
{
    // The year is normally added to the name, but 2008 has none and 2010 carries an extra
    // "Export". The name is also that of the XML file, so a change here would leave the earlier
    // registration beside a new one.
    EXPECT_EQ(FTMPluginName(QStringLiteral("2008")), QStringLiteral("CorvantaPlugin"));
    EXPECT_EQ(FTMPluginName(QStringLiteral("2009")), QStringLiteral("CorvantaPlugin2009"));
    EXPECT_EQ(FTMPluginName(QStringLiteral("2010")), QStringLiteral("CorvantaPlugin2010Export"));
    EXPECT_EQ(FTMPluginName(QStringLiteral("2012")), QStringLiteral("CorvantaPlugin2012"));
    // A path under a mapped drive takes that drive's letter; any other goes under Z:, which Wine
    // uses for the root of the file system. A closing slash is dropped in both cases.
    EXPECT_EQ(WindowsViewOfFolder(driveC + QStringLiteral("/Corvanta/")), QStringLiteral("C:\\Corvanta"));
    EXPECT_EQ(WindowsViewOfFolder(QStringLiteral("/opt/corvanta/")), QStringLiteral("Z:\\opt\\corvanta"));
}

TEST_F(FTMPlugin, FolderOrderAndAnExistingRegistrationIsReplacedQuietly)
{
    // Program Files goes before Program Files (x86); a stored location before both.
    const QString plain = InstallFtm(QStringLiteral("2012"));
    const QString x86 = InstallFtm(QStringLiteral("2012"), true, true);
    Library(QStringLiteral("2012"));
    // Spaces around the version are ignored; otherwise neither the folder, the library nor the
    // file name below would match.
    EXPECT_TRUE(InstallFTMPlugin(QStringLiteral(" 2012 "), false, QString()));
    EXPECT_TRUE(QFile::exists(plain + QStringLiteral("/plugins/CorvantaPlugin2012.xml")));
    EXPECT_FALSE(QFile::exists(x86 + QStringLiteral("/plugins")));
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith(QLatin1String("The Corvanta plugin for Raredo Tree Maker 2012 has been installed.")));

    // The flag is cleared so that each install starts from the same state. The stored location
    // then turns the search to the x86 folder, although the plain one also holds the program. It
    // is written without a closing backslash, so both forms must be accepted.
    FTMPluginInstalled() = false;
    mdlSettings::SaveStringSetting(QStringLiteral("FTM 2012 Location"), QStringLiteral("C:\\Program Files (x86)\\Raredo Tree Maker 2012"));
    EXPECT_TRUE(InstallFTMPlugin(QStringLiteral("2012"), false, QString()));
    EXPECT_TRUE(QFile::exists(x86 + QStringLiteral("/plugins/CorvantaPlugin2012.xml")));
    // The same folder again, so the file is already there and gets replaced. The first install
    // gave one message and the x86 one a second; this one must leave the count at two.
    FTMPluginInstalled() = false;
    EXPECT_TRUE(InstallFTMPlugin(QStringLiteral("2012"), false, QString()));
    EXPECT_EQ(prompt.Texts().size(), 2); // the second writing of the same file says nothing
}

TEST_F(FTMPlugin, TypedVersionAndAFolderWithoutTheProgramGiveTheTwoMessages)
{
    // The library is present and the chosen folder exists but is empty, so the missing FTM.exe is
    // the only reason to fail.
    Library(QStringLiteral("2012"));
    const QString chosen = root + QStringLiteral("/somewhere");
    QDir().mkpath(chosen);
    QStringList asked;
    // Each call adds three texts, so a list of three proves that the user was asked once. The
    // answer has spaces around it to show where the typed text is trimmed.
    SetTextInputBox([&](const QString& text, const QString& title, const QString& offered) -> std::optional<QString> {
        asked << text << title << offered;
        return QStringLiteral(" 2012 ");
    });
    cv::FakeFolderPicker picker;
    picker.QueueAnswer(chosen);
    ShowFTMPluginInstructions();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[1], QStringLiteral("Finding Raredo Tree Maker"));
    EXPECT_EQ(asked[2], QStringLiteral("2012"));
    // The title uses the typed text as it stands, so its spaces join those of the sentence and
    // appear doubled. The messages below use the trimmed version.
    EXPECT_EQ(picker.Titles(), QStringList{QStringLiteral("Please select the folder where Raredo Tree Maker  2012  is installed.")});
    ASSERT_EQ(prompt.Texts().size(), 2);
    // The failed install speaks first and the instructions follow, ending with the sentence that
    // says the attempt failed.
    EXPECT_EQ(prompt.Texts()[0], QStringLiteral("Raredo Tree Maker 2012 executable could not be found."));
    EXPECT_TRUE(prompt.Texts()[1].endsWith(QLatin1String("Corvanta just now tried to install the plugin but failed.")));
    EXPECT_FALSE(FTMPluginInstalled());
}

TEST_F(FTMPlugin, MissingPiecesAndUnwritableFoldersFail)
{
    // No library: silent False, and with a message naming the library.
    InstallFtm(QStringLiteral("2013"));
    EXPECT_FALSE(InstallFTMPlugin(QStringLiteral("2013"), true, QString()));
    EXPECT_FALSE(InstallFTMPlugin(QStringLiteral("2013"), false, QString()));
    // Two calls failed but only the second was allowed to speak, hence one message.
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith(QLatin1String("Raredo Tree Maker 2013 plugin information could not be found.")));
    // No folder at all.
    Library(QStringLiteral("2015"));
    // The opposite case: the library is there, but no folder for this version exists on the mapped
    // drive.
    EXPECT_FALSE(InstallFTMPlugin(QStringLiteral("2015"), false, QString()));
    EXPECT_EQ(prompt.Texts().last(), QStringLiteral("Raredo Tree Maker 2015 could not be found."));
    // A registration that cannot be written (its name taken by a folder): no
    // success, no message of success, the flag stays off.
    const QString v2016 = InstallFtm(QStringLiteral("2016"));
    Library(QStringLiteral("2016"));
    // A folder under the registration's name makes opening it as a file fail, whatever rights the
    // test runs with.
    QDir().mkpath(v2016 + QStringLiteral("/plugins/CorvantaPlugin2016.xml"));
    // Messages from the cases above are still in the list, so only those added from here on are
    // searched.
    const int before = prompt.Texts().size();
    EXPECT_FALSE(InstallFTMPlugin(QStringLiteral("2016"), false, QString()));
    EXPECT_FALSE(FTMPluginInstalled());
    for (const QString& t : prompt.Texts().mid(before))
        EXPECT_FALSE(t.contains(QLatin1String("has been installed"))) << t.toStdString();
    // A "plugins" folder that cannot be made ends the whole set-up.
    const QString v2017 = InstallFtm(QStringLiteral("2017"));
    Library(QStringLiteral("2017"));
    // An empty file takes the name, so the folder cannot be created.
    Touch(v2017 + QStringLiteral("/plugins"));
    // Nothing built in this test can be registered: 2013 has no library, 2015 no folder, 2016 a
    // blocked file and 2017 a blocked folder. Start-up must therefore answer False and leave the
    // flag off.
    EXPECT_FALSE(SetupFTMDLL(true));
    EXPECT_FALSE(FTMPluginInstalled());
}

} // namespace
