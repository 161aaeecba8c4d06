/*
 * Checks the text of the player's error report and the rule that decides whether it is shown. The
 * first test calls the formatter directly with a table of parts; the second goes the whole way
 * from cv::ReportError through the installed reporter to a fake prompt. It also lists the files
 * under the test home before and after, since neither a hidden nor a shown report may leave one
 * behind.
 */
#include "ErrorReport.h"
#include "FakePrompt.h"
#include "PlaydeckGlobals.h"
#include "TestEnvironment.h"
#include "mdlPlaydeck2.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

// The mode is global, so it is cleared in a destructor: an ASSERT that leaves the test early still
// puts it back.
struct ErrorViewOff {
    ~ErrorViewOff() { Playdeck::ErrorViewMode = false; }
};

TEST(PlayerErrorReporter, BuildsItsMessageFromTheParts)
{
    struct Case {
        const char* procedure;
        qint32 number;
        const char* description;
        const char* extra;
        const char* expected;
    };
    // An empty procedure drops the word "in" along with the name, an empty extra text adds no
    // blank lines, and a negative number keeps its sign.
    const Case cases[] = {
        {"Menu Load", 53, "File not found", "", "An error occurred in Menu Load.\r\n\r\n(53) File not found"},
        {"", 5, "Invalid procedure call", "", "An error occurred.\r\n\r\n(5) Invalid procedure call"},
        {"Form_Load", -2147024894, "Outside failure", "", "An error occurred in Form_Load.\r\n\r\n(-2147024894) Outside failure"},
        {"GenerateTextSlide_DLL", 6, "Overflow", "LogNumber: 3",
            "An error occurred in GenerateTextSlide_DLL.\r\n\r\n(6) Overflow\r\n\r\nLogNumber: 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mdlPlaydeck2::ErrorMessage(QString::fromUtf8(c.procedure), c.number,
                      QString::fromUtf8(c.description), QString::fromUtf8(c.extra)),
            QString::fromUtf8(c.expected));
    }
}

TEST(PlayerErrorReporter, ShowsOnlyInErrorViewModeAndWritesNothing)
{
    ErrorViewOff restore;
    cv::FakePrompt prompt;
    mdlPlaydeck2::InstallErrorReporter();
    const QString home = cv::testing::TestHome();
    // Hidden files count too, so a log written under a hidden name would show up. Paths are
    // compared, not contents.
    auto filesUnderHome = [&] {
        QStringList files;
        for (QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        return files;
    };
    const QStringList before = filesUnderHome();

    Playdeck::ErrorViewMode = false;
    cv::ReportError(QStringLiteral("Menu Load"), 53, QStringLiteral("File not found"), QStringLiteral("x.knvl"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_EQ(filesUnderHome(), before);

    // Ctrl+Shift+E while the player runs: the next report is seen.
    Playdeck::ErrorViewMode = true;
    cv::ReportError(QStringLiteral("Menu Load"), 53, QStringLiteral("File not found"), QStringLiteral("x.knvl"));
    // Exactly one request also shows that the report hidden earlier was not kept and shown later.
    // The ASSERT guards the first() below.
    ASSERT_EQ(prompt.Requests().size(), 1);
    const cv::PromptRequest& shown = prompt.Requests().first();
    EXPECT_EQ(shown.text, QStringLiteral("An error occurred in Menu Load.\r\n\r\n(53) File not found\r\n\r\nx.knvl"));
    EXPECT_EQ(shown.title, QStringLiteral("Error"));
    EXPECT_EQ(shown.icon, cv::PromptIcon::Exclamation);
    EXPECT_EQ(shown.buttons, cv::PromptButtons::Ok);
    EXPECT_EQ(filesUnderHome(), before);
    // Takes the reporter out again, so that later tests do not report through it.
    cv::SetErrorReporter(nullptr);
}

} // namespace
