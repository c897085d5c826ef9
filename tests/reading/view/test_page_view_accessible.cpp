// The book as a screen reader reads it: the page view's text through
// QAccessible, as the platform's bridge asks for it, and what the bridge is
// told when the page changes.
#include "reader_window.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_reading.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QScrollBar>

using namespace velira;

// Opens small generated PDFs in a real reader window and questions its page view through the
// QAccessible text interface, checking text, offsets, character boxes and caret against known
// pages. Two tests also turn the page, and one of them listens to the events sent: a bridge
// plugged into Qt records what listenedTo sends into heard, and wasTold searches that list. The
// page's text arrives some time after the window is ready, so each test first waits for it and
// only then asks about offsets. listenedTo and heard are shared by the whole program and are reset
// after each row.
Q_DECLARE_METATYPE(velira::TestPdf)

namespace {

// What assistive technology is told about the page view.
struct Heard
{
    QAccessible::Event type;
    QString name;
    QString inserted; // of a text update
};

// While this is null the bridge records nothing. A test sets it once its page has settled, which
// keeps other widgets and the opening of the book out of heard.
QObject *listenedTo = nullptr;
// Holds copies in order of arrival, because an event belongs to its sender and can't be kept past
// the notification.
QList<Heard> heard;

class ListeningBridge : public QAccessibleBridge
{
public:
    // Pure virtual in Qt, so it must be defined; the tests query the view directly and need no
    // root.
    void setRootObject(QAccessibleInterface *) override { }
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        if (!listenedTo || event->object() != listenedTo)
            return;
        QAccessibleInterface *face = event->accessibleInterface();
        QString inserted;
        // The cast relies on the type check: TextUpdated is the type carried by
        // QAccessibleTextUpdateEvent. Other events leave the inserted text empty.
        if (event->type() == QAccessible::TextUpdated)
            inserted = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
        // The name is read while the event is being delivered, not when the test looks at it
        // later. An event sent before the view has its new name is therefore recorded with the old
        // one, and wasTold won't match it.
        heard.append({ event->type(), face ? face->text(QAccessible::Name) : QString(), inserted });
    }
};

// Looks for one event that fits in type, name and start of text together; their order and number
// don't matter. With insertedStart left out, any recorded text fits, as for name and caret events.
bool wasTold(QAccessible::Event type, const QString &name, const QString &insertedStart = {})
{
    for (const Heard &told : std::as_const(heard)) {
        if (told.type == type && told.name == name && told.inserted.startsWith(insertedStart))
            return true;
    }
    return false;
}

// Has to equal the first page that TestPdf::numbered writes. The first line takes offsets 0 to 8
// with its line break, so the second starts at 9 and "corrido" at 15; the last line has no break
// after it.
const QString plainText = QStringLiteral(
    "Pagina 1\nTexto corrido de exemplo para a leitura.\nMais uma linha de texto nesta pagina.");

} // namespace

// Headless, no screen reader switches accessibility on, and Qt hands its
// events only to the platform's bridges: this test plays one.
class ListeningBridgePlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "../ui/listening_bridge.json")
public:
    QAccessibleBridge *create(const QString &) override { return new ListeningBridge; }
};

// The plugin is linked into the test itself, so it has to be registered by hand; otherwise Qt
// would not find the bridge and heard would stay empty.
Q_IMPORT_PLUGIN(ListeningBridgePlugin)

class TestPageViewAccessible : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this after each data row, not just after each function. The rows of
    // pageChangeIsTold all expect the same page name, so events left over from one row would let
    // the next one pass.
    void cleanup()
    {
        listenedTo = nullptr;
        heard.clear();
    }

    // A row with an empty text takes the short branch of pageText, where only the description and
    // the character count matter; its word and line are not used.
    void pageText_data()
    {
        QTest::addColumn<TestPdf>("book");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("description");
        const QString none = QStringLiteral("Esta página não tem texto legível");

        QTest::newRow("plain") << TestPdf::numbered(2) << plainText << QStringLiteral("corrido")
                               << QStringLiteral("Texto corrido de exemplo para a leitura.\n") << QString();
        // The expected text reads the left column to its end before the right one. The first
        // "dois" is at 20 + 17 = 37 and closes its line, so its word unit may end in a line break
        // instead of a space.
        TestPdf columns;
        columns.pages
            = { { QStringLiteral("Coluna um, linha um"), QStringLiteral("Coluna um, linha dois"),
                  QStringLiteral("Coluna dois, linha um"), QStringLiteral("Coluna dois, linha dois") },
                { QStringLiteral("Fim") } };
        columns.columns = 2;
        QTest::newRow("two columns") << columns
                                     << QStringLiteral("Coluna um, linha um\nColuna um, linha dois\n"
                                                       "Coluna dois, linha um\nColuna dois, linha dois")
                                     << QStringLiteral("dois") << QStringLiteral("Coluna um, linha dois\n")
                                     << QString();
        // The expected text is the same as for the upright page; what rotation puts to the test is
        // the mapping between characters and places on screen.
        TestPdf rotated = TestPdf::numbered(2);
        rotated.rotate = 90;
        QTest::newRow("rotated 90") << rotated << plainText << QStringLiteral("exemplo")
                                   << QStringLiteral("Texto corrido de exemplo para a leitura.\n")
                                   << QString();
        // The same object serves both rows, since streaming it into a row stores a copy.
        for (const int rotation : { 180, 270 }) {
            rotated.rotate = rotation;
            QTest::newRow(qPrintable(QStringLiteral("rotated %1").arg(rotation)))
                << rotated << plainText << QStringLiteral("exemplo")
                << QStringLiteral("Texto corrido de exemplo para a leitura.\n") << QString();
        }
        TestPdf scans;
        scans.pages = { {}, {} };
        scans.pictureSide = 64;
        QTest::newRow("image only") << scans << QString() << QString() << QString() << none;
    }

    // The first page's text in order, a word and a line found by offset,
    // and each of the word's characters on the word's ink on screen.
    void pageText()
    {
        QFETCH(TestPdf, book);
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, line);
        QFETCH(QString, description);
        ServedReader reader(book.bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        // Qt owns and caches the interface, so the test must not delete it.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(pages);
        QVERIFY(face);
        QAccessibleTextInterface *read = face->textInterface();
        QVERIFY(read);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Página 1 de 2"));
        QVERIFY(face->state().readOnly);
        if (text.isEmpty()) {
            // A page whose text has not been read yet could also count zero characters. Waiting
            // for the description first makes the zero below mean a page without text.
            QTRY_COMPARE(face->text(QAccessible::Description), description);
            QCOMPARE(read->characterCount(), 0);
            return;
        }
        // The macro evaluates the whole expression again at each try, character count included,
        // and lets events run in between. The offsets below make sense only once this text has
        // arrived.
        QTRY_COMPARE(read->text(0, read->characterCount()), text);
        QCOMPARE(face->text(QAccessible::Description), description);

        const int at = int(text.indexOf(word));
        int start = -1;
        int end = -1;
        // Asks one character into the word, so the lookup has to go back to its start: for
        // "corrido" it asks at 16 and expects 15. The unit includes the space or line break that
        // follows, hence the trimming.
        QCOMPARE(read->textAtOffset(at + 1, QAccessible::WordBoundary, &start, &end).trimmed(), word);
        QCOMPARE(start, at);
        QCOMPARE(read->textAtOffset(at + 1, QAccessible::LineBoundary, &start, &end), line);
        // The offsets handed out must work as a range that leaves out its end: for the plain page
        // 9 and 50 give back the 41 characters of the second line, break included.
        QCOMPARE(read->text(start, end), line);

        // The word's ink, as the engine reports it, where the view shows it.
        QPdfDocument engine;
        // QBuffer keeps a pointer to the array, so the bytes need a variable that lives as long as
        // the buffer.
        QByteArray bytes = book.bytes();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        engine.load(&buffer);
        // The word is searched again in the engine's own text, because offsets there need not
        // match those of the text the view offers.
        const QString engineText = engine.getAllText(0).text();
        PageMark ink;
        ink.page = 0;
        for (const QPolygonF &shape :
             engine.getSelectionAtIndex(0, int(engineText.indexOf(word)), int(word.size())).bounds())
            ink.rects.append(shape.boundingRect());
        // The rotation is optional and may come later than the text; reading it before it has a
        // value would be undefined.
        QTRY_VERIFY(pages->model()->pageRotation(0).has_value());
        ink.rotation = *pages->model()->pageRotation(0);
        QCOMPARE(ink.rotation, book.rotate);
        const QRect inView = pages->markRectInView(ink);
        // characterRect answers in screen coordinates, so the ink's rectangle is moved from the
        // viewport to the screen before the two are compared. The move leaves its size as it is.
        const QRect onScreen(pages->viewport()->mapToGlobal(inView.topLeft()), inView.size());
        QVERIFY(!onScreen.isEmpty());
        for (int letter = at; letter < at + word.size(); ++letter) {
            // Only the centre has to fall on the ink, since a character's box may reach a little
            // beyond the bounds the engine reports.
            const QRect box = read->characterRect(letter);
            QVERIFY2(!box.isEmpty() && onScreen.contains(box.center()),
                     qPrintable(QStringLiteral("%1: %2,%3 %4x%5 outside %6,%7 %8x%9")
                                    .arg(text.at(letter))
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(box.width())
                                    .arg(box.height())
                                    .arg(onScreen.x())
                                    .arg(onScreen.y())
                                    .arg(onScreen.width())
                                    .arg(onScreen.height())));
            // The way back must lead to the same character. This catches boxes that all lie on the
            // word but are shifted or in reverse order, which the check above would let through.
            QCOMPARE(read->offsetAtPoint(box.center()), letter);
        }
    }

    // A screen reader moving by word, line or sentence asks for the unit
    // before an offset, the one at it and the one after it: each is the
    // neighbouring unit of the page, with its offsets.
    void unitsAroundAnOffset_data()
    {
        QTest::addColumn<int>("boundary"); // a QAccessible::TextBoundaryType
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("beforeStart");
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("atStart");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("afterStart");
        // "Era uma vez um leitor. Ele lia\nmuito, dia e noite. Depois\ndormia cedo."
        QTest::newRow("word") << int(QAccessible::WordBoundary) << 35 << u"lia\n"_qs << 27 << u"muito, "_qs
                              << 31 << u"dia "_qs << 38;
        // An offset on a first letter belongs to the word that starts there: 38 gives "dia " and
        // not the "muito, " that ends just before it.
        QTest::newRow("word, its first letter") << int(QAccessible::WordBoundary) << 38 << u"muito, "_qs << 31
                                                << u"dia "_qs << 38 << u"e "_qs << 42;
        // The line holding offset 35 runs from 31 to 58, its break included; the last line has no
        // break to include.
        QTest::newRow("line") << int(QAccessible::LineBoundary) << 35
                              << u"Era uma vez um leitor. Ele lia\n"_qs << 0
                              << u"muito, dia e noite. Depois\n"_qs << 31 << u"dormia cedo."_qs << 58;
        // A sentence runs on across a line break: the one around 35 starts at 23 on the first line
        // and ends at 51 on the second.
        QTest::newRow("sentence") << int(QAccessible::SentenceBoundary) << 35 << u"Era uma vez um leitor. "_qs
                                  << 0 << u"Ele lia\nmuito, dia e noite. "_qs << 23
                                  << u"Depois\ndormia cedo."_qs << 51;
    }

    void unitsAroundAnOffset()
    {
        QFETCH(int, boundary);
        QFETCH(int, offset);
        QFETCH(QString, before);
        QFETCH(int, beforeStart);
        QFETCH(QString, at);
        QFETCH(int, atStart);
        QFETCH(QString, after);
        QFETCH(int, afterStart);
        // The second page is there to be left out: the text compared below must stop at the end of
        // the first.
        TestPdf book;
        book.pages = { { u"Era uma vez um leitor. Ele lia"_qs, u"muito, dia e noite. Depois"_qs,
                         u"dormia cedo."_qs },
                       { u"Fim"_qs } };
        ServedReader reader(book.bytes());
        QVERIFY(reader.ready());
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(reader.pages());
        QAccessibleTextInterface *read = face->textInterface();
        QVERIFY(read);
        QTRY_COMPARE(read->text(0, read->characterCount()),
                     u"Era uma vez um leitor. Ele lia\nmuito, dia e noite. Depois\ndormia cedo."_qs);
        // Text and offsets in one value, so that a failure shows both.
        const auto unit = [](const QString &text, int start, int end) {
            return QStringLiteral("\"%1\" [%2, %3)").arg(text).arg(start).arg(end);
        };
        int start = -1;
        int end = -1;
        const QString shownBefore
            = read->textBeforeOffset(offset, QAccessible::TextBoundaryType(boundary), &start, &end);
        // The end is worked out from the text, so a unit and its offsets must agree: "lia\n" from
        // 27 has to end at 27 + 4 = 31.
        QCOMPARE(unit(shownBefore, start, end), unit(before, beforeStart, beforeStart + int(before.size())));
        const QString shownAt
            = read->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &start, &end);
        QCOMPARE(unit(shownAt, start, end), unit(at, atStart, atStart + int(at.size())));
        const QString shownAfter
            = read->textAfterOffset(offset, QAccessible::TextBoundaryType(boundary), &start, &end);
        QCOMPARE(unit(shownAfter, start, end), unit(after, afterStart, afterStart + int(after.size())));
    }

    // However the page changes, the bridge is told its new name and text,
    // and the text is the new page's.
    void pageChangeIsTold_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("key") << QStringLiteral("key");
        QTest::newRow("scroll") << QStringLiteral("scroll");
        QTest::newRow("going to a page") << QStringLiteral("go");
    }

    void pageChangeIsTold()
    {
        QFETCH(QString, how);
        ServedReader reader(TestPdf::numbered(3).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(pages);
        QAccessibleTextInterface *read = face->textInterface();
        QVERIFY(read);
        QTRY_COMPARE(read->text(0, read->characterCount()), plainText);
        // Set after the first page's text has come, so that its arrival is not among the events
        // recorded.
        listenedTo = pages;
        if (how == QStringLiteral("key")) {
            pages->setFocus();
            QTest::keyClick(pages, Qt::Key_Right);
        } else if (how == QStringLiteral("scroll")) {
            QScrollBar *bar = pages->verticalScrollBar();
            // Adds the distance from the top of the view to the second page's top, which brings
            // that page to the top. Pages count from 0 here and from 1 in the accessible name.
            bar->setValue(bar->value() + pages->pageRectInView(1).top());
        } else {
            pages->goToPage(1);
        }
        const QString second = QStringLiteral("Página 2 de 3");
        // The text update is the one waited for, as the new page's text may take a while. The name
        // and caret events must have been sent by then, so they are checked without waiting.
        QTRY_VERIFY(wasTold(QAccessible::TextUpdated, second, QStringLiteral("Pagina 2\n")));
        QVERIFY(wasTold(QAccessible::NameChanged, second));
        QVERIFY(wasTold(QAccessible::TextCaretMoved, second));
        QVERIFY(read->text(0, read->characterCount()).startsWith(QStringLiteral("Pagina 2\n")));
        QCOMPARE(read->cursorPosition(), 0);
    }

    // A screen reader reading on moves its caret past the page's end: the
    // next page comes, its caret at its start; on the last page it stays.
    void caretPastTheEndTurnsThePage()
    {
        ServedReader reader(TestPdf::numbered(2).bytes());
        QVERIFY(reader.ready());
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(reader.pages());
        QAccessibleTextInterface *read = face->textInterface();
        QVERIFY(read);
        QTRY_COMPARE(read->text(0, read->characterCount()), plainText);
        read->setCursorPosition(5);
        QCOMPARE(read->cursorPosition(), 5);
        // The offset just past the last character is what turns the page; the 5 set before it
        // simply stays.
        read->setCursorPosition(read->characterCount());
        QTRY_COMPARE(face->text(QAccessible::Name), QStringLiteral("Página 2 de 2"));
        // Waited for apart from the name, since the name may change before the new page's text is
        // there.
        QTRY_VERIFY(read->text(0, read->characterCount()).startsWith(QStringLiteral("Pagina 2\n")));
        QCOMPARE(read->cursorPosition(), 0);
        read->setCursorPosition(read->characterCount());
        QCOMPARE(read->cursorPosition(), read->characterCount());
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Página 2 de 2"));
    }
};

// The tests open widgets, so they need the full application object and not the guiless one.
QTEST_MAIN(TestPageViewAccessible)
#include "test_page_view_accessible.moc"
