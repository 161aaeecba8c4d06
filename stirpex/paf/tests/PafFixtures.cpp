/*
 * Builds the databases that the reader tests and the fuzz seeds share. The date helpers hide the
 * difference between the 6-byte and the 12-byte encodings, so SampleFamily can describe one family
 * for all three generations. A description goes through Build, is patched where a test needs
 * damage, and is then written to a temporary file. OpenLoaded runs the last steps in the order the
 * readers need: write, Load, AfterLoad.
 */
#include "PafFixtures.h"

#include "WPAF3Collection.h"
#include "WPAF4Collection.h"
#include "WPAF5Collection.h"

#include "TestEnvironment.h"

namespace paftest {

QByteArray Day(int version, int year, int month, int day, bool about)
{
    // "About" is qualifier 1 in PAF 5 and 3 in PAF 3 and 4.
    if (version == 5)
        return Date5(JulianDay(year, month, day), about ? 1 : 0);
    return Date34(year, month, day, about ? 3 : 0);
}

QByteArray Year(int version, int year)
{
    // PAF 5 stores a day number even for a bare year, so a day within the year is encoded and
    // flags 64 and 32 hide its month and day.
    if (version == 5)
        return Date5(JulianDay(year, 7, 1), 0, 64 | 32);
    return Date34(year, 0, 0);
}

QByteArray Submitted(int version)
{
    return version == 5 ? Status5(15) : Status34(232);
}

// Tests rely on the numbers given here. Records are numbered from 1 in list order, so adding or
// moving an entry changes the references below and the expectations in the tests.
Writer SampleFamily(int version)
{
    Writer w(version);
    w.header.title = "Sample family";
    w.header.submitterName1 = version == 5 ? "Ann Archivist" : "Ann";
    w.header.submitterName2 = "Archivist";
    w.header.address1 = "1 Record Row";
    w.header.address2 = "Springfield";
    w.header.address3 = "Oregon";
    w.header.country = "USA";
    w.header.phone = "555-0199";
    w.header.email = "ann@example.org";
    if (version == 5)
        w.header.version = "5.2";

    Person john;
    john.given = {"John", "Adam"};
    john.surname = "Smith";
    john.suffix = "Jr";
    john.prefix = "Dr";
    john.ref = "R1";
    john.afn = "AFN1";
    john.created = 915148800; // 1 Jan 1999
    john.changed = 946684800; // 1 Jan 2000
    john.note = 1;
    john.citation = 1;
    john.birth.date = Day(version, 1952, 1, 6, true);
    john.birth.place = {"Boston", "Suffolk", "Massachusetts", "USA"};
    john.birth.citation = 2;
    john.death.date = Day(version, 2010, 3, 4);
    john.death.place = {"Salem"};
    john.baptism.date = Submitted(version);
    john.baptism.temple = "SLAKE";
    john.baptism.templeFlag = true;
    john.ldsPlace = {"Provo", "Utah"};
    // The leading 1 refers to the first event type, "Occupation".
    john.others = {OtherEvent {1, "Farmer", Event {Year(version, 1970), {}, {"Ohio"}, {}, 0}}};

    Person mary;
    mary.sex = 'F';
    mary.given = {"Mary"};
    mary.surname = "Jones";
    mary.birth.date = Day(version, 1955, 2, 1);

    Person gone;
    gone.deleted = true;

    Person ben;
    ben.given = {"Ben"};
    ben.surname = "Smith";
    ben.birth.date = Day(version, 1980, 5, 5);

    Person ada;
    ada.sex = 'F';
    ada.given = {"Ada"};
    ada.surname = "Smith";
    ada.birth.date = Day(version, 1978, 8, 9);
    ada.extension = false;

    w.people = {john, mary, gone, ben, ada};

    Family f;
    f.husband = 1;
    f.wife = 2;
    // Record numbers of Ben and Ada; the deleted record 3 counts here.
    f.children = {4, 5};
    f.marriage.date = Year(version, 1975);
    f.marriage.place = {"Boston"};
    f.citation = 3;
    f.note = 2;
    f.sealing.date = Day(version, 1976, 6, 1);
    f.sealing.temple = "LOGAN";
    Lds toParents;
    toParents.date = Day(version, 1981, 1, 2);
    toParents.temple = "MESA";
    f.childSealings.insert(0, toParents);
    Family removed;
    removed.deleted = true;
    w.families = {f, removed};

    // In PAF 5 a text record holds 243 bytes, so the a's fill the first exactly and the accented
    // letter opens the second. The note has 549 bytes: 243 + 243 + 63.
    w.notes = {"First line\rSecond line\r\nThird", QByteArray(243, 'a') + "\xC3\xA9tail" + QByteArray(300, 'b'),
        "Source note", "The text of the source"};
    w.repositories = {Repository {"County archive", "Main street 1", "Springfield", "Oregon", "555-0100"}};
    // The trailing numbers are the source's note 3, its repository 1 and its text in note 4.
    w.sources = {Source {"Parish clerk", "Register of births", "1900", "CN-7", 3, 1, 4}};
    // One chain, 1 to 2 to 3, entered at three places: John starts at 1 and has three citations,
    // his birth at 2 with two, the family at 3 with one.
    w.citations = {Citation {"Page 12", 0, 1, 2}, Citation {"Page 13", 0, 1, 3}, Citation {"Page 14", 0, 1, 0}};
    w.eventTypes = {"Occupation"};
    return w;
}

QList<std::pair<QString, Writer>> Seeds()
{
    QList<std::pair<QString, Writer>> seeds;
    for (int version : {3, 4, 5}) {
        Writer sample = SampleFamily(version);
        sample.Build();
        seeds.append({QStringLiteral("sample-paf%1.paf").arg(version), sample});

        Writer loops = SampleFamily(version);
        for (int i = 4; i <= 120; ++i)
            loops.citations.append(Citation {"Page " + QByteArray::number(i), 0, 1, i < 120 ? i + 1 : 0});
        // Joins the sample's three citations to the added ones, giving one chain of 120; the patch
        // after Build then leads its last record back to the first.
        loops.citations[2].next = 4;
        loops.people[1].citation = 1;
        loops.Build();
        const bool paf5 = version == 5;
        loops.PokeI32(loops.AddressOf(6, 120) + (paf5 ? 120 : 115), 1);
        loops.PokeI32(loops.AddressOf(5, loops.ChildLinkOf(1, 1)) + (paf5 ? 4 : 5), loops.ChildLinkOf(1, 0));
        loops.PokeI32(loops.AddressOf(4, 6), 2);
        loops.PokeI32(loops.AddressOf(2, 3) + (paf5 ? 0 : 1), 3);
        seeds.append({QStringLiteral("loops-paf%1.paf").arg(version), loops});
    }
    return seeds;
}

QString WriteTemp(Writer& writer, const QString& name)
{
    // A built writer is written as it stands. Building it again could lose the bytes a test has
    // patched.
    if (!writer.IsBuilt())
        writer.Build();
    const QString path = cv::testing::MakeTempDir() + QLatin1Char('/') + name;
    writer.Write(path);
    return path;
}

std::unique_ptr<WPAFCollection> Reader(int version, const QString& path)
{
    switch (version) {
    case 3:
        return std::make_unique<WPAF3Collection>(path);
    case 4:
        return std::make_unique<WPAF4Collection>(path);
    // Any version other than 3 and 4 gets the PAF 5 reader.
    default:
        return std::make_unique<WPAF5Collection>(path);
    }
}

std::unique_ptr<WPAFCollection> OpenLoaded(Writer& writer)
{
    auto c = Reader(writer.Version(), WriteTemp(writer));
    // A refused load gives null, so callers check the pointer first. AfterLoad runs only on a
    // collection that has loaded.
    if (!c->Load())
        return nullptr;
    c->AfterLoad();
    return c;
}

} // namespace paftest
