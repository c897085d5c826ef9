// The reader as a screen reader meets it, through the real accessibility
// bridge: a page turn leaves it on the page and says the page's name, the
// arrows read the page line by line and word by word, and what changes
// out of sight (the paper, the search, full screen, the reader opening and
// closing) is said.
#include "reader_window.h"
#include "screen_reader_ear.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_reading.h"
#include "ui/screen_reader_roles.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace velira;

namespace {

const QString firstPage = QStringLiteral(
    "Pagina 1\nTexto corrido de exemplo para a leitura.\nMais uma linha de texto nesta pagina.");

bool fromThumbnails(const HeardFocus &focus)
{
    return focus.path.join(u' ').contains(QLatin1String("ThumbnailPanel"));
}

// The caret moves told of the page (not of the page field's digits).
QList<QPair<QString, int>> pageCaretMoves(const ScreenReaderEar &ear)
{
    QList<QPair<QString, int>> moves;
    for (const auto &move : ear.caretMoves) {
        if (move.first.startsWith(QStringLiteral("Página ")))
            moves << move;
    }
    return moves;
}

QStringList thumbnailFocuses(const ScreenReaderEar &ear)
{
    QStringList found;
    for (const HeardFocus &focus : ear.focuses) {
        if (fromThumbnails(focus))
            found << focus.name;
    }
    return found;
}

// Keys as written in the table ("Down", "Ctrl+Right") pressed on `target`.
void press(QWidget *target, const QStringList &keys)
{
    for (const QString &written : keys) {
        const QKeyCombination key = QKeySequence(written)[0];
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
}

// A reader window whose page below the reader is the library, with its
// "Ler agora" holding the focus when the book opens, made active as the
// screen reader's window.
struct SpokenReader
{
    ServedReader reader;
    QPushButton *readNow = nullptr;

    explicit SpokenReader(int pages)
    {
        reader.shown.base->setAccessibleName(QStringLiteral("Minha biblioteca"));
        readNow = new QPushButton(QStringLiteral("Ler agora"), reader.shown.base);
        readNow->show();
        QApplication::setActiveWindow(&reader.shown.window);
        readNow->setFocus();
        reader.service.server.script("GET", readerPath, ReaderService::pdfReply(TestPdf::numbered(pages).bytes()));
    }

    bool open()
    {
        reader.open();
        return reader.ready() && QTest::qWaitForWindowActive(&reader.shown.window);
    }

    PageView *pages() const { return reader.pages(); }
    QAccessibleInterface *page() const { return QAccessible::queryAccessibleInterface(pages()); }
};

} // namespace

class TestReaderScreenReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useScreenReaderRoles(); }

    void pageTurnStaysOnThePage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        // From page 3 of 8.
        QTest::newRow("Right") << QStringLiteral("Right") << QStringLiteral("Página 4 de 8");
        QTest::newRow("Left") << QStringLiteral("Left") << QStringLiteral("Página 2 de 8");
        QTest::newRow("Home") << QStringLiteral("Home") << QStringLiteral("Página 1 de 8");
        QTest::newRow("End") << QStringLiteral("End") << QStringLiteral("Página 8 de 8");
        QTest::newRow("say all past the page's end") << QStringLiteral("say all") << QStringLiteral("Página 4 de 8");
        QTest::newRow("search hit") << QStringLiteral("search") << QStringLiteral("Página 6 de 8");
    }

    // The thumbnails are hidden: the focus never goes into their list, and
    // the page's new name is said on the page.
    void pageTurnStaysOnThePage()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        ScreenReaderEar ear;
        SpokenReader spoken(8);
        QVERIFY(spoken.open());
        PageView *pages = spoken.pages();
        QTRY_COMPARE(QApplication::focusWidget(), pages);
        press(pages, { QStringLiteral("Right"), QStringLiteral("Right") });
        QTRY_COMPARE(spoken.page()->text(QAccessible::Name), QStringLiteral("Página 3 de 8"));
        QAccessibleTextInterface *text = spoken.page()->textInterface();
        QTRY_VERIFY(text->characterCount() > 0);
        ear.clear();

        if (how == QLatin1String("say all")) {
            text->setCursorPosition(text->characterCount());
        } else if (how == QLatin1String("search")) {
            QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
            auto *field = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit *>(field));
            QTest::keyClicks(field, QStringLiteral("Pagina 6"));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            press(pages, { how });
        }
        QTRY_COMPARE(spoken.page()->text(QAccessible::Name), name);
        QCOMPARE(thumbnailFocuses(ear), QStringList());
        if (how != QLatin1String("search")) {
            // Said on the page, which keeps the focus; its caret at its start.
            QCOMPARE(QApplication::focusWidget(), pages);
            QVERIFY2(ear.focusedNames.contains(name), qPrintable(ear.focusedNames.join(u'|')));
            QTRY_COMPARE(ear.notifications, QStringList { name });
            QTRY_VERIFY(!pageCaretMoves(ear).isEmpty());
            QCOMPARE(pageCaretMoves(ear).last(), qMakePair(name, 0));
        }
        // Back on the page after the search, nothing of the list either.
        if (how == QLatin1String("search")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(), pages);
            QCOMPARE(thumbnailFocuses(ear), QStringList());
            QVERIFY(!ear.focuses.isEmpty());
            QCOMPARE(ear.focuses.last().name, name);
            QVERIFY(ear.focuses.last().spoken());
        } else {
            QCOMPARE(ear.focusNames(), QStringList()); // the focus never left the page
        }
    }

    void caretReadsTheText_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("told");
        const QString second = QStringLiteral("Texto corrido de exemplo para a leitura.\n");
        const QString third = QStringLiteral("Mais uma linha de texto nesta pagina.");
        QTest::newRow("Down") << QStringList { "Down" } << QStringLiteral("Página 1 de 3") << 9 << second
                              << true;
        QTest::newRow("Down, Down") << QStringList { "Down", "Down" } << QStringLiteral("Página 1 de 3")
                                    << int(firstPage.indexOf(third)) << third << true;
        QTest::newRow("Down past the last line: the next page")
                << QStringList { "Down", "Down", "Down" } << QStringLiteral("Página 2 de 3") << 0
                << QStringLiteral("Pagina 2\n") << true;
        QTest::newRow("Down, Up") << QStringList { "Down", "Up" } << QStringLiteral("Página 1 de 3") << 0
                                  << QStringLiteral("Pagina 1\n") << true;
        QTest::newRow("Ctrl+Right") << QStringList { "Ctrl+Right" } << QStringLiteral("Página 1 de 3") << 7
                                    << QStringLiteral("Pagina 1\n") << true;
        QTest::newRow("Down, Ctrl+Right, Ctrl+Right, Ctrl+Left")
                << QStringList { "Down", "Ctrl+Right", "Ctrl+Right", "Ctrl+Left" } << QStringLiteral("Página 1 de 3")
                << 15 << second << true;
        QTest::newRow("Ctrl+Left at the start stays")
                << QStringList { "Ctrl+Left" } << QStringLiteral("Página 1 de 3") << 0
                << QStringLiteral("Pagina 1\n") << false;
    }

    // Each key moves the caret, told to the screen reader, which reads the
    // line from there; the focus stays on the page.
    void caretReadsTheText()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, name);
        QFETCH(int, caret);
        QFETCH(QString, line);
        QFETCH(bool, told);
        ScreenReaderEar ear;
        SpokenReader spoken(3);
        QVERIFY(spoken.open());
        PageView *pages = spoken.pages();
        QTRY_COMPARE(QApplication::focusWidget(), pages);
        QAccessibleTextInterface *text = spoken.page()->textInterface();
        QTRY_COMPARE(text->text(0, text->characterCount()), firstPage);
        const int scrolled = pages->verticalScrollBar()->value();
        ear.clear();

        press(pages, keys);
        QCOMPARE(QApplication::focusWidget(), pages);
        QTRY_COMPARE(spoken.page()->text(QAccessible::Name), name);
        QTRY_COMPARE(text->cursorPosition(), caret);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end), line);
        QCOMPARE(text->text(start, end), line);
        if (told) {
            QVERIFY(!pageCaretMoves(ear).isEmpty());
            QCOMPARE(pageCaretMoves(ear).last(), qMakePair(name, caret));
        } else {
            QCOMPARE(pageCaretMoves(ear), (QList<QPair<QString, int>>())); // nothing moved, nothing told
        }
        QCOMPARE(thumbnailFocuses(ear), QStringList());
        // The line read is in view; within a page, the view did not jump.
        if (name.endsWith(QLatin1String("1 de 3")))
            QCOMPARE(pages->verticalScrollBar()->value(), scrolled);
    }

    void changesAreSaid_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("paper") << QStringList { "Ctrl+Shift+P", "Ctrl+Shift+P" }
                               << QStringList { "Papel da página: Sépia", "Papel da página: Noite" };
        QTest::newRow("full screen on and off")
                << QStringList { "F11", "F11" }
                << QStringList { "Tela cheia: F11 ou Esc para sair", "Tela cheia desativada" };
        QTest::newRow("full screen left by Escape")
                << QStringList { "F11", "Esc" }
                << QStringList { "Tela cheia: F11 ou Esc para sair", "Tela cheia desativada" };
        QTest::newRow("search: its count, then each step")
                << QStringList { "Ctrl+F", "search", "F3", "F3", "F3" }
                << QStringList { "3 resultados", "1 de 3", "2 de 3", "3 de 3" };
        QTest::newRow("search going round")
                << QStringList { "Ctrl+F", "search", "F3", "F3", "F3", "F3" }
                << QStringList { "3 resultados", "1 de 3", "2 de 3", "3 de 3",
                                 "Fim do livro: de volta ao início • 1 de 3" };
    }

    // Notifications only, in order, each once; the focus stays where it was.
    void changesAreSaid()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, said);
        ScreenReaderEar ear;
        SpokenReader spoken(3);
        QVERIFY(spoken.open());
        QTRY_COMPARE(QApplication::focusWidget(), spoken.pages());
        ear.clear();
        for (const QString &key : std::as_const(keys)) {
            QWidget *focus = QApplication::focusWidget();
            if (key == QLatin1String("search")) {
                QTest::keyClicks(focus, QStringLiteral("corrido"));
                QTRY_COMPARE(ear.notifications.size(), 1);
                continue;
            }
            const int before = int(ear.notifications.size());
            press(focus, { key });
            if (key != QLatin1String("Ctrl+F"))
                QTRY_COMPARE(ear.notifications.size(), before + 1);
        }
        QCOMPARE(ear.notifications, said);
        QCOMPARE(thumbnailFocuses(ear), QStringList());
    }

    // Opening says the book's title after the page; closing puts the focus
    // back on "Ler agora" and says where the reader is.
    void openingAndClosingAreSaid()
    {
        ScreenReaderEar ear;
        SpokenReader spoken(3);
        QVERIFY(spoken.open());
        QTRY_COMPARE(QApplication::focusWidget(), spoken.pages());
        QTRY_VERIFY(ear.notifications.contains(QStringLiteral("O Jardim das Horas")));
        QVERIFY(ear.focuses.last().spoken());
        QCOMPARE(ear.focuses.last().name, QStringLiteral("Página 1 de 3"));
        ear.clear();

        // Nothing to go back to: Alt+Left closes the reader.
        QTest::keyClick(spoken.pages(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), spoken.readNow);
        QTRY_COMPARE(ear.notifications, QStringList { QStringLiteral("Minha biblioteca") });
        QVERIFY(!ear.focuses.isEmpty());
        QCOMPARE(ear.focuses.last().name, QStringLiteral("Ler agora"));
        QVERIFY(ear.focuses.last().spoken());
        QCOMPARE(ear.said, (QStringList { QStringLiteral("Ler agora"), QStringLiteral("Minha biblioteca") }));
    }
};

QTEST_MAIN(TestReaderScreenReader)
#include "test_reader_screen_reader.moc"
