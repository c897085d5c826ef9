/*
 * Tests how an amount becomes text in reais: a comma, two decimals and no grouping. Most rows
 * probe rounding, which follows the exact binary value of the double.
 */
#include "screens/common/money.h"

#include <QTest>

#include <limits>

using namespace velira;

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
};

void TestMoney::formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("39.9 gets two decimals") << 39.9 << "R$ 39,90";
    QTest::newRow("no grouping point") << 1234.5 << "R$ 1234,50";
    QTest::newRow("million without grouping") << 1000000.0 << "R$ 1000000,00";
    QTest::newRow("whole amount") << 2.0 << "R$ 2,00";
    // Exact ties (the double holds the half exactly) go up.
    QTest::newRow("exact tie 0.125") << 0.125 << "R$ 0,13";
    // Halves go up, not to the even digit: the tie 0.125 gives 0,13 where rounding to even would
    // give 0,12.
    QTest::newRow("exact tie 0.375") << 0.375 << "R$ 0,38";
    QTest::newRow("exact tie, large") << 123456789.125 << "R$ 123456789,13";
    // Decimal "ties" are decided by the binary value actually stored.
    QTest::newRow("1.005 is stored below") << 1.005 << "R$ 1,00";
    QTest::newRow("2.675 is stored below") << 2.675 << "R$ 2,67";
    QTest::newRow("1.015 is stored below") << 1.015 << "R$ 1,01";
    QTest::newRow("0.995 is stored below") << 0.995 << "R$ 0,99";
    QTest::newRow("0.005 is stored above") << 0.005 << "R$ 0,01";
    QTest::newRow("8.345 is stored above") << 8.345 << "R$ 8,35";
    // The carry runs through both decimals and adds a digit to the whole part.
    QTest::newRow("99.995 is stored above and carries") << 99.995 << "R$ 100,00";
    // Not ties at all: nearest, never truncation.
    QTest::newRow("4.35 stored just below") << 4.35 << "R$ 4,35";
    QTest::newRow("below half a cent") << 0.001 << "R$ 0,00";
    // The smallest positive value must come out as a plain zero, with no exponent.
    QTest::newRow("smallest double") << std::numeric_limits<double>::denorm_min() << "R$ 0,00";
    // 1e20 is above 2^64, about 1.8e19, so counting in 64-bit integers would overflow.
    QTest::newRow("integer beyond 64 bits") << 1e20 << "R$ 100000000000000000000,00";
}

void TestMoney::formats()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(money(value), text);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
