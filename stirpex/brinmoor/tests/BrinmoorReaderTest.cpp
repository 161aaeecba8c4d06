/*
 * Tests the family file reader from raw table rows up to the individuals, marriages, events and
 * sources it hands out. Cases about content fill an in-memory table source through FamilyFile and
 * AddPerson and pass it to the Load helper, which also runs AfterLoad. Cases about files that
 * cannot be read use real files on disk. The name cache option and the cancel hook are shared
 * state, so the cases that set them put them back at the end.
 */
#include "DamagedJetFile.h"
#include "Jet4Writer.h"
#include "JetError.h"
#include "MdbTableSource.h"
#include "MemoryTableSource.h"
#include "ModelTypes.h"
#include "PendingMessages.h"
#include "ViewerError.h"
#include "WABSCitation.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WABSVitEvent.h"
#include "WBRNCollection.h"
#include "WBRNDate.h"
#include "WOptions.h"

#include "TestEnvironment.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using jet::MemoryTableSource;

namespace {

// Splits at each single space, so two spaces in a row in a list would make a column with an empty
// name.
QStringList Columns(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '));
}

// The tables of a Brinmoor family file with the indexes the reader uses.
std::unique_ptr<MemoryTableSource> FamilyFile(const QString& version = QStringLiteral("4"))
{
    auto db = std::make_unique<MemoryTableSource>();
    const std::pair<const char*, const char*> tables[] = {
        {"TBLHR", "Item Setting"},
        {"TBLIR",
            "IDIR SurName GivenName prefix title Gender UserRef AncestralRef Notes References Medical BirthD DeathD "
            "ChrisD BuriedD BaptismD EndowD BirthNote DeathNote ChrisNote BuriedNote IDLRBirth IDLRDeath IDLRChris "
            "IDLRBuried IDTRBaptism IDTREndow BaptismKind Living added Updated IDMRParents IDMRPref"},
        {"TBLMR", "IDMR IDIRHusb IDIRWife MarD IDLRMar Notes SealD IDTRSeal"},
        {"TBLCR", "IDCR IDMR IDIR ParSealD IDTRParSeal"},
        {"TBLER", "IDER IDIR IDType Order IDET EventD IDLREvent Desc Description"},
        {"TBLET", "IDET EventType"},
        {"TBLLR", "IDLR Location"},
        {"TBLTR", "IDTR Temple"},
        {"TBLSR", "IDSR SrcName SrcTitle SrcAuthor SrcPubl SrcCallNum SrcText SrcNote IDAR"},
        {"TBLSX", "IDSX IDSR IDIME Type SrcDetail"},
        {"TBLAR", "IDAR Name"},
    };
    for (const auto& [name, columns] : tables) {
        const QString table = QLatin1String(name);
        const QStringList cols = Columns(columns);
        db->AddTable(table, cols);
        // Each index is built on the first column and bears its name, as IDMR for TBLMR. The
        // reader selects indexes by these names, so the key has to stay first in each list.
        db->AddIndex(table, table == QLatin1String("TBLHR") ? QStringLiteral("Item") : cols.first(), {cols.first()});
    }
    // VersionText answers from this row, and the version also changes how event descriptions are
    // read, as the case with 3r and 3s shows.
    db->AddRow(QStringLiteral("TBLHR"), {QStringLiteral("Version"), version});
    return db;
}

// A row of TBLIR from column/value pairs.
void AddPerson(MemoryTableSource& db, const std::map<QString, QVariant>& values)
{
    // Must list the same columns in the same order as FamilyFile, because AddRow is given the
    // values by position.
    static const QStringList cols = Columns(
        "IDIR SurName GivenName prefix title Gender UserRef AncestralRef Notes References Medical BirthD DeathD "
        "ChrisD BuriedD BaptismD EndowD BirthNote DeathNote ChrisNote BuriedNote IDLRBirth IDLRDeath IDLRChris "
        "IDLRBuried IDTRBaptism IDTREndow BaptismKind Living added Updated IDMRParents IDMRPref");
    QVariantList row;
    for (const QString& c : cols) {
        const auto it = values.find(c);
        // A column that was not given becomes a null value, so the ones after it keep their
        // places. A misspelt name in the map goes unnoticed, as only the names in cols are looked
        // up.
        row.append(it == values.end() ? QVariant() : it->second);
    }
    db.AddRow(QStringLiteral("TBLIR"), row);
}

std::unique_ptr<WBRNCollection> Load(std::unique_ptr<MemoryTableSource> db)
{
    // The path names no real file; the tables come from db, which is handed over to the
    // collection.
    auto c = std::make_unique<WBRNCollection>(QStringLiteral("/nowhere/family.fdb"), std::move(db));
    // EXPECT records a failure and goes on, so the caller gets its collection in either case.
    EXPECT_TRUE(c->Load());
    c->AfterLoad();
    return c;
}

QString DateText(const char* code)
{
    return WBRNDate(QString::fromLatin1(code)).DisplayText();
}

} // namespace

TEST(BrinmoorDate, DecodesWordTextAndStructuredCodes)
{
    // A structured code has 18 digits: two leading ones, then day, month and year twice. In
    // 500101185002021852 the 5 makes it a range from 01 01 1850 to 02 02 1852; in
    // 300006179000000000 the 3 gives Bef, and day 00 is left out of the text. The second leading
    // digit 1 marks BC. Codes of 20 or 5 digits give an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"?", "UNKNOWN"},
        {"r", "PRVIATE"},
        {"v", "NEVER MARRIED"},
        {"s", ""},
        {":about the time of the flood", "about the time of the flood"},
        {":00000000000000000\\Easter", "Easter"},
        {"500101185002021852", "Bet 1 Jan 1850 and 2 Feb 1852"},
        {"000101185000000000", "1 Jan 1850"},
        {"300006179000000000", "Bef Jun 1790"},
        {"010000044000000000", "440 BC"},
        {"00000017500000001751", ""},
        {"12345", ""},
        {"", ""},
    };
    // The code is added to the message, as the loop alone would not tell which case failed.
    for (const auto& [code, text] : cases)
        EXPECT_EQ(DateText(code), QString::fromLatin1(text)) << code;
    // Validity does not depend on naming a day: the word code ? counts as valid, while s, which
    // has no text, does not.
    EXPECT_FALSE(WBRNDate(QStringLiteral("s")).IsValid());
    EXPECT_TRUE(WBRNDate(QStringLiteral("?")).IsValid());
}

TEST(BrinmoorDate, AuditNumbersAreEightDigitDates)
{
    // Audit numbers put the year first: 20010521 is 2001, 05, 21, while the date codes above begin
    // with the day.
    EXPECT_EQ(WBRNDate::FromAuditNumber(20010521)->DisplayText(), QStringLiteral("21 May 2001"));
    // With seven digits there is still an object to ask, but its date is invalid.
    EXPECT_FALSE(WBRNDate::FromAuditNumber(2001052)->IsValid());
}

TEST(BrinmoorReader, ReadsVersionAndHeaderAndRefusesNothingItself)
{
    auto db = FamilyFile(QStringLiteral("3h"));
    db->AddRow(QStringLiteral("TBLHR"), {QStringLiteral("filedesc"), QStringLiteral("The Lind family")});
    db->AddRow(QStringLiteral("TBLHR"), {QStringLiteral("Compiler1"), QStringLiteral("Greta Sund")});
    db->AddRow(QStringLiteral("TBLHR"), {QStringLiteral("Compiler6"), QStringLiteral("555-0100")});
    // Load is not called: version, header and submitter must be available as soon as the
    // collection is constructed, even for a version that is not current.
    WBRNCollection c(QStringLiteral("/nowhere/family.fdb"), std::move(db));
    EXPECT_FALSE(c.IsCurrentVersion());
    EXPECT_EQ(c.VersionText(), QStringLiteral("3h"));
    const QList<HeaderRec> header = c.HeaderInfo();
    // ASSERT ends the test here, because the indexing below would run past a shorter list.
    ASSERT_EQ(header.size(), 3);
    EXPECT_EQ(header[0].Value, QStringLiteral("Brinmoor Genealogy Database"));
    EXPECT_EQ(header[2].Value, QStringLiteral("The Lind family"));
    std::unique_ptr<WABSSubmitter> s = c.Submitter();
    // The submitter is put together from numbered header rows: Compiler1 gives the name and
    // Compiler6 the phone.
    EXPECT_EQ(s->Name(), QStringLiteral("Greta Sund"));
    EXPECT_EQ(s->Phone(), QStringLiteral("555-0100"));
    // No file exists at this path, so the size reads -1 and the date is empty.
    EXPECT_EQ(c.FileSizeText(), QStringLiteral("-1"));
    EXPECT_EQ(c.FileDateText(), QString());
}

TEST(BrinmoorReader, AMissingTableIsAViewerError)
{
    auto db = std::make_unique<MemoryTableSource>();
    db->AddTable(QStringLiteral("Other"), {QStringLiteral("A")});
    // The source itself is usable but has none of the expected tables. The constructor has to
    // throw, without waiting for Load.
    EXPECT_THROW(WBRNCollection(QStringLiteral("x.fdb"), std::move(db)), sx::ViewerError);
    EXPECT_THROW(WBRNCollection(cv::testing::MakeTempDir() + QStringLiteral("/missing.fdb")), sx::ViewerError);
}

// Access databases that are no Brinmoor file, or a Brinmoor file cut short
// (its catalog names tables whose pages are gone), say what they are.
TEST(BrinmoorReader, AnotherProgramsDatabaseOrACutFileSaysWhatItIs)
{
    const QString dir = cv::testing::MakeTempDir();
    const QString orders = dir + QStringLiteral("/orders.fdb");
    jet::testing::Jet4Table table {QStringLiteral("Orders"),
        jet::testing::Jet4Columns({QStringLiteral("ID"), QStringLiteral("Item")}, QStringLiteral("LT")), {},
        {{1, QStringLiteral("tea")}}};
    ASSERT_TRUE(jet::testing::WriteJet4(orders, {table}));

    // Turns the tables of FamilyFile into a real file, taking over names, columns and indexes so
    // that both kinds of test use the same layout.
    QList<jet::testing::Jet4Table> family;
    std::unique_ptr<MemoryTableSource> tables = FamilyFile();
    for (const QString& name : tables->TableNames()) {
        const std::unique_ptr<jet::JetTable> source = tables->OpenTable(name);
        QString types;
        // One letter for each column, in column order: L for names that begin with ID and T for
        // the rest, so IDLR and Location give LT.
        for (const QString& c : source->ColumnNames())
            types += c.startsWith(QLatin1String("ID")) ? QLatin1Char('L') : QLatin1Char('T');
        jet::testing::Jet4Table t {name, jet::testing::Jet4Columns(source->ColumnNames(), types), {}, {}};
        for (const jet::JetIndex& i : source->Indexes())
            t.Indexes.append({i.Name, i.Columns, false});
        if (name == QLatin1String("TBLHR"))
            t.Rows = {{QStringLiteral("Version"), QStringLiteral("4")}};
        // The name test in the loop condition keeps these rows out of the other tables. Each row
        // fills just the first three columns.
        for (int i = 1; name == QLatin1String("TBLIR") && i <= 200; ++i)
            t.Rows.append({i, QStringLiteral("Surname%1").arg(i), QStringLiteral("Given name of person %1").arg(i)});
        family.append(t);
    }
    const QString whole = dir + QStringLiteral("/whole.fdb");
    // The cut made below depends on this layout: losing the second half has to remove table pages
    // while the catalog that names them remains.
    ASSERT_TRUE(jet::testing::WriteJet4(whole, family, nullptr, jet::testing::Jet4Layout::TableByTable));
    // Only the header table: it opens, and its load finds no people table.
    const QString header = dir + QStringLiteral("/header.fdb");
    const auto hr = std::find_if(family.cbegin(), family.cend(),
        [](const jet::testing::Jet4Table& t) { return t.Name == QLatin1String("TBLHR"); });
    // Checked before hr is dereferenced for the next file.
    ASSERT_NE(hr, family.cend());
    ASSERT_TRUE(jet::testing::WriteJet4(header, {*hr}));
    // Construction must succeed here, so for this file the error checked below can come only from
    // Load.
    EXPECT_NO_THROW(WBRNCollection {header});
    WBRNCollection readable(whole);
    // Shows that the uncut file is readable; otherwise an error from the cut copy would prove
    // nothing about the cut.
    EXPECT_TRUE(readable.Load());
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString cut = dir + QStringLiteral("/cut.fdb");
    // Rounds half the size down to whole 4096-byte pages: 100000 bytes would give 50000, which
    // holds 12 pages, so 49152 bytes are kept.
    cv::testing::WriteBytes(cut, bytes.left(bytes.size() / 2 / 4096 * 4096));

    const std::pair<QString, QString> cases[]
        = {{orders, QStringLiteral("The file %1 is an Access database, but not a Brinmoor file.").arg(orders)},
            {header, QStringLiteral("The file %1 is an Access database, but not a Brinmoor file.").arg(header)},
            {cut, jet::MdbTableSource::DamagedText(cut)}};
    for (const auto& [path, message] : cases) {
        try {
            WBRNCollection c(path);
            // Either step may throw, and both lie inside the try, so the message is compared the
            // same way whichever one refuses the file.
            c.Load();
            // ADD_FAILURE does not leave the test, so the remaining files are still tried.
            ADD_FAILURE() << path.toStdString() << " was read";
        } catch (const sx::ViewerError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST(BrinmoorReader, ADamagedDatabaseIsAViewerErrorThatSaysSo)
{
    const QString file = jet::testing::DamagedJetFile();
    try {
        // Opening alone has to fail here; Load is not reached.
        WBRNCollection c(file);
        FAIL() << "a damaged file opened";
    } catch (const sx::ViewerError& e) {
        // The expected text is built for the same path, so the error has to name the file that was
        // opened.
        EXPECT_EQ(e.message(), jet::MdbTableSource::DamagedText(file));
    }
}

TEST(BrinmoorReader, BuildsFamiliesFromChildRowsAndCouples)
{
    auto db = FamilyFile();
    // Added as 10, 5, 30 on purpose of the numbering checks: sorted by IDIR, id 5 becomes
    // individual 1, id 10 individual 2 and id 30 individual 3.
    AddPerson(*db, {{"IDIR", 10}, {"SurName", "Lind"}, {"GivenName", "Per"}, {"Gender", 0}});
    AddPerson(*db, {{"IDIR", 5}, {"SurName", "Berg"}, {"GivenName", "Kerstin"}, {"Gender", 1}});
    AddPerson(*db, {{"IDIR", 30}, {"SurName", "Lind"}, {"GivenName", "Nils"}, {"Gender", 2}, {"IDMRParents", 200}});
    // A row with id 0 is no person, which is why three individuals are expected from four rows.
    AddPerson(*db, {{"IDIR", 0}, {"SurName", "Ghost"}});
    db->AddRow(QStringLiteral("TBLMR"), {100, 10, 5, QStringLiteral("000106185000000000"), 1});
    // Husband 0 means the family has no husband: HusbandNumber gives 0 and SpouseCount 1 further
    // down.
    db->AddRow(QStringLiteral("TBLMR"), {200, 0, 5});
    db->AddRow(QStringLiteral("TBLCR"), {1, 100, 30});
    db->AddRow(QStringLiteral("TBLCR"), {2, 200, 30});
    db->AddRow(QStringLiteral("TBLCR"), {3, 999, 30}); // no such family
    db->AddRow(QStringLiteral("TBLCR"), {4, 100, 77}); // no such person
    db->AddRow(QStringLiteral("TBLLR"), {1, QStringLiteral("Mora")});
    std::unique_ptr<WBRNCollection> c = Load(std::move(db));
    ASSERT_EQ(c->IndividualCount(), 3);
    ASSERT_EQ(c->RaredoCount(), 2);
    // Individual numbers follow ascending IDIR.
    EXPECT_EQ(c->Individual(1)->IdText(), QStringLiteral("5"));
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("30")), 3);
    // Text that is no number finds nobody and gives 0, the same answer that stands for no
    // individual.
    EXPECT_EQ(c->FindIndividualById(QStringLiteral("x")), 0);
    EXPECT_EQ(c->Individual(0), nullptr);
    EXPECT_EQ(c->Individual(4), nullptr);
    EXPECT_EQ(c->Raredo(3), nullptr);

    std::unique_ptr<WABSIndividual> nils = c->Individual(3);
    EXPECT_EQ(nils->Sex(), QLatin1Char('U'));
    ASSERT_EQ(nils->ParentRaredoCount(), 2);
    // IDMRParents names the second family: it comes first.
    EXPECT_EQ(nils->ParentRaredo(1), 2);
    EXPECT_EQ(nils->ParentRaredo(2), 1);
    std::unique_ptr<WABSMarriage> first = c->Raredo(1);
    // Rows hold ids while the model gives numbers: husband id 10 is individual 2 and wife id 5 is
    // individual 1.
    EXPECT_EQ(first->HusbandNumber(), 2);
    EXPECT_EQ(first->WifeNumber(), 1);
    // Two child rows name family 100, but the one for person 77 is dropped.
    EXPECT_EQ(first->ChildCount(), 1);
    EXPECT_EQ(first->MarriageDateText(), QStringLiteral("1 Jun 1850"));
    EXPECT_EQ(first->MarriagePlaceText(), QStringLiteral("Mora"));
    std::unique_ptr<WABSMarriage> second = c->Raredo(2);
    EXPECT_EQ(second->HusbandNumber(), 0);
    EXPECT_EQ(second->SpouseCount(), 1);
    // Id 5 is the wife in both families, id 10 the husband in the first only.
    EXPECT_EQ(c->Individual(1)->SpouseRaredoCount(), 2);
    EXPECT_EQ(c->Individual(2)->SpouseRaredoCount(), 1);
}

TEST(BrinmoorReader, ReadsEventsNotesAndOrdinancesOfAPerson)
{
    for (const char* version : {"3r", "3s"}) {
        SCOPED_TRACE(version);
        auto db = FamilyFile(QLatin1String(version));
        AddPerson(*db,
            {{"IDIR", 1}, {"SurName", "Lind"}, {"BirthD", "000112180000000000"}, {"IDLRBirth", 2},
                {"BirthNote", "At home\r\nin the\r\n"}, {"Medical", "Asthma"}, {"IDTRBaptism", 1}, {"IDTREndow", 2},
                {"added", 20010521}, {"Updated", 0}, {"Living", 0}});
        AddPerson(*db,
            {{"IDIR", 2}, {"SurName", "Berg"}, {"Notes", "Kind"}, {"References", "Census"}, {"IDTRBaptism", 2},
                {"Living", 1}});
        db->AddRow(QStringLiteral("TBLLR"), {2, QStringLiteral("Falun")});
        db->AddRow(QStringLiteral("TBLTR"), {2, QStringLiteral("Stockholm")});
        db->AddRow(QStringLiteral("TBLET"), {7, QStringLiteral("Occupation")});
        db->AddRow(QStringLiteral("TBLER"),
            {11, 1, 0, 2, 7, QStringLiteral("000000183000000000"), 2, QStringLiteral("note"), QStringLiteral("Miner")});
        // Added after row 11 but with Order 1 against its 2, so this is event 1 and row 11 is
        // event 2.
        db->AddRow(QStringLiteral("TBLER"), {12, 1, 0, 1, 7, QString(), 0, QString(), QStringLiteral("Farmer")});
        db->AddRow(QStringLiteral("TBLER"), {13, 1, 1, 0, 7}); // not an event of the person's own
        std::unique_ptr<WBRNCollection> c = Load(std::move(db));
        std::unique_ptr<WABSIndividual> p = c->Individual(1);
        EXPECT_EQ(p->EventText(sx::BirthEvent), QStringLiteral("1 Dec 1800, Falun"));
        std::unique_ptr<WABSVitEvent> birth = p->Event(sx::BirthEvent, 1);
        // The line break at the end of the stored note is dropped, while the one inside it stays.
        EXPECT_EQ(birth->NoteText(), QStringLiteral("At home\r\nin the"));
        // Neither date, place nor note is filled for the death, so no event is made.
        EXPECT_EQ(p->Event(sx::DeathEvent, 1), nullptr);
        ASSERT_EQ(p->EventCount(sx::OtherEvent), 2);
        std::unique_ptr<WABSVitEvent> e = p->Event(sx::OtherEvent, 1);
        EXPECT_EQ(e->TypeName(), QStringLiteral("Occupation"));
        // The text lies in the last column, Description. It is expected under 3s, while 3r gives
        // an empty text for the same row.
        EXPECT_EQ(e->DescriptionText(), QString::fromLatin1(version) == QLatin1String("3s") ? "Farmer" : "");
        EXPECT_EQ(p->Event(sx::OtherEvent, 2)->PlaceText(), QStringLiteral("Falun"));
        EXPECT_TRUE(p->Event(sx::OtherEvent, 2)->HasNote());
        // Only Medical is filled: the note starts with its heading.
        EXPECT_TRUE(p->NotesText().startsWith(QStringLiteral("MEDICAL NOTES:"))) << p->NotesText().toStdString();
        EXPECT_EQ(p->LDSEvent(sx::LdsBaptismEvent), nullptr) << "place 1 and no date is no baptism";
        std::unique_ptr<WABSLDSEvent> endowment = p->LDSEvent(sx::LdsEndowmentEvent);
        ASSERT_NE(endowment, nullptr);
        EXPECT_EQ(endowment->PlaceText(), QStringLiteral("Stockholm"));
        EXPECT_TRUE(endowment->HasTemple());
        EXPECT_EQ(p->CreatedDate()->DisplayText(), QStringLiteral("21 May 2001"));
        // An audit number of 0 gives no date object at all, unlike the invalid date made from
        // seven digits.
        EXPECT_EQ(p->ChangedDate(), nullptr);
        // The column works against its name: 0 gives true here, and the 1 of the second person
        // gives false below.
        EXPECT_TRUE(p->IsLiving(110));

        std::unique_ptr<WABSIndividual> q = c->Individual(2);
        // Temple 2 is enough for a baptism even without a date, whereas temple 1 was not for the
        // first person.
        EXPECT_NE(q->LDSEvent(sx::LdsBaptismEvent), nullptr);
        EXPECT_EQ(q->LDSEvent(sx::LdsSealedToParentsEvent), nullptr);
        EXPECT_FALSE(q->IsLiving(110));
        std::unique_ptr<WABSNote> note = q->Notes();
        // Notes come under the general heading and References under the research one; the unfilled
        // Medical column adds no heading.
        EXPECT_EQ(note->Lines(),
            (QStringList {QStringLiteral("GENERAL NOTES:"), QStringLiteral("Kind"), QStringLiteral("RESEARCH NOTES:"),
                QStringLiteral("Census")}));
    }
}

TEST(BrinmoorReader, SourcesSkipTheFirstRowAndCitationsGoByOwnerType)
{
    auto db = FamilyFile();
    AddPerson(*db, {{"IDIR", 1}, {"SurName", "Lind"}, {"BirthD", "000000180000000000"}});
    // Index order is 3, 5, 9 whatever the order of adding. The row with 3 comes first and is
    // skipped, so source 1 is id 5 and source 2 is id 9.
    db->AddRow(QStringLiteral("TBLSR"), {9, QStringLiteral("Later book")});
    db->AddRow(QStringLiteral("TBLSR"), {3, QStringLiteral("Skipped")});
    db->AddRow(QStringLiteral("TBLSR"),
        {5, QStringLiteral("Parish"), QStringLiteral("Births"), QStringLiteral("Alm"), QString(), QString(), QString(),
            QStringLiteral("damp"), 4});
    // The values are citation id, source id, owner id and type. Type 0 belongs to the person and
    // type 2 to the birth, so owner 1 has two citations of its own and one on the birth.
    db->AddRow(QStringLiteral("TBLSX"), {1, 5, 1, 0, QStringLiteral("p. 7")});
    db->AddRow(QStringLiteral("TBLSX"), {2, 9, 1, 2, QStringLiteral("fol. 2")});
    db->AddRow(QStringLiteral("TBLSX"), {3, 9, 1, 0, QString()});
    std::unique_ptr<WBRNCollection> c = Load(std::move(db));
    ASSERT_EQ(c->SourceCount(), 2);
    std::unique_ptr<WABSSource> s = c->Source(1);
    EXPECT_EQ(s->Title(), QStringLiteral("Parish, Births"));
    EXPECT_EQ(s->Author(), QStringLiteral("Alm"));
    // The repository number is the IDAR value of the row; no TBLAR row with 4 is needed for it.
    EXPECT_EQ(s->RepositoryNumber(), 4);
    EXPECT_TRUE(s->HasRepository());
    EXPECT_TRUE(s->HasNote());
    EXPECT_FALSE(s->HasText());
    // Name and title are joined with a comma and a space even when the title is empty.
    EXPECT_EQ(c->Source(2)->Title(), QStringLiteral("Later book, "));
    EXPECT_EQ(c->Source(3), nullptr);

    std::unique_ptr<WABSIndividual> p = c->Individual(1);
    ASSERT_EQ(p->CitationCount(), 2);
    std::unique_ptr<WABSCitation> first = p->Citation(1);
    // The citation's detail is handed out as its note, so DetailText stays empty although the row
    // holds p. 7.
    EXPECT_EQ(first->DetailText(), QString());
    EXPECT_EQ(first->Note()->JoinedText(QString()), QStringLiteral("p. 7"));
    EXPECT_EQ(first->Source()->Author(), QStringLiteral("Alm"));
    // The second one is row 3, whose detail is empty, so there is no note object.
    EXPECT_EQ(p->Citation(2)->Note(), nullptr);
    std::unique_ptr<WABSVitEvent> birth = p->Event(sx::BirthEvent, 1);
    ASSERT_EQ(birth->CitationCount(), 1);
    EXPECT_EQ(birth->Citation(1)->Source()->Title(), QStringLiteral("Later book, "));
}

TEST(BrinmoorReader, NamesComeFromTheRowOrFromTheNameCache)
{
    for (bool cache : {false, true}) {
        SCOPED_TRACE(cache);
        // Set before the collection is built, because the people table keeps the choice in a
        // member of its own.
        WOptions::SetBool(WOpt::BRNCacheNames, cache);
        auto db = FamilyFile();
        AddPerson(*db,
            {{"IDIR", 1}, {"SurName", QString(130, QLatin1Char('x'))}, {"GivenName", "Åsa"}, {"prefix", "Dr"},
                {"title", "Jr"}});
        std::unique_ptr<WBRNCollection> c = Load(std::move(db));
        std::unique_ptr<WABSName> n = c->Individual(1)->PrimaryName();
        // A cached surname is limited to SurnameWidth, so 130 characters come back as 120; read
        // from the row it keeps its full length.
        EXPECT_EQ(n->Surname().size(), cache ? 120 : 130);
        EXPECT_EQ(n->GivenNames(), QStringLiteral("Åsa"));
        EXPECT_EQ(n->Prefix(), QStringLiteral("Dr"));
        EXPECT_EQ(n->Suffix(), QStringLiteral("Jr"));
    }
    // Put back to false, or later tests in the same process would read names through the cache.
    WOptions::SetBool(WOpt::BRNCacheNames, false);
}

TEST(BrinmoorReader, CancelDuringThePeopleWalkAnswersFalseWithWhatWasRead)
{
    auto db = FamilyFile();
    for (int i = 1; i <= 250; ++i)
        AddPerson(*db, {{"IDIR", i}});
    WBRNCollection c(QStringLiteral("x.fdb"), std::move(db));
    // The hook runs when the walk lets pending messages through, which happens at row 100. It
    // raises the cancel flag, and RowStep then ends the walk at that same row.
    sx::SetPendingMessagesHook([] { sx::SetCancelRequested(true); });
    const bool loaded = c.Load();
    // The hook goes first, so that nothing can raise the flag again once it is cleared. Both would
    // otherwise cancel loads in later tests.
    sx::SetPendingMessagesHook(nullptr);
    sx::SetCancelRequested(false);
    EXPECT_FALSE(loaded);
    // Row 100 is already stored when the cancel is noticed, so 100 of the 250 people remain and
    // can be counted.
    EXPECT_EQ(c.IndividualCount(), 100);
    EXPECT_EQ(c.RaredoCount(), 0);
}
