/*
 * Checks how dates, persons, names, events, places, witnesses, sources and citations of a TMG
 * project read through the general WABS classes. Date tests work on bare codes; the others write a
 * small project, load it and ask the collection for objects. Individuals, events, citations and
 * sources are fetched by position from 1, whereas the records refer to each other by ID. Several
 * tests turn on which record wins a single slot, such as the birth or the primary name, and on
 * where the losers go.
 */
#include "TmgTestProject.h"

#include "ModelTypes.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSPlace.h"
#include "WABSSource.h"
#include "WABSVitEvent.h"
#include "WABSWitness.h"
#include "WTMGDate.h"
#include "WTMGPlace.h"

using sx::testing::TmgDateCode;
using sx::testing::TmgTextDate;

namespace {

// Joins the tag names of the other events in list order. An event without a tag name still adds
// its comma, so two such events give a lone comma.
QString EventTypes(WABSIndividual& ind)
{
    QStringList names;
    for (qint32 i = 1; i <= ind.EventCount(sx::OtherEvent); ++i)
        names.append(ind.Event(sx::OtherEvent, i)->TypeName());
    return names.join(QLatin1Char(','));
}

} // namespace

// Counting from 1, a code has a leading 1, the year at 2-5, month at 6-7, day at 8-9, the
// qualifier at 11 and a second date at 12-19. In the row ending in 21 threes, the qualifier is 3
// and the second year 3333, hence 1850/3333. A zero month or day is left out of the text. Codes of
// another length, or made by TmgTextDate, come back as trimmed text.
TEST(TmgDate, CodesOfThirtyCharacters)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {TmgDateCode(1850, 0, 0, '2'), "Abt 1850"},
        {TmgDateCode(1850, 6, 15), "15 Jun 1850"},
        {TmgDateCode(1850, 6, 0, '0'), "Bef Jun 1850"},
        {TmgDateCode(1850, 0, 0, '1'), "Say 1850"},
        {TmgDateCode(1850, 0, 0, '4'), "Aft 1850"},
        {TmgDateCode(1850, 0, 0, '5', 1860), "Bet 1850 and 1860"},
        {TmgDateCode(1750, 2, 3, '3', 1751), "3 Feb 1750/1751"},
        {TmgDateCode(1850, 0, 0, '9'), "1850"}, // unknown qualifier: none
        {"118500000x2" + QByteArray(19, 'x'), "Abt 1850"}, // position 10 and the tail are not read
        {"118500000" + QByteArray(21, '3'), "1850/3333"}, // second date at 12-19
        {"1  1850  ", "1850"}, // not 30 characters: a text date
        {"11850aa0003" + QByteArray(19, '0'), "1850"}, // a month that is no number reads 0
        {TmgTextDate("  the winter of 1850  "), "the winter of 1850"},
    };
    for (const auto& [code, text] : cases) {
        const WTMGDate d(QString::fromLatin1(code));
        EXPECT_EQ(d.DisplayText(), QLatin1String(text)) << code.constData();
        EXPECT_TRUE(d.IsValid()) << code.constData();
    }
    // A zero date, a leading 0 and a leading 1 with nothing behind it are no dates. Their display
    // text is empty, so callers can show it without asking IsValid() first.
    for (const QByteArray& code : {TmgDateCode(0), QByteArray("0    "), QByteArray("1"), QByteArray()}) {
        const WTMGDate d(QString::fromLatin1(code));
        EXPECT_FALSE(d.IsValid()) << code.constData();
        EXPECT_EQ(d.DisplayText(), QString());
    }
    const WTMGDate full(QString::fromLatin1(TmgDateCode(1850, 6, 15, '2')));
    EXPECT_EQ(full.Year(), 1850);
    EXPECT_EQ(full.Month(), 6);
    EXPECT_EQ(full.Day(), 15);
    EXPECT_EQ(full.QualifierOf(), WDate::About);
    EXPECT_TRUE(full.IsStructured());
}

// Eight characters are read as year, month and day. A month that is not a number drops out while
// the rest stays, so 2024ab31 gives 31 2024. Eight blanks are invalid, and the nine characters of
// 31.1.2024 are kept as plain text.
TEST(TmgDate, AuditDates)
{
    EXPECT_EQ(WTMGDate::FromAuditText(QStringLiteral("20240131"))->DisplayText(), QStringLiteral("31 Jan 2024"));
    EXPECT_EQ(WTMGDate::FromAuditText(QStringLiteral("2024ab31"))->DisplayText(), QStringLiteral("31 2024"));
    EXPECT_FALSE(WTMGDate::FromAuditText(QStringLiteral("        "))->IsValid());
    EXPECT_EQ(WTMGDate::FromAuditText(QStringLiteral("31.1.2024"))->DisplayText(), QStringLiteral("31.1.2024"));
    EXPECT_FALSE(WTMGDate::FromAuditText(QString())->IsValid());
}

// Person 7 is fetched as individual 1 because it was added first; the project ID survives in
// IdText(). The reference is trimmed, and a sex letter that is not known, here x, reads as U.
TEST_F(TmgTest, PersonFields)
{
    Writer w = NewProject();
    Person p;
    p.id = 7;
    p.sex = 'F';
    p.living = "Y";
    p.reference = "  REF-7 ";
    p.lastEdit = "20230405";
    w.Add(p);
    Person q;
    q.id = 8;
    q.sex = 'x';
    w.Add(q);
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<WABSIndividual> a = c->Individual(1);
    EXPECT_EQ(a->IdText(), QStringLiteral("7"));
    EXPECT_EQ(a->RefText(), QStringLiteral("REF-7"));
    EXPECT_EQ(a->AfnText(), QString());
    EXPECT_EQ(a->Sex(), QChar(u'F'));
    EXPECT_TRUE(a->IsLiving(110));
    EXPECT_EQ(a->ChangedDateText(), QStringLiteral("5 Apr 2023"));
    EXPECT_EQ(a->CreatedDate(), nullptr);
    EXPECT_EQ(a->PrimaryName(), nullptr);
    EXPECT_EQ(a->Notes(), nullptr);
    EXPECT_EQ(a->CitationCount(), 0);
    EXPECT_EQ(a->RecordText(), QString());
    // The birth slot counts as 1 even for a person without a birth event, so the count does not
    // promise an object: Event() returns null and must be checked.
    EXPECT_EQ(a->EventCount(sx::BirthEvent), 1);
    EXPECT_EQ(a->Event(sx::BirthEvent, 1), nullptr);
    EXPECT_EQ(a->EventCount(sx::OtherEvent), 0);
    std::unique_ptr<WABSIndividual> b = c->Individual(2);
    EXPECT_EQ(b->Sex(), QChar(u'U'));
    EXPECT_FALSE(b->IsLiving(110));
    EXPECT_TRUE(b->HasNoParents());
    EXPECT_TRUE(b->HasNoSpouseRaredo());
}

// A birth event whose date equals the person's preferred birth date wins, even over an earlier
// event of type 2. Without a match the first event of type 2 is taken. In the fourth case neither
// date is 2 Feb 1851 and the types are 41 and 12, so there is no birth at all.
TEST_F(TmgTest, BirthChosenByThePreferredBirthDate)
{
    const QByteArray first = TmgDateCode(1850, 1, 1);
    const QByteArray second = TmgDateCode(1851, 2, 2);
    struct Case {
        QByteArray preferred;
        QList<std::pair<qint32, QByteArray>> events;
        const char* birth;
    };
    const Case cases[] = {
        {second, {{2, first}, {2, second}}, "2 Feb 1851"}, // the match, not the first
        {TmgDateCode(1700), {{2, first}, {2, second}}, "1 Jan 1850"}, // none matches: the first
        {second, {{2, first}, {41, second}}, "2 Feb 1851"}, // another birth type that matches
        {second, {{41, first}, {12, TmgDateCode(1852)}}, nullptr}, // no match and none of type 2
        {first, {{2, first}, {12, first}}, "1 Jan 1850"}, // the first match stays
    };
    for (const Case& k : cases) {
        Writer w = NewProject();
        Person p;
        p.id = 1;
        p.birth = k.preferred;
        w.Add(p);
        for (const auto& [type, date] : k.events)
            w.Add(Event {.type = type, .per1 = 1, .date = date});
        auto c = Load(w);
        ASSERT_NE(c, nullptr);
        std::unique_ptr<WABSVitEvent> birth = c->Individual(1)->Event(sx::BirthEvent, 1);
        // A null text in the table stands for a person who must have no birth event.
        if (!k.birth) {
            EXPECT_EQ(birth, nullptr);
            continue;
        }
        ASSERT_NE(birth, nullptr);
        EXPECT_EQ(birth->DateText(), QLatin1String(k.birth));
        EXPECT_EQ(birth->EventType(), sx::BirthEvent);
        EXPECT_EQ(birth->TypeName(), QString()); // prime events carry no tag name
    }
}

// Death goes by the preferred date as birth does, but the last match wins: of the two events on 3
// Mar 1900 the one with the memo is chosen. Christening has no preferred date here, and the first
// of its two events is taken.
TEST_F(TmgTest, PrimeEventsOfAPerson)
{
    Writer w = NewProject();
    Person p;
    p.id = 1;
    p.death = TmgDateCode(1900, 3, 3);
    w.Add(p);
    Person q;
    q.id = 2;
    q.death = TmgDateCode(1901);
    w.Add(q);
    w.Add(Event {.type = 3, .per1 = 1, .date = TmgDateCode(1899)});
    w.Add(Event {.type = 3, .per1 = 1, .date = p.death, .place = 5});
    w.Add(Event {.type = 3, .per1 = 1, .date = p.death, .memo = "the last match"});
    w.Add(Event {.type = 20, .per1 = 1, .date = TmgDateCode(1850)});
    w.Add(Event {.type = 20, .per1 = 1, .date = TmgDateCode(1851)});
    w.Add(Event {.type = 6, .per1 = 1, .date = TmgDateCode(1900, 3, 5)});
    w.Add(Event {.type = 16, .per1 = 1, .date = TmgDateCode(1860)});
    w.Add(Event {.type = 24, .per1 = 1, .date = TmgDateCode(1861)});
    w.Add(Event {.type = 61, .per1 = 1, .date = TmgDateCode(1862)});
    w.Add(Event {.type = 3, .per1 = 2, .date = TmgDateCode(1905)}); // does not match PDEATH
    w.Add(Writer::Place {5, "Town"});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<WABSIndividual> a = c->Individual(1);
    std::unique_ptr<WABSVitEvent> death = a->Event(sx::DeathEvent, 1);
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->NoteText(), QStringLiteral("the last match"));
    EXPECT_EQ(a->Event(sx::ChristeningEvent, 1)->DateText(), QStringLiteral("1850"));
    EXPECT_EQ(a->Event(sx::BurialEvent, 1)->DateText(), QStringLiteral("5 Mar 1900"));
    std::unique_ptr<WABSLDSEvent> baptism = a->LDSEvent(sx::LdsBaptismEvent);
    ASSERT_NE(baptism, nullptr);
    // LDS events keep their tag name, unlike the birth event, whose TypeName() is empty.
    EXPECT_EQ(baptism->TypeName(), QStringLiteral("Baptism-LDS"));
    EXPECT_EQ(baptism->EventType(), sx::LdsBaptismEvent);
    EXPECT_EQ(a->LDSEvent(sx::LdsEndowmentEvent)->TypeName(), QStringLiteral("Endowment"));
    std::unique_ptr<WABSLDSEvent> sealing = a->LDSEvent(sx::LdsSealedToParentsEvent);
    ASSERT_NE(sealing, nullptr);
    EXPECT_EQ(sealing->TypeName(), QStringLiteral("Sealing-Spouse"));
    EXPECT_EQ(sealing->DateText(), QStringLiteral("1862"));
    EXPECT_EQ(a->LDSEvent(sx::OtherEvent), nullptr);
    // What the prime events took is not among the other events; the rest is.
    EXPECT_EQ(EventTypes(*a), QStringLiteral("Christening,Death,Death"));

    // Death has no fallback: 1905 differs from the preferred 1901, so the slot stays empty and the
    // event is listed among the others instead.
    EXPECT_EQ(c->Individual(2)->Event(sx::DeathEvent, 1), nullptr);
    EXPECT_EQ(EventTypes(*c->Individual(2)), QStringLiteral("Death"));
}

// A name marked primary wins, and with several marks the last one does. For person 1 nothing is
// marked, and Second, the name given no tag type, is chosen although First was added earlier.
TEST_F(TmgTest, NamesOfAPerson)
{
    Writer w = NewProject();
    for (qint32 id : {1, 2}) {
        Person p;
        p.id = id;
        w.Add(p);
    }
    // Person 1: three names, none marked primary.
    w.Add(Name {.person = 1, .surname = "First", .tagType = 2});
    w.Add(Name {.person = 1, .surname = "Second", .given = "Ann Mary", .prefix = "Dr", .suffix = "Jr"});
    w.Add(Name {.person = 1, .surname = "Third", .tagType = 40, .date = TmgDateCode(1900)});
    // Person 2: the last marked name wins.
    w.Add(Name {.person = 2, .surname = "One", .primary = true});
    w.Add(Name {.person = 2, .surname = "Two", .primary = true});
    w.Add(Name {.person = 2, .surname = "Three"});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);

    std::unique_ptr<WABSIndividual> a = c->Individual(1);
    std::unique_ptr<WABSName> name = a->PrimaryName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Surname(), QStringLiteral("Second"));
    EXPECT_EQ(name->GivenNames(), QStringLiteral("Ann Mary"));
    EXPECT_EQ(name->Prefix(), QStringLiteral("Dr"));
    EXPECT_EQ(name->Suffix(), QStringLiteral("Jr"));
    EXPECT_EQ(a->NameText(true), QStringLiteral("Dr Ann Mary Second Jr"));
    // The names not chosen appear as other events: the surname becomes the description, and the
    // name's tag type supplies the type name, so type 40 reads Residence. They carry no place.
    ASSERT_EQ(a->EventCount(sx::OtherEvent), 2);
    std::unique_ptr<WABSVitEvent> other = a->Event(sx::OtherEvent, 1);
    EXPECT_EQ(other->DescriptionText(), QStringLiteral("First"));
    EXPECT_EQ(other->TypeName(), QStringLiteral("Birth"));
    EXPECT_EQ(other->Place(), nullptr);
    std::unique_ptr<WABSVitEvent> third = a->Event(sx::OtherEvent, 2);
    EXPECT_EQ(third->DescriptionText(), QStringLiteral("Third"));
    EXPECT_EQ(third->TypeName(), QStringLiteral("Residence"));
    EXPECT_EQ(third->DateText(), QStringLiteral("1900"));
    // Positions start at 1, so both 0 and count + 1 return null.
    EXPECT_EQ(a->Event(sx::OtherEvent, 3), nullptr);
    EXPECT_EQ(a->Event(sx::OtherEvent, 0), nullptr);

    std::unique_ptr<WABSIndividual> b = c->Individual(2);
    EXPECT_EQ(b->Surname(), QStringLiteral("Two"));
    // One and Three remain, and neither has a tag name, which leaves just the separator.
    EXPECT_EQ(EventTypes(*b), QStringLiteral(","));
}

// Events are added out of order, 1930 before 1910, to show the sorting. The 1920 marriage made the
// family and is left out, but the civil marriage of 1921 between the same two people stays in the
// list. The sealing of 1925 moves to the couple.
TEST_F(TmgTest, OtherEventsLeaveOutMarriagesAndSealings)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "B");
    AddPerson(w, 2, 'F', "Ann", "A");
    w.Add(Event {.type = 40, .per1 = 1, .date = TmgDateCode(1930)});
    w.Add(Event {.type = 4, .per1 = 1, .per2 = 2, .date = TmgDateCode(1920)});
    w.Add(Event {.type = 26, .per1 = 1, .per2 = 2, .date = TmgDateCode(1921)});
    w.Add(Event {.type = 33, .per1 = 1, .per2 = 2, .date = TmgDateCode(1925)});
    w.Add(Event {.type = 40, .per1 = 1, .date = TmgDateCode(1910)});
    w.Add(Event {.type = 40, .per1 = 2, .date = TmgDateCode(1911)});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<WABSIndividual> a = c->Individual(1);
    // In time order (sort date), the marriage and the sealing left out.
    QStringList dates;
    for (qint32 i = 1; i <= a->EventCount(sx::OtherEvent); ++i)
        dates.append(
            a->Event(sx::OtherEvent, i)->TypeName() + QLatin1Char(' ') + a->Event(sx::OtherEvent, i)->DateText());
    EXPECT_EQ(dates,
        (QStringList {QStringLiteral("Residence 1910"), QStringLiteral("Marriage-Civil 1921"),
            QStringLiteral("Residence 1930")}));
    // The second principal's events are not the person's own.
    EXPECT_EQ(EventTypes(*c->Individual(2)), QStringLiteral("Residence"));

    // The sealing belongs to the couple of the marriage event.
    std::unique_ptr<WABSMarriage> m = c->Raredo(1);
    ASSERT_EQ(m->LDSEventCount(), 1);
    std::unique_ptr<WABSLDSEvent> sealing = m->LDSEvent(1);
    EXPECT_EQ(sealing->DateText(), QStringLiteral("1925"));
    EXPECT_EQ(sealing->EventType(), sx::LdsSealedToSpouseEvent);
    EXPECT_EQ(m->LDSEvent(2), nullptr);
    EXPECT_TRUE(c->HasSealingToSpouse(2, 0));
}

// Compares a family backed by a marriage event with one that rests on a parent relation alone. The
// first takes date, sort date, place, notes and citations from its event; the second returns null
// or empty values for them, so callers must check the pointers.
TEST_F(TmgTest, FamiliesWithAndWithoutAnEvent)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "B");
    AddPerson(w, 2, 'F', "Ann", "A");
    AddPerson(w, 3, 'M', "Kid", "B");
    const qint32 wedding = w.Add(Event {.type = 4,
        .per1 = 1,
        .per2 = 2,
        .date = TmgDateCode(1920, 5, 1),
        .sortDate = TmgDateCode(1920, 5, 2),
        .place = 9,
        .memo = "A fine day\r\nin May"});
    // The memo splits at $!& into three pieces. Blank pieces are dropped, the others trimmed, and
    // a caret goes together with the character after it, which gives Church, London.
    w.Add(Writer::Place {9, "  Church $!&$!&^xLondon"});
    w.Add(Writer::Source {.id = 3, .type = 1});
    w.Add(Writer::SourceType {1, "Parish register"});
    w.Add(Writer::Citation {'E', wedding, 3, "page 12"});
    // Same event number but another record kind, so it must not be counted among the marriage's
    // citations.
    w.Add(Writer::Citation {'N', wedding, 3, "not this one"});
    // The father belongs to the couple in family 1, yet a relation to him alone does not put the
    // child there. It makes family 2 with one spouse, which is why two families are expected.
    w.Add(Relation {3, 1, 70});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->RaredoCount(), 2);

    std::unique_ptr<WABSMarriage> m = c->Raredo(1);
    EXPECT_FALSE(m->NoRaredoRecord());
    EXPECT_EQ(m->SpouseCount(), 2);
    EXPECT_EQ(m->MarriageDateText(), QStringLiteral("1 May 1920"));
    EXPECT_EQ(m->SortDateText(), QStringLiteral("2 May 1920"));
    EXPECT_EQ(m->MarriagePlaceText(), QStringLiteral("Church, London"));
    EXPECT_EQ(m->MarriageText(), QStringLiteral("1 May 1920, Church, London"));
    EXPECT_EQ(m->NotesText(), QStringLiteral("A fine day\r\nin May"));
    EXPECT_EQ(m->RecordText(), QString());
    ASSERT_EQ(m->CitationCount(), 1);
    EXPECT_EQ(m->Citation(2), nullptr);
    EXPECT_EQ(m->CitationsText(), QStringLiteral("1) page 12, Parish register"));

    // The father's relationship with no mother: a family of his own.
    std::unique_ptr<WABSMarriage> alone = c->Raredo(2);
    EXPECT_TRUE(alone->NoRaredoRecord());
    EXPECT_EQ(alone->SpouseCount(), 1);
    EXPECT_EQ(alone->Notes(), nullptr);
    EXPECT_EQ(alone->MarriageDate(), nullptr);
    EXPECT_EQ(alone->SortDate(), nullptr);
    EXPECT_EQ(alone->MarriagePlaceText(), QString());
    EXPECT_EQ(alone->CitationCount(), 0);
    EXPECT_EQ(alone->LDSEventCount(), 0);
    EXPECT_EQ(alone->ChildCount(), 1);
}

// Empty pieces leave no stray commas: place 3 has separators and blanks only and reads as empty. A
// place number without a record, 99, gives the same empty text.
TEST_F(TmgTest, PlaceMemoPieces)
{
    Writer w = NewProject();
    const std::pair<qint32, QByteArray> places[] = {
        {1, "  St Mary  $!&$!&^xSpringfield"}, {2, "A$!&B$!&C$!&D"}, {3, "$!&  $!&"},
        {4, "^"}, // a caret alone loses everything after it
    };
    for (const auto& [id, memo] : places)
        w.Add(Writer::Place {id, memo});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(WTMGPlace(c.get(), 1).PlaceText(), QStringLiteral("St Mary, Springfield"));
    EXPECT_EQ(WTMGPlace(c.get(), 2).PlaceText(), QStringLiteral("A, B, C, D"));
    EXPECT_EQ(WTMGPlace(c.get(), 3).PlaceText(), QString());
    EXPECT_EQ(WTMGPlace(c.get(), 4).PlaceText(), QString());
    EXPECT_EQ(WTMGPlace(c.get(), 99).PlaceText(), QString());
    EXPECT_EQ(WTMGPlace(c.get(), 1).Citation(1), nullptr);
    EXPECT_EQ(WTMGPlace(c.get(), 1).Note(), nullptr);
}

// Person 3 has three witness records, and the one marked primary is skipped, leaving two. Person 1
// is a principal of the wedding, so his record for it does not count either. The description is
// built from the tag name, the principals and the place.
TEST_F(TmgTest, WitnessesOfOthersEvents)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "Brown");
    AddPerson(w, 2, 'F', "Ann", "Ash");
    AddPerson(w, 3, 'M', "Wit", "Ness");
    const qint32 wedding = w.Add(Event {.type = 4, .per1 = 1, .per2 = 2, .date = TmgDateCode(1920), .place = 4});
    const qint32 census = w.Add(Event {.type = 40, .per1 = 2, .date = TmgDateCode(1930)});
    w.Add(Writer::Place {4, "Chapel"});
    w.Add(Writer::Witness {3, wedding});
    w.Add(Writer::Witness {3, census, true}); // marked primary: not a witness
    w.Add(Writer::Witness {1, wedding}); // a principal of the event itself
    w.Add(Writer::Witness {3, 999}); // an event that is not there
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<WABSIndividual> witness = c->Individual(3);
    ASSERT_EQ(witness->WitnessCount(), 2);
    std::unique_ptr<WABSWitness> seen = witness->Witness(1);
    EXPECT_EQ(seen->DescriptionText(), QStringLiteral("Marriage: Bob Brown, Ann Ash, Chapel"));
    EXPECT_EQ(seen->DateText(), QStringLiteral("1920"));
    EXPECT_EQ(seen->SortDateText(), QStringLiteral("1920"));
    EXPECT_EQ(seen->PrincipalNumber(), 1);
    EXPECT_EQ(seen->SecondPrincipalNumber(), 2);
    // A record whose event does not exist still takes a position. The object is there, but its
    // text is empty, its date null and its principal number 0.
    std::unique_ptr<WABSWitness> missing = witness->Witness(2);
    EXPECT_EQ(missing->DescriptionText(), QString());
    EXPECT_EQ(missing->Date(), nullptr);
    EXPECT_EQ(missing->PrincipalNumber(), 0);
    EXPECT_EQ(witness->Witness(3), nullptr);
    EXPECT_EQ(c->Individual(1)->WitnessCount(), 0);
}

// A source description comes from a template in which bracketed elements are replaced by fields of
// the source. The source type supplies the template unless the source has a form of its own.
TEST_F(TmgTest, SourcesAndCitations)
{
    Writer w = NewProject();
    AddPerson(w, 1, 'M', "Bob", "Brown");
    const qint32 birth = w.Add(Event {.type = 2, .per1 = 1, .date = TmgDateCode(1900)});
    // An element's number counts the fields from 1, while this list counts from 0: [AUTHOR] is 6
    // and reads info[5], [TITLE] is 1 and reads info[0], [PUB] is 15 and reads info[14].
    QByteArrayList info(16, QByteArray());
    info[5] = "J. Smith";
    info[14] = "London, 1901";
    info[0] = "Register of births";
    w.Add(Writer::Source {.id = 10,
        .type = 5,
        .info = info.join("$!&"),
        .title = "Births",
        .text = "Line 1\r\nLine 2",
        .abbrev = " REG  "});
    // Its own form takes the place of the type's template. There is no info to fill [TITLE], so
    // the element disappears and the description ends after the colon and blank.
    w.Add(Writer::Source {.id = 11, .type = 5, .form = "Own form: [TITLE]", .abbrev = "X"});
    w.Add(Writer::SourceType {5, "[AUTHOR], <[TITLE]>, [PUB]."});
    w.Add(Writer::Element {"[AUTHOR]", 6});
    w.Add(Writer::Element {"[TITLE]", 1});
    w.Add(Writer::Element {"[PUB]", 15});
    w.Add(Writer::Citation {'E', birth, 10, "entry 7"});
    w.Add(Writer::Citation {'E', birth, 11});
    w.Add(Writer::Citation {'E', birth, 0, "no source"});
    w.Add(Writer::Citation {'X', birth, 10, "another kind"});
    auto c = Load(w);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->SourceCount(), 2);
    EXPECT_EQ(c->Source(3), nullptr);

    std::unique_ptr<WABSSource> s = c->Source(1);
    EXPECT_EQ(s->Author(), QStringLiteral("J. Smith"));
    // The title comes from the title field, whereas [TITLE] in the description comes from info[0],
    // Register of births. The angle brackets of the template do not show in the result.
    EXPECT_EQ(s->Title(), QStringLiteral("Births"));
    EXPECT_EQ(s->Publication(), QStringLiteral("London, 1901"));
    EXPECT_EQ(s->Abbreviation(), QStringLiteral("REG"));
    EXPECT_EQ(s->CallNumber(), QString());
    EXPECT_EQ(s->RepositoryNumber(), 0);
    EXPECT_FALSE(s->HasNote());
    EXPECT_FALSE(s->HasRepository());
    EXPECT_TRUE(s->HasText());
    EXPECT_EQ(s->Text()->JoinedText(QStringLiteral("|")), QStringLiteral("Line 1|Line 2"));
    EXPECT_EQ(s->DescriptionText(), QStringLiteral("J. Smith, Register of births, London, 1901."));
    EXPECT_EQ(s->DisplayNote()->JoinedText(QString()), s->DescriptionText());

    std::unique_ptr<WABSSource> own = c->Source(2);
    EXPECT_EQ(own->DescriptionText(), QStringLiteral("Own form: "));
    EXPECT_FALSE(own->HasText());
    EXPECT_EQ(own->Text(), nullptr);
    EXPECT_EQ(own->Author(), QString());

    std::unique_ptr<WABSVitEvent> event = c->Individual(1)->Event(sx::BirthEvent, 1);
    // The citation with source 0 counts and returns a null Source(), so callers must check it. The
    // one of kind X does not count.
    ASSERT_EQ(event->CitationCount(), 3);
    std::unique_ptr<WABSCitation> first = event->Citation(1);
    EXPECT_EQ(first->DetailText(), QString());
    // The citation's memo arrives as its note, while DetailText() stays empty; a citation without
    // a memo has a null note.
    EXPECT_EQ(first->Note()->JoinedText(QString()), QStringLiteral("entry 7"));
    ASSERT_NE(first->Source(), nullptr);
    EXPECT_EQ(first->Source()->Title(), QStringLiteral("Births"));
    EXPECT_EQ(event->Citation(2)->Note(), nullptr);
    EXPECT_EQ(event->Citation(3)->Source(), nullptr);
}
