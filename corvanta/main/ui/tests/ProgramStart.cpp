// The built program on a fresh account, started unattended as a user would.
#include "FreshHomeProcess.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(CV_BIN_DIR "/Corvanta");

struct Home {
    Home() { root = cv::testing::MakeTempDir("main-home"); }
    // Whatever a start left running ends with the test.
    ~Home() { cv::testing::EndMarkedProcesses(mark); }
    QString Data() const { return root + "/.local/share/Corvanta/"; }
    QString Ini() const { return root + "/.config/Corvanta/Corvanta.ini"; }
    // A smoke start with its windows pictured into grabs; true when it ended with 0.
    bool Start(const QString& grabs, QString* errors) const
    {
        QProcessEnvironment env = cv::testing::FreshHomeEnvironment(root);
        env.insert("CV_SMOKE_TEST", "1");
        env.insert("CV_GRAB_DIR", grabs);
        env.insert(cv::testing::kTestMark, mark);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kProgram, {});
        const bool finished
            = p.waitForStarted(cv::testing::kStepLimitMs) && p.waitForFinished(cv::testing::kStepLimitMs);
        if (!finished)
            p.kill(), p.waitForFinished(cv::testing::kStepLimitMs);
        *errors = QString::fromLocal8Bit(p.readAllStandardError());
        return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString root;
    QString mark = cv::testing::NewTestMark();
};

QString Grabs(const QString& name)
{
    const QString folder = QStringLiteral(CV_GRAB_DIR "/") + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

TEST(MainWindowProgram, AFreshHomeStartsIntoTheRealMainWindow)
{
    Home home;
    const QString grabs = Grabs("program_fresh");
    QString errors;
    ASSERT_TRUE(home.Start(grabs, &errors)) << errors.toStdString();
    const QImage main(grabs + "/main.png");
    ASSERT_FALSE(main.isNull());
    // The top bar's width; its slate band at the top left.
    EXPECT_EQ(main.width(), 900);
    const QColor band = main.pixelColor(20, main.height() - 560 + 10);
    EXPECT_LT(band.red(), band.blue()) << band.name().toStdString();
}

TEST(MainWindowProgram, TheLastProjectOpensAtTheFirstStart)
{
    Home home;
    {
        QDir().mkpath(QFileInfo(home.Ini()).absolutePath());
        QSettings ini(home.Ini(), QSettings::IniFormat);
        ini.beginGroup("Corvanta");
        ini.setValue("Open Last Project", "True");
        ini.setValue("LastOpenProject", "99999");
        ini.endGroup();
    }
    const QString grabs = Grabs("program_last_project");
    QString errors;
    ASSERT_TRUE(home.Start(grabs, &errors)) << errors.toStdString();
    // The sample project's menu in the big thumbnail, whose box is centred
    // on (515, 300) of the client area.
    const QImage main(grabs + "/main.png");
    ASSERT_FALSE(main.isNull());
    const int menuBar = main.height() - 560;
    const QImage fresh(QStringLiteral(CV_GRAB_DIR "/program_fresh/main.png"));
    if (!fresh.isNull())
        EXPECT_NE(main.pixelColor(515, menuBar + 300), fresh.pixelColor(515, menuBar + 300));
    const QSettings ini(home.Ini(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Corvanta/LastOpenProject").toString(), "99999");
    EXPECT_TRUE(QFileInfo(home.Data() + "Projects/KVP99999/size.dat").isFile());
}

} // namespace
