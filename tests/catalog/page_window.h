/*
 * Shows a single BooksPage in its own window, without the shell, and records what the page asks
 * for. Ids given to the toggle callback collect in toggled. A refresh is counted and then stays
 * suspended until the gate opens, so a test can look at the page while it is still running.
 */
#pragma once

#include "catalog_books.h"
#include "gate.h"
#include "screens/catalog/books_page.h"
#include "service/premium_api.h"

#include <QNetworkAccessManager>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <memory>

namespace velira {

// The refresh a page is given: counts its runs and ends when the gate opens.
struct RefreshProbe
{
    int runs = 0;
    Gate gate;

    BooksPage::Refresh action()
    {
        // The count goes up before the suspension, so a waiting refresh is already visible in
        // runs.
        return [this]() -> QCoro::Task<> {
            ++runs;
            co_await qCoro(&gate, &Gate::opened);
        };
    }
};

// One BooksPage filling a window of its own.
struct PageWindow
{
    PageWindow(PendingRequest<BookList> books, bool showcase, bool purchases, QSize size = { 1280, 800 })
    {
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new BooksPage(
            api, showcase ? QStringLiteral("Vitrine VELIRA") : QStringLiteral("Minha biblioteca"),
            showcase ? QStringLiteral("Obras próprias, lançamentos e ofertas Amazon")
                     : QStringLiteral("Suas obras digitais prontas para leitura"),
            std::move(books), showcase, purchases, {}, [this](const QString &id) { toggled << id; },
            refresh.action());
        layout->addWidget(page);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    // Members are destroyed in reverse order: the window and its page go first, then what the page
    // was given.
    QNetworkAccessManager http;
    PremiumApi api { http, QStringLiteral("0.7.1"), QStringLiteral("13") };
    RefreshProbe refresh;
    QStringList toggled;
    QWidget window;
    BooksPage *page = nullptr;
    bool exposed = false;
};

} // namespace velira
