/*
 * Checks how the text of a .desktop entry turns into fields and how its Exec line turns into an
 * argument list. The Exec cases skip the parser: WithExec fills an entry by hand, and Command or
 * CommandFor expands it, without or with a document. Parse and Load are then checked on their own,
 * where input without the main group or a missing file gives no entry at all.
 */
#include "DesktopEntry.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

// The name, icon and file path are fixed because %c, %i and %k expand to them, so the expected
// lists repeat these values.
DesktopEntry WithExec(const QString& exec)
{
    DesktopEntry e;
    e.type = QStringLiteral("Application");
    e.name = QStringLiteral("Writer");
    e.icon = QStringLiteral("writer");
    e.filePath = QStringLiteral("/apps/writer.desktop");
    e.exec = exec;
    return e;
}

TEST(DesktopEntry, ExecLineBecomesProgramAndWholeArguments)
{
    // The space, quotes, dash and apostrophe must all stay inside one argument. As an address, the
    // space becomes %20 and the quote %22.
    const QString file = QStringLiteral("/home/u/My \"odd\" -rf x's.doc");
    struct Case {
        const char* exec;
        QStringList expected;
    };
    // Field codes expand inside a word too: --name=%c gives --name=Writer, while %i alone gives
    // two arguments, --icon and writer.
    const Case cases[] = {
        {"writer %f", {"writer", file}},
        {"writer --open %F", {"writer", "--open", file}},
        {"writer %u", {"writer", "file:///home/u/My%20%22odd%22%20-rf%20x's.doc"}},
        {"writer", {"writer", file}}, // no field code: the file goes last
        {"\"/opt/My Apps/writer\" --name=%c %i %k %f",
            {"/opt/My Apps/writer", "--name=Writer", "--icon", "writer", "/apps/writer.desktop", file}},
        {"sh -c \"echo \\\"$1\\\"\" %f", {"sh", "-c", "echo \"$1\"", file}},
        {"writer --file=%f --percent=100%%", {"writer", "--file=" + file, "--percent=100%"}},
        {"writer %d %n %f", {"writer", file}}, // deprecated codes drop out
        {"  writer   %f  ", {"writer", file}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithExec(QString::fromUtf8(c.exec)).CommandFor(file), c.expected) << c.exec;
}

TEST(DesktopEntry, UnusableExecLinesGiveNoCommand)
{
    // An unclosed quote, a line with no program and an empty line all give an empty list, which is
    // what a caller has to test for.
    EXPECT_TRUE(WithExec(QStringLiteral("\"writer %f")).CommandFor(QStringLiteral("/a")).isEmpty());
    EXPECT_TRUE(WithExec(QStringLiteral("%f")).Command().isEmpty());
    EXPECT_TRUE(WithExec(QString()).CommandFor(QStringLiteral("/a")).isEmpty());
    // With no document the field code vanishes instead of leaving an empty argument.
    EXPECT_EQ(WithExec(QStringLiteral("writer %U")).Command(), QStringList {"writer"});
    // An address goes to %f and %u unchanged.
    EXPECT_EQ(WithExec(QStringLiteral("browser %u")).CommandFor(QStringLiteral("http://example.org/a b")),
        (QStringList {"browser", "http://example.org/a b"}));
}

TEST(DesktopEntry, ParseReadsTheMainGroupOnly)
{
    // Name[xx] and the action group repeat Name and Exec, so a parser that let the last value win
    // would report New Document. In the list, \; keeps a semicolon inside one type, and the empty
    // item made by ;; is dropped.
    const QByteArray text = "# comment\n"
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Text Writer\n"
                            "Name[xx]=Other\n"
                            "GenericName=Word Processor\n"
                            "Exec=writer\\s--new %f\n"
                            "MimeType=application/msword;text/x-odd\\;name;;\n"
                            "NoDisplay=true\n"
                            "Terminal=false\n"
                            "\n"
                            "[Desktop Action new]\n"
                            "Name=New Document\n"
                            "Exec=writer --other\n";
    const std::optional<DesktopEntry> e = DesktopEntry::Parse(text, "writer.desktop", "/apps/writer.desktop");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, "writer.desktop");
    EXPECT_EQ(e->name, "Text Writer");
    EXPECT_EQ(e->genericName, "Word Processor");
    EXPECT_EQ(e->exec, "writer --new %f");
    EXPECT_EQ(e->mimeTypes, (QStringList {"application/msword", "text/x-odd;name"}));
    EXPECT_TRUE(e->noDisplay);
    EXPECT_FALSE(e->terminal);
    EXPECT_FALSE(e->hidden);
    EXPECT_TRUE(e->IsApplication());

    EXPECT_FALSE(DesktopEntry::Parse("[Other]\nName=x\n"));
    EXPECT_FALSE(DesktopEntry::Parse("[Desktop Entry]\nType=Link\nURL=http://x\n")->IsApplication());
    EXPECT_FALSE(DesktopEntry::Load(cv::testing::MakeTempDir() + "/none.desktop"));
}

} // namespace
