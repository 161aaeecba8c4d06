/*
 * Checks the numbered advisory messages by calling DisplayMessage against a fake window and a
 * settings store in memory. The fake supplies the user's answers and logs what was shown, while
 * the store shows what was remembered. Expected texts come from a data file, so wording, kind and
 * tick box are compared message by message. The other tests cover the remembered tick, the program
 * title, the mouse pointer and stored values that cannot be used.
 */
#include "AppInfo.h"
#include "FakeAdvisoryWindow.h"
#include "FakePrompt.h"
#include "FreshAccount.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "mdlRaredoMessages.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using mdlRaredo::AdvisoryAnswer;
using mdlRaredo::AdvisoryKind;
using mdlRaredo::DisplayMessage;

struct FixtureMessage {
    AdvisoryKind kind;
    bool boxShown;
    QString text;
};

// The messages as the fixture holds them: "@@ n kind box" and the text, whose
// line breaks are CR LF; the LF that ends the text is the fixture's own.
QList<FixtureMessage> ReadFixture()
{
    const QString all = QString::fromUtf8(cv::testing::ReadBytes(cv::testing::DataPath("advisory-messages.txt")));
    QList<FixtureMessage> out;
    // The marker splits the file into blocks, so no message text may contain it. A block such as
    // "4 note hidden" plus its text gives the kind from the second word and the box from the
    // third; a word other than "question" or "shown" falls to Note or no box.
    for (const QString& block : all.split(QStringLiteral("@@ "), Qt::SkipEmptyParts)) {
        const qsizetype eol = block.indexOf(u'\n');
        const QStringList head = block.left(eol).split(u' ');
        QString text = block.mid(eol + 1);
        text.chop(1);
        out.append({head.value(1) == "question" ? AdvisoryKind::Question : AdvisoryKind::Note,
            head.value(2) == "shown", text});
    }
    return out;
}

class AdvisoryMessages : public ::testing::Test {
protected:
    void SetUp() override { cv::SetSettingsStore(store); }
    // The store and the title are shared by the whole process, so both are put back or the next
    // test would start with this one's.
    void TearDown() override
    {
        cv::SetSettingsStore(nullptr);
        App::SetTitle(QStringLiteral("Corvanta"));
    }
    QString Stored(int n)
    {
        // The marker text keeps a key that was never written apart from one stored empty.
        return store->read(App::Title(), QStringLiteral("Messages"), QString::number(n)).value_or("(absent)");
    }
    void Store(int n, const QString& v) { store->write(App::Title(), QStringLiteral("Messages"), QString::number(n), v); }

    FreshAccount account;
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
    mdlRaredo::FakeAdvisoryWindow window;
};

TEST_F(AdvisoryMessages, EveryMessageAsTheFixtureHasIt)
{
    const QList<FixtureMessage> fixture = ReadFixture();
    ASSERT_EQ(fixture.size(), mdlRaredo::kAdvisoryMessageCount);
    for (int n = 0; n < mdlRaredo::kAdvisoryMessageCount; ++n) {
        // A fresh store silences nothing, so each message must open the window once and the
        // request count must equal n + 1.
        SCOPED_TRACE(n);
        // A tick is offered back every time: only messages with a box keep it.
        window.QueueAnswer({false, true});
        EXPECT_TRUE(DisplayMessage(n));
        ASSERT_EQ(window.Requests().size(), n + 1);
        const mdlRaredo::AdvisoryRequest& shown = window.Requests().last();
        EXPECT_EQ(shown.text, fixture[n].text);
        EXPECT_EQ(shown.kind, fixture[n].kind);
        EXPECT_EQ(shown.boxShown, fixture[n].boxShown);
        // The tick comes back for every message, yet one without a box must store "0"; otherwise
        // it would silence itself with no way for the user to have asked.
        EXPECT_EQ(Stored(n), fixture[n].boxShown ? "1" : "0");
    }
    // The two without a box show again, every time.
    DisplayMessage(4);
    DisplayMessage(12);
    DisplayMessage(3);
    // The loop made 13 showings. Messages 4 and 12 add one each, and message 3, ticked above, adds
    // none: 15.
    EXPECT_EQ(window.Requests().size(), 15);
}

TEST_F(AdvisoryMessages, TheTitleFollowsTheProgramButTheFixedNameDoesNot)
{
    App::SetTitle(QStringLiteral("Kinfolk"));
    for (int n = 0; n < mdlRaredo::kAdvisoryMessageCount; ++n)
        DisplayMessage(n);
    ASSERT_EQ(window.Requests().size(), 13);
    // These messages name the running program through its title, so the new name must replace the
    // old one completely.
    for (int n : {0, 1, 2, 4}) {
        EXPECT_TRUE(window.Requests()[n].text.contains("Kinfolk")) << n;
        EXPECT_FALSE(window.Requests()[n].text.contains("Corvanta")) << n;
    }
    // These five keep the fixed name whatever the title is, so a rename must not reach them.
    for (int n = 7; n <= 11; ++n) {
        EXPECT_TRUE(window.Requests()[n].text.contains("Corvanta")) << n;
        EXPECT_FALSE(window.Requests()[n].text.contains("Kinfolk")) << n;
    }
    // The skip settings are the program's own too.
    EXPECT_EQ(store->read("Kinfolk", "Messages", "0").value_or(""), "0");
}

TEST_F(AdvisoryMessages, TickedAndNoIsFalseOnceThenTrueWithoutAWindow)
{
    // The first field of the answer is No, the second the tick. No counts for this one showing,
    // but the tick is what is stored, so later calls answer True without asking.
    window.QueueAnswer({true, true});
    EXPECT_FALSE(DisplayMessage(0));
    EXPECT_EQ(Stored(0), "1");
    EXPECT_TRUE(DisplayMessage(0));
    EXPECT_TRUE(DisplayMessage(0));
    EXPECT_EQ(window.Requests().size(), 1);
    // No without the tick asks again.
    window.QueueAnswer({true, false});
    EXPECT_FALSE(DisplayMessage(5));
    EXPECT_EQ(Stored(5), "0");
    EXPECT_TRUE(DisplayMessage(5));
    // One showing of message 0 and two of message 5 make three. The second showing of 5 finds the
    // queue empty, which answers Yes.
    EXPECT_EQ(window.Requests().size(), 3);
}

TEST_F(AdvisoryMessages, AStoredValueCountsByItsNumber)
{
    const struct {
        QString stored;
        // Silence needs a value equal to 1 once read as a number, so spaces and "1.0" pass while 2
        // and -1, though not zero, still show the message.
        bool silenced;
    } cases[] = {{" 1 ", true}, {"1", true}, {"1.0", true}, {"2", false}, {"0", false}, {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Store(7, c.stored);
        // Showings add up over the cases, so each one is judged by the difference it makes.
        const qsizetype before = window.Requests().size();
        EXPECT_TRUE(DisplayMessage(7));
        EXPECT_EQ(window.Requests().size() - before, c.silenced ? 0 : 1);
    }
}

TEST_F(AdvisoryMessages, ThePointerIsTheArrowWhileShownAndTheCallersAfterwards)
{
    window.pointer = Qt::WaitCursor;
    DisplayMessage(3);
    ASSERT_EQ(window.PointersWhileShown().size(), 1);
    EXPECT_EQ(window.PointersWhileShown()[0], Qt::ArrowCursor);
    EXPECT_EQ(window.pointer, Qt::WaitCursor);

    // Silenced: the hourglass was never touched.
    Store(3, "1");
    // Set afresh so that the check below does not lean on the first half of the test.
    window.pointer = Qt::WaitCursor;
    EXPECT_TRUE(DisplayMessage(3));
    EXPECT_EQ(window.PointersWhileShown().size(), 1);
    EXPECT_EQ(window.pointer, Qt::WaitCursor);
}

TEST_F(AdvisoryMessages, AStoredTextThatIsNoNumberIsReportedAndAnswersTrue)
{
    cv::FakePrompt prompt;
    Store(1, "yes");
    window.pointer = Qt::WaitCursor;
    // The failed conversion is caught inside DisplayMessage and reported through the prompt.
    // Answering True lets the caller carry on, and the advisory window never opens.
    EXPECT_TRUE(DisplayMessage(1));
    EXPECT_TRUE(window.Requests().isEmpty());
    EXPECT_EQ(window.pointer, Qt::WaitCursor);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains("DisplayMessage"));
    // A store that cannot be read is reported the same way.
    store->failReads = true;
    EXPECT_TRUE(DisplayMessage(2));
    EXPECT_EQ(prompt.Requests().size(), 2);
}

} // namespace
