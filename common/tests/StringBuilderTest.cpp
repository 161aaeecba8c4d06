/*
 * Tests the string builder's growth in fixed steps, its reset, and the errors it raises for bad
 * arguments. The count and capacity are followed through one sequence of Add calls, so each check
 * depends on the ones before it. RaisedNumber turns a raised error into values that can be
 * compared.
 */
#include "RaisedError.h"
#include "TestEnvironment.h"
#include "clsStringBuilder.h"

#include <gtest/gtest.h>

namespace {

// Returns 0 if nothing was raised, and then leaves source and description as they were. Exceptions
// of other types pass through.
long RaisedNumber(const std::function<void()>& f, QString* source = nullptr, QString* description = nullptr)
{
    try {
        f();
    } catch (const cv::RaisedError& e) {
        if (source)
            *source = e.source();
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

TEST(StringBuilder, GrowsByItsStepAndResets)
{
    clsStringBuilder sb;
    EXPECT_EQ(sb.lCount(), 0);
    EXPECT_EQ(sb.lCapacity(), 0);
    EXPECT_EQ(sb.lGrowthRate(), 50);
    sb.Add(QStringLiteral("a"));
    EXPECT_EQ(sb.lCount(), 1);
    EXPECT_EQ(sb.lCapacity(), 50);
    for (int i = 1; i < 50; ++i)
        sb.Add(QStringLiteral("b"));
    EXPECT_EQ(sb.lCapacity(), 50);
    sb.Add(QStringLiteral("c"));  // the 51st
    EXPECT_EQ(sb.lCapacity(), 100);

    // The count is 51 and the capacity 100, so 49 empty texts fit and the 50th makes item 101,
    // which adds the new step of 10.
    sb.setLGrowthRate(10);
    for (int i = 0; i < 50; ++i)
        sb.Add(QString());  // empty texts count too
    EXPECT_EQ(sb.lCount(), 101);
    EXPECT_EQ(sb.lCapacity(), 110);
    EXPECT_EQ(sb.GetContent(), QStringLiteral("a") + QString(49, QLatin1Char('b')) + QStringLiteral("c"));
    EXPECT_EQ(sb.Item(50), QStringLiteral("c"));

    // The reset also restores the growth step of 50, and leaves a capacity of 50, not the 0 of a
    // new builder.
    sb.eraseIt();
    EXPECT_EQ(sb.lGrowthRate(), 50);
    EXPECT_EQ(sb.lCapacity(), 50);
    EXPECT_EQ(sb.lCount(), 0);
    EXPECT_EQ(sb.GetContent(), QString());
}

TEST(StringBuilder, RaisesItsThreeErrors)
{
    clsStringBuilder sb;
    QString source;
    QString description;
    EXPECT_EQ(RaisedNumber([&] { sb.SetInitialCapacity(0); }, &source, &description), -2147220501L);
    EXPECT_EQ(source, QStringLiteral("GLArrayList->SetInitialCapacity"));
    EXPECT_EQ(description, QStringLiteral("The Initial Capacity must greater than zero."));

    sb.Add(QStringLiteral("x"));
    EXPECT_EQ(RaisedNumber([&] { sb.SetInitialCapacity(0); }), 0);  // ignored after first use

    EXPECT_EQ(RaisedNumber([&] { sb.setLGrowthRate(0); }, &source, &description), -2147220504L);
    EXPECT_EQ(source, QStringLiteral("GLStringList->Let_lGrowthRate"));
    EXPECT_EQ(description, QStringLiteral("The Growth Rate must be greater than zero"));
    EXPECT_EQ(sb.lGrowthRate(), 50);

    // With one item stored, 0 is the only valid index; these are its nearest neighbours.
    for (qint32 bad : {-1, 1}) {
        EXPECT_EQ(RaisedNumber([&] { (void)sb.Item(bad); }, &source, &description), -2147220502L);
        EXPECT_EQ(source, QStringLiteral("GLStringList->Item"));
        EXPECT_EQ(description, QStringLiteral("Index out of bounds"));
    }
    EXPECT_EQ(sb.lCount(), 1);
}

}  // namespace
