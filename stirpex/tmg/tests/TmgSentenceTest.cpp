/*
 * Checks how sentence templates turn into readable text for events, names and source footnotes:
 * bracketed variables are filled in, groups in angle brackets can vanish, and bars separate
 * alternatives. SetUp writes one family project to disk and loads it into m_c, and Expand runs a
 * given text against one of its events. Tests that need tags, witnesses or source elements of
 * their own write and load a second project. The expected strings depend on the order in which
 * records are added.
 */
#include "TmgTestProject.h"

#include "ModelTypes.h"
#include "WABSIndividual.h"
#include "WABSNote.h"
#include "WABSVitEvent.h"
#include "WTMGEventSent.h"
#include "WTMGNameSent.h"
#include "WTMGSourceSent.h"

#include <QDate>

using sx::testing::TmgDateCode;

namespace {

// Event positions of the project below.
constexpr qint32 kWedding = 1;
constexpr qint32 kUndated = 2;
constexpr qint32 kMonthOnly = 3;
constexpr qint32 kBirth = 4;
constexpr qint32 kAliceBirth = 5;
// Positions count the events added in SetUp from 1, so one inserted in the middle shifts the
// constants after it. Position 6 is Alice's residence, which is reached through her event list
// instead.
constexpr qint32 kOldBirth = 7;

} // namespace

class TmgSentenceTest : public TmgTest {
protected:
    void SetUp() override
    {
        TmgTest::SetUp();
        Writer w = NewProject();
        AddPerson(w, 1, 'M', "Robert James", "Brown");
        AddPerson(w, 2, 'F', "Ann", "Ash");
        AddPerson(w, 3, 'F', "Alice", "Brown");
        AddPerson(w, 4, 'M', "Old", "Brown");
        w.Add(Event {.type = 4,
            .per1 = 1,
            .per2 = 2,
            .date = TmgDateCode(1950, 6, 15),
            .place = 7,
            .memo = "first||second||third"});
        w.Add(Event {.type = 40, .per1 = 1});
        w.Add(Event {.type = 40, .per1 = 1, .date = TmgDateCode(1960, 7)});
        w.Add(Event {.type = 2, .per1 = 1, .date = TmgDateCode(1925, 3, 1)});
        // Counted back from today, so Alice stays about 20 and passes the age test for the living
        // however late the tests run.
        w.Add(Event {.type = 2, .per1 = 3, .date = TmgDateCode(QDate::currentDate().year() - 20, 1, 1)});
        w.Add(Event {.type = 40, .per1 = 3, .date = TmgDateCode(2000), .memo = "Residence memo"});
        w.Add(Event {.type = 2, .per1 = 4, .date = TmgDateCode(1800)});
        w.Add(Writer::Place {7, "Addr$!&Detail$!&City$!&County$!&State$!&Country$!&Zip$!&Phone$!&LatLong"});
        w.Add(Relation {3, 1, 70});
        w.Add(Relation {3, 2, 71});
        // Without the primary mark this name is read back as one of Alice's OtherEvent events, and
        // its own sentence is used instead of the tag's.
        w.Add(Name {.person = 3,
            .surname = "Smith",
            .given = "Alicia",
            .tagType = 40,
            .date = TmgDateCode(1990),
            .note = "married name||wed",
            .sentence = "[P] was known as [N] <[D]> ([M2])[L][PAR]"});
        m_project = w.Write();
        m_c = std::make_unique<WTMGCollection>(m_project);
        ASSERT_TRUE(m_c->Load());
        m_c->AfterLoad();
    }

    // Builds a new sentence object for each call, so the first [P] is a full name and not a
    // pronoun left from an earlier call. Tag 0 brings no template; only the given text counts.
    QString Expand(qint32 event, const QString& text)
    {
        WTMGEventSent s(m_c.get(), event, 0);
        return s.Expand(text);
    }

    QString m_project;
    std::unique_ptr<WTMGCollection> m_c;
};

TEST_F(TmgSentenceTest, DatesAloneAndInASentence)
{
    // Alone, a full date brings its own "on"; after other text it comes bare and the template must
    // supply the word. A date without a day takes "in".
    EXPECT_EQ(Expand(kWedding, QStringLiteral("[D]")), QStringLiteral("on 15 Jun 1950"));
    EXPECT_EQ(Expand(kMonthOnly, QStringLiteral("[D]")), QStringLiteral("in Jul 1960"));
    EXPECT_EQ(
        Expand(kWedding, QStringLiteral("[P] married [D]")), QStringLiteral("Robert James Brown married 15 Jun 1950"));
    EXPECT_EQ(Expand(kWedding, QStringLiteral("<[DD]>")), QStringLiteral("on 15 Jun 1950"));
    EXPECT_EQ(Expand(kUndated, QStringLiteral("[D]")), QStringLiteral("on an unknown date"));
}

TEST_F(TmgSentenceTest, OptionalGroupsDisappearWithoutAValue)
{
    // The event has no date, so the group goes together with its " on " and the full stop follows
    // directly. Without the group the phrase "on an unknown date" is put in, and the template's
    // own "on" doubles it.
    EXPECT_EQ(Expand(kUndated, QStringLiteral("[P] lived< on [D]>.")), QStringLiteral("Robert James Brown lived."));
    EXPECT_EQ(Expand(kUndated, QStringLiteral("[P] lived on [D].")),
        QStringLiteral("Robert James Brown lived on on an unknown date."));
    EXPECT_EQ(Expand(kWedding, QStringLiteral("[P] lived< on [D]>.")),
        QStringLiteral("Robert James Brown lived on 15 Jun 1950."));
    EXPECT_EQ(Expand(kWedding, QStringLiteral("<plain text>")), QStringLiteral("plain text"));
    // Left open at the end: dropped.
    EXPECT_EQ(Expand(kWedding, QStringLiteral("[P] married <[D]")), QStringLiteral("Robert James Brown married "));
    EXPECT_EQ(Expand(kWedding, QStringLiteral("[P] married [D")), QStringLiteral("Robert James Brown married "));
}

TEST_F(TmgSentenceTest, AlternativesForTheLivingAndForTwoPrincipals)
{
    // Living by the age test (under 110 years, no death), not by the project's flag.
    EXPECT_EQ(Expand(kAliceBirth, QStringLiteral("[P] died||[P] lives")), QStringLiteral("Alice Brown lives"));
    // Born in 1800 with no death recorded, but over 110 years, so the part before the double bar
    // is used.
    EXPECT_EQ(Expand(kOldBirth, QStringLiteral("[P] died||[P] lives")), QStringLiteral("Old Brown died"));
    // A single bar picks by the number of principals: the wedding has two and takes the second
    // part, the birth has one and takes the first.
    EXPECT_EQ(Expand(kWedding, QStringLiteral("one|two")), QStringLiteral("two"));
    EXPECT_EQ(Expand(kBirth, QStringLiteral("one|two")), QStringLiteral("one"));
    // A bar inside a group belongs to the group.
    EXPECT_EQ(Expand(kBirth, QStringLiteral("<a|b> c")), QStringLiteral("a c"));
}

TEST_F(TmgSentenceTest, RepeatedPrincipalBecomesAPronoun)
{
    EXPECT_EQ(Expand(kBirth, QStringLiteral("[P]; [P]; [P].")), QStringLiteral("Robert James Brown; He; He."));
    EXPECT_EQ(Expand(kAliceBirth, QStringLiteral("[P]; [P]; [P].")), QStringLiteral("Alice Brown; She; She."));
    // P1 is not a pronoun.
    EXPECT_EQ(Expand(kBirth, QStringLiteral("[P] [P1]")), QStringLiteral("Robert James Brown Robert James Brown"));
}

TEST_F(TmgSentenceTest, RoleSections)
{
    WOptions::SetBool(WOpt::TMGTagSent, true);
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "Brown");
    AddPerson(w, 2, 'F', "Ann", "Ash");
    // [R=...] opens a section for a role and [S=...] yields no text. The event has no date, so the
    // <[D]> group vanishes too. Each section starts afresh: the second spells out Bob Brown again
    // instead of using a pronoun.
    const QByteArray sentence = "[R=Principal][P] married [PO][S=skipped]<[D]>[R=Witness]the wedding of [P] and [PO]";
    w.Add(Writer::Tag {90, "Wedding", 5, sentence});
    // [X=...] leaves nothing, and [R=] with an empty role starts a new line without a label; hence
    // "Bob Brown " with its space, then a bare line break.
    w.Add(Writer::Tag {91, "Plain", 5, "[P] [X=dropped][R=]"});
    w.Add(Event {.type = 90, .per1 = 1, .per2 = 2});
    w.Add(Event {.type = 91, .per1 = 1});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    WTMGEventSent s(c.get(), 1, 90);
    EXPECT_EQ(s.Template(), QString::fromLatin1(sentence));
    // Text() gives the raw template, a blank line, then the expanded sections, one to a line. With
    // tag 0 both halves are empty and only the two line breaks remain.
    EXPECT_EQ(s.Text(),
        QString::fromLatin1(sentence)
            + QStringLiteral(
                "\r\n\r\nPrincipal: Bob Brown married Ann Ash\r\nWitness: the wedding of Bob Brown and Ann Ash"));
    EXPECT_EQ(WTMGEventSent(c.get(), 2, 91).Text(), QStringLiteral("[P] [X=dropped][R=]\r\n\r\nBob Brown \r\n"));
    EXPECT_EQ(WTMGEventSent(c.get(), 2, 0).Text(), QStringLiteral("\r\n\r\n"));
}

TEST_F(TmgSentenceTest, PlacePiecesByName)
{
    // A name must match as a whole: [COUN] gives nothing although both COUNTRY and COUNTY begin
    // with it. [L] puts "in" before the pieces and joins them with commas.
    const std::pair<const char*, const char*> cases[] = {
        {"[COUNTRY]", "Country"}, {"[COUN]", ""}, {"[COUNTY]", "County"}, {"[LCR]", "Country"}, {"[LCN]", "County"},
        {"[ADDRESS]", "Addr"}, {"[DETAIL]", "Detail"}, {"[CITY]", "City"}, {"[STATE]", "State"}, {"[ZIP]", "Zip"},
        {"[PHONE]", "Phone"}, {"[LATLONG]", "LatLong"},
        {"[L]", "in Addr, Detail, City, County, State, Country, Zip, Phone, LatLong"}, {"[W] [WO]", " "},
        {"[city]", ""}, // names are compared exactly
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Expand(kWedding, QLatin1String(text)), QLatin1String(value)) << text;
    EXPECT_EQ(Expand(kBirth, QStringLiteral("x[L]x")), QStringLiteral("xx"));
}

TEST_F(TmgSentenceTest, PrincipalVariables)
{
    // These run on the wedding, with Robert first and Ann second. A missing value may give a
    // phrase, as [A2] does, or nothing, as [A2E] does; inside a group even the phrase goes. Memo
    // pieces count from 1, so [M4] of three is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"[PO]", "Ann Ash"},
        {"[P2]", "Ann Ash"},
        {"[PF] [P2F]", "Robert Ann"},
        {"[PG]", "Robert James"},
        {"[PS] [POS]", "Robert James Brown's Ann Ash's"},
        {"[PFS] [PGS]", "Robert's Robert James's"},
        {"[PP] [OBJ]", "his him"},
        {"[A]", "at age 25"},
        {"[P] at [A1]", "Robert James Brown at 25"},
        {"[AE]", "25 years, 3 months and 13 days"},
        {"[A2]", "at an unknown age"},
        {"<[A2]>", ""},
        {"[A2E]", ""},
        {"[M]", "first||second||third"},
        {"[M2]/[M3]/[M4]", "second/third/"},
        {"[PAR]", "whose parents are unknown"},
        {"[FATH][MOTH]", ""},
        {"[unknown]", ""},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Expand(kWedding, QLatin1String(text)), QLatin1String(value)) << text;
    EXPECT_EQ(Expand(kBirth, QStringLiteral("[P2]")), QStringLiteral("an unknown person"));
    EXPECT_EQ(Expand(kBirth, QStringLiteral("<[P2]>")), QString());
    EXPECT_EQ(Expand(kUndated, QStringLiteral("[M]")), QStringLiteral("(an unknown value)"));
    EXPECT_EQ(Expand(kUndated, QStringLiteral("[M1]")), QStringLiteral("(an unknown value)"));
    EXPECT_EQ(Expand(kUndated, QStringLiteral("[A]")), QStringLiteral("at an unknown age"));
    EXPECT_EQ(
        Expand(kAliceBirth, QStringLiteral("[PAR]")), QStringLiteral("daughter of Robert James Brown and Ann Ash"));
    EXPECT_EQ(Expand(kAliceBirth, QStringLiteral("[FATH]/[MOTH]")), QStringLiteral("Robert James Brown/Ann Ash"));
    EXPECT_EQ(Expand(kAliceBirth, QStringLiteral("[PP] [OBJ]")), QStringLiteral("her her"));
}

TEST_F(TmgSentenceTest, ThePrincipalsOwnSentenceComesFirst)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "Brown");
    AddPerson(w, 2, 'M', "Wit", "Ness");
    // Add returns the event's position, which ties both witness records to it. Person 1 is also
    // the event's principal, so that record's sentence wins over the tag's; the second event has
    // no such record and keeps the tag's default.
    const qint32 e = w.Add(Event {.type = 40, .per1 = 1, .date = TmgDateCode(1900)});
    w.Add(Writer::Witness {1, e, false, "[P] had a home of his own <[D]>"});
    w.Add(Writer::Witness {2, e, false, "[P] saw it"});
    w.Add(Event {.type = 40, .per1 = 2});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(WTMGEventSent(c.get(), 1, 40).Template(), QStringLiteral("[P] had a home of his own <[D]>"));
    EXPECT_EQ(WTMGEventSent(c.get(), 2, 40).Template(), QStringLiteral("[P] lived <[L]> <[D]>"));
    EXPECT_EQ(WTMGEventSent(c.get(), 2, 0).Template(), QString());
}

TEST_F(TmgSentenceTest, EventNotesCarryTheSentenceWithTheOption)
{
    std::unique_ptr<WABSIndividual> alice = m_c->Individual(3);
    ASSERT_EQ(alice->EventCount(sx::OtherEvent), 2);
    std::unique_ptr<WABSVitEvent> residence = alice->Event(sx::OtherEvent, 2);
    ASSERT_EQ(residence->TypeName(), QStringLiteral("Residence"));
    const QString rule = QString(100, u'-');
    // Memo, rule, heading, template, then the expanded sentence. The place group is empty but the
    // spaces on both sides of it stay, hence two blanks before "in 2000".
    EXPECT_EQ(residence->Note()->Lines(),
        (QStringList {QStringLiteral("Residence memo"), rule, QStringLiteral("SENTENCE CONTRUCTION RULE:"),
            QStringLiteral("[P] lived <[L]> <[D]>"), QStringLiteral("Alice Brown lived  in 2000")}));
    EXPECT_TRUE(residence->HasNote());

    // The other name and its own sentence.
    std::unique_ptr<WABSVitEvent> alias = alice->Event(sx::OtherEvent, 1);
    EXPECT_EQ(alias->DescriptionText(), QStringLiteral("Alicia Smith"));
    const QStringList lines = alias->Note()->Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("married name||wed"));
    EXPECT_EQ(lines[4], QStringLiteral("Alice Brown was known as Alicia Smith in 1990 (wed)"));

    // Fetched again after the switch: with the option off the note holds the memo alone.
    WOptions::SetBool(WOpt::TMGTagSent, false);
    EXPECT_EQ(alice->Event(sx::OtherEvent, 2)->Note()->Lines(), QStringList {QStringLiteral("Residence memo")});
    // No memo and no sentence: no note.
    EXPECT_EQ(m_c->Individual(1)->Event(sx::OtherEvent, 1)->Note(), nullptr);
    WOptions::SetBool(WOpt::TMGTagSent, true);
    // A sentence alone makes a note.
    EXPECT_NE(m_c->Individual(1)->Event(sx::OtherEvent, 1)->Note(), nullptr);
}

TEST_F(TmgSentenceTest, NameSentenceVariables)
{
    std::unique_ptr<WABSIndividual> alice = m_c->Individual(3);
    ASSERT_GE(alice->EventCount(sx::OtherEvent), 1);
    // Name position 5 is Alice's other name.
    WTMGNameSent s(m_c.get(), 5, 40, 3);
    // In a name sentence, age, place and parents give nothing at all, while [PO] still gives a
    // phrase. [M] keeps the bars between the memo's pieces; [M1] takes the first piece.
    const std::pair<const char*, const char*> cases[] = {
        {"[N]", "Alicia Smith"},
        {"[P] [P]", "Alice Brown She"},
        {"[D]", "in 1990"},
        {"[M]", "married name||wed"},
        {"[M1]", "married name"},
        {"[A][L][COUNTRY][PAR][FATH][W]", ""},
        {"[PP] [PO]", "her an unknown person"},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(s.Expand(QLatin1String(text)), QLatin1String(value)) << text;
}

TEST_F(TmgSentenceTest, SourceFootnotes)
{
    Writer w = NewProject();
    // The number ties an element to a piece of the info string, counted from 1: 1 is "pee", 2 is
    // "Author", 3 is "Second". The blanks after the first name must not stop it from matching
    // [AUTHOR].
    w.Add(Writer::Element {"[AUTHOR]      ", 2});
    w.Add(Writer::Element {"[AUTHOR2]", 3});
    w.Add(Writer::Element {"[P]", 1});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    const QString info = QStringLiteral("pee$!&Author$!&Second");
    EXPECT_EQ(
        WTMGSourceSent(c.get(), QStringLiteral("[AUTHOR], [AUTHOR2]"), info).Text(), QStringLiteral("Author, Second"));
    EXPECT_EQ(WTMGSourceSent(c.get(), QStringLiteral("[P] [P]"), info).Text(), QStringLiteral("pee He"));
    EXPECT_EQ(WTMGSourceSent(c.get(), QStringLiteral("a|b"), info).Text(), QStringLiteral("a"));
    EXPECT_EQ(WTMGSourceSent(c.get(), QStringLiteral("a||b"), info).Text(), QStringLiteral("a"));
    EXPECT_EQ(WTMGSourceSent(c.get(), QStringLiteral("x<, [NONE]>"), info).Text(), QStringLiteral("x"));
    EXPECT_EQ(WTMGSourceSent(c.get(), QStringLiteral("[AUTHOR]"), QString()).Text(), QString());
}
