/*
 * Builds small genealogy files in memory with FtwFileWriter, loads them through WFTWCollection and
 * compares the answers with the values put in. A test fills the writer first and saves last,
 * because the reader works from the file on disk and sees no later change to the writer. The
 * writer hands out record and slot numbers, while the collection numbers people and families
 * itself, so the two can differ. The last three tests patch the bytes, interrupt the loading or
 * write junk, to check that loading still ends with usable answers.
 */
#include "FtwFileWriter.h"
#include "ModelTypes.h"
#include "PendingMessages.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WABSVitEvent.h"
#include "WDate.h"
#include "WFTWCollection.h"
#include "WFTWDate.h"
#include "WFTWMMF.h"
#include "WFTWName.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using W = FtwFileWriter;

namespace {

// The individual test binds each tag to a name with AddFactLabel before adding events under it, so
// the four values must differ from each other.
constexpr quint16 kBurialTag = 7;
constexpr quint16 kOccupationTag = 20;
constexpr quint16 kBaptismTag = 30;
constexpr quint16 kChangeTag = 40;

// Saves the writer's file into a directory from MakeTempDir and loads it. A failed load is
// reported with EXPECT_TRUE because the ASSERT macros of googletest need a function returning
// void; the caller then still gets the collection and goes on.
std::unique_ptr<WFTWCollection> Open(W& w, const QString& name = QStringLiteral("family.ftw"))
{
    const QString path = MakeTempDir() + QLatin1Char('/') + name;
    w.Save(path);
    auto c = std::make_unique<WFTWCollection>(path);
    EXPECT_TRUE(c->Load());
    return c;
}

// A single packed date leaves the second value at 0; only a range spread over two values passes
// both.
QString DateText(quint32 first, quint32 second = 0)
{
    return WFTWDate(first, second).DisplayText();
}

} // namespace

// A 512-byte page has room for eight 64-byte slots. Slot 0 is skipped, so record 1 starts 64 bytes
// into its page and record 7 is the last one there. Address 0 stands for a record that does not
// exist, which is why it is expected for records 0 and 8.
TEST(FtwFile, RecordOneIsTheSecondSlotOfTheFirstStorePage)
{
    W w;
    const qint32 first = w.AddText(QStringLiteral("first"));
    ASSERT_EQ(first, 1);
    std::unique_ptr<WFTWCollection> c = Open(w);
    const qint64 one = c->RecordAddress(1);
    ASSERT_NE(one, 0);
    EXPECT_EQ(one % 512, 64);
    EXPECT_EQ(c->ConvertedTextChain(1), QStringLiteral("first"));
    EXPECT_EQ(c->RecordAddress(0), 0);
    EXPECT_EQ(c->RecordAddress(8), 0) << "one store page holds records 1 to 7";
}

// Twenty people plus the skipped slot take 21 places, or six pages at four places a page. With the
// flag off the reader may use just the first page: three people, and records up to 7.
TEST(FtwFile, WithoutThePageLinkFlagEveryChainIsItsFirstPage)
{
    W w;
    for (int i = 0; i < 20; ++i)
        w.AddSlot(2, QStringLiteral("P%1").arg(i));
    for (int i = 0; i < 10; ++i)
        w.AddRecord();
    // The writer holds its pages by value, so this copy has the same content and can lose its flag
    // without touching the linked file.
    W unlinked = w;
    unlinked.SetLinkTableFlag(false);
    std::unique_ptr<WFTWCollection> linked = Open(w);
    EXPECT_EQ(linked->IndividualCount(), 20);
    std::unique_ptr<WFTWCollection> c = Open(unlinked);
    EXPECT_EQ(c->IndividualCount(), 3) << "four slots a page, the first skipped";
    EXPECT_NE(c->RecordAddress(7), 0);
    EXPECT_EQ(c->RecordAddress(8), 0);
    // With the flag off a page has no successor, whatever the table in the file says.
    EXPECT_EQ(c->NextPage(3), 0);
}

// The two notes are sized to be stored in different ways: 50 characters make 100 bytes of UTF-16,
// and 2050 make 4100, which is 4 bytes more than eight 512-byte pages hold.
TEST(FtwFile, LongNotesComeFromPagesShortOnesFromBlocks)
{
    W w;
    QString longText;
    // The phrase has 29 characters, so the loop stops after 71 copies at 2059 and the cut brings
    // the text to exactly 2050.
    while (longText.size() < 2050)
        longText += QStringLiteral("Letters home from the front. ");
    longText.truncate(2050);
    const QString shortText = QStringLiteral("Born in the old mill house by the river ford, 1822");
    const qint32 shortNote = w.AddNote(shortText);
    const qint32 longNote = w.AddNote(longText);
    const qint32 s = w.AddSlot(4, QStringLiteral("Ann Lind"));
    // The slot does not name the note itself: offset 20 takes the number of a reference record,
    // which in turn names the note. NotesText below has to follow both steps.
    W::PutI32(w.Slot(s) + 20, w.AddNoteReference(longNote));
    std::unique_ptr<WFTWCollection> c = Open(w);
    EXPECT_EQ(c->NoteCount(), 2);
    // These two sizes guard the test's own input: an edit to either text that changes its length
    // fails here instead of quietly testing another case.
    EXPECT_EQ(W::Utf16(shortText).size(), 100);
    EXPECT_EQ(W::Utf16(longText).size(), 4100);
    EXPECT_EQ(c->NoteText(shortNote), shortText);
    EXPECT_EQ(c->NoteText(longNote), longText);
    // Two notes exist, so number 3 is out of range and gives an empty text.
    EXPECT_EQ(c->NoteText(3), QString());
    std::unique_ptr<WABSIndividual> ann = c->Individual(1);
    EXPECT_EQ(ann->NotesText(), longText);
}

TEST(FtwDate, DecodesQualifiersRangesAndDoubleYears)
{
    // The qualifiers read 0 as Bef, 1 as Abt, 3 as Aft and 5 as Est, while 2 (the default) and 7
    // add no word. The first months of 1700 get a double year, but 30 March 1700, 10 February 1800
    // and a bare 1650 do not. The last case packs its value by hand: 1777 is 0x6F1, whose upper
    // eight bits 0x6F go into the low byte and whose lower four bits, 1, go to bit 12, giving
    // 0x0500106F with qualifier 5.
    const std::pair<quint32, const char*> cases[] = {
        {W::FullDate(10, 2, 1700), "10 Feb 1699/1700"},
        {W::FullDate(24, 3, 1700), "24 Mar 1699/1700"},
        {W::FullDate(30, 3, 1700), "30 Mar 1700"},
        {W::FullDate(10, 2, 1800), "10 Feb 1800"},
        {W::FullDate(0, 0, 1650), "1650"},
        {W::FullDate(5, 6, 1820, 0), "Bef 5 Jun 1820"},
        {W::FullDate(5, 6, 1820, 1), "Abt 5 Jun 1820"},
        {W::FullDate(5, 6, 1820, 3), "Aft 5 Jun 1820"},
        {W::FullDate(5, 6, 1820, 7), "5 Jun 1820"},
        {W::YearRange(1800, 1810), "Bet 1800 and 1810"},
        {(5u << 24) | static_cast<quint32>((1777 >> 4) & 0xFF) | (static_cast<quint32>(1777 & 15) << 12), "Est 1777"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DateText(value), QString::fromLatin1(text)) << text;
    // Qualifier 6 makes the first value the start of a range, and the second value supplies its
    // end.
    EXPECT_EQ(
        DateText(W::FullDate(1, 1, 1850, 6), W::FullDate(2, 2, 1852)), QStringLiteral("Bet 1 Jan 1850 and 2 Feb 1852"));
    // YearRange packs both years into one value, so the range must come out complete although the
    // second value is 0.
    const WFTWDate range(W::YearRange(1800, 1810), 0);
    EXPECT_EQ(range.Qualifier, WDate::Between);
    EXPECT_EQ(range.Part1.Year, 1800);
    EXPECT_EQ(range.Part2.Year, 1810);
}

TEST(FtwName, SplitsAtBackslashesBlanksAndSuffixes)
{
    // Each row holds the input, the given names and the surname. Backslashes enclose the surname:
    // text behind the closing one is dropped, the blank before the opening one stays with the
    // given names, and a comma inside disappears. Without backslashes the last word is the
    // surname, unless it is a suffix such as Jr or III, which moves to the given names: "John
    // Smith Jr" gives "John Jr" and "Smith".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Mary Ellen \\van Dyke\\ Smith", "Mary Ellen ", "van Dyke"},
        {"John Henry Smith", "John Henry", "Smith"},
        {"John Smith Jr", "John Jr", "Smith"},
        {"Karl Gustav III", "Karl III", "Gustav"},
        {"Anna Berg, Lind", "Anna Berg,", "Lind"},
        {"Anna \\Berg, Lind\\", "Anna ", "Berg Lind"},
        {"Smith", "", "Smith"},
        {"", "", ""},
        {"Jr Jr", "Jr Jr", "Jr"},
    };
    for (const auto& [name, given, surname] : cases) {
        QString s;
        QString g;
        // ParseName fills the surname first and the given names second, the reverse of the table's
        // columns.
        WFTWName::ParseName(QString::fromLatin1(name), s, g);
        EXPECT_EQ(g, QString::fromLatin1(given)) << name;
        EXPECT_EQ(s, QString::fromLatin1(surname)) << name;
    }
}

// Puts one person with many events, one empty slot and one plain person into a file, then checks
// that every fact arrives in the right list: birth and burial, LDS events, the change date, or the
// other events.
TEST(FtwIndividual, ReadsNameSexVitalEventsAndItsOtherEvents)
{
    W w;
    w.AddFactLabel(kBurialTag, QStringLiteral("Burial"));
    w.AddFactLabel(kOccupationTag, QStringLiteral("Occupation"));
    w.AddFactLabel(kBaptismTag, QStringLiteral("Baptism (LDS)"));
    w.AddFactLabel(kChangeTag, QStringLiteral("Record Change"));
    // A name longer than the record holds continues in a text chain.
    const qint32 s = w.AddSlot(10, QStringLiteral("Johan Fredrik Alexander \\Lindqvist\\"));
    char* p = w.Slot(s);
    // Offset 0 of the slot takes the birth date and offset 8 the record of the birth place.
    // Qualifier 6 marks the date as the start of a range, whose end SetSecondDates adds below.
    W::PutBE(p, W::FullDate(10, 2, 1700, 6));
    W::PutI32(p + 8, w.AddText(QStringLiteral("Uppsala")));
    w.AddEvent(s, kBurialTag, W::FullDate(3, 4, 1770), 0, w.AddText(QStringLiteral("Old churchyard")));
    w.AddEvent(s, kOccupationTag, W::NoDate, 0, w.AddText(QStringLiteral("Smith")));
    // A second burial, added after the occupation, shows both that just one burial becomes the
    // burial event and how the remaining events are ordered.
    w.AddEvent(s, kBurialTag, W::FullDate(9, 9, 1771));
    w.AddEvent(s, kBaptismTag, W::NoDate, 0, w.AddText(QStringLiteral("Stockholm temple")));
    w.AddEvent(s, kChangeTag, W::FullDate(1, 5, 2001));
    w.SetSecondDates(s, W::FullDate(12, 2, 1701), 0);
    // A slot with sex 0 is no one. It takes slot 2, so Eva sits in slot 3 but is individual 2.
    w.AddSlot(0);
    const qint32 plain = w.AddSlot(4, QStringLiteral("Eva"));
    std::unique_ptr<WFTWCollection> c = Open(w);
    ASSERT_EQ(c->IndividualCount(), 2);

    std::unique_ptr<WABSIndividual> johan = c->Individual(1);
    // The slot was written with 10, which is the male value 2 plus the bit 8; the extra bit must
    // not change the sex.
    EXPECT_EQ(johan->Sex(), QLatin1Char('M'));
    EXPECT_EQ(johan->IdText(), QStringLiteral("1"));
    EXPECT_EQ(johan->Surname(), QStringLiteral("Lindqvist"));
    EXPECT_EQ(johan->GivenNames(), QStringLiteral("Johan Fredrik Alexander "));
    // As the start of a range, February 1700 shows a single year, not the 1699/1700 that a date on
    // its own gets.
    EXPECT_EQ(johan->EventDateText(sx::BirthEvent), QStringLiteral("Bet 10 Feb 1700 and 12 Feb 1701"));
    EXPECT_EQ(johan->EventPlaceText(sx::BirthEvent), QStringLiteral("Uppsala"));
    EXPECT_EQ(johan->EventCount(sx::DeathEvent), 0);
    EXPECT_EQ(johan->Event(sx::DeathEvent, 1), nullptr) << "the no-date value is no date";
    // The first Burial entry is the burial; the second stays an other event.
    EXPECT_EQ(johan->EventDateText(sx::BurialEvent), QStringLiteral("3 Apr 1770"));
    EXPECT_EQ(johan->EventPlaceText(sx::BurialEvent), QStringLiteral("Old churchyard"));
    // The label "Baptism (LDS)" must lead to the LDS event checked below and not to a christening.
    EXPECT_EQ(johan->Event(sx::ChristeningEvent, 1), nullptr);
    ASSERT_EQ(johan->EventCount(sx::OtherEvent), 2);
    QStringList others;
    for (qint32 i = 1; i <= 2; ++i) {
        std::unique_ptr<WABSVitEvent> e = johan->Event(sx::OtherEvent, i);
        others.append(e->TypeName() + QLatin1Char('|') + e->DateText() + QLatin1Char('|') + e->PlaceText());
    }
    // The burial comes before the occupation although it was written later, so the list does not
    // follow the order of the AddEvent calls. The baptism and the record change must not appear in
    // it.
    EXPECT_EQ(others, (QStringList {QStringLiteral("Burial|9 Sep 1771|"), QStringLiteral("Occupation||Smith")}));
    std::unique_ptr<WABSLDSEvent> baptism = johan->LDSEvent(sx::LdsBaptismEvent);
    ASSERT_NE(baptism, nullptr);
    EXPECT_EQ(baptism->TypeName(), QStringLiteral("Baptism (LDS)"));
    EXPECT_EQ(baptism->Date(), nullptr);
    EXPECT_EQ(baptism->PlaceText(), QStringLiteral("Stockholm temple"));
    EXPECT_EQ(johan->LDSEvent(sx::LdsEndowmentEvent), nullptr);
    EXPECT_EQ(johan->ChangedDateText(), QStringLiteral("1 May 2001"));

    std::unique_ptr<WABSIndividual> eva = c->Individual(2);
    EXPECT_EQ(eva->Sex(), QLatin1Char('F'));
    // A name of one word without backslashes counts as the surname.
    EXPECT_EQ(eva->Surname(), QStringLiteral("Eva"));
    EXPECT_EQ(eva->EventCount(sx::OtherEvent), 0);
    EXPECT_EQ(eva->ChangedDate(), nullptr);
    EXPECT_EQ(c->IndividualOfSlot(plain), 2);
    EXPECT_EQ(c->Individual(3), nullptr);
}

TEST(FtwFamilies, NumbersEachFamilyRecordOnceAndLinksItsMembers)
{
    W w;
    const qint32 father = w.AddSlot(2, QStringLiteral("Per \\Berg\\"));
    const qint32 mother = w.AddSlot(4, QStringLiteral("Kerstin \\Berg\\"));
    const qint32 second = w.AddSlot(4, QStringLiteral("Lisa \\Holm\\"));
    const qint32 child = w.AddSlot(2, QStringLiteral("Nils \\Berg\\"));
    const qint32 first = w.AddFamily(father, mother);
    // The family's own facts go straight into its record: the marriage date at offset 24, the
    // place record at 36 and the citation chain at 48.
    W::PutBE(w.Record(first) + 24, W::FullDate(1, 6, 1850));
    W::PutI32(w.Record(first) + 36, w.AddText(QStringLiteral("Mora")));
    W::PutI32(w.Record(first) + 48, w.AddCitations({{QStringLiteral("banns"), QStringLiteral("p. 4"), 0}}));
    const qint32 later = w.AddFamily(father, second);
    w.AddSpouseFamily(father, first);
    w.AddSpouseFamily(father, later);
    w.AddSpouseFamily(mother, first);
    w.AddParentFamily(child, first);
    w.AddParentFamily(child, later);
    // These repeat one family four times for the same person. Every link has to be read, yet the
    // spouse count expected below is 1, because a repeated family counts once.
    for (int i = 0; i < 4; ++i)
        w.AddSpouseFamily(second, later); // fills the record, then the overflow chain
    std::unique_ptr<WFTWCollection> c = Open(w);
    // Several people link to each of the two family records, and each record must still get just
    // one number.
    ASSERT_EQ(c->RaredoCount(), 2);
    std::unique_ptr<WABSIndividual> nils = c->Individual(4);
    ASSERT_EQ(nils->ParentRaredoCount(), 2);
    qint32 family = 0;
    int mum = 0;
    int dad = 0;
    EXPECT_TRUE(nils->ParentRaredoWithRelations(1, family, mum, dad));
    EXPECT_EQ(mum, sx::MotherRelation);
    EXPECT_EQ(dad, sx::FatherRelation);
    // Raredo takes the collection's own family number, which the call above put into family, and
    // not the record number that the writer returned.
    std::unique_ptr<WABSMarriage> f = c->Raredo(family);
    EXPECT_EQ(f->HusbandNumber(), 1);
    EXPECT_EQ(f->WifeNumber(), 2);
    EXPECT_EQ(f->ChildCount(), 1);
    EXPECT_EQ(f->MarriageDateText(), QStringLiteral("1 Jun 1850"));
    EXPECT_EQ(f->MarriagePlaceText(), QStringLiteral("Mora"));
    ASSERT_EQ(f->CitationCount(), 1);
    EXPECT_EQ(f->Citation(1)->DetailText(), QStringLiteral("p. 4"));
    std::unique_ptr<WABSIndividual> per = c->Individual(1);
    EXPECT_EQ(per->SpouseRaredoCount(), 2);
    std::unique_ptr<WABSIndividual> lisa = c->Individual(3);
    EXPECT_EQ(lisa->SpouseRaredoCount(), 1);
    std::unique_ptr<WABSMarriage> other = c->Raredo(nils->ParentRaredo(2));
    EXPECT_EQ(other->WifeNumber(), 3);
    // No date was written into the second family's record, so the answer is a null pointer and not
    // an empty date.
    EXPECT_EQ(other->MarriageDate(), nullptr);
    EXPECT_EQ(c->Raredo(0), nullptr);
}

TEST(FtwSources, ReadSevenTextsCitationsAndTheSubmitter)
{
    W w;
    // The texts are stored by position: title, author, publication, call number, and in sixth
    // place the one that comes back as the note. Empty strings hold the places between; the second
    // source gives just a title, and its other texts must read as empty.
    const qint32 full = w.AddSource({QStringLiteral("Parish book"), QStringLiteral("Rev. Alm"), QStringLiteral("1801"),
        QStringLiteral("AI:4"), QString(), QStringLiteral("Water damaged"), QString()});
    const qint32 few = w.AddSource({QStringLiteral("Census")});
    const qint32 s = w.AddSlot(2, QStringLiteral("Olof"));
    const qint32 list = w.AddCitations(
        {{QStringLiteral("seen 1990"), QStringLiteral("fol. 12"), full}, {QStringLiteral("x"), QString(), few}});
    // Offset 32 takes a reference record whose field 52 names the chain, not the number of the
    // chain itself.
    W::PutI32(w.Slot(s) + 32, w.AddCitationReference(list));
    // The fields at positions 0, 4 and 6 are joined with blanks into one name. Position 12 is set
    // before position 9, so the order of the calls must not matter.
    w.SetSubmitterField(0, 72, QStringLiteral("Greta"));
    w.SetSubmitterField(4, 120, QStringLiteral("Sofia"));
    w.SetSubmitterField(6, 128, QStringLiteral("Sund"));
    w.SetSubmitterField(12, 168, QStringLiteral("greta@example.org"));
    w.SetSubmitterField(9, 104, QStringLiteral("555-0100"));
    std::unique_ptr<WFTWCollection> c = Open(w);
    ASSERT_EQ(c->SourceCount(), 2);
    std::unique_ptr<WABSSource> a = c->Source(1);
    EXPECT_EQ(a->Title(), QStringLiteral("Parish book"));
    EXPECT_EQ(a->Author(), QStringLiteral("Rev. Alm"));
    EXPECT_EQ(a->Publication(), QStringLiteral("1801"));
    EXPECT_EQ(a->CallNumber(), QStringLiteral("AI:4"));
    EXPECT_TRUE(a->HasNote());
    EXPECT_EQ(a->Note()->JoinedText(QString()), QStringLiteral("Water damaged"));
    std::unique_ptr<WABSSource> b = c->Source(2);
    EXPECT_EQ(b->Title(), QStringLiteral("Census"));
    EXPECT_EQ(b->Author(), QString());
    EXPECT_FALSE(b->HasNote());
    EXPECT_EQ(c->Source(3), nullptr);

    std::unique_ptr<WABSIndividual> olof = c->Individual(1);
    ASSERT_EQ(olof->CitationCount(), 2);
    std::unique_ptr<WABSCitation> cit = olof->Citation(1);
    EXPECT_EQ(cit->DetailText(), QStringLiteral("fol. 12"));
    EXPECT_EQ(cit->Note()->JoinedText(QString()), QStringLiteral("seen 1990"));
    EXPECT_EQ(cit->Source()->Title(), QStringLiteral("Parish book"));
    EXPECT_EQ(olof->Citation(2)->Source()->Title(), QStringLiteral("Census"));
    EXPECT_EQ(olof->Citation(3), nullptr);

    std::unique_ptr<WABSSubmitter> sub = c->Submitter();
    EXPECT_EQ(sub->Name(), QStringLiteral("Greta Sofia Sund"));
    EXPECT_EQ(sub->Email(), QStringLiteral("greta@example.org"));
    EXPECT_EQ(sub->Phone(), QStringLiteral("555-0100"));
    EXPECT_EQ(sub->Country(), QString());
    EXPECT_EQ(c->HeaderInfo().size(), 1);
    EXPECT_EQ(c->HeaderInfo().first().Value, QStringLiteral("Raredo Tree Maker"));
}

// Spoils links and numbers inside an otherwise good file. Loading has to end, and a bad number has
// to read as nothing without harming the good data next to it.
TEST(FtwFile, LoopingChainsEndAndDamagedNumbersStayInTheFile)
{
    W w;
    for (int i = 0; i < 12; ++i)
        w.AddSlot(2, QStringLiteral("P%1").arg(i));
    const qint32 text = w.AddText(QStringLiteral("abcdefghij"));
    W::PutI32(w.Record(text) + 4, 1 << 30); // claims far more than the chain holds
    // The ten letters fill 20 bytes and fit in one record. Since that record now names itself as
    // the next, a reader trusting the links and the claimed length would go round; the 50 bytes
    // expected below are what one pass yields.
    W::PutI32(w.Record(text), text); // and links back to itself
    W::PutI32(w.Slot(1) + 52, 1 << 30); // a parent family beyond the store
    W::PutI32(w.Slot(1) + 124, -5);
    // Bytes hands out a copy, so the changes to records and slots have to come before this line,
    // and the patched copy is written below without Save.
    QByteArray bytes = w.Bytes();
    // Make the individual chain's last page link back to its first one.
    const qint32 first = qFromLittleEndian<qint32>(bytes.constData() + 1152 + 116);
    const qint32 linkPage = qFromLittleEndian<qint32>(bytes.constData() + 76);
    // Thirteen places at four a page make a chain of four pages, so its end is found well within
    // ten steps; the limit keeps the test itself from running on.
    for (qint32 p = first, steps = 0; steps < 10; ++steps) {
        // A page's link is a 4-byte number at four times the page number inside the table, and
        // page n starts at (n + 1) * 512. With the table on page 2, the link of page 5 is at 3 *
        // 512 + 20 = 1556.
        const qint64 entry = (static_cast<qint64>(linkPage) + 1) * 512 + 4 * p;
        const qint32 next = qFromLittleEndian<qint32>(bytes.constData() + entry);
        if (next == 0) {
            qToLittleEndian<qint32>(first, bytes.data() + entry);
            break;
        }
        p = next;
    }
    const QString path = MakeTempDir() + QStringLiteral("/loop.ftw");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    WFTWCollection c(path);
    EXPECT_TRUE(c.Load());
    // Still 12: going back to the first page must not count its people again.
    EXPECT_EQ(c.IndividualCount(), 12);
    EXPECT_EQ(c.ReadTextChain(text).size(), 50) << "the looping chain is read once";
    EXPECT_EQ(c.ConvertedTextChain(text), QStringLiteral("abcdefghij"));
    std::unique_ptr<WABSIndividual> p = c.Individual(1);
    EXPECT_EQ(p->ParentRaredoCount(), 0);
    EXPECT_EQ(p->EventCount(sx::OtherEvent), 0);
    // The file is opened for reading only.
    EXPECT_FALSE(c.Map()->Writable());
}

TEST(FtwFile, CancelLeavesPartialListsAndStillAnswersTrue)
{
    W w;
    for (int i = 0; i < 1500; ++i)
        w.AddSlot(4);
    const QString path = MakeTempDir() + QStringLiteral("/big.ftw");
    w.Save(path);
    int calls = 0;
    // The sixth call starts the individuals; the seventh comes after 1000 slots.
    sx::SetPendingMessagesHook([&calls] {
        // The cancel request has to come at exactly this call, so a change in how often the loader
        // calls the hook means adjusting the 7.
        if (++calls == 7)
            sx::SetCancelRequested(true);
    });
    WFTWCollection c(path);
    const bool loaded = c.Load();
    // The hook refers to the local variable calls and the cancel flag outlives this test, so both
    // are reset before the checks; otherwise a later test would load with them still set.
    sx::SetPendingMessagesHook(nullptr);
    sx::SetCancelRequested(false);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(c.IndividualCount(), 1000);
    EXPECT_NE(c.Individual(1000), nullptr);
    EXPECT_EQ(c.Individual(1001), nullptr);
    // The count stated by the file stays 1500 although loading stopped at 1000.
    EXPECT_EQ(c.FileIndividualCount(), 1500);
}

TEST(FtwFile, ADamagedFileGivesEmptyAnswersNotErrors)
{
    const QString path = MakeTempDir() + QStringLiteral("/junk.fbk");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Any 32-bit number read from this file is 0x7F7F7F7F, over two thousand million, and so
    // points far beyond its 3000 bytes.
    f.write(QByteArray(3000, '\x7f'));
    f.close();
    WFTWCollection c(path);
    EXPECT_TRUE(c.Load());
    EXPECT_EQ(c.IndividualCount(), 0);
    EXPECT_EQ(c.SourceCount(), 0);
    std::unique_ptr<WABSSubmitter> s = c.Submitter();
    EXPECT_EQ(s->Name(), QString());
    EXPECT_EQ(c.FileSizeText(), QStringLiteral("3,000"));
}
