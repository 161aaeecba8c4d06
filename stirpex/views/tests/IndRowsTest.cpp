/*
 * Checks the rows that BuildIndRows lists for one person: their types, ages, links and order. Most
 * tests load a small family, build the rows for person 1 and look at them through Types, which
 * keeps the order, or RowOf, which finds a row by its type. The two flags of BuildIndRows ask for
 * chronological order and for the LDS rows. One test puts a CreatedFamilyCollection around the
 * file to get families without a record of their own.
 */
#include "IndRows.h"
#include "CreatedFamilyCollection.h"
#include "GedcomFixture.h"
#include "WDate.h"

#include <gtest/gtest.h>

namespace {

QStringList Types(const QList<IndInfoRec>& rows)
{
    QStringList t;
    for (const IndInfoRec& r : rows)
        t << r.Type;
    return t;
}

// Trims the type because child rows are indented below their marriage, and returns the first match
// or null. The pointer leads into the caller's list, so that list has to outlive it and stay
// unchanged.
const IndInfoRec* RowOf(const QList<IndInfoRec>& rows, const QString& type)
{
    for (const IndInfoRec& r : rows) {
        if (r.Type.trimmed() == type)
            return &r;
    }
    return nullptr;
}

// Person 1 born (or only christened) 1900, with a father born 1870 and a
// child born 1925 in a family married 1924.
QByteArray Family(const char* ownEvent)
{
    // ownEvent is inserted between whole GEDCOM lines, so it has to be empty or end with a
    // newline; otherwise the FAMC line would run into it.
    return QByteArray("0 @I1@ INDI\n1 NAME Main /Person/\n1 SEX M\n") + ownEvent
        + "1 FAMC @F1@\n1 FAMS @F2@\n"
          "0 @I2@ INDI\n1 NAME Dad /Person/\n1 SEX M\n1 BIRT\n2 DATE 1870\n1 FAMS @F1@\n"
          "0 @I3@ INDI\n1 NAME Kid /Person/\n1 SEX F\n1 BIRT\n2 DATE 1925\n1 FAMC @F2@\n"
          "0 @I4@ INDI\n1 NAME Wife /Other/\n1 SEX F\n1 FAMS @F2@\n"
          "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
          "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 MARR\n2 DATE 1924\n1 CHIL @I3@\n";
}

} // namespace

TEST(IndRows, AgesFromBirthOrChristening)
{
    // Ages are counted from 1900: the child born 1925 is 25, the father born 1870 is -30 and the
    // marriage of 1924 is at 24. Counting from a christening puts brackets around them, and with
    // neither event the ages are empty.
    struct Case {
        const char* event;
        const char* self;
        const char* child;
        const char* father;
        const char* marriage;
    } cases[] = {
        {"1 BIRT\n2 DATE 1900\n", "-----", "25", "-30", "24"},
        {"1 CHR\n2 DATE 1900\n", "-----", "[25]", "[-30]", "[24]"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        auto col = OpenGedcom(Family(c.event));
        const QList<IndInfoRec> rows = sx::BuildIndRows(col.get(), 1, false, false);
        // Index 2 is the first letter of the tag, after "1 ": B for BIRT, C for CHR. The empty
        // text is tested first because it has no character there.
        const char* own = *c.event == '\0' ? "Birth" : (c.event[2] == 'B' ? "Birth" : "Christening");
        // Stops the test here if the row is missing, since the next line dereferences the pointer.
        ASSERT_NE(RowOf(rows, QLatin1String(own)), nullptr) << c.event;
        EXPECT_EQ(RowOf(rows, QLatin1String(own))->Age, QLatin1String(c.self)) << c.event;
        EXPECT_EQ(RowOf(rows, QStringLiteral("Daughter"))->Age, QLatin1String(c.child)) << c.event;
        EXPECT_EQ(RowOf(rows, QStringLiteral("Father"))->Age, QLatin1String(c.father)) << c.event;
        EXPECT_EQ(RowOf(rows, QStringLiteral("Marriage 1 (1)"))->Age, QLatin1String(c.marriage)) << c.event;
    }
}

TEST(IndRows, AgeTextEdges)
{
    const WDate y1900(QStringLiteral("1900"));
    // A second object with the same date, so that the dashes have to come from equal dates and not
    // from equal pointers.
    const WDate y1900b(QStringLiteral("1900"));
    // This is a date within 1900, so it differs from y1900 while the years are the same. The age
    // is then 0, not the dashes used for equal dates.
    const WDate y1901(QStringLiteral("1 JUN 1900"));
    const WDate phrase(QStringLiteral("UNKNOWN"));
    const WDate none;
    EXPECT_EQ(sx::AgeText(&y1900, &y1900b, false), QStringLiteral("-----"));
    EXPECT_EQ(sx::AgeText(&y1900, &y1901, false), QStringLiteral("0")); // no "-" before 0
    EXPECT_EQ(sx::AgeText(&y1901, &y1900, true), QStringLiteral("[0]"));
    // A null date, an empty one and a phrase without a year all give an empty text, not 0.
    EXPECT_EQ(sx::AgeText(nullptr, &y1900, false), QString());
    EXPECT_EQ(sx::AgeText(&y1900, &none, false), QString());
    EXPECT_EQ(sx::AgeText(&y1900, &phrase, false), QString()); // no year, no age
}

TEST(IndRows, APersonWithoutEventsShowsEmptyVitalRowsUnlessChronological)
{
    auto col = OpenGedcom("0 @I1@ INDI\n1 NAME Lone /Person/\n");
    EXPECT_EQ(Types(sx::BuildIndRows(col.get(), 1, false, false)),
        (QStringList {QStringLiteral("REF / AFN / Custom"), QStringLiteral("Name"), QStringLiteral("Birth"),
            QStringLiteral("Christening"), QStringLiteral("Death"), QStringLiteral("Burial")}));
    // In chronological order the four empty vital rows are left out, and just the two heading rows
    // remain.
    EXPECT_EQ(Types(sx::BuildIndRows(col.get(), 1, true, false)),
        (QStringList {QStringLiteral("REF / AFN / Custom"), QStringLiteral("Name")}));
    const QList<IndInfoRec> lds = sx::BuildIndRows(col.get(), 1, false, true);
    EXPECT_TRUE(Types(lds).contains(QStringLiteral("LDS Sealed To Parents")));
    // Neither 2 nor 0 names a person in this file, so not even the heading rows appear.
    EXPECT_TRUE(sx::BuildIndRows(col.get(), 2, false, false).isEmpty());
    EXPECT_TRUE(sx::BuildIndRows(col.get(), 0, false, false).isEmpty());
}

TEST(IndRows, LinksGoToRelativesOnly)
{
    auto col = OpenGedcom(Family("1 BIRT\n2 DATE 1900\n"));
    const QList<IndInfoRec> rows = sx::BuildIndRows(col.get(), 1, false, false);
    EXPECT_EQ(RowOf(rows, QStringLiteral("Birth"))->Link, 0);
    // The Name row carries the person's own number, while the Birth row has 0, meaning no link.
    EXPECT_EQ(RowOf(rows, QStringLiteral("Name"))->Link, 1);
    EXPECT_EQ(RowOf(rows, QStringLiteral("Father"))->Link, 2);
    EXPECT_EQ(RowOf(rows, QStringLiteral("Daughter"))->Link, 3);
    const IndInfoRec* marriage = RowOf(rows, QStringLiteral("Marriage 1 (1)"));
    // The marriage row links to the spouse, person 4, not to the family.
    EXPECT_EQ(marriage->Link, 4);
    EXPECT_EQ(marriage->Information, QStringLiteral("Wife /Other/, m. 1924"));
    // The child row is indented under its marriage.
    EXPECT_TRUE(Types(rows).contains(QStringLiteral("     Daughter")));
}

TEST(IndRows, ChronologicalOrderPutsUndatedFirstAndTiesByType)
{
    auto col = OpenGedcom("0 @I1@ INDI\n1 NAME A /B/\n1 BIRT\n2 DATE 1900\n"
                          "1 RESI\n2 DATE 1930\n1 OCCU Smith\n2 DATE 1930\n1 EVEN\n2 TYPE Undated\n"
                          "1 DEAT\n2 DATE 1950\n1 EVEN\n2 TYPE Phrase\n2 DATE UNKNOWN\n");
    // UNKNOWN gives no year, so Phrase is placed with the undated events, ahead of Birth.
    // Occupation and Residence share 1930 and are ordered by type, although RESI comes first in
    // the file.
    EXPECT_EQ(Types(sx::BuildIndRows(col.get(), 1, true, false)),
        (QStringList {QStringLiteral("REF / AFN / Custom"), QStringLiteral("Name"), QStringLiteral("Undated"),
            QStringLiteral("Phrase"), QStringLiteral("Birth"), QStringLiteral("Occupation"),
            QStringLiteral("Residence"), QStringLiteral("Death")}));
}

TEST(IndRows, AFamilyWithoutItsOwnRecordIsMarkedAndLeftOutOfTheChronology)
{
    CreatedFamilyCollection col(OpenGedcom(Family("1 BIRT\n2 DATE 1900\n")));
    const QList<IndInfoRec> rows = sx::BuildIndRows(&col, 1, false, false);
    const IndInfoRec* marriage = RowOf(rows, QStringLiteral("Marriage 1 (1)"));
    ASSERT_NE(marriage, nullptr);
    // The prefix appears because NoRaredoRecord is true; spouse and date still come from the inner
    // family.
    EXPECT_EQ(marriage->Information, QStringLiteral("[Created by Stirpex] Wife /Other/, m. 1924"));
    const QStringList chrono = Types(sx::BuildIndRows(&col, 1, true, false));
    EXPECT_FALSE(chrono.contains(QStringLiteral("Marriage")));
    // contains compares whole strings, so this also shows that the child row has no indent in
    // chronological order.
    EXPECT_TRUE(chrono.contains(QStringLiteral("Daughter"))); // the children stay
}

TEST(IndRows, TwoParentFamiliesMarkTheFirst)
{
    auto col = OpenGedcom("0 @I1@ INDI\n1 NAME Kid /Two/\n1 FAMC @F1@\n1 FAMC @F2@\n"
                          "0 @I2@ INDI\n1 NAME Dad /One/\n1 SEX M\n1 FAMS @F1@\n"
                          "0 @I3@ INDI\n1 NAME Dad /Two/\n1 SEX M\n1 FAMS @F2@\n"
                          "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n");
    const QStringList types = Types(sx::BuildIndRows(col.get(), 1, true, false));
    // The father from F1, the first FAMC line, gets the "(P)". Whole strings are compared, so
    // "Father" on the next check has to be a second row.
    EXPECT_TRUE(types.contains(QStringLiteral("Father (P)")));
    EXPECT_TRUE(types.contains(QStringLiteral("Father")));
}
