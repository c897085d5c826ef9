// The book card as a widget: its rows, its heart, its actions and the
// narrow look.
#include "catalog_books.h"
#include "screens/catalog/book_card.h"
#include "screens/common/open_external.h"
#include "service/premium_api.h"
#include "ui/fit_button.h"
#include "ui/message_bar.h"
#include "ui/theme.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velira;

namespace {

// The text of the label `name` in `card`; a missing label fails the
// comparison instead of ending the run.
QString labelText(const QWidget *card, const QString &name)
{
    // The search also covers nested children. A card without its pill reads as "<no statusPill>"
    // in the comparison.
    const auto *label = card->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// A book and the list settings that give each kind of action area.
struct ActionCase
{
    // Used only to name the data rows, so a failing pair can be told from the test output.
    const char *name;
    BookShape metrics;
    bool showcase;
    bool purchases;
};

// The list is built on the first call and then shared. Data rows carry indexes into it instead of
// the cases themselves, so the data method and the test must see the same order.
const QList<ActionCase> &actionCases()
{
    static const QList<ActionCase> cases {
        { "Ler agora", { .id = QStringLiteral("b1"), .available = true }, true, true },
        { "both purchases",
          { .id = QStringLiteral("b2"), .checkoutUrl = checkout, .amazon = amazonUrl, .price = 39.9 },
          true,
          true },
        { "Comprar VELIRA alone",
          { .id = QStringLiteral("b3"), .checkoutUrl = checkout, .price = 24.5 },
          true,
          true },
        { "Comprar na Amazon alone",
          { .id = QStringLiteral("b4"), .amazonAlt = amazonAltUrl, .price = 54 },
          true,
          true },
        { "purchases paused",
          { .id = QStringLiteral("b5"), .checkoutUrl = checkout, .price = 10 },
          true,
          false },
        { "nothing", { .id = QStringLiteral("b6") }, false, true },
    };
    return cases;
}

// Every widget of `card` in building order: name, whether shown and where.
QStringList geometries(BookCard *card)
{
    // A hidden child is listed without its place: layouts skip hidden widgets, so a reused card
    // may keep an old geometry there that a fresh card never had.
    QStringList all;
    for (QWidget *child : card->findChildren<QWidget *>()) {
        // Asks whether the child would show if the card did, so the answer does not depend on the
        // state of the window around it.
        const bool shown = child->isVisibleTo(card);
        // Mapped into the card's coordinates, because a nested child's own position is relative to
        // its parent. Two cards at different places in the window can then be compared.
        const QRect at(child->mapTo(card, QPoint()), child->size());
        all << QStringLiteral("%1 %2").arg(
            child->objectName(),
            shown ? QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                  : QStringLiteral("hidden"));
    }
    return all;
}

// Delivers the posted layout requests of all widgets at once, without waiting on the clock. Laying
// out an outer widget can post requests for inner ones, hence more than one pass.
void settleLayouts()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

// Checks a BookCard from outside, through its named children and its few state getters. Each test
// places its card with show() in a window that init() made new for that run; heart presses add to
// m_toggles, and addresses the card opens land in m_opened instead of a browser. Methods ending in
// _data supply the rows for the test of the same name.
class TestBookCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rowsOfTheCard_data();
    void rowsOfTheCard();
    void heartTogglesInPlace();
    void heartsActionMayBindTheCardAgain();
    void purchaseButtonsOpenTheirAddresses_data();
    void purchaseButtonsOpenTheirAddresses();
    void readNowHandsOverToOpenReader_data();
    void readNowHandsOverToOpenReader();
    void narrowFollowsTheWindow_data();
    void narrowFollowsTheWindow();
    void labelsStayOnOneLine_data();
    void labelsStayOnOneLine();
    void keyboardReachesEveryControl();
    void heartNeedsAnIdentifier_data();
    void heartNeedsAnIdentifier();
    void purchaseLabelsReadableAtEveryWidth_data();
    void purchaseLabelsReadableAtEveryWidth();
    void narrowTypeForWhichButtons_data();
    void narrowTypeForWhichButtons();
    void reboundCardLooksLikeAFreshOne_data();
    void reboundCardLooksLikeAFreshOne();
    void frameIsTheThemesCard_data();
    void frameIsTheThemesCard();

private:
    BookCard *show(const PremiumBook &book, bool showcase, bool purchases, int windowWidth = 1280,
                   bool favorite = false);

    // Declared before m_api, which is built on it and so has to be destroyed first.
    QNetworkAccessManager m_http;
    std::unique_ptr<PremiumApi> m_api;
    std::unique_ptr<QWidget> m_window;
    QList<QUrl> m_opened;
    int m_toggles = 0;
};

// Qt Test calls this before each test function and again before each data row, so neither presses
// nor addresses carry over from one row to the next.
void TestBookCard::init()
{
    m_api = std::make_unique<PremiumApi>(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"));
    m_window = std::make_unique<QWidget>();
    m_opened.clear();
    m_toggles = 0;
    // The opener is tied to this one window, so it has to be set again whenever the window is
    // replaced. It reports success without opening anything.
    setUrlOpener(m_window.get(), [this](QUrl url) -> QCoro::Task<bool> {
        m_opened << url;
        co_return true;
    });
}

void TestBookCard::cleanup()
{
    // Deletes the window together with its cards while m_api still exists. Left to init(), the
    // order would be wrong: that replaces m_api first, and an old card would briefly outlive the
    // object it was built with.
    m_window.reset();
}

// Builds a card in the test's window and shows both. The window owns the card. Returns null when
// the window is not exposed in time, which callers check with QVERIFY before they touch the card.
BookCard *TestBookCard::show(const PremiumBook &book, bool showcase, bool purchases, int windowWidth,
                             bool favorite)
{
    // The window takes its width before the card is built, since the narrow look depends on the
    // window as well as on the card.
    m_window->resize(windowWidth, 300);
    auto *card = new BookCard(
        *m_api, book, showcase, purchases, favorite, [this] { ++m_toggles; }, m_window.get());
    // Leaves 18 px on each side and stops at 560: a 400 px window gives a 364 px card, 430 gives
    // 394, and 1280 gives 560. No layout holds the card, so later window resizes leave its size
    // alone.
    card->setGeometry(18, 18, qMin(windowWidth - 36, 560), 246);
    // The card was added before this call, so it becomes visible with the window. A card created
    // later needs its own show().
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return card;
}

void TestBookCard::rowsOfTheCard_data()
{
    QTest::addColumn<BookShape>("metrics");
    QTest::addColumn<bool>("showcase");
    QTest::addColumn<bool>("purchases");
    QTest::addColumn<QString>("pill");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("note");

    const QString read = QStringLiteral("Ler agora");
    const QString here = QStringLiteral("Comprar VELIRA");
    const QString amazon = QStringLiteral("Comprar na Amazon");
    // Being released wins over both purchase addresses, yet the price stays on the card.
    QTest::newRow("released with both addresses: only read")
        << BookShape { .available = true, .checkoutUrl = checkout, .amazon = amazonUrl, .price = 39.9 }
        << true << true << "LIBERADO"
        << "R$ 39,90" << QStringList { read } << false;
    QTest::newRow("both addresses") << BookShape { .checkoutUrl = checkout,
                                                   .amazonAlt = amazonAltUrl,
                                                   .price = 39.9 }
                                    << true << true << "VITRINE"
                                    << "R$ 39,90" << QStringList { here, amazon } << false;
    QTest::newRow("checkout only") << BookShape { .checkoutUrl = checkout, .price = 24.5 } << true << true
                                   << "VITRINE"
                                   << "R$ 24,50" << QStringList { here } << false;
    // An empty price column means that no price label may be visible.
    QTest::newRow("amazon only, no price") << BookShape { .amazon = amazonUrl } << true << true << "VITRINE"
                                           << "" << QStringList { amazon } << false;
    // The one row that expects the note: a showcase book that could be bought, with purchases
    // switched off.
    QTest::newRow("purchases off") << BookShape { .checkoutUrl = checkout,
                                                  .amazon = amazonUrl,
                                                  .price = 39.9 }
                                   << true << false << "VITRINE"
                                   << "R$ 39,90" << QStringList {} << true;
    // Same addresses and purchases switched on, but in the library list they give neither buttons
    // nor the note.
    QTest::newRow("library book not released")
        << BookShape { .checkoutUrl = checkout, .amazon = amazonUrl } << false << true << "VITRINE"
        << "" << QStringList {} << false;
    QTest::newRow("library book released") << BookShape { .available = true } << false << false << "LIBERADO"
                                           << "" << QStringList { read } << false;
    QTest::newRow("showcase book without address") << BookShape { .price = 10 } << true << true << "VITRINE"
                                                   << "R$ 10,00" << QStringList {} << false;
}

void TestBookCard::rowsOfTheCard()
{
    QFETCH(BookShape, metrics);
    QFETCH(bool, showcase);
    QFETCH(bool, purchases);
    QFETCH(QString, pill);
    QFETCH(QString, price);
    QFETCH(QStringList, buttons);
    QFETCH(bool, note);

    BookCard *card = show(makeBook(metrics), showcase, purchases);
    QVERIFY(card);
    QCOMPARE(labelText(card, QStringLiteral("statusPill")), pill);
    QCOMPARE(labelText(card, QStringLiteral("categoryLabel")), QStringLiteral("Romance"));
    QCOMPARE(labelText(card, QStringLiteral("titleLabel")), metrics.title);
    QCOMPARE(labelText(card, QStringLiteral("authorLabel")), QStringLiteral("Helena Duarte"));
    auto *priceLabel = card->findChild<QLabel *>(QStringLiteral("priceLabel"));
    // A missing label and a hidden one both count as no price, matching the empty text in the
    // rows.
    QCOMPARE(priceLabel && priceLabel->isVisible() ? priceLabel->text() : QString(), price);

    QStringList shown;
    // Children come in building order, so the comparison below also fixes the order of the
    // buttons. The heart is a QToolButton and does not appear here.
    for (QPushButton *button : card->findChildren<QPushButton *>()) {
        if (button->isVisible())
            shown << button->text();
    }
    QCOMPARE(shown, buttons);
    auto *noteLabel = card->findChild<QLabel *>(QStringLiteral("purchasesPausedNote"));
    // For rows with a note this also proves that the label exists, so its text can be read next.
    QCOMPARE(noteLabel && noteLabel->isVisible(), note);
    if (note)
        QCOMPARE(noteLabel->text(), QStringLiteral("Compras temporariamente indisponíveis"));

    // Everything stands inside the card.
    for (QWidget *child : card->findChildren<QWidget *>()) {
        // geometry() is relative to the parent, so only direct children can be held against the
        // card's own rectangle.
        if (child->isVisible() && child->parentWidget() == card)
            QVERIFY2(card->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
}

// The page answers a heart by binding its cards again, the card pressed
// among them: the action running is replaced while it runs, and must still
// see what it holds (the sanitizer build tells a freed one).
void TestBookCard::heartsActionMayBindTheCardAgain()
{
    BookCard *card = show(makeBook({}), true, true);
    QVERIFY(card);
    QStringList toggled;
    const PremiumBook other = makeBook({ .available = true });
    // The id is captured by value and so lives in the action itself. Appending it after bind()
    // reads that storage just when the card has been given a different action.
    const std::function<void()> rebinding = [&, card, id = QStringLiteral("livro-7")] {
        card->bind(other, true, true, true, [] {});
        toggled.append(id);
    };
    card->bind(makeBook({}), true, true, false, rebinding);
    // mouseClick delivers the press and release before it returns, so the results can be compared
    // straight away.
    QTest::mouseClick(card->findChild<QToolButton *>(QStringLiteral("favoriteButton")), Qt::LeftButton);
    QCOMPARE(toggled, QStringList { QStringLiteral("livro-7") });
    // The first binding passed false and the one made inside the action passed true, so this tells
    // that the inner one stayed in force.
    QVERIFY(card->isFavorite());
}

void TestBookCard::heartTogglesInPlace()
{
    BookCard *card = show(makeBook({}), true, true);
    QVERIFY(card);
    auto *heart = card->findChild<QToolButton *>(QStringLiteral("favoriteButton"));
    QVERIFY(heart);
    QCOMPARE(heart->toolTip(), QStringLiteral("Adicionar aos favoritos"));
    QCOMPARE(heart->accessibleName(), QStringLiteral("Adicionar aos favoritos"));
    // Kept as the picture of the unset heart, to compare with the filled one after setFavorite().
    const QImage outline = heart->icon().pixmap(22).toImage();

    QTest::mouseClick(heart, Qt::LeftButton);
    QCOMPARE(m_toggles, 1);
    // The card itself does not decide: the page answers with the new set.
    QCOMPARE(card->isFavorite(), false);

    // The same pointers in the same order after the change show that setFavorite() updates the
    // existing button and rebuilds nothing. A rebuilt heart would lose keyboard focus.
    const QList<QWidget *> before = card->findChildren<QWidget *>();
    card->setFavorite(true);
    QCOMPARE(card->findChild<QToolButton *>(QStringLiteral("favoriteButton")), heart);
    QCOMPARE(card->findChildren<QWidget *>(), before);
    QCOMPARE(heart->toolTip(), QStringLiteral("Remover dos favoritos"));
    QCOMPARE(heart->accessibleName(), QStringLiteral("Remover dos favoritos"));
    const QImage filled = heart->icon().pixmap(22).toImage();
    QVERIFY(filled != outline);
    // Red heart, gold outline: the brightest pixel tells them apart.
    auto tint = [](const QImage &image) {
        // Scans row by row from the top and returns the first fully opaque pixel. Partly
        // transparent edge pixels are skipped because they are not the pure drawing colour. An
        // image without an opaque pixel gives 0, which equals neither expected colour.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    return QColor(image.pixel(x, y)).rgb();
        return QRgb(0);
    };
    QCOMPARE(tint(filled), QColor(0xE5, 0x73, 0x73).rgb());
    QCOMPARE(tint(outline), QColor::fromRgba(Theme::accentGold).rgb());

    card->setFavorite(false);
    QCOMPARE(heart->toolTip(), QStringLiteral("Adicionar aos favoritos"));
}

void TestBookCard::purchaseButtonsOpenTheirAddresses_data()
{
    QTest::addColumn<BookShape>("metrics");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("address");
    QTest::newRow("Comprar VELIRA") << BookShape { .checkoutUrl = checkout, .amazon = amazonUrl }
                                    << "buyHereButton" << checkout;
    QTest::newRow("Comprar na Amazon")
        << BookShape { .checkoutUrl = checkout, .amazon = amazonUrl } << "buyAmazonButton" << amazonUrl;
    // With amazon left empty, the button has to fall back to amazonAlt.
    QTest::newRow("Comprar na Amazon with amazonAlt only")
        << BookShape { .checkoutUrl = checkout, .amazonAlt = amazonAltUrl } << "buyAmazonButton"
        << amazonAltUrl;
    QTest::newRow("Amazon alone") << BookShape { .amazonAlt = amazonAltUrl } << "buyAmazonButton"
                                  << amazonAltUrl;
}

void TestBookCard::purchaseButtonsOpenTheirAddresses()
{
    QFETCH(BookShape, metrics);
    QFETCH(QString, button);
    QFETCH(QString, address);
    BookCard *card = show(makeBook(metrics), true, true);
    QVERIFY(card);
    auto *pressed = card->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // Opening may finish after the click returns, so the test waits for up to five seconds.
    // Comparing the whole list then also fails if a second address was opened along with the right
    // one.
    QVERIFY(QTest::qWaitFor([&] { return !m_opened.isEmpty(); }, 5000));
    QCOMPARE(m_opened, QList<QUrl> { QUrl(address) });
}

void TestBookCard::readNowHandsOverToOpenReader_data()
{
    QTest::addColumn<bool>("pdfAvailable");
    QTest::addColumn<QString>("message");
    QTest::newRow("file not ready") << false << "O arquivo desta obra está em preparação editorial.";
}

void TestBookCard::readNowHandsOverToOpenReader()
{
    QFETCH(bool, pdfAvailable);
    QFETCH(QString, message);
    PremiumBook book = makeBook({ .available = true });
    // Released but without its file: the card still offers its read button, and pressing it leads
    // to the message.
    book.pdfAvailable = pdfAvailable;
    BookCard *card = show(book, false, true);
    QVERIFY(card);
    // Nothing hands this bar to the card. Being a child of the same window is their only link, so
    // it must exist before the button is pressed.
    auto *bar = new MessageBar(m_window.get());
    auto *read = card->findChild<QPushButton *>(QStringLiteral("readButton"));
    QVERIFY(read);
    QTest::mouseClick(read, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return bar->isShowing(); }, 5000));
    QCOMPARE(bar->text(), message);
    // The message takes the place of opening anything.
    QVERIFY(m_opened.isEmpty());
}

// The two rows sit on either side of the limit: 430 is the last narrow window width and 431 the
// first wide one.
void TestBookCard::narrowFollowsTheWindow_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("coverWidth");
    QTest::addColumn<int>("largestType");
    QTest::newRow("430") << 430 << 104 << 13;
    QTest::newRow("431") << 431 << 118 << 15;
}

void TestBookCard::narrowFollowsTheWindow()
{
    QFETCH(int, windowWidth);
    QFETCH(int, coverWidth);
    QFETCH(int, largestType);
    // Starts wide on purpose, so that the narrow look has to come from a later window resize and
    // not from building the card.
    BookCard *card = show(makeBook({ .checkoutUrl = checkout, .amazon = amazonUrl }), true, true, 1000);
    QVERIFY(card);
    QWidget *cover = card->findChild<QWidget *>(QStringLiteral("coverColumn"));
    QVERIFY(cover);
    QCOMPARE(cover->width(), 118);

    m_window->resize(windowWidth, 300);
    QVERIFY(QTest::qWaitFor([&] { return m_window->width() == windowWidth; }));
    QCOMPARE(card->isNarrow(), windowWidth <= 430);
    // Reads the limit set on the column rather than its current width, which changes only once the
    // layout has run again.
    QCOMPARE(cover->maximumWidth(), coverWidth);
    // A label never grows past its largest type; narrow starts a size smaller.
    auto *amazon = card->findChild<FitButton *>(QStringLiteral("buyAmazonButton"));
    QVERIFY(amazon);
    // The card becomes far wider than its window. At a window width of 430 the type must still
    // stop at 13, so a roomy card does not undo a narrow window.
    card->resize(2000, 246);
    QVERIFY(QTest::qWaitFor([&] { return amazon->width() > 300; }));
    QCOMPARE(amazon->shownPixelSize(), largestType);
}

void TestBookCard::labelsStayOnOneLine_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("cardWidth");
    QTest::newRow("wide card") << 1280 << 560;
    QTest::newRow("three columns at 1280") << 1280 << 405;
    QTest::newRow("narrow window") << 400 << 364;
}

void TestBookCard::labelsStayOnOneLine()
{
    QFETCH(int, windowWidth);
    QFETCH(int, cardWidth);
    BookCard *card
        = show(makeBook({ .checkoutUrl = checkout, .amazon = amazonUrl }), true, true, windowWidth);
    QVERIFY(card);
    card->resize(cardWidth, 246);
    QCoreApplication::sendPostedEvents(); // the layout's last turn
    for (const QString &name : { QStringLiteral("buyHereButton"), QStringLiteral("buyAmazonButton") }) {
        auto *button = card->findChild<FitButton *>(name);
        QVERIFY(button);
        QVERIFY(QTest::qWaitFor([&] { return button->width() > 0; }));
        // One entry equal to the full text means that the label was neither wrapped nor shortened.
        QCOMPARE(button->shownLines(), QStringList { button->text() });
        QCOMPARE(button->accessibleName(), button->text());
    }
    auto *here = card->findChild<FitButton *>(QStringLiteral("buyHereButton"));
    auto *amazon = card->findChild<FitButton *>(QStringLiteral("buyAmazonButton"));
    // Both buttons share the space evenly; an odd number of pixels may leave one of them a pixel
    // wider.
    QVERIFY(qAbs(here->width() - amazon->width()) <= 1);
    // Stacked buttons share their left edge, side by side ones their top edge.
    if (card->purchasesStacked())
        QCOMPARE(here->x(), amazon->x());
    else
        QCOMPARE(here->y(), amazon->y());
}

void TestBookCard::keyboardReachesEveryControl()
{
    BookCard *card = show(makeBook({ .checkoutUrl = checkout, .amazon = amazonUrl }), true, true);
    QVERIFY(card);
    m_window->activateWindow();
    // Keyboard focus is only given to widgets of the active window, so the Tab steps below would
    // mean nothing before this.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *heart = card->findChild<QToolButton *>(QStringLiteral("favoriteButton"));
    QVERIFY(heart);
    heart->setFocus(Qt::TabFocusReason);
    const auto focusedName = [] {
        QWidget *focused = QApplication::focusWidget();
        return focused ? focused->accessibleName() : QStringLiteral("<nothing>");
    };
    QStringList reached { focusedName() };
    // Two Tab presses should lead from the heart over both purchase buttons. The loop ends early
    // when focus is lost, so no key is sent to a null widget and the list shows how far it got.
    for (int i = 0; i < 2 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << focusedName();
    }
    QCOMPARE(reached,
             (QStringList { QStringLiteral("Adicionar aos favoritos"), QStringLiteral("Comprar VELIRA"),
                            QStringLiteral("Comprar na Amazon") }));
    // Space on the focused heart presses it.
    heart->setFocus(Qt::TabFocusReason);
    // The count is 1 only if Space triggered the heart and none of the Tab steps did.
    QTest::keyClick(heart, Qt::Key_Space);
    QCOMPARE(m_toggles, 1);
}

void TestBookCard::heartNeedsAnIdentifier_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("heart");
    QTest::newRow("with an identifier") << QStringLiteral("b1") << true;
    QTest::newRow("without one") << QString() << false;
}

void TestBookCard::heartNeedsAnIdentifier()
{
    QFETCH(QString, id);
    QFETCH(bool, heart);
    BookCard *card = show(makeBook({ .id = id, .checkoutUrl = checkout }), true, true);
    QVERIFY(card);
    auto *button = card->findChild<QToolButton *>(QStringLiteral("favoriteButton"));
    QVERIFY(button);
    QCOMPARE(button->isVisible(), heart);
    // The click goes to the card itself, at the heart's place. It must not toggle in either row,
    // so a hidden heart leaves no active spot behind, and a visible one counts just the direct
    // press that follows.
    QTest::mouseClick(card, Qt::LeftButton, {}, button->geometry().center());
    if (heart)
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_toggles, heart ? 1 : 0);
}

void TestBookCard::purchaseLabelsReadableAtEveryWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<bool>("narrow");
    // Two columns of a 611 to 770 window give 280 to 360; one column of a
    // narrow window gives up to 394.
    for (int width : { 280, 300, 320, 340, 360, 394 })
        QTest::addRow("%d in a wide window", width) << 1280 << width << true;
    // From 395 on the card is wide. Below that it is narrow even in a 1280 px window, so the
    // card's own width counts too.
    for (int width : { 395, 405, 440, 480, 520, 560, 600 })
        QTest::addRow("%d in a wide window", width) << 1280 << width << false;
    QTest::newRow("364 in a narrow window") << 400 << 364 << true;
    // The window limit and the card limit meet here: 430 less two margins of 18 gives 394, and 431
    // gives 395.
    QTest::newRow("394 in the widest narrow window") << 430 << 394 << true;
    QTest::newRow("395 in the narrowest wide window") << 431 << 395 << false;
}

void TestBookCard::purchaseLabelsReadableAtEveryWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(int, cardWidth);
    QFETCH(bool, narrow);
    BookCard *card = show(makeBook({ .checkoutUrl = checkout, .amazon = amazonUrl, .price = 39.9 }), true,
                          true, windowWidth);
    QVERIFY(card);
    // Resizing a visible widget delivers its resize event at once, which is why the narrow state
    // can be checked on the next line without waiting.
    card->resize(cardWidth, 246);
    QCOMPARE(card->isNarrow(), narrow);
    QCOMPARE(card->findChild<QWidget *>(QStringLiteral("coverColumn"))->maximumWidth(), narrow ? 104 : 118);
    auto *here = card->findChild<FitButton *>(QStringLiteral("buyHereButton"));
    auto *amazon = card->findChild<FitButton *>(QStringLiteral("buyAmazonButton"));
    QVERIFY(here && amazon);
    QVERIFY(QTest::qWaitFor([&] { return here->width() > 0 && amazon->width() > 0; }));
    QCoreApplication::sendPostedEvents(); // the layout's last turn
    // Side by side while both keep 12 px beside their icons; one above the
    // other below that, the icons giving way last of all.
    if (!card->purchasesStacked())
        QCOMPARE(here->y(), amazon->y());
    else
        QVERIFY(amazon->y() >= here->y() + here->height());
    for (FitButton *button : { here, amazon }) {
        QCOMPARE(button->shownLines(), QStringList { button->text() });
        // The smallest type allowed depends on the arrangement: 12 px side by side, 11 px once
        // stacked.
        QVERIFY2(button->shownPixelSize() >= (card->purchasesStacked() ? 11 : 12),
                 qPrintable(QString::number(button->shownPixelSize())));
    }
    // Covers nested children too, mapped into the card's coordinates, so a button that sticks out
    // of an inner row is also caught.
    for (QWidget *child : card->findChildren<QWidget *>()) {
        if (child->isVisible())
            QVERIFY2(card->rect().contains(QRect(child->mapTo(card, QPoint()), child->size())),
                     qPrintable(child->objectName()));
    }
}

void TestBookCard::narrowTypeForWhichButtons_data()
{
    QTest::addColumn<BookShape>("metrics");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("narrowType");
    QTest::newRow("the two side by side")
        << BookShape { .checkoutUrl = checkout, .amazon = amazonUrl } << "buyAmazonButton" << 13;
    QTest::newRow("Comprar na Amazon alone") << BookShape { .amazon = amazonUrl } << "buyAmazonButton" << 13;
    // Without an Amazon button the narrow card keeps the 15 px type of the wide look. The longer
    // Amazon label brings 13, alone or in the pair.
    QTest::newRow("Comprar VELIRA alone") << BookShape { .checkoutUrl = checkout } << "buyHereButton" << 15;
}

void TestBookCard::narrowTypeForWhichButtons()
{
    QFETCH(BookShape, metrics);
    QFETCH(QString, button);
    QFETCH(int, narrowType);
    BookCard *card = show(makeBook(metrics), true, true, 400);
    QVERIFY(card);
    QVERIFY(card->isNarrow());
    auto *label = card->findChild<FitButton *>(button);
    QVERIFY(label);
    // Room enough that only the largest type counts.
    QCOMPARE(label->pixelSizeAt(2000), narrowType);
}

void TestBookCard::reboundCardLooksLikeAFreshOne_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // 300 stacks the two purchases, 560 keeps them side by side; 364 is a
    // narrow window's card.
    for (const auto &[windowWidth, cardWidth] : { std::pair { 1280, 300 }, { 1280, 560 }, { 400, 364 } }) {
        // Runs each ordered pair of cases, a case followed by itself included: 6 times 6 pairs at
        // 3 sizes make 108 rows. Order matters, because leftovers depend on what the card showed
        // before.
        for (int before = 0; before < actionCases().size(); ++before) {
            for (int after = 0; after < actionCases().size(); ++after) {
                QTest::addRow("%d in %d: %s, then %s", cardWidth, windowWidth, actionCases().at(before).name,
                              actionCases().at(after).name)
                    << windowWidth << cardWidth << before << after;
            }
        }
    }
}

// Gives one card two books in turn and compares it with a card built directly for the second book.
// A difference means that something of the first book survived the change.
void TestBookCard::reboundCardLooksLikeAFreshOne()
{
    QFETCH(int, windowWidth);
    QFETCH(int, cardWidth);
    QFETCH(int, before);
    QFETCH(int, after);
    const ActionCase &first = actionCases().at(before);
    const ActionCase &then = actionCases().at(after);

    BookCard *rebound = show(makeBook(first.metrics), first.showcase, first.purchases, windowWidth);
    QVERIFY(rebound);
    // Room for a second card under it.
    m_window->resize(windowWidth, 600);
    QVERIFY(QTest::qWaitFor([&] { return m_window->height() == 600; }));
    rebound->resize(cardWidth, 246);
    // Lets the first look be laid out completely, so that the rebinding starts from real positions
    // and visible rows rather than from an unfinished card.
    settleLayouts();
    // Here the card passes through release() before its new book, while the heart test binds
    // straight over the old one.
    rebound->release();
    rebound->bind(makeBook(then.metrics), then.showcase, then.purchases, false, [] {});
    settleLayouts();

    auto *fresh = new BookCard(
        *m_api, makeBook(then.metrics), then.showcase, then.purchases, false, [] {}, m_window.get());
    // Same size, 260 px lower: the first card spans 18 to 264 and this one 278 to 524, inside the
    // 600 px window. Sharing the window gives both cards the same width to judge by.
    fresh->setGeometry(rebound->geometry().translated(0, 260));
    fresh->show();
    settleLayouts();

    QCOMPARE(rebound->action(), fresh->action());
    QCOMPARE(rebound->isNarrow(), fresh->isNarrow());
    QCOMPARE(rebound->purchasesStacked(), fresh->purchasesStacked());
    // Compares names, visibility and places of all descendants as text, in building order, so a
    // failure names the first child that differs.
    QCOMPARE(geometries(rebound), geometries(fresh));
}

void TestBookCard::frameIsTheThemesCard_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("560 wide") << 1280;
    QTest::newRow("narrow window") << 400;
}

void TestBookCard::frameIsTheThemesCard()
{
    QFETCH(int, windowWidth);
    BookCard *card = show(makeBook({ .checkoutUrl = checkout, .price = 24.5 }), true, true, windowWidth);
    QVERIFY(card);
    m_window->resize(windowWidth, 600);
    // The theme's card, as the style sheet draws it, the same size.
    auto *reference = new QFrame(m_window.get());
    // Set before the frame is first shown, because a style sheet matches property selectors when
    // the widget is polished. A property changed later would need the style applied again.
    reference->setProperty("card", true);
    reference->setGeometry(card->geometry().translated(0, 260));
    reference->show();
    QVERIFY(QTest::qWaitFor([&] { return m_window->height() == 600 && reference->isVisible(); }));
    // Both pictures are brought to one pixel format so that their values can be compared directly.
    const QImage drawn = card->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage themed = reference->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), themed.size());
    // Index of the last column, not the width: a card 560 wide gives 559, and its height of 246
    // gives 245 below.
    const int w = drawn.width() - 1;
    const int h = drawn.height() - 1;
    // The outline along each side and the fill in the margins the card's
    // rows leave free; the corners' antialiasing may differ.
    const QList<QPoint> spots { { w / 2, 0 },  { w / 2, h },     { 0, h / 2 },     { w, h / 2 }, { 30, 0 },
                                { w - 30, h }, { w / 2, h - 4 }, { w - 4, h / 2 }, { w - 4, 30 } };
    for (const QPoint &spot : spots) {
        // Colours must match exactly, without tolerance. On a mismatch the message gives the spot
        // and both values in hexadecimal.
        QVERIFY2(drawn.pixel(spot) == themed.pixel(spot),
                 qPrintable(QStringLiteral("%1,%2: %3 drawn, %4 themed")
                                .arg(spot.x())
                                .arg(spot.y())
                                .arg(drawn.pixel(spot), 8, 16)
                                .arg(themed.pixel(spot), 8, 16)));
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The theme is applied before any test builds a widget, since the expected type sizes, colours
    // and frame are measured under it. That step needs the application object first, hence a main
    // of its own.
    Theme().apply(app);
    TestBookCard test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_book_card.moc"
