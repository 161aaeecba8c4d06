// Opening a document through the desktop's own association: a real
// .desktop entry and mimeapps.list in the test's XDG folders, for a small
// real program that writes down the arguments it was started with.
#include "ShellSandbox.h"

#include "DesktopApplications.h"
#include "FakePrompt.h"
#include "mdlKNVLShell.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// What xdg-utils answers for the type, in the same XDG folders.
QString XdgMimeDefault(const QString& mimeType)
{
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!p.waitForFinished(60000))
        return QStringLiteral("<xdg-mime did not answer>");
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

TEST(DesktopAssociation, ADocumentOpensInTheProgramTheDesktopNamesForItsType)
{
    ShellSandbox sandbox;
    FakePrompt prompt;
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("assoc"));
    const QString said = dir + QStringLiteral("/arguments.txt");
    const QString viewer = dir + QStringLiteral("/family viewer");
    WriteBytes(viewer,
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(said) + ".part'\n"
        "mv '" + QFile::encodeName(said) + ".part' '" + QFile::encodeName(said) + "'\n");
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Two programs say they open the type; the user's mimeapps.list picks
    // the second.
    sandbox.AddApplication("other-viewer.desktop", "Other Viewer", "/bin/false %f", "application/pdf;");
    sandbox.AddApplication(
        "family-viewer.desktop", "Family Viewer", "\"" + viewer + "\" --view %f", "application/pdf;");
    sandbox.SetMimeApps("[Default Applications]\napplication/pdf=family-viewer.desktop\n");

    EXPECT_EQ(XdgMimeDefault(QStringLiteral("application/pdf")), "family-viewer.desktop");
    const QString document = dir + QStringLiteral("/Grandma's letter (1952).pdf");
    WriteBytes(document, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n");
    EXPECT_EQ(MimeTypeForFile(document), "application/pdf");
    const std::optional<DesktopEntry> app = DefaultApplicationForType(QStringLiteral("application/pdf"));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->id, "family-viewer.desktop");

    mdlKNVL::OpenDocument(document, false, QStringLiteral("open"));
    const QDeadlineTimer limit(120000);
    while (!QFile::exists(said) && !limit.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(ReadBytes(said), "--view\n" + QFile::encodeName(document) + "\n");
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

} // namespace
