// The built player on the staged sample disc, started as a user starts it
// from the disc, its windows pictured as the closer shuts them.
#include "FreshHomeProcess.h"
#include "PlayerSample.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(CV_BIN_DIR "/Playdeck");

TEST(PlaydeckProgram, TheSampleDiscStartsIntoItsMenuPageAndEndsCleanly)
{
    const PlayerSample::Disc disc
        = PlayerSample::Make(cv::testing::MakeTempDir("disc"), cv::testing::MakeTempDir("work"));
    ASSERT_TRUE(disc.staged);
    const QString grabs = QStringLiteral(CV_GRAB_DIR "/playdeck_sample");
    QDir(grabs).removeRecursively();
    QDir().mkpath(grabs);

    QProcessEnvironment env = cv::testing::FreshHomeEnvironment(cv::testing::MakeTempDir("home"));
    env.insert("CV_CLOSE_WINDOWS_AFTER_MS", "3000");
    env.insert("CV_GRAB_DIR", grabs);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kProgram, {disc.root});
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(80000);
    if (!finished)
        p.kill(), p.waitForFinished(5000);
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("runtime error:")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.toStdString();

    // The splash, then the disc's menu page; no message on the way.
    const QStringList pictures = QDir(grabs).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pictures.isEmpty()) << errors.toStdString();
    EXPECT_TRUE(pictures.first().endsWith("frmSmallSplash.png")) << pictures.join(' ').toStdString();
    EXPECT_EQ(pictures.filter("frmPlaydeckFrontPage").size(), 1) << pictures.join(' ').toStdString();
    EXPECT_TRUE(pictures.filter("QMessageBox").isEmpty()) << pictures.join(' ').toStdString();
    const QImage page(grabs + "/" + pictures.filter("frmPlaydeckFrontPage").value(0));
    EXPECT_EQ(page.size(), QSize(720, 480));
    for (const QString& name : pictures) {
        const QImage picture(grabs + "/" + name);
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_GT(picture.width(), 100) << name.toStdString();
    }
}

} // namespace
