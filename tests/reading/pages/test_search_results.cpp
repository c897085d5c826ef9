// The list of a search's results: a line of context each with its match,
// in book order while pages come in any order, and its partial state.
#include "screens/reading/pages/search_folding.h"
#include "screens/reading/pages/search_results.h"

#include <QSignalSpy>
#include <QTest>

using namespace velira;

namespace {

// Gives the half-open range of the word's first occurrence: "casa" in "a casa do coração" gives 2
// to 6. The word must occur in the text exactly as written, line breaks included, because indexOf
// answers -1 otherwise and the range would start before the text.
TextMatch matchOf(const QString &text, const QString &word)
{
    const int at = int(text.indexOf(word));
    return { at, at + int(word.size()) };
}

} // namespace

class TestSearchResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Here "word" is the match as it stands in the raw page text, while "marked" is the same match
    // as it reads once the lines are joined. The two differ when a match runs over a line end.
    void context_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("around");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("marked");

        QTest::newRow("short page, whole")
            << QStringLiteral("a casa do coração") << QStringLiteral("coração") << 36
            << QStringLiteral("a casa do coração") << QStringLiteral("coração");
        QTest::newRow("cut between words both sides")
            << QStringLiteral("era uma vez a casa do coração onde todos moravam juntos")
            << QStringLiteral("coração") << 12 << QStringLiteral("… a casa do coração onde todos …")
            << QStringLiteral("coração");
        // Both kinds of line end become one space, but a hyphen at a line end vanishes with its
        // break, so ten raw characters are marked as seven.
        QTest::newRow("lines joined as read")
            << QStringLiteral("mora\r\nna casa do cora-\r\nção de\nquem") << QStringLiteral("cora-\r\nção")
            << 36 << QStringLiteral("mora na casa do coração de quem") << QStringLiteral("coração");
        // Five characters back from 20 lands inside the long word, which is left out whole.
        QTest::newRow("a long word at the start is not cut into")
            << QStringLiteral("extraordinariamente farol") << QStringLiteral("farol") << 5
            << QStringLiteral("… farol") << QStringLiteral("farol");
        QTest::newRow("letters a line read as a word")
            << QStringLiteral("S\r\nu\r\nm\r\ná\r\nr\r\ni\r\no") << QStringLiteral("m\r\ná\r\nr") << 36
            << QStringLiteral("Sumário") << QStringLiteral("már");
    }

    void context()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(int, around);
        QFETCH(QString, context);
        QFETCH(QString, marked);
        const SearchResult result = searchResultOf(4, text, matchOf(text, word), around);
        QCOMPARE(result.page, 4);
        QCOMPARE(result.context, context);
        // The mark counts from the start of the context, ellipsis included, and not from the page:
        // in "… farol" it starts at 2.
        QCOMPARE(result.context.mid(result.markStart, result.markLength), marked);
    }

    // A page's results together: each its own context, in order.
    void resultsOfAPage()
    {
        const QString text = QStringLiteral("o farol acende\r\ne o fa-\r\nrol apaga");
        // The search runs on the folded text, where "fa-", line end, "rol" reads as "farol", yet
        // the matches must point into the raw text, since that is what the next call receives.
        const QList<TextMatch> matches = findMatches(foldPageText(text, false), QStringLiteral("farol"), {});
        const QList<SearchResult> results = searchResultsOf(7, text, matches, 4);
        QCOMPARE(results.size(), 2);
        QCOMPARE(results.at(0).context, QStringLiteral("o farol …"));
        QCOMPARE(results.at(1).context, QStringLiteral("… o farol …"));
        for (const SearchResult &result : results) {
            QCOMPARE(result.page, 7);
            QCOMPARE(result.context.mid(result.markStart, result.markLength), QStringLiteral("farol"));
        }
        QCOMPARE(searchResultsOf(7, text, {}).size(), 0);
    }

    // Pages searched from the one being read round the book: the rows stay
    // in the book's order, and the list says how far it has come.
    void fillsInBookOrder()
    {
        SearchResultsModel model;
        model.setPageName(
            [](int page) { return page == 11 ? QStringLiteral("xii") : QString::number(page + 1); });
        model.restart(20);
        QCOMPARE(model.progressText(), QStringLiteral("Buscando… 0 de 20 páginas"));
        // Created after restart, so it counts only what addPage inserts.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        const QString page = QStringLiteral("a casa do coração");
        const auto resultOn
            = [&](int p) { return searchResultOf(p, page, matchOf(page, QStringLiteral("casa"))); };
        model.addPage(11, { resultOn(11), resultOn(11) });
        // A page without results adds no row but still counts as searched.
        model.addPage(12, {});
        model.addPage(3, { resultOn(3) });
        model.addPage(3, { resultOn(3) }); // told twice: counted once
        // One signal for the two rows of page 11 together and one for page 3.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.progressText(), QStringLiteral("Buscando… 3 de 20 páginas"));
        QVERIFY(!model.isComplete());

        QCOMPARE(model.data(model.index(0), SearchResultsModel::PageRole).toInt(), 3);
        QCOMPARE(model.data(model.index(1), SearchResultsModel::PageRole).toInt(), 11);
        QCOMPARE(model.data(model.index(1), Qt::DisplayRole).toString(), page);
        QCOMPARE(model.data(model.index(1), SearchResultsModel::MarkStartRole).toInt(), 2);
        QCOMPARE(model.data(model.index(1), SearchResultsModel::MarkLengthRole).toInt(), 4);
        QCOMPARE(model.data(model.index(1), Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Página xii: a casa do coração"));
        QCOMPARE(model.data(model.index(0), Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Página 4: a casa do coração"));
        // The second argument counts from 0 within the page. Page 3 holds row 0 and page 11 holds
        // rows 1 and 2.
        QCOMPARE(model.rowOf(11, 1), 2);
        QCOMPARE(model.rowOf(12, 0), -1);
        QCOMPARE(model.rowOf(3, 1), -1);

        // Pages 3, 11 and 12 come again, now empty: being counted already, they keep their rows.
        for (int p = 0; p < 20; ++p)
            model.addPage(p, {});
        QVERIFY(model.isComplete());
        QCOMPARE(model.progressText(), QString());
        QCOMPARE(model.rowCount(), 3);

        model.restart(5);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.progressText(), QStringLiteral("Buscando… 0 de 5 páginas"));
    }
};

QTEST_GUILESS_MAIN(TestSearchResults)
#include "test_search_results.moc"
