/*
 * Checks the functions a menu button can be given, from the list of rows to the stored values and
 * back. Row turns a key into its list position, so the tests of OK feed rows by key, while the
 * listing and loading tests pin the positions themselves. The address tests run on plain texts,
 * and the two tests on readers share the rule that a reader is chosen by its position in the
 * filtered list. Nothing is kept between tests: each one builds its own inputs.
 */
#include "ButtonFunction.h"

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Gives -1 for a key that is not listed, the same value that means no row is chosen. The keys in
// the tables below must therefore match the list exactly, or a case would test the unchosen row
// instead.
int Row(const char* key)
{
    const auto& rows = FunctionRows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].key == key)
            return i;
    return -1;
}

TEST(ButtonFunction, RowsInListOrderWithTheirCodes)
{
    // Joining key, caption and code lets one comparison pin the order along with the contents.
    // Codes do not follow positions: InstallReader has code 10 but stands fifth, between Search
    // with 4 and ToggleMusic with 5.
    QStringList seen;
    for (const FunctionRow& r : FunctionRows())
        seen << QStringLiteral("%1 %2 %3").arg(r.key, r.caption).arg(r.code);
    EXPECT_EQ(seen, (QStringList {"EntireProject Entire Project 1", "Folder Folder in Project 2",
                        "SingleItem Single Item in Project 3", "Search Search Project 4", "InstallReader Install Reader 10",
                        "ToggleMusic Toggle Music 5", "WebSite Web Site 6", "Email E-mail 7", "Exit Exit 8"}));
    for (const FunctionRow& r : FunctionRows())
        EXPECT_FALSE(HelpText(r.key).isEmpty()) << r.key.toStdString();
    // 9 lies between two codes in use, 8 and 10, yet has no row; a lookup that treated codes as a
    // plain range would fail here.
    EXPECT_EQ(RowForFunction(0), -1);
    EXPECT_EQ(RowForFunction(9), -1);
    EXPECT_EQ(RowForFunction(11), -1);
    EXPECT_EQ(RowForFunction(10), 4);
}

TEST(ButtonFunction, EmailAddresses)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // An address needs text before the @, then a dot after the @ with text on both sides of it,
    // and no space. "a.b@c" fails because its only dot stands before the @.
    const Case cases[] = {{"a@b.c", true}, {"j.smith@example.org", true}, {"ann@example.org", true}, {"a@b.", false},
        {"a@bc", false}, {"@ab.c", false}, {"ab.c@", false}, {"a@.bc", false}, {"a@b.cd e", false},
        {"ann @example.org", false}, {"a.b@c", false}, {"abcd", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsEmailAddress(c.text), c.ok) << c.text;
}

TEST(ButtonFunction, WebAddresses)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // A bare address needs a dot, but "a.bcd" fails with the dot in second place while "ab.cd"
    // passes. Only http and https are taken as schemes, in either case and with both slashes; the
    // colon of "example.org:8080/x" is a port and does not count as a scheme.
    const Case cases[] = {{"www.example.org", true}, {"ab.cd", true}, {"a.bcd", false}, {"abcd.", true},
        {"abcd", false}, {"http://www.example.org", true}, {"HTTPS://example.org/a?b=c", true},
        {"example.org:8080/x", true}, {"ftp://files.example.org", false}, {"javascript:alert(1).x", false},
        {"file:///etc/passwd.x", false}, {"www.example .org", false}, {"http:www.example.org", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.ok) << c.text;
}

TEST(ButtonFunction, OkRules)
{
    FunctionInput none;
    FunctionInput target;
    target.target = "  Holidays ";
    FunctionInput blank;
    blank.target = "   ";
    FunctionInput reader;
    reader.readerRow = 0;
    struct Case {
        int row;
        FunctionInput input;
        bool ok;
    };
    // Functions without a field of their own need only a chosen row. A target of blanks counts as
    // empty, and reader row 0 is a real choice, unlike the default of the untouched input.
    const Case cases[] = {{-1, none, false}, {Row("EntireProject"), none, true}, {Row("Search"), none, true},
        {Row("ToggleMusic"), none, true}, {Row("Exit"), none, true}, {Row("Folder"), none, false},
        {Row("Folder"), blank, false}, {Row("Folder"), target, true}, {Row("SingleItem"), target, true},
        {Row("InstallReader"), none, false}, {Row("InstallReader"), reader, true}, {Row("WebSite"), none, false},
        {Row("Email"), none, false}};
    for (const Case& c : cases)
        EXPECT_EQ(FunctionOkEnabled(c.row, c.input), c.ok) << c.row;
}

TEST(ButtonFunction, WhatOkWrites)
{
    const QList<ReaderRow> readers {{"viewer.sh", "Picture viewer"}, {"Docs.run", "Document reader"}};
    const FunctionValues present {3, "FILES00000002\\a.jpg", "Lake"};
    FunctionInput input;
    input.web = "www.example.org";
    input.email = "ann@example.org";
    input.readerRow = 1;
    struct Case {
        const char* key;
        FunctionValues want;
    };
    // Folder and SingleItem take only the code from the row and keep the info and caption of
    // present. InstallReader looks up readerRow 1 in the reader list, which gives "Docs.run", and
    // the web and e-mail texts serve as info and caption alike.
    const Case cases[] = {{"EntireProject", {1, "Entire Project", ""}}, {"Folder", {2, present.info, present.caption}},
        {"SingleItem", {3, present.info, present.caption}}, {"Search", {4, "", ""}},
        {"InstallReader", {10, "Docs.run", "Document reader"}}, {"ToggleMusic", {5, "", ""}},
        {"WebSite", {6, "www.example.org", "www.example.org"}}, {"Email", {7, "ann@example.org", "ann@example.org"}},
        {"Exit", {8, "", ""}}};
    for (const Case& c : cases)
        EXPECT_EQ(FunctionOkValues(Row(c.key), input, readers, present), c.want) << c.key;
    EXPECT_EQ(FunctionOkValues(-1, input, readers, present), present);
}

TEST(ButtonFunction, LoadingAButtonAndItsReader)
{
    // The name that climbs out of its folder and the empty name are dropped, so records[1] becomes
    // readers[0]. Row numbers refer to this shorter list, not to the records.
    QList<mdlRaredo::ReaderRecord> records(3);
    records[0].filename = "../escape.sh";
    records[0].shortDescription = "bad";
    records[1].filename = "Viewer.SH";
    records[1].shortDescription = "Picture viewer";
    records[2].filename = "";
    const QList<ReaderRow> readers = ListedReaders(records);
    ASSERT_EQ(readers.size(), 1);
    EXPECT_EQ(readers[0].filename, "Viewer.SH");

    ButtonInfo b;
    struct Case {
        qint32 function;
        const char* info;
        const char* caption;
        int row;
        const char* target;
        const char* web;
        const char* email;
        int readerRow;
    };
    // Code 9 has no row, so its info and caption fill nothing. "viewer.sh" finds "Viewer.SH"
    // regardless of case, while the missing "gone.sh" keeps its row and caption but gets reader
    // row -1. The e-mail field is filled from the info, not from the caption "Ann".
    const Case cases[] = {{0, "", "", -1, "", "", "", -1}, {9, "movie.mpg", "Movie", -1, "", "", "", -1},
        {2, "FILES00000002", "Holidays", 1, "Holidays", "", "", -1},
        {3, "FILES00000002\\a.jpg", "Lake", 2, "Lake", "", "", -1},
        {6, "www.example.org", "www.example.org", 6, "", "www.example.org", "", -1},
        {7, "ann@example.org", "Ann", 7, "", "", "ann@example.org", -1},
        {10, "viewer.sh", "Picture viewer", 4, "Picture viewer", "", "", 0},
        {10, "gone.sh", "Gone", 4, "Gone", "", "", -1}, {8, "", "", 8, "", "", "", -1}};
    for (const Case& c : cases) {
        b.function = c.function;
        b.functionInfo = c.info;
        b.functionInfoCaption = c.caption;
        const FunctionLoad load = LoadFunction(b, readers);
        EXPECT_EQ(load.row, c.row) << c.function;
        EXPECT_EQ(load.input.target, c.target) << c.function;
        EXPECT_EQ(load.input.web, c.web) << c.function;
        EXPECT_EQ(load.input.email, c.email) << c.function;
        EXPECT_EQ(load.input.readerRow, c.readerRow) << c.function;
    }
}

} // namespace
