/*
 * Drives the home page inside a whole shell window against scripted service replies, as a visitor
 * and as a signed-in reader. Each test builds its window with homeWindow from a catalog set and a
 * library set, then waits with homeSettled before it clicks anything or compares shelves. Catalog
 * books carry the prefix v and library books b, so a title tells which set a tile came from. The
 * checks cover texts, bands, destinations, messages, layout, accessible names and the keyboard
 * walk.
 */
#include "home_fixture.h"
#include "screens/catalog/book_cover.h"
#include "screens/catalog/cover_dialog.h"
#include "screens/catalog/home_hero.h"
#include "screens/catalog/library_login_card.h"
#include "screens/catalog/list_row_card.h"
#include "screens/catalog/shelf_book.h"
#include "screens/common/error_state.h"
#include "screens/common/open_external.h"
#include "screens/common/section_title.h"
#include "service/settings.h"
#include "shell/shell_top_bar.h"
#include "ui/horizontal_shelf.h"
#include "ui/icon_badge.h"
#include "ui/message_bar.h"
#include "ui/navigation_bar.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace velira {

namespace {

// Passed to homeWindow as the signed-in account; an empty email gives a visitor instead.
const QString reader = QStringLiteral("leitora@velira.test");

// Gives the texts in the order of the list below, which the expected lists in the rows must
// follow. isVisible() is also false when a parent is hidden, so the window has to be shown first.
QStringList shownHeroButtons(const HomeHero *hero)
{
    QStringList out;
    for (QPushButton *button :
         { hero->readButton(), hero->loginButton(), hero->showcaseButton(), hero->refreshButton() }) {
        if (button->isVisible())
            out << button->text();
    }
    return out;
}

// A missing shelf gives an empty list, so bands without one compare equal to zero titles. Every
// item on the shelf has to be a ShelfBook.
QStringList tileTitles(const HorizontalShelf *shelf)
{
    QStringList out;
    if (!shelf)
        return out;
    for (QWidget *item : shelf->items())
        out << qobject_cast<ShelfBook *>(item)->book().title;
    return out;
}

// Builds the titles expected of a book set, counted from 1: titles("b", 2) gives "Obra b1" and
// "Obra b2", and a count of 0 gives an empty list.
QStringList titles(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("Obra ") + prefix + QString::number(i);
    return out;
}

// An empty string stands both for no bar at all and for a bar that isn't showing, so tests compare
// with QString() to say that nothing was announced.
QString messageShown(const ShellWindow &window)
{
    MessageBar *bar = MessageBar::of(window.shell);
    return bar && bar->isShowing() ? bar->text() : QString();
}

// Waits for settled() first and then up to 10 seconds for the refreshing flag to drop. qWaitFor
// runs the event loop meanwhile, so replies and redraws get through. It returns false on a
// timeout, so callers wrap it in QVERIFY.
bool homeSettled(const ShellWindow &window)
{
    return settled(window.state()) && QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000);
}

} // namespace

// QTest runs initTestCase before the other slots, and a slot with a _data partner once for each of
// its rows.
class TestHomePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void heroAndShelves_data();
    void heroAndShelves();
    void controlsLeadWhereTheySay_data();
    void controlsLeadWhereTheySay();
    void showcasePreviewShowsTheFirstEight();
    void libraryTileTaps_data();
    void libraryTileTaps();
    void refreshShowsSpinnersAndKeepsTheCount();
    void failuresShowNoText_data();
    void failuresShowNoText();
    void siteCardOpensTheSite();
    void rowIconsStandOnTheirCircles_data();
    void rowIconsStandOnTheirCircles();
    void heroButtonsWrap_data();
    void heroButtonsWrap();
    void everyControlIsNamed();
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();
    void tileMenuEnlargesTheCover();
};

// The theme goes on the application before any window is built, so that later checks of sizes and
// colours see the widgets as the app styles them.
void TestHomePage::initTestCase()
{
    Theme().apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestHomePage::heroAndShelves_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("libraryCount");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("closingNote");
    QTest::addColumn<QString>("sectionAction");
    // Bands travel as int, which QTest prints on a failure; the test casts the page's own value
    // the same way.
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("tiles");

    const QStringList readerButtons { QStringLiteral("Começar a ler"), QStringLiteral("Ver vitrine"),
                                      QStringLiteral("Atualizar biblioteca") };
    // Without an account the library section offers the login instead of a shelf, and the hero has
    // no reading or refresh button.
    QTest::newRow("visitor")
        << QString() << 0
        << QStringLiteral("Explore a vitrine livremente. Entre somente quando quiser acessar suas obras.")
        << QStringList { QStringLiteral("Entrar na minha biblioteca"), QStringLiteral("Ver vitrine") }
        << false << QStringLiteral("Entrar") << int(ShelfBand::Login) << 0;
    // An empty library leaves the section without an action button, which the empty string stands
    // for.
    QTest::newRow("reader, empty library")
        << reader << 0 << QStringLiteral("Sua conta está ativa. As obras liberadas aparecerão na biblioteca.")
        << readerButtons << true << QString() << int(ShelfBand::Empty) << 0;
    // One book takes the singular wording, so it has a row apart from the plural.
    QTest::newRow("reader, one book")
        << reader << 1 << QStringLiteral("1 obra disponível para você ler agora.") << readerButtons << true
        << QStringLiteral("Abrir") << int(ShelfBand::Books) << 1;
    // The status counts the whole library, 12, while the shelf stops at the first 8.
    QTest::newRow("reader, twelve books")
        << reader << 12 << QStringLiteral("12 obras disponíveis para você ler agora.") << readerButtons
        << true << QStringLiteral("Abrir") << int(ShelfBand::Books) << 8;
}

void TestHomePage::heroAndShelves()
{
    QFETCH(QString, email);
    QFETCH(int, libraryCount);
    QFETCH(QString, status);
    QFETCH(QStringList, buttons);
    QFETCH(bool, closingNote);
    QFETCH(QString, sectionAction);
    QFETCH(int, band);
    QFETCH(int, tiles);

    auto window = homeWindow(email, { .prefix = QStringLiteral("v"), .count = 3 },
                             { .prefix = QStringLiteral("b"), .count = libraryCount });
    HomePage *home = homeOf(*window);
    QVERIFY(home);
    // Checked before the wait: the page has to be on screen while its requests are still running.
    QVERIFY(home->isVisible());
    QVERIFY(homeSettled(*window));

    QCOMPARE(home->hero()->statusLabel()->text(), status);
    QCOMPARE(shownHeroButtons(home->hero()), buttons);
    QCOMPARE(home->hero()->closingNote()->isVisible(), closingNote);
    // The button is null when the section has no action, and that compares as an empty text.
    QPushButton *action = home->librarySection()->actionButton();
    QCOMPARE(action ? action->text() : QString(), sectionAction);
    QCOMPARE(int(home->libraryBandShown()), band);
    QCOMPARE(tileTitles(home->libraryShelf()), titles(QStringLiteral("b"), tiles));
    if (band == int(ShelfBand::Login))
        QVERIFY(qobject_cast<LibraryLoginCard *>(home->libraryBandWidget()));
    // The showcase preview is the same for everybody.
    QCOMPARE(tileTitles(home->showcaseShelf()), titles(QStringLiteral("v"), 3));
}

// Each row names a control by its object name and says what one click on it does. The destination
// is an index into the navigation bar: 0 stays on the home page, 1 is reading and 2 is the shop. A
// login is counted apart, because it opens without changing the destination.
void TestHomePage::controlsLeadWhereTheySay_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("catalogCount");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("logins");
    QTest::addColumn<QString>("message");

    const QString upToDate = QStringLiteral("Sua Biblioteca VELIRA já está atualizada.");
    QTest::newRow("visitor hero login") << QString() << 3 << "heroLoginButton" << 0 << 1 << QString();
    QTest::newRow("visitor hero showcase") << QString() << 3 << "heroShowcaseButton" << 2 << 0 << QString();
    QTest::newRow("visitor section Entrar") << QString() << 3 << "librarySection" << 0 << 1 << QString();
    QTest::newRow("visitor login card arrow")
        << QString() << 3 << "libraryLoginButton" << 0 << 1 << QString();
    QTest::newRow("Ver todas") << QString() << 3 << "showcaseSection" << 2 << 0 << QString();
    QTest::newRow("shortcut Leia no app") << QString() << 3 << "shortcutRead" << 1 << 0 << QString();
    QTest::newRow("shortcut Ofertas") << reader << 3 << "shortcutOffers" << 2 << 0 << QString();
    // With no books in the catalog a card stands in for the shelf, and it leads to the shop too.
    QTest::newRow("empty showcase card") << QString() << 0 << "showcaseCard" << 2 << 0 << QString();
    QTest::newRow("reader hero read") << reader << 3 << "heroReadButton" << 1 << 0 << QString();
    QTest::newRow("reader section Abrir") << reader << 3 << "librarySection" << 1 << 0 << QString();
    // The scripted library is the same on the second request, so the refresh ends with the message
    // that nothing changed, and the page stays.
    QTest::newRow("reader hero refresh") << reader << 3 << "heroRefreshButton" << 0 << 0 << upToDate;
}

void TestHomePage::controlsLeadWhereTheySay()
{
    QFETCH(QString, email);
    QFETCH(int, catalogCount);
    QFETCH(QString, control);
    QFETCH(int, destination);
    QFETCH(int, logins);
    QFETCH(QString, message);

    auto window = homeWindow(email, { .prefix = QStringLiteral("v"), .count = catalogCount },
                             { .prefix = QStringLiteral("b"), .count = 2 });
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    // No message may be up before the click, or the one found afterwards could not be put down to
    // it.
    QCOMPARE(messageShown(*window), QString());

    auto *target = home->findChild<QWidget *>(control);
    QVERIFY2(target, qPrintable(control));
    // A section title isn't clickable as a whole, so the click goes to the action button inside
    // it.
    if (auto *section = qobject_cast<SectionTitle *>(target))
        target = section->actionButton();
    QVERIFY(target && target->isVisible());
    QTest::mouseClick(target, Qt::LeftButton);
    // The refresh row sends new requests, and its message is compared only after they have ended.
    QVERIFY(homeSettled(*window));

    QCOMPARE(window->state().destinationIndex(), destination);
    QCOMPARE(window->loginsOpened, logins);
    QCOMPARE(messageShown(*window), message);
}

// Twenty books are on offer, but the preview holds Obra v1 to Obra v8. A tap on one of them leads
// to the shop.
void TestHomePage::showcasePreviewShowsTheFirstEight()
{
    auto window = homeWindow(QString(), { .prefix = QStringLiteral("v"), .count = 20 }, {});
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    HorizontalShelf *shelf = home->showcaseShelf();
    QVERIFY(shelf);
    QCOMPARE(tileTitles(shelf), titles(QStringLiteral("v"), 8));

    // Index 5 is the sixth tile, Obra v6. The click aims at the title because a cover may take
    // taps for itself.
    auto *tile = qobject_cast<ShelfBook *>(shelf->items().at(5));
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->titleRect().center());
    QCOMPARE(window->state().destinationIndex(), int(ShellState::Shop));
    // The state and the bar are compared separately, as the bar could still mark the old tab after
    // the state has moved.
    QCOMPARE(window->shell->navigationBar()->currentIndex(), int(ShellState::Shop));
}

// Taps on books that can't be opened for reading. Release is asked before the file: a book not
// released gives the purchase message whether or not its file is ready, and the preparation
// message needs a released book.
void TestHomePage::libraryTileTaps_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("pdfAvailable");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("onCover");
    QTest::addColumn<QString>("message");

    const QString preparing = QStringLiteral("O arquivo desta obra está em preparação editorial.");
    const QString acquire = QStringLiteral("Adquira a obra para liberar a leitura.");
    // A picture on a closed local port: no test ever reaches the real site.
    const QString picture = QStringLiteral("http://127.0.0.1:1/capa.png");
    QTest::newRow("title, file in preparation") << true << false << QString() << false << preparing;
    QTest::newRow("title, not released") << false << true << picture << false << acquire;
    QTest::newRow("cover without picture") << false << false << QString() << true << acquire;
    // The file is in preparation here as in the first row, yet no message comes: a cover with a
    // picture handles the tap itself and doesn't pass it on to the tile.
    QTest::newRow("cover picture keeps its tap") << true << false << picture << true << QString();
}

void TestHomePage::libraryTileTaps()
{
    QFETCH(bool, available);
    QFETCH(bool, pdfAvailable);
    QFETCH(QString, cover);
    QFETCH(bool, onCover);
    QFETCH(QString, message);

    auto window = homeWindow(reader, { .prefix = QStringLiteral("v"), .count = 2 },
                             { .prefix = QStringLiteral("b"),
                               .count = 2,
                               .available = available,
                               .pdfAvailable = pdfAvailable,
                               .cover = cover });
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    QVERIFY(home->libraryShelf());
    auto *tile = qobject_cast<ShelfBook *>(home->libraryShelf()->items().at(1));
    // Nothing answers on that port, so hasPicture() has to follow from the address alone and not
    // from a loaded image.
    QCOMPARE(tile->cover()->hasPicture(), !cover.isEmpty());

    if (onCover)
        QTest::mouseClick(tile->cover(), Qt::LeftButton);
    else
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->titleRect().center());
    QCOMPARE(messageShown(*window), message);
    // None of these taps may leave the home page.
    QCOMPARE(window->state().destinationIndex(), int(ShellState::Home));
}

// Follows one refresh through its two stages, first with the requests under way and then with a
// library grown from 3 books to 4.
void TestHomePage::refreshShowsSpinnersAndKeepsTheCount()
{
    auto window = homeWindow(reader, { .prefix = QStringLiteral("v"), .count = 4 },
                             { .prefix = QStringLiteral("b"), .count = 3 });
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    const QString three = QStringLiteral("3 obras disponíveis para você ler agora.");
    QCOMPARE(home->hero()->statusLabel()->text(), three);

    // Scripted before the click, so the refresh gets the new library of four books; the first load
    // has already used the reply with three.
    window->service.server.script("GET", "/api/premium-mobile.php?action=library",
                                  BookSet { .prefix = QStringLiteral("b"), .count = 4 }.reply());
    // Don't put a wait between this click and the checks below. Once the event loop runs, the
    // replies can arrive and replace the spinners.
    QTest::mouseClick(home->hero()->refreshButton(), Qt::LeftButton);
    // The new requests are on their way: spinners below, the old count above.
    QCOMPARE(int(home->showcaseBandShown()), int(ShelfBand::Loading));
    QCOMPARE(int(home->libraryBandShown()), int(ShelfBand::Loading));
    // The shelf goes away with its band, so a shelf pointer taken before a refresh must not be
    // used after it.
    QVERIFY(!home->libraryShelf());
    QCOMPARE(home->hero()->statusLabel()->text(), three);
    // The section action also stays as it was for the last known library, so the heading doesn't
    // change while the spinner turns.
    QCOMPARE(home->librarySection()->actionButton()->text(), QStringLiteral("Abrir"));

    QVERIFY(homeSettled(*window));
    QCOMPARE(home->hero()->statusLabel()->text(), QStringLiteral("4 obras disponíveis para você ler agora."));
    QCOMPARE(tileTitles(home->libraryShelf()), titles(QStringLiteral("b"), 4));
    // Going from 3 to 4 adds one book, so the message is the one for a new work and not the
    // up-to-date one.
    QCOMPARE(messageShown(*window), QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA."));
}

// Each half of the page fails on its own. A failed catalog falls back to the showcase band and a
// failed library to the empty band, while the half that answered 200 still shows its books.
void TestHomePage::failuresShowNoText_data()
{
    QTest::addColumn<int>("catalogStatus");
    QTest::addColumn<int>("libraryStatus");
    QTest::addColumn<int>("showcaseBand");
    QTest::addColumn<int>("libraryBand");
    QTest::newRow("library fails") << 200 << 500 << int(ShelfBand::Books) << int(ShelfBand::Empty);
    QTest::newRow("catalog fails") << 503 << 200 << int(ShelfBand::Showcase) << int(ShelfBand::Books);
    // A 401 for the library doesn't turn the page into the visitor's: the band is Empty, not
    // Login.
    QTest::newRow("both fail") << 503 << 401 << int(ShelfBand::Showcase) << int(ShelfBand::Empty);
}

void TestHomePage::failuresShowNoText()
{
    QFETCH(int, catalogStatus);
    QFETCH(int, libraryStatus);
    QFETCH(int, showcaseBand);
    QFETCH(int, libraryBand);

    auto window = homeWindow(reader, { .prefix = QStringLiteral("v"), .count = 2, .status = catalogStatus },
                             { .prefix = QStringLiteral("b"), .count = 2, .status = libraryStatus });
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    // The state has to record the failure; otherwise the checks below would pass on a page where
    // nothing had gone wrong.
    QCOMPARE(window->state().library().isFailed(), libraryStatus != 200);
    QCOMPARE(window->state().catalog().isFailed(), catalogStatus != 200);

    QCOMPARE(int(home->showcaseBandShown()), showcaseBand);
    QCOMPARE(int(home->libraryBandShown()), libraryBand);
    QVERIFY(home->findChildren<ErrorState *>().isEmpty());
    // A failed library reads the same as an empty one, so the reader isn't told that there are no
    // books by a count of zero.
    if (libraryStatus != 200)
        QCOMPARE(home->hero()->statusLabel()->text(),
                 QStringLiteral("Sua conta está ativa. As obras liberadas aparecerão na biblioteca."));
    // Every text on the page is one of its own.
    const QSet<QString> own { QStringLiteral("SUA BIBLIOTECA DIGITAL"),
                              QStringLiteral("O livro na palma\nda sua mão."),
                              home->hero()->statusLabel()->text(),
                              home->hero()->closingNote()->text(),
                              QStringLiteral("Vitrine VELIRA"),
                              QStringLiteral("Minha biblioteca"),
                              QStringLiteral("Descubra mais"),
                              QStringLiteral("Conheça as obras VELIRA"),
                              QStringLiteral("A vitrine completa está disponível no menu Loja."),
                              QStringLiteral("Suas obras aparecerão aqui após a liberação do acesso."),
                              QStringLiteral("Leia no app"),
                              QStringLiteral("Leitor protegido"),
                              QStringLiteral("Ofertas"),
                              QStringLiteral("VELIRA + Amazon"),
                              QStringLiteral("Acesse também ") + QUrl(serviceSite()).host(),
                              QStringLiteral("Conteúdo, novidades, serviços e todas as obras VELIRA.") };
    // Searches the labels for any text outside the set, so a new label on the page has to be added
    // above. The status and closing note are read from the page itself, which means their wording
    // isn't checked by this loop. Button texts aren't looked at.
    for (const QLabel *label : home->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            QVERIFY2(own.contains(label->text()), qPrintable(label->text()));
    }
}

void TestHomePage::siteCardOpensTheSite()
{
    auto window = homeWindow(QString(), { .prefix = QStringLiteral("v"), .count = 1 }, {});
    QStringList opened;
    // Takes the place of the real opener, so no browser starts during the test. The address is
    // taken by value because a coroutine keeps its own copy of such a parameter, and returning
    // true reports that the address was opened.
    setUrlOpener(&window->stack, [&opened](QUrl url) -> QCoro::Task<bool> {
        opened << url.toString();
        co_return true;
    });
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    auto *site = home->findChild<QAbstractButton *>(QStringLiteral("siteCard"));
    QVERIFY(site);
    QCOMPARE(site->text(), QStringLiteral("Acesse também ") + QUrl(serviceSite()).host());
    QTest::mouseClick(site, Qt::LeftButton);
    // The opener runs as a task and may be called only after the click has returned, so the test
    // waits for it.
    QVERIFY(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    // The card opens the site's root, with the slash added. Comparing the whole list also proves
    // that one click opened it once.
    QCOMPARE(opened, QStringList { serviceSite() + QStringLiteral("/") });
    QCOMPARE(messageShown(*window), QString());
}

void TestHomePage::rowIconsStandOnTheirCircles_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QColor>("disc");
    QTest::newRow("site card: globe on a black circle") << "siteCard" << QColor::fromRgba(Theme::black);
    // A transparent disc colour means that the icon stands without a circle.
    QTest::newRow("Conheça card: the shop-front alone") << "showcaseCard" << QColor(Qt::transparent);
}

void TestHomePage::rowIconsStandOnTheirCircles()
{
    QFETCH(QString, card);
    QFETCH(QColor, disc);
    // The catalog is empty on purpose: the showcase card takes the shelf's place only then. The
    // site card is there either way.
    auto window = homeWindow(QString(), { .prefix = QStringLiteral("v"), .count = 0 }, {});
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    auto *row = home->findChild<ListRowCard *>(card);
    QVERIFY2(row, qPrintable(card));
    QCOMPARE(row->iconBadge()->discColour(), disc);
}

// A reader has three hero buttons and a visitor two. Both sets have to fit on one line at a width
// of 1280 and break at 400.
void TestHomePage::heroButtonsWrap_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("reader, wide") << reader << QSize(1280, 800) << false;
    QTest::newRow("reader, narrow") << reader << QSize(400, 700) << true;
    QTest::newRow("visitor, wide") << QString() << QSize(1280, 800) << false;
    QTest::newRow("visitor, narrow") << QString() << QSize(400, 700) << true;
}

void TestHomePage::heroButtonsWrap()
{
    QFETCH(QString, email);
    QFETCH(QSize, size);
    QFETCH(bool, wraps);
    auto window = homeWindow(email, { .prefix = QStringLiteral("v"), .count = 2 },
                             { .prefix = QStringLiteral("b"), .count = 2 }, size);
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    // Positions can be trusted only once the window is on screen. The layout requests sent after
    // this may post new ones, which is why they go through several passes.
    QVERIFY(QTest::qWaitForWindowExposed(&window->stack));
    // Lay out what the last redraw changed.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    HomeHero *hero = home->hero();
    QList<QPushButton *> shown;
    for (QPushButton *button :
         { hero->readButton(), hero->loginButton(), hero->showcaseButton(), hero->refreshButton() }) {
        if (button->isVisible())
            shown << button;
    }
    // Buttons of one line may differ in height by their outline: a button
    // below the first one's bottom stands on a later line.
    bool wrapped = false;
    // Everything is compared in the hero's coordinates, so the buttons need not share a parent. A
    // button outside this rectangle would be cut off.
    const QRect heroArea = hero->rect();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRect area(shown[i]->mapTo(hero, QPoint()), shown[i]->size());
        QVERIFY2(heroArea.contains(area), qPrintable(shown[i]->text()));
        const QRect first(shown[0]->mapTo(hero, QPoint()), shown[0]->size());
        // QRect::bottom() is the last row inside the rectangle: a first button at y 100 and 40
        // high has its bottom at 139, so one starting at 140 is on a later line. For the first
        // button itself this is false.
        wrapped = wrapped || area.top() > first.bottom();
        // Looks only at earlier buttons, so each pair is compared once and no button with itself.
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY(!area.intersects(QRect(shown[j]->mapTo(hero, QPoint()), shown[j]->size())));
        // Every label is drawn whole.
        QVERIFY(shown[i]->width() >= shown[i]->sizeHint().width());
    }
    QCOMPARE(wrapped, wraps);
}

// Every button on the page needs an accessible name for screen readers. findChildren also returns
// hidden buttons, so those of the other kind of user are held to the same rule.
void TestHomePage::everyControlIsNamed()
{
    auto window = homeWindow(reader, { .prefix = QStringLiteral("v"), .count = 3 },
                             { .prefix = QStringLiteral("b"), .count = 3 });
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    const auto buttons = home->findChildren<QAbstractButton *>();
    // The loop below would pass without checking anything if no buttons were found, so a minimum
    // is asked first.
    QVERIFY(buttons.size() >= 12);
    for (QAbstractButton *button : buttons) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        // A button without text shows only an icon, so it needs a tooltip as well for those who
        // see the screen.
        if (button->text().isEmpty())
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
    }
}

// The expected walk is put together from the page's blocks, using accessible names. The visitor's
// has 2 + 2 + 4 + 2 + 8 = 18 stops and the reader's 2 + 3 + 4 + 3 + 8 = 20.
void TestHomePage::tabFollowsTheReadingOrder_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("stops");

    const QStringList top = { QStringLiteral("Assistente VELIRA"), QStringLiteral("Atualizar") };
    const QStringList showcase = { QStringLiteral("Ver todas"), QStringLiteral("Obra v1"),
                                   QStringLiteral("Obra v2"), QStringLiteral("Obra v3") };
    // The shortcuts and the site card end the page, and the navigation bar's five tabs come after
    // them.
    const QStringList below = { QStringLiteral("Leia no app"),
                                QStringLiteral("Ofertas"),
                                QStringLiteral("Acesse também ") + QUrl(serviceSite()).host(),
                                QStringLiteral("Início"),
                                QStringLiteral("Ler"),
                                QStringLiteral("Loja"),
                                QStringLiteral("Clube"),
                                QStringLiteral("Perfil") };
    const QStringList visitorHero
        = { QStringLiteral("Entrar na minha biblioteca"), QStringLiteral("Ver vitrine") };
    const QStringList readerHero = { QStringLiteral("Começar a ler"), QStringLiteral("Ver vitrine"),
                                     QStringLiteral("Atualizar biblioteca") };
    // The section's "Entrar", then the login card's arrow.
    const QStringList loginCard = { QStringLiteral("Entrar"), QStringLiteral("Entrar") };
    const QStringList library
        = { QStringLiteral("Abrir"), QStringLiteral("Obra b1"), QStringLiteral("Obra b2") };
    QTest::newRow("visitor") << QString() << top + visitorHero + showcase + loginCard + below;
    QTest::newRow("reader with two books") << reader << top + readerHero + showcase + library + below;
}

// Tab from the window's first stop round to it again: top to bottom, left
// to right, one stop a book, though the shelves were built after the rest.
void TestHomePage::tabFollowsTheReadingOrder()
{
    QFETCH(QString, email);
    QFETCH(QStringList, stops);
    // Covers with pictures: a cover could take a stop of its own.
    const QString picture = QStringLiteral("http://127.0.0.1:1/capa.png");
    auto window = homeWindow(email, { .prefix = QStringLiteral("v"), .count = 3, .cover = picture },
                             { .prefix = QStringLiteral("b"), .count = 2, .cover = picture });
    QVERIFY(homeSettled(*window));
    // Keyboard focus works only in the active window; without this focusWidget() could be null.
    window->stack.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window->stack));

    // The assistant button in the top bar is where the walk starts and where it has to come back
    // to.
    QWidget *first = window->shell->topBar()->assistantButton();
    first->setFocus(Qt::TabFocusReason);
    QStringList walked;
    QWidget *focused = first;
    // Each stop is written down before Tab is pressed, so the first is recorded once and not again
    // on the return. The limit of 60, three times the longest walk expected, ends the loop if
    // focus gets caught and never comes back to the start.
    do {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focused);
        QVERIFY(accessible);
        walked << accessible->text(QAccessible::Name);
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
        QVERIFY(focused);
    } while (focused != first && walked.size() < 60);
    // As one line, so a failure shows the whole walk.
    QCOMPARE(walked.join(QStringLiteral(" | ")), stops.join(QStringLiteral(" | ")));
}

// The tile is the book's one stop; the enlarged cover is in its menu.
void TestHomePage::tileMenuEnlargesTheCover()
{
    const QString picture = QStringLiteral("http://127.0.0.1:1/capa.png");
    auto window = homeWindow(reader, { .prefix = QStringLiteral("v"), .count = 1 },
                             { .prefix = QStringLiteral("b"), .count = 1, .cover = picture });
    HomePage *home = homeOf(*window);
    QVERIFY(homeSettled(*window));
    window->stack.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window->stack));
    auto *tile = qobject_cast<ShelfBook *>(home->libraryShelf()->items().at(0));
    QVERIFY(tile->cover()->hasPicture());
    // Focus given to the cover has to land on the tile, so the keyboard reaches the tile's menu
    // after a click on the picture too.
    tile->cover()->setFocus(Qt::MouseFocusReason);
    QVERIFY(tile->hasFocus());

    // Shift+F10 is the usual key for a context menu, so the menu must open without a mouse.
    QTest::keyClick(tile, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(tile->menu() && tile->menu()->isVisible());
    const QList<QAction *> actions = tile->menu()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Ampliar capa"));
    // Asked again while it is open: still one menu.
    QMenu *menu = tile->menu();
    // Comparing the pointers shows that the second request kept the open menu and didn't build
    // another over it.
    tile->showMenu(QPoint(4, 4));
    QCOMPARE(tile->menu(), menu);
    // trigger() runs the action but doesn't close the menu as a real click would, so the menu is
    // closed by hand before the dialog is looked for.
    actions.at(0)->trigger();
    menu->close();
    // The dialog is searched for under the whole window and may appear a little later, so the
    // check is repeated until it is there or time runs out.
    QTRY_VERIFY(window->stack.findChild<CoverDialog *>());
    QCOMPARE(messageShown(*window), QString());
}

} // namespace velira

// Widgets need the full QApplication that this main creates. The macro stands outside the
// namespace, so the class name is qualified.
QTEST_MAIN(velira::TestHomePage)
#include "test_home_page.moc"
