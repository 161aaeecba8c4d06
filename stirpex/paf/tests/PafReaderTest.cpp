// The sample family read back by each generation's reader.
#include "PafFixtures.h"

#include "IniFile.h"
#include "ModelTypes.h"
#include "PendingMessages.h"
#include "WABSAddress.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSPlace.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WABSVitEvent.h"
#include "WDate.h"
#include "WOptions.h"
#include "WPAFCollection.h"

#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace paftest;

namespace {

// Each test runs once for each PAF generation. SetUp writes the sample family in the layout of the
// version given as parameter, opens and loads it, and the test reads it back through m_paf. Where
// the generations can't store the same things, the tests branch on Version().
class PafSample : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // Options and the ini file outlive a single test, so both are cleared before the file is
        // opened. Otherwise a switch changed by one test, such as SortChildren, could alter what
        // the next one reads.
        WOptions::Forget();
        QFile::remove(sx::IniFilePath());
        m_writer = std::make_unique<Writer>(SampleFamily(GetParam()));
        m_paf = OpenLoaded(*m_writer);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which is why the
        // tests use m_paf without checking it for null.
        ASSERT_NE(m_paf, nullptr);
    }
    // Drops options the test has changed, so that they don't reach tests outside this fixture
    // either.
    void TearDown() override { WOptions::Forget(); }

    int Version() const { return GetParam(); }

    std::unique_ptr<Writer> m_writer;
    std::unique_ptr<WPAFCollection> m_paf;
};

// Returns the value of the first row with this label. An absent row gives "<missing>" rather than
// an empty string, so it can't be mistaken for a row that is there but has no value.
QString Row(const QList<HeaderRec>& rows, const char* label)
{
    for (const HeaderRec& r : rows)
        if (r.Label == QLatin1String(label))
            return r.Value;
    return QStringLiteral("<missing>");
}

// The sample has five person records, of which number 3 is deleted. Display numbers count only the
// living, so 1, 2, 3, 4 stand for records 1, 2, 4, 5, and callers must not mix the two numberings.
TEST_P(PafSample, DeletedRinIsSkippedByTheDisplayNumbers)
{
    WPAFCollection& c = *m_paf;
    EXPECT_EQ(c.FileKind(), sx::PafFile);
    EXPECT_EQ(c.IndividualCount(), 4);
    const qint32 rins[] = {1, 2, 4, 5};
    for (qint32 n = 1; n <= 4; ++n)
        EXPECT_EQ(c.DisplayToRecord(n), rins[n - 1]) << n;
    // The way back has two kinds of failure: -1 for a record that exists but is deleted, 0 for a
    // number past the last record.
    EXPECT_EQ(c.RecordToDisplay(3), -1);
    EXPECT_EQ(c.RecordToDisplay(4), 3);
    EXPECT_EQ(c.RecordToDisplay(6), 0);
    EXPECT_EQ(c.DeletedIndividuals(), 1);
    EXPECT_EQ(c.DeletedRaredos(), 1);

    // Ids are record numbers given as text, and the result is a display number: "4" gives 3.
    // Deleted and unknown numbers keep their -1 and 0, and text that is not a positive number
    // counts as unknown.
    const std::pair<const char*, qint32> ids[]
        = {{"4", 3}, {"5", 4}, {"3", -1}, {"12", 0}, {"abc", 0}, {"-4", 0}, {"", 0}};
    for (const auto& [id, display] : ids)
        EXPECT_EQ(c.FindIndividualById(QString::fromLatin1(id)), display) << id;

    // Individual takes a display number, so 3 fetches record 4. Numbers outside 1 to 4 give null.
    std::unique_ptr<WABSIndividual> ben = c.Individual(3);
    ASSERT_NE(ben, nullptr);
    EXPECT_EQ(ben->IdText(), QStringLiteral("4"));
    EXPECT_EQ(ben->GivenNames(), QStringLiteral("Ben"));
    EXPECT_EQ(c.Individual(0), nullptr);
    EXPECT_EQ(c.Individual(5), nullptr);
    EXPECT_EQ(c.Individual(-1), nullptr);
}

// Checks one fully filled person. The name prefix is expected only from PAF 4, because the writer
// stores it in the extension record that only this generation has.
TEST_P(PafSample, PersonNamesEventsAndDates)
{
    std::unique_ptr<WABSIndividual> john = m_paf->Individual(1);
    ASSERT_NE(john, nullptr);
    std::unique_ptr<WABSName> name = john->PrimaryName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GivenNames(), QStringLiteral("John Adam"));
    EXPECT_EQ(name->Surname(), QStringLiteral("Smith"));
    EXPECT_EQ(name->Suffix(), QStringLiteral("Jr"));
    EXPECT_EQ(name->Prefix(), Version() == 4 ? QStringLiteral("Dr") : QString());
    EXPECT_EQ(name->CitationCount(), 0);
    EXPECT_EQ(name->Note(), nullptr);
    EXPECT_EQ(john->Sex(), QLatin1Char('M'));
    EXPECT_EQ(john->RefText(), QStringLiteral("R1"));
    EXPECT_EQ(john->AfnText(), QStringLiteral("AFN1"));

    // The qualifier of the date becomes the word before it, and the separate place parts are
    // joined with a comma and a blank.
    EXPECT_EQ(john->EventDateText(sx::BirthEvent), QStringLiteral("Abt 6 Jan 1952"));
    EXPECT_EQ(john->EventPlaceText(sx::BirthEvent), QStringLiteral("Boston, Suffolk, Massachusetts, USA"));
    EXPECT_EQ(john->EventDateText(sx::DeathEvent), QStringLiteral("4 Mar 2010"));
    EXPECT_EQ(john->EventPlaceText(sx::DeathEvent), QStringLiteral("Salem"));
    // An event without data is null, not an empty object, so callers have to test the pointer
    // before reading a date or place.
    EXPECT_EQ(john->Event(sx::ChristeningEvent, 1), nullptr);
    EXPECT_EQ(john->Event(sx::BurialEvent, 1), nullptr);
    EXPECT_EQ(john->EventCount(sx::BirthEvent), 1);
    // The top bit of the type is ignored.
    ASSERT_NE(john->Event(sx::BirthEvent | 0x80, 1), nullptr);
    EXPECT_EQ(john->Event(sx::BirthEvent, 1)->EventType(), sx::BirthEvent);

    ASSERT_NE(john->ChangedDate(), nullptr);
    EXPECT_EQ(john->ChangedDate()->DisplayText(), QStringLiteral("1 Jan 2000"));
    // The writer puts a creation date into PAF 3 and 4 records only. In PAF 5 the reader must
    // report it as absent.
    if (Version() == 5) {
        EXPECT_EQ(john->CreatedDate(), nullptr);
    } else {
        ASSERT_NE(john->CreatedDate(), nullptr);
        EXPECT_EQ(john->CreatedDate()->DisplayText(), QStringLiteral("1 Jan 1999"));
    }
    std::unique_ptr<WABSIndividual> mary = m_paf->Individual(2);
    EXPECT_EQ(mary->Sex(), QLatin1Char('F'));
    EXPECT_EQ(mary->ChangedDate(), nullptr);
    EXPECT_EQ(mary->RefText(), QString());
}

// Follows the numbers from a person to citations, from a citation to its source, and from there to
// the repository and notes.
TEST_P(PafSample, CitationsSourcesAndRepositories)
{
    std::unique_ptr<WABSIndividual> john = m_paf->Individual(1);
    // Citations form chains through their next numbers. The person starts at page 12 and counts 3,
    // the birth starts at page 13 and counts 2, the marriage in a later test starts at page 14 and
    // counts 1, as when each enters the same chain one record further on.
    ASSERT_EQ(john->CitationCount(), 3);
    EXPECT_EQ(john->Citation(1)->DetailText(), QStringLiteral("Page 12"));
    EXPECT_EQ(john->Citation(3)->DetailText(), QStringLiteral("Page 14"));
    // Positions start at 1, and both ends of the range give null.
    EXPECT_EQ(john->Citation(4), nullptr);
    EXPECT_EQ(john->Citation(0), nullptr);
    std::unique_ptr<WABSVitEvent> birth = john->Event(sx::BirthEvent, 1);
    EXPECT_EQ(birth->CitationCount(), 2);
    EXPECT_EQ(birth->Citation(1)->DetailText(), QStringLiteral("Page 13"));
    // The place of an event reports the same number of citations as the event itself.
    EXPECT_EQ(birth->Place()->CitationCount(), 2);

    std::unique_ptr<WABSSource> source = john->Citation(1)->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Author(), QStringLiteral("Parish clerk"));
    EXPECT_EQ(source->Title(), QStringLiteral("Register of births"));
    EXPECT_EQ(source->Publication(), QStringLiteral("1900"));
    EXPECT_EQ(source->CallNumber(), QStringLiteral("CN-7"));
    EXPECT_EQ(source->RepositoryNumber(), 1);
    EXPECT_TRUE(source->HasRepository());
    EXPECT_TRUE(source->HasNote());
    EXPECT_EQ(source->Note()->JoinedText(QStringLiteral(" ")), QStringLiteral("Source note"));
    // The source text is a note number that the writer stores for PAF 4 and 5 only. For PAF 3 both
    // HasText and the pointer must say that there is none.
    EXPECT_EQ(source->HasText(), Version() != 3);
    if (Version() == 3) {
        EXPECT_EQ(source->Text(), nullptr);
    } else {
        EXPECT_EQ(source->Text()->Lines(), QStringList {QStringLiteral("The text of the source")});
    }
    // The citation text is its own detail followed by the author, title, publication, call number
    // and note of the source, joined with a comma and a blank.
    EXPECT_EQ(john->Citation(1)->CitationText(),
        QStringLiteral("Page 12, Parish clerk, Register of births, 1900, CN-7, Source note"));

    std::unique_ptr<WABSRepo> repo = m_paf->Repository(1);
    EXPECT_EQ(repo->Name(), QStringLiteral("County archive"));
    std::unique_ptr<WABSAddress> a = repo->Address();
    EXPECT_EQ(a->AddressText(), QStringLiteral("Main street 1"));
    EXPECT_EQ(a->Line1(), QStringLiteral("Springfield"));
    EXPECT_EQ(a->Line2(), QStringLiteral("Oregon"));
    // The writer fills no field for the city, so its zero bytes must read as an empty string.
    EXPECT_EQ(a->City(), QString());
    EXPECT_EQ(a->Phone(), QStringLiteral("555-0100"));
    EXPECT_EQ(repo->ExtraInfo(), nullptr);
    EXPECT_EQ(m_paf->Repository(0), nullptr);
    EXPECT_EQ(m_paf->Source(1)->Title(), QStringLiteral("Register of births"));
    // Number 2 is past the count of 1 but still inside the block allocated for sources, which
    // holds 17 records of 479 bytes or 16 of 507. The zeroed slot reads as a source without a
    // title, not as null.
    EXPECT_EQ(m_paf->Source(2)->Title(), QString());
    EXPECT_EQ(m_paf->SourceCount(), 1);
}

TEST_P(PafSample, NotesJoinTheirRecordsAndSplitAtCarriageReturns)
{
    std::unique_ptr<WABSIndividual> john = m_paf->Individual(1);
    std::unique_ptr<WABSNote> note = john->Notes();
    ASSERT_NE(note, nullptr);
    // PAF 5 also drops line feeds; the join trims the lines after the first.
    if (Version() == 5) {
        // The extra parentheses keep the preprocessor from taking the commas inside the braces as
        // separators of macro arguments.
        EXPECT_EQ(note->Lines(), (QStringList {"First line", "Second line", "Third"}));
    }
    EXPECT_EQ(note->JoinedText(QStringLiteral("|")), QStringLiteral("First line|Second line|Third"));

    // Three note-text records, a two-byte letter across the first boundary.
    const QString expected = QString(243, u'a') + QStringLiteral("\u00E9tail") + QString(300, u'b');
    // In UTF-8 the expected text is 243 + 2 + 4 + 300 = 549 bytes. With the 244 bytes a PAF 3 or 4
    // note record holds, the first record ends after one byte of the two-byte letter, so records
    // have to be joined before they are decoded.
    std::unique_ptr<WABSMarriage> family = m_paf->Raredo(1);
    EXPECT_EQ(family->NotesText(), expected);
    EXPECT_EQ(m_paf->Note(2)->JoinedText(QString()), expected);
    EXPECT_EQ(m_paf->Note(0), nullptr);
    EXPECT_EQ(m_paf->Individual(2)->Notes(), nullptr);
    // The count covers whole notes. Continuation records are numbered after the last note and
    // don't add to it.
    EXPECT_EQ(m_paf->NoteCount(), 4);
}

// Spouses and children are given as display numbers: Ben is record 4 but child number 3, since
// record 3 is deleted.
TEST_P(PafSample, FamilySpousesChildrenAndMarriage)
{
    WPAFCollection& c = *m_paf;
    EXPECT_EQ(c.RaredoCount(), 2);
    std::unique_ptr<WABSMarriage> f = c.Raredo(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->HusbandNumber(), 1);
    EXPECT_EQ(f->WifeNumber(), 2);
    EXPECT_EQ(f->SpouseCount(), 2);
    EXPECT_EQ(f->OtherSpouse(1), 2);
    ASSERT_EQ(f->ChildCount(), 2);
    EXPECT_EQ(f->Child(1), 3);
    EXPECT_EQ(f->Child(2), 4);
    // A position past the last child gives 0, which is no valid person number.
    EXPECT_EQ(f->Child(3), 0);
    EXPECT_EQ(f->MarriageDateText(), QStringLiteral("1975"));
    EXPECT_EQ(f->MarriagePlaceText(), QStringLiteral("Boston"));
    EXPECT_EQ(f->CitationCount(), 1);
    EXPECT_EQ(f->Citation(1)->DetailText(), QStringLiteral("Page 14"));
    EXPECT_EQ(f->Citation(2), nullptr);
    ASSERT_EQ(f->LDSEventCount(), 1);
    std::unique_ptr<WABSLDSEvent> sealing = f->LDSEvent(1);
    EXPECT_EQ(sealing->DateText(), QStringLiteral("1 Jun 1976"));
    EXPECT_EQ(sealing->PlaceText(), QStringLiteral("LOGAN"));
    EXPECT_EQ(f->RecordText(), QString());

    // Ada (born 1978) goes before Ben (born 1980).
    f->SortChildren();
    EXPECT_EQ(f->Child(1), 4);
    EXPECT_EQ(f->Child(2), 3);
    // The switch must turn SortChildren into a no-op. A newly fetched family is needed for this
    // check, because the call above has already reordered the children inside f.
    WOptions::SetBool(WOpt::SortChildren, false);
    std::unique_ptr<WABSMarriage> unsorted = c.Raredo(1);
    unsorted->SortChildren();
    EXPECT_EQ(unsorted->Child(1), 3);

    EXPECT_EQ(c.FatherOf(3), 1);
    EXPECT_EQ(c.MotherOf(3), 2);
    EXPECT_TRUE(c.HasChildren(1));
    std::unique_ptr<WABSIndividual> john = c.Individual(1);
    EXPECT_EQ(john->SpouseRaredoCount(), 1);
    EXPECT_EQ(john->SpouseRaredo(1), 1);
    EXPECT_FALSE(john->HasNoSpouseRaredo());
    EXPECT_TRUE(john->HasNoParents());
    std::unique_ptr<WABSIndividual> ben = c.Individual(3);
    EXPECT_EQ(ben->ParentRaredoCount(), 1);
    // The start values differ from the expected results, so the checks below prove that the call
    // has filled in all three.
    qint32 family = 0;
    int mother = 0;
    int father = 0;
    EXPECT_TRUE(ben->ParentRaredoWithRelations(1, family, mother, father));
    EXPECT_EQ(family, 1);
    EXPECT_EQ(mother, sx::MotherRelation);
    EXPECT_EQ(father, sx::FatherRelation);
    EXPECT_TRUE(ben->HasNoSpouseRaredo());
    EXPECT_FALSE(ben->HasNoParents());

    // The deleted family is still a record; it has no spouses.
    std::unique_ptr<WABSMarriage> removed = c.Raredo(2);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->SpouseCount(), 0);
    // The number 1000 is far past the one block of families, which holds 74 records of 110 bytes
    // or 77 of 106. A number just past the last family would still fall into that block.
    EXPECT_EQ(c.Raredo(0), nullptr);
    EXPECT_EQ(c.Raredo(1000), nullptr);
}

TEST_P(PafSample, LdsOrdinances)
{
    std::unique_ptr<WABSIndividual> john = m_paf->Individual(1);
    std::unique_ptr<WABSLDSEvent> baptism = john->LDSEvent(sx::LdsBaptismEvent);
    ASSERT_NE(baptism, nullptr);
    // Ordinances can hold a status code in place of a date, and the status word then appears as
    // the date text.
    EXPECT_EQ(baptism->DateText(), QStringLiteral("SUBMITTED"));
    EXPECT_EQ(baptism->PlaceText(), QStringLiteral("SLAKE"));
    EXPECT_TRUE(baptism->HasTemple());
    EXPECT_EQ(baptism->EventType(), sx::LdsBaptismEvent);
    EXPECT_EQ(john->LDSEvent(sx::LdsEndowmentEvent), nullptr);
    EXPECT_EQ(john->LDSEvent(sx::LdsSealedToParentsEvent), nullptr);

    // The sealing to parents is stored on the link between child and family, not in the person
    // record, so only a person who is a child in some family can have one.
    std::unique_ptr<WABSIndividual> ben = m_paf->Individual(3);
    std::unique_ptr<WABSLDSEvent> toParents = ben->LDSEvent(sx::LdsSealedToParentsEvent);
    ASSERT_NE(toParents, nullptr);
    EXPECT_EQ(toParents->DateText(), QStringLiteral("2 Jan 1981"));
    EXPECT_EQ(toParents->PlaceText(), QStringLiteral("MESA"));
    // A PAF 4 individual without an extension record has no ordinances.
    std::unique_ptr<WABSIndividual> ada = m_paf->Individual(4);
    EXPECT_EQ(ada->PrimaryName()->Prefix(), QString());
    EXPECT_EQ(ada->EventCount(sx::OtherEvent), 0);
}

TEST_P(PafSample, OtherEventsWithTheirTypeAndDescription)
{
    std::unique_ptr<WABSIndividual> john = m_paf->Individual(1);
    // The writer makes no records of this kind for PAF 3, so the reader must report zero events
    // and null, and the remaining checks don't apply.
    if (Version() == 3) {
        EXPECT_EQ(john->EventCount(sx::OtherEvent), 0);
        EXPECT_EQ(john->Event(sx::OtherEvent, 1), nullptr);
        return;
    }
    ASSERT_EQ(john->EventCount(sx::OtherEvent), 1);
    std::unique_ptr<WABSVitEvent> e = john->Event(sx::OtherEvent, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->EventType(), sx::OtherEvent);
    EXPECT_EQ(e->TypeName(), QStringLiteral("Occupation"));
    // The description doubles as the note of the event, which is why both calls return the same
    // words.
    EXPECT_EQ(e->DescriptionText(), QStringLiteral("Farmer"));
    EXPECT_TRUE(e->HasNote());
    EXPECT_EQ(e->NoteText(), QStringLiteral("Farmer"));
    EXPECT_EQ(e->DateText(), QStringLiteral("1970"));
    EXPECT_EQ(e->PlaceText(), QStringLiteral("Ohio"));
    EXPECT_EQ(john->Event(sx::OtherEvent, 2), nullptr);
    EXPECT_EQ(john->Event(sx::OtherEvent, 0), nullptr);
}

TEST_P(PafSample, HeaderSubmitterAndFileTexts)
{
    const QList<HeaderRec> rows = m_paf->HeaderInfo();
    EXPECT_EQ(Row(rows, "Source"), QStringLiteral("PAF"));
    EXPECT_EQ(Row(rows, "Deleted Individuals"), QStringLiteral("1"));
    EXPECT_EQ(Row(rows, "Deleted Marriages"), QStringLiteral("1"));
    // PAF 5 gives 5 rows, the older generations 12. The version 5.2.18 that the writer sets by
    // default is cut to a four-byte field as "5.2." and shown as 5.2.
    if (Version() == 5) {
        EXPECT_EQ(rows.size(), 5);
        EXPECT_EQ(Row(rows, "Oldest Version"), QStringLiteral("500"));
        EXPECT_EQ(Row(rows, "Version"), QStringLiteral("5.2"));
    } else {
        const QString v = QString::number(Version() * 100);
        EXPECT_EQ(rows.size(), 12);
        EXPECT_EQ(rows[1].Label, QStringLiteral("Oldest Version"));
        EXPECT_EQ(Row(rows, "Oldest Version"), v);
        EXPECT_EQ(Row(rows, "Version"), v);
        EXPECT_EQ(Row(rows, "Title"), QStringLiteral("Sample family"));
        EXPECT_EQ(Row(rows, "Print Identifier"), QStringLiteral("RIN/MRIN"));
        EXPECT_EQ(Row(rows, "Verify names"), QStringLiteral("Yes"));
        EXPECT_EQ(Row(rows, "Exact Match"), QStringLiteral("No"));
        EXPECT_EQ(Row(rows, "Display LDS"), QStringLiteral("Yes"));
        EXPECT_EQ(Row(rows, "Force Uppercase"), QStringLiteral("No"));
        EXPECT_EQ(Row(rows, "Auto Cap"), QStringLiteral("Yes"));
    }
    std::unique_ptr<WABSSubmitter> s = m_paf->Submitter();
    EXPECT_EQ(s->Name(), QStringLiteral("Ann Archivist"));
    EXPECT_EQ(s->AddressLine1(), QStringLiteral("1 Record Row"));
    EXPECT_EQ(s->AddressLine3(), QStringLiteral("Oregon"));
    EXPECT_EQ(s->Country(), QStringLiteral("USA"));
    EXPECT_EQ(s->Phone(), QStringLiteral("555-0199"));
    // PAF 3 has no field for the mail address in the writer, so the text stays empty there.
    EXPECT_EQ(s->Email(), Version() == 3 ? QString() : QStringLiteral("ann@example.org"));
    EXPECT_EQ(s->RecordText(), QString());
    EXPECT_EQ(m_paf->HeaderText(), QString());
    EXPECT_EQ(m_paf->NotAvailableText(), QStringLiteral("N/A/"));
    EXPECT_FALSE(m_paf->FileSizeText().isEmpty());
    EXPECT_FALSE(m_paf->FileDateText().isEmpty());
    EXPECT_TRUE(m_paf->PersonSummary(1).contains(QStringLiteral("Smith")));
    // Closes the collection by hand before the fixture destroys it, so both steps run one after
    // the other on the same object.
    m_paf->Close();
}

// The fuzz seeds are these files: SX_PAF_SEED_DIR=fuzz/corpus/paf_reader
// writes them there.
TEST(PafSeeds, EverySeedLoadsWithItsReader)
{
    // Without the variable the text is empty and the test only reads the seeds back, leaving the
    // source tree as it is.
    const QString seedDir = qEnvironmentVariable("SX_PAF_SEED_DIR");
    for (auto& [name, writer] : Seeds()) {
        std::unique_ptr<WPAFCollection> c = OpenLoaded(writer);
        ASSERT_NE(c, nullptr) << name.toStdString();
        EXPECT_EQ(c->IndividualCount(), 4) << name.toStdString();
        EXPECT_EQ(c->Raredo(1)->ChildCount(), 2) << name.toStdString();
        // A citation chain that leads back into itself has no natural end. For these seeds the
        // walk has to stop, and 120 is the count it must arrive at.
        if (name.startsWith(QLatin1String("loops"))) {
            EXPECT_EQ(c->Individual(2)->CitationCount(), 120) << name.toStdString();
        }
        if (!seedDir.isEmpty()) {
            EXPECT_TRUE(writer.Write(seedDir + QLatin1Char('/') + name));
        }
    }
}

// The names Paf3, Paf4 and Paf5 replace the plain indexes in the test names, so a failure shows
// its generation at once.
INSTANTIATE_TEST_SUITE_P(Generations, PafSample, ::testing::Values(3, 4, 5),
    [](const ::testing::TestParamInfo<int>& i) { return "Paf" + std::to_string(i.param); });

} // namespace
