// Text that comes from the service is shown and read out exactly as it was
// sent, in every widget that shows it: never markup, never a mnemonic.
#include "assistant_fixture.h"
#include "screens/catalog/book_card.h"
#include "screens/catalog/shelf_book.h"
#include "screens/common/error_state.h"
#include "screens/profile/reader_order_tile.h"
#include "screens/reading/assistant/assistant_bubble.h"
#include "service/service_errors.h"
#include "shell/reader_notice.h"
#include "ui/clamped_label.h"
#include "ui/message_bar.h"

#include <QAccessible>
#include <QJsonArray>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace velira {

// Each value stands for one spot where service text ends up. A new value needs a row in the places
// table and a case in serviceTextIsShownAsSent(); without the case, `shows` stays null and the
// test stops at its null check.
enum class Place {
    CardCategory,
    CardTitle,
    CardAuthor,
    ShelfTitle,
    OrderTitle,
    OrderReference,
    Notice,
    Reply,
    Suggestion,
    Disclosure,
    Failure,
    Message,
};

namespace {

// 833 times six characters plus the closing four make 5002. The ending differs from the repeated
// word, so a text that lost its tail can't pass for the whole.
const QString longTitle = QStringLiteral("Longa ").repeated(833) + QStringLiteral("fim.");

// What a label or button really draws of its text.
QString drawn(QWidget *widget)
{
    // The app's own widgets are asked before the Qt base classes, because they know which lines
    // they really show. QLabel::text() would give back the full text even where the widget cuts
    // it.
    if (auto *tile = qobject_cast<ShelfBook *>(widget))
        return tile->titleLines().join(QString());
    if (auto *clamped = qobject_cast<ClampedLabel *>(widget)) {
        // Lines are joined with nothing between them, so the result equals the text only if each
        // line keeps the space it was broken at.
        const QString lines = clamped->shownLines(clamped->contentsRect().width()).join(QString());
        // A clamped label that Qt would read as rich text goes on to the QLabel check below, so
        // that its markup is resolved there.
        if (clamped->textFormat() == Qt::PlainText || !Qt::mightBeRichText(clamped->text()))
            return lines;
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            // Resolving the HTML makes a wrong text format visible: "<b>negrito</b>" comes back as
            // "negrito" and no longer equals what was sent.
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
        return label->text();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        // As the style draws it: "&&" shows "&", a lone "&" marks the
        // shortcut and is not shown.
        QString shown;
        const QString text = button->text();
        // An "&" is skipped and the character after it is kept, whatever it is. "A && B" gives "A
        // & B", while an unescaped "A & B" gives "A", two spaces and "B". An "&" at the very end
        // has nothing to mark and is kept.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == u'&' && i + 1 < text.size())
                ++i;
            shown += text.at(i);
        }
        return shown;
    }
    return {};
}

// A tooltip as it shows.
QString shownToolTip(const QString &tip)
{
    // A tooltip has no text format to set, so Qt makes this same guess. Markup in a title reads
    // back as sent only if the widget escaped it first.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Every text the accessibility tree exposes under `root`.
QStringList exposed(QAccessibleInterface *root)
{
    QStringList texts;
    // Also ends the recursion for a child that has no interface.
    if (!root)
        return texts;
    for (QAccessible::Text kind : { QAccessible::Name, QAccessible::Description, QAccessible::Value })
        texts << root->text(kind);
    for (int i = 0; i < root->childCount(); ++i)
        texts << exposed(root->child(i));
    return texts;
}

// Buttons under `root` that claim an Alt shortcut.
QStringList mnemonics(QWidget *root)
{
    QStringList found;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (!QKeySequence::mnemonic(button->text()).isEmpty())
            found << button->text();
    }
    // findChildren() leaves out `root` itself, and a suggestion chip is passed in as the root.
    if (auto *self = qobject_cast<QAbstractButton *>(root);
        self && !QKeySequence::mnemonic(self->text()).isEmpty())
        found << self->text();
    return found;
}

// Puts the text under test in a single field and leaves harmless values in the others, so a
// failure points at that field. Places other than category and author, such as CardTitle and
// ShelfTitle, get it as the title.
PremiumBook bookWith(Place place, const QString &text)
{
    PremiumBook book;
    book.id = QStringLiteral("7");
    book.title = QStringLiteral("Obra");
    book.category = QStringLiteral("Romance");
    book.author = QStringLiteral("Autora");
    book.checkoutUrl = QStringLiteral("https://loja.example/7");
    book.amazon = QStringLiteral("https://amazon.example/7");
    switch (place) {
    case Place::CardCategory:
        book.category = text;
        break;
    case Place::CardAuthor:
        book.author = text;
        break;
    default:
        book.title = text;
        break;
    }
    return book;
}

} // namespace

class TestPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serviceTextIsShownAsSent_data();
    void serviceTextIsShownAsSent();
};

void TestPlainText::serviceTextIsShownAsSent_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("text");

    // The first two would be taken for HTML, the next two for mnemonics. The accent typed as a
    // separate U+0301 has to stay uncomposed, and the direction marks have to survive, since the
    // comparison is by exact characters.
    const QList<std::pair<const char *, QString>> texts = {
        { "markup", QStringLiteral("<b>negrito</b>") },
        { "local picture", QStringLiteral("<img src=\"file:///etc/hostname\">") },
        { "ampersand", QStringLiteral("A & B") },
        { "double ampersand", QStringLiteral("&&") },
        { "5000 characters", longTitle },
        { "emoji and accents", QStringLiteral("Livro 📚 de poesia: ação, coração e e\u0301") },
        { "right-to-left override", QStringLiteral("Obra \u202Eanilorac\u202C final") },
    };
    const QList<std::pair<const char *, Place>> places = {
        { "card category", Place::CardCategory },
        { "card title", Place::CardTitle },
        { "card author", Place::CardAuthor },
        { "shelf tile", Place::ShelfTitle },
        { "order title", Place::OrderTitle },
        { "order reference", Place::OrderReference },
        { "notice strip", Place::Notice },
        { "assistant reply", Place::Reply },
        { "suggestion chip", Place::Suggestion },
        { "disclosure", Place::Disclosure },
        { "failure", Place::Failure },
        { "message bar", Place::Message },
    };
    // Crosses 12 places with 7 texts into 84 rows, so a new text is tried in every place without
    // further work.
    for (const auto &[placeName, place] : places) {
        for (const auto &[textName, text] : texts)
            QTest::addRow("%s, %s", placeName, textName) << place << text;
    }
}

void TestPlainText::serviceTextIsShownAsSent()
{
    QFETCH(Place, place);
    QFETCH(QString, text);

    AssistantFixture fixture;
    // Declared after the fixture and so destroyed before it, together with the widgets parented to
    // it. The card is gone before the api it was given.
    QWidget window;
    window.resize(420, 700);
    // The widget that shows the text, the one a screen reader starts from,
    // what it is meant to show (its line breaks start new lines, they are
    // not drawn), whether it may cut that with an ellipsis, and what a
    // screen reader hears.
    QWidget *shows = nullptr;
    QWidget *reached = nullptr;
    QString whole = text;
    bool mayCut = false;
    QString spoken = text;

    switch (place) {
    case Place::CardCategory:
    case Place::CardTitle:
    case Place::CardAuthor: {
        auto *card = new BookCard(fixture.api, bookWith(place, text), true, true, false, {}, &window);
        card->setGeometry(0, 0, 400, 240);
        const char *name = place == Place::CardCategory ? "categoryLabel"
            : place == Place::CardTitle                 ? "titleLabel"
                                                        : "authorLabel";
        shows = card->findChild<QWidget *>(QString::fromLatin1(name));
        reached = card;
        mayCut = true;
        break;
    }
    case Place::ShelfTitle: {
        auto *tile = new ShelfBook(bookWith(place, text), {}, &window);
        // The tile may cut the title it draws, but the tooltip has to hold it in full.
        QCOMPARE(shownToolTip(tile->toolTip()), text);
        shows = reached = tile;
        mayCut = true;
        break;
    }
    case Place::OrderTitle:
    case Place::OrderReference: {
        ReaderOrder order;
        order.title = QStringLiteral("Pedido VELIRA");
        order.status = QStringLiteral("approved");
        if (place == Place::OrderTitle)
            order.title = text;
        else
            order.reference = text;
        auto *tile = new ReaderOrderTile(order, &window);
        tile->setGeometry(0, 0, 400, 120);
        shows = tile->findChild<QWidget *>(place == Place::OrderTitle ? QStringLiteral("orderTitle")
                                                                      : QStringLiteral("orderDetail"));
        // The reference is only part of the detail line, so the expectation is the whole composed
        // line. Its line breaks are removed for the drawn text, because drawn() joins lines
        // without them, and kept for the spoken text.
        if (place == Place::OrderReference) {
            spoken = ReaderOrderTile::detailText(order);
            whole = QString(spoken).remove(u'\n');
        }
        reached = tile;
        mayCut = true;
        break;
    }
    case Place::Notice: {
        auto *notice = new ReaderNotice(text, &window);
        notice->setGeometry(0, 0, 400, 200);
        shows = notice->findChild<QWidget *>(QStringLiteral("noticeText"));
        reached = notice;
        break;
    }
    case Place::Reply:
    case Place::Suggestion:
    case Place::Disclosure: {
        // One answer carries the text in all three fields, so the three assistant places share it.
        // It has to be scripted before ask() sends the question.
        fixture.server.script(
            "POST", askPath,
            AssistantFixture::answer({ { QStringLiteral("reply"), text },
                                       { QStringLiteral("suggestions"), QJsonArray { text } },
                                       { QStringLiteral("disclosure"), text } }));
        QVERIFY(fixture.ask(QStringLiteral("Qual livro combina comigo?")));
        ReaderAssistantScreen *screen = fixture.screen;
        if (place == Place::Reply) {
            const auto bubbles = screen->findChildren<AssistantBubble *>(QStringLiteral("assistantBubble"));
            // Returns from the test before last() is called on an empty list.
            QVERIFY(!bubbles.isEmpty());
            reached = bubbles.last();
            shows = reached->findChild<QWidget *>(QStringLiteral("bubbleText"));
        } else if (place == Place::Suggestion) {
            QCOMPARE(screen->suggestionChips().size(), 1);
            shows = reached = screen->suggestionChips().first();
            // The chip draws only the suggestion, while the accessibility tree gives it with this
            // prefix.
            spoken = QStringLiteral("Perguntar: ") + text;
        } else {
            shows = reached = screen->findChild<QWidget *>(QStringLiteral("disclosureLabel"));
        }
        break;
    }
    case Place::Failure: {
        auto *failure = new ErrorState(std::make_exception_ptr(PremiumApiException(text, 500)), &window);
        failure->setGeometry(0, 0, 400, 400);
        shows = failure->findChild<QWidget *>(QStringLiteral("errorText"));
        reached = failure;
        break;
    }
    case Place::Message: {
        window.show();
        showMessage(&window, text);
        MessageBar *bar = MessageBar::of(&window);
        QVERIFY(bar);
        shows = bar->findChild<QWidget *>(QStringLiteral("messageBarText"));
        reached = bar;
        break;
    }
    }
    QVERIFY(shows && reached);
    // Showing the window activates the layouts, so the width drawn() measures is the one the
    // widget really gets.
    window.show();

    const QString shown = drawn(shows);
    // A cut text has to be a true beginning of the whole: "Longa Longa…" without its last
    // character is a prefix of the long title. A text that is shown whole goes to the exact
    // comparison, even if it ends with an ellipsis of its own.
    if (mayCut && shown.endsWith(u'…') && shown != whole) {
        QVERIFY2(whole.startsWith(shown.chopped(1)), qPrintable(shown));
        // Rules out an ellipsis added to a complete text, which would make 5003 characters of
        // 5002, or one that merely replaces the last character.
        QVERIFY(shown.size() < whole.size());
    } else {
        QCOMPARE(shown, whole);
    }
    QCOMPARE(mnemonics(reached), QStringList());
    // One exposed string has to equal the spoken text exactly, so a screen reader gets it uncut
    // even where the widget draws an ellipsis. The failure message is held to 300 characters
    // because of the long title.
    QVERIFY2(exposed(QAccessible::queryAccessibleInterface(reached)).contains(spoken),
             qPrintable(exposed(QAccessible::queryAccessibleInterface(reached)).join(u'|').left(300)));
}

} // namespace velira

// The class with Q_OBJECT lives in a .cpp, so its generated moc code has to be included after it.
QTEST_MAIN(velira::TestPlainText)
#include "test_plain_text.moc"
