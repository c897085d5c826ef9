/*
 * Drives the profile screens through their widgets and checks what a reader would see: the order
 * history, its tiles, the signed-in and guest pages, and the benefits page. Widgets are found by
 * accessor or object name and compared with exact Portuguese texts, so those names and texts are
 * part of the contract. Order requests reach OrdersArea either already settled or held back by a
 * Gate, which lets a test choose when an answer arrives. Pages that open web addresses get an
 * OpenedAddresses recorder before the first click, so clicks end in a list instead of a browser.
 */
#include "screens/common/open_external.h"
#include "screens/profile/benefit_tile.h"
#include "screens/profile/benefits_page.h"
#include "screens/profile/guest_profile_page.h"
#include "screens/profile/orders_area.h"
#include "screens/profile/profile_page.h"
#include "screens/profile/reader_order_tile.h"
#include "screens/profile/site_link_row.h"
#include "service/service_errors.h"
#include "service/settings.h"
#include "ui/clamped_label.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCoroSignal>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Test columns store their values through Qt's meta-type system. The macro specializes a template,
// so it has to stand outside the namespace, with full type names, and before the first column of
// the type.
Q_DECLARE_METATYPE(velira::PendingRequest<velira::OrderList>)
Q_DECLARE_METATYPE(velira::ReaderOrder)

namespace velira {

namespace {

// A signal a coroutine can wait on, so a request stays pending until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
public:
    // The emission is not remembered: a coroutine that starts waiting afterwards would need a
    // second one.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The orders come by value because they must live in the coroutine frame until the gate opens. The
// gate is a bare pointer and has to outlive the wait.
QCoro::Task<OrderList> ordersAfter(Gate *gate, OrderList orders)
{
    co_await qCoro(gate, &Gate::opened);
    co_return orders;
}

// The fields are named in the order ReaderOrder declares them, as designated initializers demand.
// Arguments left out give empty texts and an amount of 0.
ReaderOrder order(QString title, QString status = {}, QString createdAt = {}, QString reference = {},
                  double amount = 0)
{
    return { .reference = std::move(reference),
             .title = std::move(title),
             .amount = amount,
             .status = std::move(status),
             .createdAt = std::move(createdAt) };
}

// Counts from 1: orders(2) holds "Obra 1" and "Obra 2", both paid; orders(0) is an empty list.
OrderList orders(int count)
{
    OrderList list;
    for (int i = 1; i <= count; ++i)
        list << order(QStringLiteral("Obra %1").arg(i), QStringLiteral("paid"));
    return list;
}

// Records the addresses the page's window would open in the browser.
struct OpenedAddresses
{
    explicit OpenedAddresses(QWidget *window)
    {
        // The opener keeps a pointer to this recorder, so the recorder must neither move nor go
        // away while the window may still open an address. The body waits for nothing, and QCoro
        // tasks start at once, so the address is in the list when the call returns.
        setUrlOpener(window, [this](QUrl url) -> QCoro::Task<bool> {
            urls << url.toString();
            co_return true;
        });
    }
    QStringList urls;
};

} // namespace

class TestProfilePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ordersArea_data();
    void ordersArea();
    void ordersAreaFollowsItsRequest();
    void replacedCardLeavesAtOnce_data();
    void replacedCardLeavesAtOnce();
    void failureTextIsClampedToTwoLines();
    void orderTile_data();
    void orderTile();
    void profilePage();
    void guestProfilePage();
    void benefitsPage_data();
    void benefitsPage();
};

void TestProfilePages::initTestCase()
{
    // The theme goes on before any page is built. The cast gives null unless the running
    // application is a QApplication, so the test main must create one.
    Theme().apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestProfilePages::ordersArea_data()
{
    QTest::addColumn<PendingRequest<OrderList>>("request");
    // The enum value travels as an int and is converted back only for comparing.
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tiles");

    // Only the "Exception: " at the very start is dropped; the second one, inside the message,
    // stays.
    QTest::newRow("failed") << PendingRequest<OrderList>::failed(std::make_exception_ptr(
        ServiceFailure(QStringLiteral("Exception: Sessão expirada. Exception: entre de novo"))))
                            << int(OrdersArea::Shown::Failed) << "ordersFailed"
                            << "Sessão expirada. Exception: entre de novo" << 0;
    QTest::newRow("empty") << PendingRequest<OrderList>::completed({}) << int(OrdersArea::Shown::Empty)
                           << "ordersEmpty"
                           << "" << 0;
    QTest::newRow("one order") << PendingRequest<OrderList>::completed(orders(1))
                               << int(OrdersArea::Shown::List) << "ordersList"
                               << "" << 1;
    QTest::newRow("three orders") << PendingRequest<OrderList>::completed(orders(3))
                                  << int(OrdersArea::Shown::List) << "ordersList"
                                  << "" << 3;
}

void TestProfilePages::ordersArea()
{
    QFETCH(PendingRequest<OrderList>, request);
    QFETCH(int, shown);
    QFETCH(QString, card);
    QFETCH(QString, text);
    QFETCH(int, tiles);

    // The request is already settled and no events run in this test, so the right card must be
    // there as soon as the constructor returns.
    OrdersArea area(request);
    QCOMPARE(int(area.shown()), shown);
    QVERIFY(area.findChild<QWidget *>(card));
    if (shown == int(OrdersArea::Shown::Failed)) {
        QCOMPARE(area.findChild<QLabel *>(QStringLiteral("ordersTitle"))->text(),
                 QStringLiteral("Histórico temporariamente indisponível"));
        QCOMPARE(area.findChild<ClampedLabel *>(QStringLiteral("ordersError"))->text(), text);
    }
    if (shown == int(OrdersArea::Shown::Empty)) {
        QCOMPARE(area.findChild<QLabel *>(QStringLiteral("ordersTitle"))->text(),
                 QStringLiteral("Nenhum pedido encontrado"));
    }
    QCOMPARE(area.findChildren<ReaderOrderTile *>().size(), tiles);
    // Dividers stand between tiles: three tiles have two, one tile has none. The qMax keeps zero
    // tiles from asking for -1.
    QCOMPARE(area.findChildren<QWidget *>(QStringLiteral("orderDivider")).size(), qMax(0, tiles - 1));
}

void TestProfilePages::ordersAreaFollowsItsRequest()
{
    // The gates are declared first and so destroyed last, after the requests waiting on them.
    Gate first;
    Gate second;
    // This answer would show the list, so wrongly accepting it could not be mistaken for Loading.
    const auto replaced = PendingRequest<OrderList>::run(ordersAfter(&first, orders(2)));
    OrdersArea area(replaced);
    QCOMPARE(area.shown(), OrdersArea::Shown::Loading);
    QVERIFY(area.findChild<QWidget *>(QStringLiteral("ordersLoading")));

    // A new request replaces it; the old one's late answer is not shown.
    const auto current = PendingRequest<OrderList>::run(ordersAfter(&second, {}));
    area.setOrders(current);
    first.open();
    // The late answer must have arrived before the next check; otherwise Loading would prove
    // nothing.
    QTRY_VERIFY(replaced.isFinished());
    QCOMPARE(area.shown(), OrdersArea::Shown::Loading);

    second.open();
    QTRY_COMPARE(area.shown(), OrdersArea::Shown::Empty);
}

void TestProfilePages::replacedCardLeavesAtOnce_data()
{
    QTest::addColumn<PendingRequest<OrderList>>("before");
    QTest::addColumn<PendingRequest<OrderList>>("after");
    QTest::newRow("list replaced by a list")
        << PendingRequest<OrderList>::completed(orders(2)) << PendingRequest<OrderList>::completed(orders(3));
    QTest::newRow("empty replaced by a list")
        << PendingRequest<OrderList>::completed({}) << PendingRequest<OrderList>::completed(orders(1));
    QTest::newRow("failure replaced by empty")
        << PendingRequest<OrderList>::failed(std::make_exception_ptr(ServiceFailure(QStringLiteral("x"))))
        << PendingRequest<OrderList>::completed({});
}

void TestProfilePages::replacedCardLeavesAtOnce()
{
    QFETCH(PendingRequest<OrderList>, before);
    QFETCH(PendingRequest<OrderList>, after);
    OrdersArea area(before);
    area.resize(420, 600);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    // Counts direct children only, since labels and tiles inside a card would inflate the number.
    // An old card that waits for deletion but is still visible makes it 2.
    const auto visibleCards = [&] {
        int visible = 0;
        for (QWidget *child : area.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            visible += child->isVisible() ? 1 : 0;
        return visible;
    };
    area.setOrders(after);
    // One card on screen at every moment: at once, and after the posted
    // events that come before the old card's deletion.
    QCOMPARE(visibleCards(), 1);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(visibleCards(), 1);
}

void TestProfilePages::failureTextIsClampedToTwoLines()
{
    // Six times 48 characters, far more than two lines of 260 pixels hold. The trailing space
    // stays in the text and is expected back by the last check.
    const QString longText = QStringLiteral("O serviço VELIRA demorou demais para responder. ").repeated(6);
    OrdersArea area(PendingRequest<OrderList>::failed(std::make_exception_ptr(ServiceFailure(longText))));
    auto *label = area.findChild<ClampedLabel *>(QStringLiteral("ordersError"));
    QVERIFY(label);
    const QStringList lines = label->shownLines(260);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.last().endsWith(QStringLiteral("…")));
    // The height is exactly two line spacings, with no margin added.
    QCOMPARE(label->heightForWidth(260), 2 * label->fontMetrics().lineSpacing());
    // Wide enough, nothing is cut.
    QCOMPARE(label->shownLines(100000), QStringList { longText });
}

void TestProfilePages::orderTile_data()
{
    QTest::addColumn<ReaderOrder>("order");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("amount"); // empty: none shown

    // The status is trimmed before it is translated, the time of day is dropped, and 39.9 gets a
    // decimal comma and two places.
    QTest::newRow("paid, dated, with reference")
        << order("Obra", " paid ", "2024-05-31T10:00:00", "PED-31", 39.9) << "Aprovado • 31/05/2024\nPED-31"
        << "R$ 39,90";
    QTest::newRow("no date") << order("Obra", "pending", "", "PED-1", 12) << "Pendente\nPED-1"
                             << "R$ 12,00";
    // A date without dashes is read too. The missing reference leaves no empty second line, and
    // the default amount of 0 shows no amount.
    QTest::newRow("no reference") << order("Obra", "rejected", "20240531") << "Recusado • 31/05/2024"
                                  << "";
    // An empty status counts as still being processed, a date that cannot be read is shown as it
    // came, and a negative amount is left out like 0.
    QTest::newRow("date as sent") << order("Obra", "", "ontem", "", -5) << "Em processamento • ontem"
                                  << "";
}

void TestProfilePages::orderTile()
{
    // QFETCH wants the variable named like its column, so the helper function order() is hidden
    // inside this method.
    QFETCH(ReaderOrder, order);
    QFETCH(QString, detail);
    QFETCH(QString, amount);
    ReaderOrderTile tile(order);
    QCOMPARE(tile.titleLabel()->text(), order.title);
    QCOMPARE(tile.detailLabel()->text(), detail);
    // At this width nothing wraps, so the line count comes from the line breaks alone: one break,
    // two lines.
    QCOMPARE(tile.detailLabel()->shownLines(100000).size(), detail.count(u'\n') + 1);
    QCOMPARE(tile.amountLabel() != nullptr, !amount.isEmpty());
    if (tile.amountLabel())
        QCOMPARE(tile.amountLabel()->text(), amount);
}

void TestProfilePages::profilePage()
{
    int logouts = 0;
    ProfilePage page(QStringLiteral("leitora@velira.test"), PendingRequest<OrderList>::completed({}),
                     [&] { ++logouts; });
    page.resize(420, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    OpenedAddresses opened(&page);

    QCOMPARE(page.emailLabel()->text(), QStringLiteral("leitora@velira.test"));
    page.setEmail(QStringLiteral("outra@velira.test"));
    QCOMPARE(page.emailLabel()->text(), QStringLiteral("outra@velira.test"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("versionLine"))->text(),
             QStringLiteral("VELIRA 0.7.1 (build 13) • O livro na palma da sua mão"));
    // The chip only tells something: no button, no tab stop.
    QWidget *chip = page.findChild<QWidget *>(QStringLiteral("protectedChip"));
    QVERIFY(chip);
    QVERIFY(!qobject_cast<QAbstractButton *>(chip));
    QCOMPARE(chip->focusPolicy(), Qt::NoFocus);
    QCOMPARE(chip->accessibleName(), QStringLiteral("Acesso protegido"));

    const QList<SiteLinkRow *> rows = page.linkRows();
    // A failed comparison leaves the test here, so the indexes below stay within the list.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0]->text(), QStringLiteral("Abrir site VELIRA"));
    QCOMPARE(rows[1]->text(), QStringLiteral("Suporte"));
    QCOMPARE(rows[2]->text(), QStringLiteral("Política de privacidade"));
    QCOMPARE(rows[0]->trailingIcon(), QStringLiteral("open_in_new"));
    QCOMPARE(rows[2]->trailingIcon(), QStringLiteral("chevron_right"));
    // Each row is scrolled into view first, because the click goes to its centre.
    for (SiteLinkRow *row : rows) {
        page.ensureWidgetVisible(row);
        QTest::mouseClick(row, Qt::LeftButton);
    }
    // Runs events while it waits, so the addresses need not be recorded during the clicks
    // themselves.
    QTRY_COMPARE(opened.urls.size(), 3);
    // The inner parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(opened.urls,
             (QStringList { serviceSite() + "/", serviceSite() + "/contato.html",
                            serviceSite() + "/politica.html" }));

    QCOMPARE(page.logoutButton()->text(), QStringLiteral("Sair deste aparelho"));
    page.ensureWidgetVisible(page.logoutButton());
    QTest::mouseClick(page.logoutButton(), Qt::LeftButton);
    // Compared without waiting: the callback must run during the click, with no question asked in
    // between.
    QCOMPARE(logouts, 1);
}

void TestProfilePages::guestProfilePage()
{
    int logins = 0;
    int showcases = 0;
    GuestProfilePage page([&] { ++logins; }, [&] { ++showcases; });
    page.resize(400, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.loginButton()->text(), QStringLiteral("Entrar ou ativar acesso"));
    QCOMPARE(page.showcaseButton()->text(), QStringLiteral("Ir para a vitrine"));
    QTest::mouseClick(page.loginButton(), Qt::LeftButton);
    QCOMPARE(logins, 1);
    // Catches the two callbacks being swapped, which the login count alone would not pin down.
    QCOMPARE(showcases, 0);
    QTest::mouseClick(page.showcaseButton(), Qt::LeftButton);
    QCOMPARE(showcases, 1);
}

void TestProfilePages::benefitsPage_data()
{
    QTest::addColumn<bool>("purchases");
    QTest::newRow("purchases on") << true;
    QTest::newRow("purchases off") << false;
}

void TestProfilePages::benefitsPage()
{
    QFETCH(bool, purchases);
    BenefitsPage page(purchases);
    page.resize(400, 1000);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    OpenedAddresses opened(&page);

    const QList<BenefitTile *> tiles = page.tiles();
    QCOMPARE(tiles.size(), 4);
    const QStringList titles { "Biblioteca pessoal", "Sua estante", "Vitrine completa",
                               "Leitura onde estiver" };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tiles[i]->titleLabel()->text(), titles[i]);
        QVERIFY(tiles[i]->isVisible());
    }
    QCOMPARE(tiles[3]->textLabel()->text(), QStringLiteral("Projeto preparado para Android, iOS e Windows."));
    // The button is dereferenced in both rows, so it must exist, only hidden, when purchases are
    // off.
    QCOMPARE(page.plansButton()->isVisible(), purchases);

    // Changes nothing in the first row; in the second it must bring the hidden button up without
    // rebuilding the page.
    page.setPurchasesEnabled(true);
    QVERIFY(page.plansButton()->isVisible());
    QCOMPARE(page.plansButton()->text(), QStringLiteral("Conhecer planos VELIRA"));
    page.ensureWidgetVisible(page.plansButton());
    QTest::mouseClick(page.plansButton(), Qt::LeftButton);
    QTRY_COMPARE(opened.urls, QStringList { serviceSite() + "/assinatura.html" });
}

} // namespace velira

QTEST_MAIN(velira::TestProfilePages)
#include "test_profile_pages.moc"
