/*
 * Checks UpdateFile from raw text to finished answers: each test turns bytes into lines with
 * SplitLines and, except in the not-found checks, builds an object from them to query. Together
 * the tests fix the version message, the grouping of links under headings, the cut of long
 * addresses and the tolerance for odd lines.
 */
#include "UpdateFile.h"

#include <gtest/gtest.h>

namespace {
sx::UpdateFile File(const char* text)
{
    return sx::UpdateFile(sx::UpdateFile::SplitLines(QByteArray(text)));
}
} // namespace

TEST(UpdateFile, VersionMessageIsAPlainTextComparison)
{
    // Read as numbers, 1.9 and 1.10 could be ordered differently; as text both simply differ from
    // the installed 1.09. The key is written in small letters and asked for in capitals, so the
    // lookup must ignore case.
    const struct {
        const char* latest;
        const char* message;
    } cases[] = {
        {"1.10", "New Version 1.10 of Stirpex is available"},
        {"1.09", "You have the latest version of Stirpex"},
        {"1.9", "New Version 1.9 of Stirpex is available"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const sx::UpdateFile f = File(QByteArray(QByteArray("stirpexlite=") + c.latest + "\r\n").constData());
        EXPECT_EQ(f.VersionMessage(QStringLiteral("STIRPEXLITE"), QStringLiteral("1.09"), QStringLiteral("Stirpex")),
            QLatin1String(c.message))
            << c.latest;
    }
    // A key that is absent gives the same empty message as a key with an empty value.
    EXPECT_EQ(File("other=1\n")
                  .VersionMessage(QStringLiteral("STIRPEXLITE"), QStringLiteral("1.09"), QStringLiteral("Stirpex")),
        QString());
}

TEST(UpdateFile, HeadingsAndLinks)
{
    // The gaps are deliberate: subitem0-1 has no bar and subitem0-2 is absent, yet 0-3 and 0-4
    // must still be found. Subitem1-0 has no item1 to belong to, and item100 must not become a
    // heading.
    const sx::UpdateFile f = File("item0=News\n"
                                  "subitem0-0=Release notes | https://example.org/notes.html \n"
                                  "subitem0-1=no bar here\n"
                                  "subitem0-3=Download|https://example.org/get/stirpex.zip\n"
                                  "subitem0-4=Installer|https://example.org/setup.EXE\n"
                                  "item2=Elsewhere\n"
                                  "subitem2-0=Local file|file:///etc/passwd\n"
                                  "subitem2-1=Script|javascript:alert(1)\n"
                                  "subitem1-0=Orphan|https://example.org/orphan\n"
                                  "item100=Too far\n");
    const QList<sx::UpdateHeading> h = f.Headings();
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].text, QStringLiteral("News"));
    ASSERT_EQ(h[0].links.size(), 3);
    EXPECT_EQ(h[0].links[0].caption, QStringLiteral("Release notes"));
    EXPECT_EQ(h[0].links[0].address, QStringLiteral("https://example.org/notes.html"));
    EXPECT_EQ(h[0].links[0].picture, sx::UpdateLink::LinkPicture);
    EXPECT_TRUE(h[0].links[0].openable);
    EXPECT_EQ(h[0].links[1].picture, sx::UpdateLink::ZipPicture);
    // The ending is matched without regard to case: setup.EXE still counts as a program.
    EXPECT_EQ(h[0].links[2].picture, sx::UpdateLink::ProgramPicture);
    EXPECT_EQ(h[1].text, QStringLiteral("Elsewhere"));
    ASSERT_EQ(h[1].links.size(), 2);
    // Links with file: and javascript: addresses stay in the list but must not be openable.
    EXPECT_FALSE(h[1].links[0].openable);
    EXPECT_FALSE(h[1].links[1].openable);
}

TEST(UpdateFile, LongAddressesAreCutAndValuesKeepEverythingAfterTheFirstEquals)
{
    // The address is 20 + 200 = 220 characters long, so a size of 128 proves the cut.
    const QByteArray longAddress = "https://example.org/" + QByteArray(200, 'a');
    const sx::UpdateFile f = File(QByteArray("ITEM0=A=B\nsubitem0-0=x|" + longAddress + "\n").constData());
    EXPECT_EQ(f.Value(QStringLiteral("item0")), QStringLiteral("A=B"));
    EXPECT_EQ(f.Headings()[0].links[0].address.size(), 128);
}

TEST(UpdateFile, NotFoundAnswersAndLines)
{
    EXPECT_TRUE(sx::IsNotFoundAnswer(sx::UpdateFile::SplitLines("<h1>404 Not Found</h1>\nmore")));
    EXPECT_FALSE(sx::IsNotFoundAnswer(sx::UpdateFile::SplitLines("STIRPEXLITE=1.09\n404")));
    EXPECT_FALSE(sx::IsNotFoundAnswer({}));
    // Both line endings are accepted, the final one adds no empty line, and the single byte E9
    // becomes U+00E9.
    EXPECT_EQ(sx::UpdateFile::SplitLines("a\r\nb\n\xe9\n"),
        (QStringList {QStringLiteral("a"), QStringLiteral("b"), QString(QChar(0xe9))}));
}
