// The thumbnail panel's list of pages on its own: the gold frame of the
// current page moves with the reader, and the row it leaves is told too, or
// the panel keeps framing a page that is no longer read.
#include "screens/reading/view/page_thumbnail_model.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace velira;

namespace {

// The rows a spy on dataChanged saw refreshed for the current-page role.
QList<int> currentRowsChanged(const QSignalSpy &spy)
{
    QList<int> rows;
    for (const QList<QVariant> &signal : spy) {
        const QList<int> roles = signal.at(2).value<QList<int>>();
        if (!roles.isEmpty() && !roles.contains(PageThumbnailModel::CurrentRole))
            continue;
        const int first = signal.at(0).toModelIndex().row();
        const int last = signal.at(1).toModelIndex().row();
        for (int row = first; row <= last; ++row) {
            if (!rows.contains(row))
                rows.append(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> framedRows(const PageThumbnailModel &model)
{
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row).data(PageThumbnailModel::CurrentRole).toBool())
            rows.append(row);
    }
    return rows;
}

} // namespace

class TestPageThumbnailModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pages read one after another in a ten-page book that opens on its
    // first page; a page out of the book or the one already read changes
    // nothing.
    void frameFollowsThePage_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("from the first page") << QList<int> { 3 };
        QTest::newRow("on and on") << QList<int> { 3, 7, 8 };
        QTest::newRow("back") << QList<int> { 7, 2, 0 };
        QTest::newRow("the same page, then out of the book") << QList<int> { 4, 4, 10, -1, 5 };
    }

    void frameFollowsThePage()
    {
        QFETCH(QList<int>, pages);
        PageThumbnailModel model;
        model.setPages(QList<QSizeF>(10, QSizeF(595, 842)));
        QCOMPARE(framedRows(model), QList<int> { 0 });
        for (const int page : pages) {
            const int before = model.currentPage();
            const bool moves = page != before && page >= 0 && page < model.rowCount();
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            model.setCurrentPage(page);
            const int now = moves ? page : before;
            QCOMPARE(model.currentPage(), now);
            QCOMPARE(framedRows(model), QList<int> { now });
            // Both the row left and the row reached are repainted.
            const QList<int> told = currentRowsChanged(changed);
            QVERIFY2(!moves || told.contains(before),
                     qPrintable(QStringLiteral("page %1 left, its row not repainted").arg(before + 1)));
            const QList<int> repainted
                = moves ? QList<int> { std::min(before, page), std::max(before, page) } : QList<int> {};
            QCOMPARE(told, repainted);
        }
    }
};

QTEST_GUILESS_MAIN(TestPageThumbnailModel)
#include "test_page_thumbnail_model.moc"
