// Edge cases of single record layouts: name parts, event and ordinance
// existence, LDS places and text dates, header letters, sources.
#include "PafFixtures.h"

#include "ModelTypes.h"
#include "ReaderFactory.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSSource.h"
#include "WABSVitEvent.h"
#include "WPAF3Collection.h"
#include "WPAF4Collection.h"
#include "WPAF5Collection.h"

#include <gtest/gtest.h>

using namespace paftest;

namespace {

// A blank goes before each later part that isn't empty, whether or not anything stands before it.
// So "", "Adam", "Lee" gives " Adam Lee" with a leading blank, while "Eve", "", "Ann" gives "Eve
// Ann" with a single one.
TEST(PafRecords, Paf34GivenNamePartsKeepTheirBlanks)
{
    for (int version : {3, 4}) {
        Writer w(version);
        Person p;
        p.given = {"", "Adam", "Lee"};
        p.surname = "Ray";
        Person q;
        q.given = {"Eve", "", "Ann"};
        w.people = {p, q};
        std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Individual(1)->GivenNames(), QStringLiteral(" Adam Lee")) << version;
        EXPECT_EQ(c->Individual(2)->GivenNames(), QStringLiteral("Eve Ann")) << version;
        EXPECT_EQ(c->Individual(2)->PrimaryName()->Surname(), QString()) << version;
    }
}

// PAF 5 keeps the whole name in one text, with the surname between slashes. The table fixes how
// the text is divided and which blanks survive.
TEST(PafRecords, Paf5NameTextSplitsAtSlashes)
{
    struct Case {
        const char* text;
        const char* given;
        const char* surname;
        const char* suffix;
    };
    // Given names and suffix are trimmed at their ends but keep inner blanks, while the surname
    // keeps its blanks. Without a second slash the rest of the text is the surname, and with no
    // slash at all the whole text is the given names.
    const Case cases[] = {
        {"John  Adam /Smith/ Jr ", "John  Adam", "Smith", "Jr"},
        {" Ann Mary ", "Ann Mary", "", ""},
        {"/van Dyke/", "", "van Dyke", ""},
        {"Jo / Doe ", "Jo", " Doe ", ""},
        {"Jo //III", "Jo", "", "III"},
        {"\xC3\x89mile /Zola/", "\u00C9mile", "Zola", ""},
        {"", "", "", ""},
    };
    Writer w(5);
    for (const Case& k : cases) {
        Person p;
        p.nameText = QByteArray(k.text);
        w.people.append(p);
    }
    Person longName;
    // The two parts are 300 and 280 bytes long, and the writer stores this name uncut. The limit
    // of 255 characters seen below is therefore the reader's, applied to each part on its own.
    longName.nameText = QByteArray(300, 'g') + " /" + QByteArray(280, 's') + "/";
    w.people.append(longName);
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        std::unique_ptr<WABSName> name = c->Individual(i + 1)->PrimaryName();
        EXPECT_EQ(name->GivenNames(), QString::fromUtf8(cases[i].given)) << cases[i].text;
        EXPECT_EQ(name->Surname(), QString::fromUtf8(cases[i].surname)) << cases[i].text;
        EXPECT_EQ(name->Suffix(), QString::fromUtf8(cases[i].suffix)) << cases[i].text;
        EXPECT_EQ(name->Prefix(), QString());
    }
    // The long name was added after the seven table rows, so it is person 8.
    std::unique_ptr<WABSName> cut = c->Individual(static_cast<qint32>(std::size(cases)) + 1)->PrimaryName();
    EXPECT_EQ(cut->GivenNames(), QString(255, u'g'));
    EXPECT_EQ(cut->Surname(), QString(255, u's'));
}

// Three cases in one person: birth has a date but only -1 as place parts, death has neither date
// nor place, and burial has a date and one part that is 0. Only the burial counts as an event.
TEST(PafRecords, VitalEventNeedsADateOrPlaceAndAPlacePartThatIsNotMinusOne)
{
    for (int version : {3, 4}) {
        Writer w(version);
        Person p;
        p.birth.date = Day(version, 1900, 1, 1);
        // Raw fields are stored as they stand. A place given as text could not produce -1, because
        // the writer turns text into an address or 0.
        p.birth.rawPlaceFields = QList<qint32> {-1, -1, -1, -1};
        p.burial.date = Day(version, 1950, 1, 1);
        p.burial.rawPlaceFields = QList<qint32> {-1, 0, -1, -1};
        w.people = {p};
        std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
        ASSERT_NE(c, nullptr);
        std::unique_ptr<WABSIndividual> ind = c->Individual(1);
        EXPECT_EQ(ind->Event(sx::BirthEvent, 1), nullptr) << version;
        EXPECT_EQ(ind->Event(sx::DeathEvent, 1), nullptr) << version;
        ASSERT_NE(ind->Event(sx::BurialEvent, 1), nullptr) << version;
        // The separator stays even when the place is empty, hence the comma and blank at the end.
        EXPECT_EQ(ind->EventText(sx::BurialEvent), QStringLiteral("1 Jan 1950, ")) << version;
        // Vital events of PAF 3 and 4 carry no note.
        EXPECT_FALSE(ind->Event(sx::BurialEvent, 1)->HasNote());
        EXPECT_EQ(ind->Event(sx::BurialEvent, 1)->Note(), nullptr);
    }
}

// An ordinance may carry its date as text. The reader brings it into the usual form, so "12 MAR
// 1990" comes back as "12 Mar 1990".
TEST(PafRecords, Paf34LdsTextDatesAndNotes)
{
    for (int version : {3, 4}) {
        Writer w(version);
        w.notes = {"Ordinance note"};
        Person p;
        p.baptism.dateText = "12 MAR 1990";
        // This is a note number, counted from 1, and refers to the single entry of w.notes.
        p.baptism.note = 1;
        p.endowment.date = Day(version, 1991, 4, 5);
        w.people = {p};
        std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
        ASSERT_NE(c, nullptr);
        std::unique_ptr<WABSIndividual> ind = c->Individual(1);
        std::unique_ptr<WABSLDSEvent> baptism = ind->LDSEvent(sx::LdsBaptismEvent);
        ASSERT_NE(baptism, nullptr) << version;
        EXPECT_EQ(baptism->DateText(), QStringLiteral("12 Mar 1990")) << version;
        EXPECT_TRUE(baptism->HasNote());
        EXPECT_EQ(baptism->NoteText(), QStringLiteral("Ordinance note"));
        EXPECT_EQ(baptism->PlaceText(), QString());
        EXPECT_FALSE(baptism->HasTemple());
        std::unique_ptr<WABSLDSEvent> endowment = ind->LDSEvent(sx::LdsEndowmentEvent);
        ASSERT_NE(endowment, nullptr);
        EXPECT_FALSE(endowment->HasNote());
        EXPECT_EQ(endowment->Note(), nullptr);
    }
}

// With no temple given, the place comes from the parts in the person's extension record. Empty
// parts are skipped, so "Provo", "", "Utah" gives "Provo, Utah". A family has no such record, and
// its sealing is left without a place.
TEST(PafRecords, Paf4LdsPlaceFallsBackToTheExtensionForIndividualsOnly)
{
    Writer w(4);
    Person p;
    p.baptism.date = Day(4, 1990, 1, 1);
    p.ldsPlace = {"Provo", "", "Utah"};
    // The second, empty person is there so that the wife number 2 refers to an existing record.
    w.people = {p, Person {}};
    Family f;
    f.husband = 1;
    f.wife = 2;
    f.sealing.date = Day(4, 1992, 1, 1);
    w.families = {f};
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<WABSLDSEvent> baptism = c->Individual(1)->LDSEvent(sx::LdsBaptismEvent);
    ASSERT_NE(baptism, nullptr);
    EXPECT_EQ(baptism->PlaceText(), QStringLiteral("Provo, Utah"));
    EXPECT_FALSE(baptism->HasTemple());
    std::unique_ptr<WABSLDSEvent> sealing = c->Raredo(1)->LDSEvent(1);
    ASSERT_NE(sealing, nullptr);
    EXPECT_EQ(sealing->PlaceText(), QString());
    EXPECT_EQ(c->Raredo(1)->LDSEventCount(), 1);
}

// HasTemple follows a flag byte of the record, not the text. With a temple name but no flag,
// PlaceText returns the name while HasTemple stays false.
TEST(PafRecords, Paf5TempleFlagAndOrdinanceCitations)
{
    Writer w(5);
    w.citations = {Citation {"Temple record", 0, 0, 0}};
    Person p;
    p.baptism.date = Day(5, 1990, 1, 1);
    p.baptism.temple = "SLAKE";
    p.baptism.citation = 1;
    p.endowment.date = Day(5, 1991, 1, 1);
    p.endowment.temple = "Salt Lake City";
    w.people = {p};
    std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<WABSIndividual> ind = c->Individual(1);
    std::unique_ptr<WABSLDSEvent> baptism = ind->LDSEvent(sx::LdsBaptismEvent);
    EXPECT_EQ(baptism->PlaceText(), QStringLiteral("SLAKE"));
    EXPECT_FALSE(baptism->HasTemple());
    EXPECT_EQ(baptism->CitationCount(), 1);
    EXPECT_EQ(baptism->Citation(1)->DetailText(), QStringLiteral("Temple record"));
    EXPECT_EQ(baptism->Citation(2), nullptr);
    // The PAF 5 ordinance block is written without a note number, unlike the one of PAF 3 and 4.
    EXPECT_FALSE(baptism->HasNote());
    EXPECT_EQ(ind->LDSEvent(sx::LdsEndowmentEvent)->PlaceText(), QStringLiteral("Salt Lake City"));
}

// Absent parts are reported in two ways: a family gives null for its missing sealing, date and
// notes, whereas a source always hands out a note object, which then has no lines. Test HasNote,
// not the pointer, for sources.
TEST(PafRecords, FamilyWithoutSealingAndSourceWithoutNote)
{
    for (int version : {3, 4, 5}) {
        Writer w(version);
        w.people = {Person {}, Person {}};
        Family f;
        f.husband = 1;
        f.wife = 2;
        w.families = {f};
        w.sources = {Source {"A", "T", "", "", -1, 0, 0}};
        std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
        ASSERT_NE(c, nullptr);
        std::unique_ptr<WABSMarriage> fam = c->Raredo(1);
        EXPECT_EQ(fam->LDSEventCount(), 0) << version;
        EXPECT_EQ(fam->LDSEvent(1), nullptr) << version;
        EXPECT_EQ(fam->MarriageDate(), nullptr) << version;
        EXPECT_EQ(fam->ChildCount(), 0) << version;
        EXPECT_EQ(fam->Notes(), nullptr) << version;
        std::unique_ptr<WABSSource> s = c->Source(1);
        EXPECT_FALSE(s->HasNote()) << version;
        ASSERT_NE(s->Note(), nullptr) << version;
        EXPECT_TRUE(s->Note()->Lines().isEmpty()) << version;
        EXPECT_FALSE(s->HasRepository()) << version;
        EXPECT_FALSE(s->HasText()) << version;
        // Empty publication and call number leave no stray separators behind.
        EXPECT_EQ(s->DescriptionText(), QStringLiteral("A, T")) << version;
    }
}

// Four capital letters have a text. Unknown letters and the lower case form give an empty value,
// but the row itself stays in the list.
TEST(PafRecords, Paf34PrintIdentifierLetters)
{
    const std::pair<char, const char*> cases[]
        = {{'A', "AFN"}, {'I', "ID"}, {'N', "None"}, {'R', "RIN/MRIN"}, {'Q', ""}, {'a', ""}};
    for (const auto& [letter, text] : cases) {
        Writer w(3);
        w.header.printIdentifier = letter;
        std::unique_ptr<WPAFCollection> c = OpenLoaded(w);
        ASSERT_NE(c, nullptr);
        const QList<HeaderRec> rows = c->HeaderInfo();
        // The fatal check has to come before rows[4] is read, as an index past the end of the list
        // is not allowed.
        ASSERT_GE(rows.size(), 5);
        EXPECT_EQ(rows[4].Label, QStringLiteral("Print Identifier"));
        EXPECT_EQ(rows[4].Value, QLatin1String(text)) << letter;
    }
}

// The file name is the same for the three versions, so the choice must come from the bytes in the
// file.
TEST(PafRecords, FactoryPicksTheGenerationBySignature)
{
    for (int version : {3, 4, 5}) {
        Writer w = SampleFamily(version);
        const QString path = WriteTemp(w, QStringLiteral("Family.PAF"));
        QString message;
        std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(path, message);
        ASSERT_NE(c, nullptr) << version;
        EXPECT_EQ(message, QString());
        EXPECT_EQ(c->FileKind(), sx::PafFile);
        // Each cast is compared with the version, so the three lines also fail if the object
        // counts as a second generation besides the right one.
        EXPECT_EQ(dynamic_cast<WPAF3Collection*>(c.get()) != nullptr, version == 3);
        EXPECT_EQ(dynamic_cast<WPAF4Collection*>(c.get()) != nullptr, version == 4);
        EXPECT_EQ(dynamic_cast<WPAF5Collection*>(c.get()) != nullptr, version == 5);
        // The factory returns a collection that is not loaded yet. Load and then AfterLoad have to
        // run before people are counted or fetched.
        ASSERT_TRUE(c->Load());
        c->AfterLoad();
        EXPECT_EQ(c->IndividualCount(), 4);
        EXPECT_EQ(c->Individual(1)->GivenNames(), QStringLiteral("John Adam"));
    }
}

} // namespace
