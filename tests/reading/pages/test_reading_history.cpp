// Back and forward across jumps, and the offer back after one.
#include "screens/reading/pages/reading_history.h"

#include <QTest>

using namespace velira;

class TestReadingHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each step, on a reader at the page the last step left it on:
    // "j N" jumps to page N, "b" goes back, "f" forward, "o" takes the
    // offer back, "t N" turns to page N by hand. The outcome of a step is
    // the page it reached ("-" when it went nowhere) and the page the
    // offer then leads to ("-" when none stands).
    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");

        QTest::newRow("back and forward")
            << QStringList { "j 10", "j 20", "b", "b", "b", "f", "f", "f" }
            << QStringList { "10 0", "20 10", "10 -", "0 -", "- -", "10 -", "20 -", "- -" };
        QTest::newRow("a jump drops forward") << QStringList { "j 10", "b", "j 30", "f", "b" }
                                              << QStringList { "10 0", "0 -", "30 0", "- 0", "0 -" };
        QTest::newRow("turning by hand ends the offer, not back")
            << QStringList { "j 10", "t 11", "o", "b", "f" }
            << QStringList { "10 0", "11 -", "- -", "0 -", "11 -" };
        QTest::newRow("the offer goes back")
            << QStringList { "j 156", "o", "f" } << QStringList { "156 0", "0 -", "156 -" };
        QTest::newRow("a jump to the same page is none")
            << QStringList { "j 0", "b" } << QStringList { "0 -", "- -" };
        QTest::newRow("a round trip is kept whole")
            << QStringList { "j 5", "j 0", "j 5", "b", "b", "b" }
            << QStringList { "5 0", "0 5", "5 0", "0 -", "5 -", "0 -" };
    }

    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, outcomes);
        ReadingHistory history;
        ReadingPlace at { 0, 0.25 };
        QStringList seen;
        for (const QString &step : steps) {
            const QStringList parts = step.split(u' ');
            std::optional<ReadingPlace> reached;
            if (parts.at(0) == u"j") {
                const ReadingPlace to { parts.at(1).toInt(), 0 };
                history.jumped(at, to);
                reached = to;
            } else if (parts.at(0) == u"t") {
                history.movedByHand();
                reached = ReadingPlace { parts.at(1).toInt(), 0 };
            } else if (parts.at(0) == u"b") {
                reached = history.back(at);
            } else if (parts.at(0) == u"f") {
                reached = history.forward(at);
            } else {
                reached = history.takeOffer(at);
            }
            if (reached)
                at = *reached;
            const auto offer = history.offer();
            seen.append((reached ? QString::number(reached->page) : QStringLiteral("-")) + u' '
                        + (offer ? QString::number(offer->page) : QStringLiteral("-")));
        }
        QCOMPARE(seen, outcomes);
    }

    // Back returns to the very place, how far down the page included.
    void keepsThePlaceOnThePage()
    {
        ReadingHistory history;
        history.jumped({ 3, 0.6 }, { 40, 0.1 });
        QCOMPARE(history.back({ 40, 0.3 }), std::optional<ReadingPlace>({ 3, 0.6 }));
        QCOMPARE(history.forward({ 3, 0.6 }), std::optional<ReadingPlace>({ 40, 0.3 }));
    }

    void keepsAtMostItsDepth()
    {
        ReadingHistory history;
        for (int page = 0; page < ReadingHistory::depth + 20; ++page)
            history.jumped({ page, 0 }, { page + 1, 0 });
        int steps = 0;
        std::optional<ReadingPlace> last;
        ReadingPlace at { ReadingHistory::depth + 20, 0 };
        while (const auto place = history.back(at)) {
            ++steps;
            last = place;
            at = *place;
        }
        QCOMPARE(steps, ReadingHistory::depth);
        QCOMPARE(last->page, 20);
        QVERIFY(!history.canGoBack());
        QVERIFY(history.canGoForward());
    }
};

QTEST_GUILESS_MAIN(TestReadingHistory)
#include "test_reading_history.moc"
