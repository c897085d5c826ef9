// Renders the catalog screens to PNG for a visual review, into the folder
// given as the first argument (/tmp/shots/grid without one).
#include "catalog_books.h"
#include "screens/catalog/book_card.h"
#include "screens/catalog/books_page.h"
#include "service/premium_api.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace velira;

namespace {

// Read by save() for each picture, so main() settles it before the first shot.
QString folder = QStringLiteral("/tmp/shots/grid");

// The wait runs the event loop, so pending layout and painting are done before the widget is
// grabbed.
void save(QWidget *widget, const QString &name)
{
    QTest::qWait(80);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Shows one BooksPage in a window of its own and saves it. The page takes over the request; the
// window, and the page with it, is destroyed on return, so no state carries over between shots.
void shootPage(PremiumApi &api, const QString &name, QSize size, bool showcase, bool purchases,
               PendingRequest<BookList> books, int scroll = 0, bool focusHeart = false)
{
    QWidget window;
    window.resize(size);
    auto *layout = new QVBoxLayout(&window);
    // Without margins the page gets the full window width, which matters for the shots taken at an
    // exact width.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new BooksPage(
        api, showcase ? QStringLiteral("Vitrine VELIRA") : QStringLiteral("Minha biblioteca"),
        showcase ? QStringLiteral("Obras próprias, lançamentos e ofertas Amazon")
                 : QStringLiteral("Suas obras digitais prontas para leitura"),
        std::move(books), showcase, purchases, { QStringLiteral("livro-1") }, [](const QString &) {},
        []() -> QCoro::Task<> { co_return; });
    layout->addWidget(page);
    window.show();
    QTest::qWait(50);
    if (focusHeart) {
        // A heart clicked in the top row, then the list scrolled on past it.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // The card is looked up by index and may be null, in which case the shot is taken without
        // focus. The window is activated first because a widget gets keyboard focus only in the
        // active window.
        if (BookCard *card = page->card(1))
            card->findChild<QWidget *>(QStringLiteral("favoriteButton"))->setFocus(Qt::MouseFocusReason);
    }
    // Comes after the focus step, so that the focused card is at the top and is then scrolled
    // away. The scroll bar limits the value to its own maximum, so a short list just ends at the
    // bottom.
    if (scroll)
        page->verticalScrollBar()->setValue(scroll);
    save(&window, name);
}

// Shows a single card outside any page, for a close look at its action row.
void shootCard(PremiumApi &api, const QString &name, int width, const BookShape &metrics, bool showcase,
               bool purchases, bool favorite)
{
    QWidget window;
    window.setProperty("surface", QStringLiteral("page"));
    window.setAttribute(Qt::WA_StyledBackground);
    // The card is 246 high with 18 pixels of ground on each side, hence the 36.
    window.resize(width, 246 + 36);
    auto *card = new BookCard(
        api, makeBook(metrics), showcase, purchases, favorite, [] {}, &window);
    // No layout is involved: a window 620 wide gives a card of 584, one of 400 gives 364.
    card->setGeometry(18, 18, width - 36, 246);
    window.show();
    save(&window, name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Applied before any widget exists, so each shot is taken with the application's style.
    Theme().apply(app);
    if (argc > 1)
        folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QNetworkAccessManager http;
    PremiumApi api(http, QStringLiteral("0.7.1"), QStringLiteral("13"));

    // Fourteen books run through the four action rows three times and start a fourth round, so
    // every row appears more than once.
    const BookList some = manyBooks(14);
    for (const QSize size : { QSize(1280, 800), QSize(400, 700) }) {
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        shootPage(api, "showcase" + suffix, size, true, true, PendingRequest<BookList>::completed(some));
        shootPage(api, "showcase-scrolled" + suffix, size, true, true,
                  PendingRequest<BookList>::completed(some), 900);
        // With 10000 books, a position of 40000 lies far beyond the first row, where the focused
        // heart is.
        shootPage(api, "showcase-long-focused-scrolled" + suffix, size, true, true,
                  PendingRequest<BookList>::completed(manyBooks(10000)), 40000, true);
        // The same books as the plain showcase with purchases switched off, so the two pictures
        // can be compared directly.
        shootPage(api, "showcase-paused" + suffix, size, true, false,
                  PendingRequest<BookList>::completed(some));
        shootPage(api, "library" + suffix, size, false, true, PendingRequest<BookList>::completed(some));
        shootPage(api, "showcase-empty" + suffix, size, true, true, PendingRequest<BookList>::completed({}));
        shootPage(api, "library-empty" + suffix, size, false, true, PendingRequest<BookList>::completed({}));
        // The request is already failed when the page gets it, so the picture shows the error and
        // no loading phase has to be waited out.
        shootPage(api, "showcase-failed" + suffix, size, true, true,
                  PendingRequest<BookList>::failed(std::make_exception_ptr(
                      std::runtime_error("Exception: Não foi possível falar com o serviço VELIRA."))));
        shootPage(api, "library-loading" + suffix, size, false, true,
                  PendingRequest<BookList>::run([]() -> QCoro::Task<BookList> {
                      co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
                      co_return BookList {};
                  }()));
    }

    // The narrow look's edge with the scroll bar of a long list.
    for (const int width : { 430, 431 }) {
        // The long list makes sure that there is a scroll bar, which takes part of the width on
        // either side of the edge.
        shootPage(api, QStringLiteral("showcase-long-%1x700").arg(width), { width, 700 }, true, true,
                  PendingRequest<BookList>::completed(manyBooks(10000)));
    }

    struct CardShot
    {
        QString name;
        BookShape metrics;
        bool showcase;
        bool purchases;
        bool favorite;
    };
    // Fields left out keep the defaults of BookShape, so each entry shows just what sets its card
    // apart. "card-read" has both shop links although the book is available, and "card-paused" has
    // the same links and price without being available and with purchases off.
    const QList<CardShot> cards = {
        { "card-read",
          { .available = true, .checkoutUrl = checkout, .amazon = amazonUrl, .price = 39.9 },
          true,
          true,
          true },
        { "card-buy-both",
          { .checkoutUrl = checkout, .amazonAlt = amazonAltUrl, .price = 39.9 },
          true,
          true,
          false },
        { "card-buy-here", { .checkoutUrl = checkout, .price = 24.5 }, true, true, false },
        { "card-buy-amazon", { .amazon = amazonUrl, .price = 54 }, true, true, false },
        { "card-paused",
          { .checkoutUrl = checkout, .amazon = amazonUrl, .price = 39.9 },
          true,
          false,
          false },
        { "card-nothing", { .checkoutUrl = checkout, .price = 0 }, false, true, false },
    };
    // Each card is taken at two widths under the same base name, which keeps the pair side by side
    // in the folder.
    for (const CardShot &c : cards) {
        shootCard(api, c.name + "-wide", 620, c.metrics, c.showcase, c.purchases, c.favorite);
        shootCard(api, c.name + "-narrow", 400, c.metrics, c.showcase, c.purchases, c.favorite);
    }
    return 0;
}
