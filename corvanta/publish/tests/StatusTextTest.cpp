/*
 * Checks String_Table::StatusText against a tab-separated data file, one code and its text per
 * row, and then checks that a handful of other codes give an empty string.
 */
#include "String_Table.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

TEST(StatusText, EveryCodeGivesItsTextByteForByte)
{
    QFile f(QStringLiteral(CV_PUBLISH_TEST_DATA "/status-texts.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int rows = 0;
    QSet<QString> texts;
    QSet<int> codes;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // The split is at the first tab, so a row needs something before it, and a later tab would
        // belong to the text.
        const qsizetype tab = line.indexOf('\t');
        ASSERT_GT(tab, 0);
        const int code = line.left(tab).toInt();
        const QByteArray text = line.mid(tab + 1);
        EXPECT_EQ(String_Table::StatusText(qint16(code)).toLatin1(), text) << code;
        texts.insert(QString::fromLatin1(text));
        codes.insert(code);
        ++rows;
    }
    // 117 rows with 117 distinct codes rule out a repeated code, while 115 distinct texts allow
    // for repeats such as 7210 and 7260.
    EXPECT_EQ(rows, 117);
    EXPECT_EQ(codes.size(), 117);
    EXPECT_EQ(texts.size(), 115);
    // The writer's own spacing stays.
    EXPECT_EQ(String_Table::StatusText(7035), "Getting Performance Coomand fails ");
    EXPECT_EQ(String_Table::StatusText(7330), "Writing data to DVD-R/RW disc  ...");
    EXPECT_EQ(String_Table::StatusText(7210), String_Table::StatusText(7260));
}

TEST(StatusText, OtherCodesHaveNone)
{
    for (int code : {0, -1, 7001, 6011, 9001, 9999, 32767, -32768})
        EXPECT_EQ(String_Table::StatusText(qint16(code)), QString()) << code;
}
