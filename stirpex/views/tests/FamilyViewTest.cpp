/*
 * Checks the data behind the family view, the person boxes and the relatives list against small
 * GEDCOM texts, without opening a window. Most tests load the family of person 1, who has three
 * marriages, and then step a WFamViewModel through them or call the helpers for child rows and box
 * contents with a person's number. The collection is held by the test and passed on as a raw
 * pointer, so it has to stay alive while the model is in use.
 */
#include "GedcomFixture.h"
#include "PersonBoxContent.h"
#include "RelativesList.h"
#include "WFamViewModel.h"

#include <gtest/gtest.h>

namespace {

// Person 1 with three wives (married 1880, 1890, 1900); the first family
// has a child married twice (its first family with a child of its own), a
// child with only a christening, and an unreadable child.
const QByteArray kThreeWives = "0 @I1@ INDI\n1 NAME Tom /Lee/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n"
                               "0 @I2@ INDI\n1 NAME Ann /One/\n1 SEX F\n1 FAMS @F1@\n"
                               "0 @I3@ INDI\n1 NAME Bea /Two/\n1 SEX F\n1 FAMS @F2@\n"
                               "0 @I4@ INDI\n1 NAME Cat /Three/\n1 SEX F\n1 FAMS @F3@\n"
                               "0 @I5@ INDI\n1 NAME Dan /Lee/\n1 SEX M\n1 BIRT\n2 DATE 1881\n"
                               "1 FAMC @F1@\n1 FAMS @F4@\n1 FAMS @F5@\n"
                               "0 @I6@ INDI\n1 NAME Eve /Lee/\n1 SEX F\n1 CHR\n2 DATE 3 MAR 1883\n"
                               "1 BURI\n2 DATE 1884\n1 FAMC @F1@\n"
                               "0 @I7@ INDI\n1 NAME Fay /Wed/\n1 SEX F\n1 FAMS @F4@\n"
                               "0 @I8@ INDI\n1 NAME Gus /Lee/\n1 FAMC @F4@\n"
                               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1880\n2 PLAC York\n"
                               "1 CHIL @I5@\n1 CHIL @I6@\n"
                               "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n2 DATE 1890\n"
                               "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 MARR\n2 DATE 1900\n"
                               "0 @F4@ FAM\n1 HUSB @I5@\n1 WIFE @I7@\n1 MARR\n2 DATE 1905\n1 CHIL @I8@\n"
                               "0 @F5@ FAM\n1 HUSB @I5@\n";

} // namespace

// Steps four times through three families, so that the last reading shows the wrap from the third
// family back to the first.
TEST(FamilyView, TheSpouseCounterCyclesThroughTheFamilies)
{
    auto c = OpenGedcom(kThreeWives);
    WFamViewModel m;
    m.SetCollection(c.get());
    m.SetActive(1);
    EXPECT_TRUE(m.NextSpouseVisible());
    EXPECT_EQ(m.CurrentFamily(true).marriageText, QStringLiteral("1880, York"));
    QStringList seen;
    QList<qint32> spouses;
    for (int i = 0; i < 4; ++i) {
        // Counter and spouse are read before NextSpouse moves on, so the first pair belongs to
        // family 1 and the fourth, after three moves, to family 1 again: "(1 of 3)" with spouse 2.
        seen << m.CounterText();
        spouses << m.CurrentFamily(true).spouse;
        m.NextSpouse();
    }
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("(1 of 3)"), QStringLiteral("(2 of 3)"), QStringLiteral("(3 of 3)"),
            QStringLiteral("(1 of 3)")}));
    EXPECT_EQ(spouses, (QList<qint32> {2, 3, 4, 2}));
}

// Person 8 is a child in F4 but has no FAMS line, so there is no family to show as a spouse.
TEST(FamilyView, WithoutSpouseFamiliesNoFamilyIsShown)
{
    auto c = OpenGedcom(kThreeWives);
    WFamViewModel m;
    m.SetCollection(c.get());
    m.SetActive(8);
    EXPECT_EQ(m.CounterText(), QString());
    EXPECT_FALSE(m.NextSpouseVisible());
    const WFamViewModel::Family f = m.CurrentFamily(true);
    EXPECT_EQ(f.number, 0);
    EXPECT_EQ(f.spouse, 0);
    EXPECT_TRUE(f.children.isEmpty());
    m.NextSpouse(); // nothing to walk through
    // The index is 1 even with no family at all, so an index of 1 does not prove that there is a
    // family; the number 0 in CurrentFamily tells that.
    EXPECT_EQ(m.Index(), 1);
}

TEST(FamilyView, ChildRows)
{
    auto c = OpenGedcom(kThreeWives);
    const RaredoGridRec married = sx::ChildGridRow(c.get(), 5, true);
    EXPECT_EQ(married.Child, 5);
    EXPECT_EQ(married.Sex, QStringLiteral("M"));
    EXPECT_EQ(married.Birth, QStringLiteral("1881"));
    // F4 and F5 both count, although F5 names no wife. The first spouse, 7, and the child, 8, come
    // from F4.
    EXPECT_EQ(married.SpouseFamilyCount, 2);
    EXPECT_EQ(married.FirstSpouse, 7);
    EXPECT_TRUE(married.HasChildren);

    // Person 6 has neither BIRT nor DEAT. The christening and burial dates stand in for them, and
    // the square brackets mark them as substitutes.
    const RaredoGridRec christened = sx::ChildGridRow(c.get(), 6, true);
    EXPECT_EQ(christened.Birth, QStringLiteral("[3 Mar 1883]"));
    EXPECT_EQ(christened.Death, QStringLiteral("[1884]"));
    // With the last argument false the christening is not used, and the birth stays empty.
    EXPECT_EQ(sx::ChildGridRow(c.get(), 6, false).Birth, QString());
    EXPECT_EQ(christened.FirstSpouse, 0);
    EXPECT_EQ(christened.SpouseFamilyCount, 0);

    // Neither 0 nor 99 names a person in the file; both give a row whose Child is 0, which callers
    // can test for.
    EXPECT_EQ(sx::ChildGridRow(c.get(), 0, true).Child, 0);
    EXPECT_EQ(sx::ChildGridRow(c.get(), 99, true).Child, 0);
}

TEST(FamilyView, PersonBoxesFallBackOnChristeningAndBurial)
{
    auto c = OpenGedcom(kThreeWives);
    // The last two flags are swapped between the two calls for person 6: here the box has
    // bracketed dates and no hint, in the second call it has an empty birth line and a hint.
    PersonBoxContent box = sx::FamilyBoxContent(c.get(), 6, false, true, false);
    EXPECT_EQ(box.individual, 6);
    EXPECT_EQ(box.name, QStringLiteral("Eve /Lee/ [6]"));
    EXPECT_EQ(box.birthLine, QStringLiteral("[3 Mar 1883]"));
    EXPECT_EQ(box.deathLine, QStringLiteral("[1884]"));
    EXPECT_EQ(box.hint, QString());
    box = sx::FamilyBoxContent(c.get(), 6, false, false, true);
    EXPECT_EQ(box.birthLine, QString());
    EXPECT_FALSE(box.hint.isEmpty());
    // Person 5 has a real birth date, so no brackets appear.
    EXPECT_EQ(sx::FinderBoxContent(c.get(), 5).birthLine, QStringLiteral("1881"));
    EXPECT_EQ(sx::FamilyBoxContent(c.get(), 0, false, true, false).individual, 0);
}

// The comma is written only between two texts that are both present, so a lone date or place has
// no stray separator.
TEST(FamilyView, DatePlaceJoinsWhatThereIs)
{
    EXPECT_EQ(sx::DatePlaceText(QStringLiteral("1900"), QStringLiteral("York")), QStringLiteral("1900, York"));
    EXPECT_EQ(sx::DatePlaceText(QString(), QStringLiteral("York")), QStringLiteral("York"));
    EXPECT_EQ(sx::DatePlaceText(QStringLiteral("1900"), QString()), QStringLiteral("1900"));
    EXPECT_EQ(sx::DatePlaceText(QString(), QString()), QString());
}

TEST(RelativesList, SpousesThenTheirChildren)
{
    // Two spouse families: the first without a spouse and with two
    // children (one born 1850 with children of its own), the second with a
    // spouse and no children.
    auto c = OpenGedcom("0 @I1@ INDI\n1 NAME Pat /Roe/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
                        "0 @I2@ INDI\n1 NAME Kit /Roe/\n1 BIRT\n2 DATE 1850\n1 FAMC @F1@\n1 FAMS @F3@\n"
                        "0 @I3@ INDI\n1 NAME Lou /Roe/\n1 FAMC @F1@\n"
                        "0 @I4@ INDI\n1 NAME Mo /Wife/\n1 SEX F\n1 FAMS @F2@\n"
                        "0 @I5@ INDI\n1 NAME Ned /Roe/\n1 FAMC @F3@\n"
                        "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n"
                        "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 MARR\n2 DATE 1870\n"
                        "0 @F3@ FAM\n1 HUSB @I2@\n1 CHIL @I5@\n");
    // Spouse families are in marriage order, the undated one last.
    const sx::RelativesList list = sx::BuildRelativesList(c.get(), 1, true);
    // Runs parallel to the lines: each entry is the person its line stands for. F2, married 1870,
    // comes before the undated F1, so spouse 4 leads; the 0 belongs to the missing spouse of F1,
    // whose children 2 and 3 follow.
    EXPECT_EQ(list.numbers, (QList<qint32> {4, 0, 2, 3}));
    // The "<" marks Kit, who has a child in F3. Lou has neither a birth date nor a family, so
    // spaces take the place of the mark and the year.
    EXPECT_EQ(list.lines,
        (QStringList {
            QStringLiteral("Spouse: Mo /Wife/ [4]"),
            QStringLiteral("Spouse: <No Given Name>"),
            QStringLiteral("   < 1850 Kit /Roe/ [2]"),
            QStringLiteral("              Lou /Roe/ [3]"),
        }));
    EXPECT_TRUE(sx::BuildRelativesList(c.get(), 0, true).lines.isEmpty());
}
