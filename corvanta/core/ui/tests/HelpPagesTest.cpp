/*
 * Checks that the help pages and the help numbers in the source code fit together. HelpIdsInCode
 * scans the source folders with regular expressions, and the first test requires a page for each
 * number found. The second test goes the other way, from the page files to their indexes, and
 * ExpectARealPage looks at the content and links of a page. The last test presses F1 in a real
 * window and reads from a fake process launcher which page would have been opened.
 */
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "TestEnvironment.h"
#include "HelpKey.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace helppages {

const QString kSource = QStringLiteral(CV_SOURCE_DIR);
const QString kHelp = QStringLiteral(CV_SOURCE_DIR "/resources/help");

// A file that cannot be opened gives an empty string. The scan then finds nothing in it, while
// ExpectARealPage reports it as a failure.
QString PageText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every help context number the programs' code names, with where it is named:
// the windows' help numbers, the numbers their help icons and keys pass, and
// the designer's numbers per mode.
QMap<int, QStringList> HelpIdsInCode()
{
    // Each pattern captures the decimal number as its first group, which the loop below relies on.
    // A call that passes a named constant matches none of the call patterns, but the first pattern
    // finds the constant's definition if "Help" is part of its name.
    const QList<QRegularExpression> patterns {
        // (kOwnHelpContext is the stand-in for "the window's own number", not one.)
        QRegularExpression(QStringLiteral(R"((?:constexpr|const)\s+(?:int|qint32)\s+k(?!OwnHelpContext\b)\w*Help\w*\s*=\s*(\d+)\s*;)")),
        QRegularExpression(QStringLiteral(R"(\bShowHelp\(\s*[^,()]+,\s*(\d+)\s*\))")),
        QRegularExpression(QStringLiteral(R"(\bHelpIconPressed\([^;]*?,\s*(\d+)\s*\))")),
        QRegularExpression(QStringLiteral(R"(\bAddHelpKey\([^,()]+,\s*(\d+)\s*\))")),
        QRegularExpression(QStringLiteral(R"(\bhelpContext\s*=\s*(\d+)\s*;)")),
    };
    QMap<int, QStringList> ids;
    // Only these folders are scanned; the help numbers of a new program folder go unchecked until
    // its name is added here.
    for (const char* folder : {"common", "corvanta", "importers", "playdeck", "stirpex", "freshen", "uninstall", "platform"}) {
        QDirIterator it(kSource + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Tests use help numbers of their own choosing, which need not have a page.
            if (path.contains(QLatin1String("/tests/")))
                continue;
            const QString text = PageText(path);
            for (const QRegularExpression& re : patterns) {
                auto m = re.globalMatch(text);
                while (m.hasNext())
                    ids[m.next().captured(1).toInt()] << QDir(kSource).relativeFilePath(path);
            }
        }
    }
    return ids;
}

// The files a page links to that do not exist.
QStringList BrokenLinks(const QString& page)
{
    QStringList broken;
    // The closing quote must follow directly after a part without "#", so a link like
    // "topic-5.html#top" does not match and is not checked.
    static const QRegularExpression href(QStringLiteral(R"re(href="([^"#]+)")re"));
    auto m = href.globalMatch(PageText(page));
    while (m.hasNext()) {
        const QString target = m.next().captured(1);
        // Targets with "://" lead outside the help and are passed over. Others are looked up
        // relative to the folder of the page, not of the index.
        if (!target.contains(QLatin1String("://")) && !QFileInfo::exists(QFileInfo(page).absolutePath() + '/' + target))
            broken << target;
    }
    return broken;
}

// A real page: a heading, some sentences, none of the build's own words.
void ExpectARealPage(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    const QString text = PageText(path);
    // A failed ASSERT leaves only this helper, so the calling loop still goes on to the next page.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QLatin1String("<h1>")));
    QString words = text;
    // The style block goes first, with its content. If only the tags were removed, the CSS text
    // would stay and count towards the 25 words.
    words.remove(QRegularExpression(QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption));
    words.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    EXPECT_GE(words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size(), 25);
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\bPart \\d"))));
    EXPECT_FALSE(text.contains(QLatin1String("123456")));
    EXPECT_EQ(BrokenLinks(path), QStringList());
}

} // namespace helppages

using namespace helppages;

TEST(HelpPages, EveryHelpIdInTheCodeHasItsPage)
{
    const QMap<int, QStringList> ids = HelpIdsInCode();
    // The windows' numbers are there to be found (the scan itself works).
    ASSERT_GE(ids.size(), 30);
    for (const int known : {5, 15, 21, 22, 23, 650})
        EXPECT_TRUE(ids.contains(known)) << known;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        // Names the source files that use the number, so that a missing page can be traced to its
        // window.
        SCOPED_TRACE(it.value().join(QStringLiteral(", ")).toStdString());
        // 123456 only ever stands for a window's own number; a window whose
        // own number it is would open no page of its own.
        EXPECT_NE(it.key(), mdlRaredo::kOwnHelpContext) << "a window without a help number of its own";
        // 0 is the start page of the help in use.
        const QString page = kHelp + (it.key() == 0 ? QStringLiteral("/index.html") : QStringLiteral("/topic-%1.html").arg(it.key()));
        EXPECT_TRUE(QFileInfo::exists(page)) << it.key();
        // The lookup is compared only where the page exists, so a missing page is reported once,
        // by the check above.
        if (QFileInfo::exists(page))
            EXPECT_EQ(mdlRaredo::HelpPageFor(kHelp + "/index.html", it.key()), it.key() == 0 ? kHelp + "/index.html" : page);
    }
}

TEST(HelpPages, EveryPageIsRealAndReachableFromItsIndex)
{
    QStringList pages;
    QDirIterator it(kHelp, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    // Without a lower bound, a wrong help folder would give an empty list and the loops below
    // would pass without checking anything.
    ASSERT_GE(pages.size(), 30);
    for (const QString& page : pages)
        ExpectARealPage(page);
    // Each topic is listed in the index; the importer's pages in its own.
    const QString index = PageText(kHelp + "/index.html");
    const QString ftmIndex = PageText(kHelp + "/raredo-tree-maker/index.html");
    for (const QString& page : pages) {
        const QFileInfo info(page);
        if (info.fileName() == QLatin1String("index.html"))
            continue;
        // The folder decides which index has to list the page, and the link must be the bare file
        // name, as in href="topic-15.html".
        const bool ftm = info.absolutePath().endsWith(QLatin1String("raredo-tree-maker"));
        EXPECT_TRUE((ftm ? ftmIndex : index).contains(QStringLiteral("href=\"%1\"").arg(info.fileName())))
            << page.toStdString();
    }
}

TEST(HelpPages, F1OpensTheWindowsPage)
{
    cv::FakePrompt prompt;
    cv::SetPrompt(&prompt);
    cv::FakeProcessLauncher launcher;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString xdg = cv::testing::MakeTempDir(QStringLiteral("help-xdg"));
    const QString mime = cv::testing::TestHome() + QStringLiteral("/share/mime");
    if (!QFileInfo::exists(mime)) {
        QDir().mkpath(cv::testing::TestHome() + QStringLiteral("/share"));
        QFile::link(QStringLiteral("/usr/share/mime"), mime);
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg + "/config"));
    // Together with the list below, this makes an invented viewer the default for HTML in a
    // private XDG folder. The "%f" is replaced by the page's path, which is why the recorded
    // command ends with the name of the page.
    cv::testing::WriteBytes(xdg + "/data/applications/helpviewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Help Viewer\nExec=helpviewer %f\nMimeType=text/html;\n");
    cv::testing::WriteBytes(xdg + "/config/mimeapps.list", "[Default Applications]\ntext/html=helpviewer.desktop\n");
    const QString saved = mdlRaredo::HelpFile;
    mdlRaredo::HelpFile = kHelp + "/index.html";
    {
        // The inner block destroys the window before the help file and the prompt are put back, so
        // no key can reach it with the old values.
        QWidget window;
        mdlRaredo::AddHelpKey(&window, 15);
        window.show();
        window.activateWindow();
        // The key presses are meant for an active window, and activation comes later from the
        // window system, so the test waits for it for up to two minutes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 120000));
        QTest::keyClick(&window, Qt::Key_F1);
        // A window whose number changes (the designer's modes) opens the new one.
        mdlRaredo::AddHelpKey(&window, 23);
        QTest::keyClick(&window, Qt::Key_F1);
    }
    mdlRaredo::HelpFile = saved;
    cv::SetPrompt(nullptr);
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QStringList opened;
    for (const auto& call : launcher.Calls())
        opened << call.request.program + QLatin1Char(' ') + call.request.arguments.join(QLatin1Char(' '));
    // Two presses must give two starts. If the second AddHelpKey added to the first instead of
    // replacing it, the count or the second page would be wrong.
    ASSERT_EQ(opened.size(), 2) << opened.join(" | ").toStdString();
    EXPECT_TRUE(opened[0].endsWith(QLatin1String("/topic-15.html"))) << opened[0].toStdString();
    EXPECT_TRUE(opened[1].endsWith(QLatin1String("/topic-23.html"))) << opened[1].toStdString();
}
