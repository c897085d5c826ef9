// The document view's own faults, each driven as a reader would meet it:
// texts that look like markup, outline entries that lead nowhere, closing
// while pages are being drawn.
#include "open_book.h"
#include "reader_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeView>

using namespace velira;


namespace {

const QString markup = QStringLiteral("<b>Sessão</b> &amp; <i>leitura</i>");

} // namespace

class TestReaderView : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Shown as written: the tags and the entity stay visible.
  void plainText_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("title");
    QTest::addColumn<ScriptedReply>("reply");
    const ScriptedReply pdf = ReaderService::pdfReply(TestPdf::numbered(2).bytes());
    QTest::newRow("title") << QStringLiteral("readerTitle") << markup << pdf;
    QTest::newRow("failure") << QStringLiteral("readerFailureText") << QStringLiteral("Livro")
                             << ScriptedReply::json(401, R"({"message":"<b>Sessão</b> &amp; <i>leitura</i>"})");
  }

  void plainText() {
    QFETCH(QString, label);
    QFETCH(QString, title);
    QFETCH(ScriptedReply, reply);
    ReaderService service;
    service.server.script("GET", readerPath, reply);
    ReaderWindow shown;
    PdfReaderScreen *screen = shown.open(service.api, {}, readableBook(title));
    QTRY_VERIFY(screen->documentView()->source().state() == ReaderDocument::State::Ready ||
                screen->documentView()->source().state() == ReaderDocument::State::Failed);
    auto *shownText = screen->findChild<QLabel *>(label);
    QTRY_VERIFY(shownText->isVisible());
    QCOMPARE(shownText->text(), markup);
    // Drawn as markup, "Sessão & leitura" would be far narrower: it would
    // fit on one line just short of the literal text's width.
    const int literal = shownText->fontMetrics().horizontalAdvance(markup);
    if (shownText->wordWrap()) {
      QVERIFY(shownText->heightForWidth(literal - 8) > shownText->fontMetrics().height() * 3 / 2);
    } else {
      QVERIFY(shownText->sizeHint().width() >= literal);
    }
  }

  void outlineEntryWithoutDestination() {
    TestPdf book = bookWithOutline();
    book.outline.append({QStringLiteral("Sem destino"), -1});
    ReaderService service;
    service.serve(book.bytes());
    ReaderWindow shown;
    PdfReaderScreen *screen = shown.open(service.api);
    QVERIFY(ReaderWindow::ready(screen));
    PdfPageView *pages = screen->documentView()->pages();
    pages->goToPage(6);
    QCOMPARE(pages->currentPage(), 6);
    auto *tree = screen->findChild<QTreeView *>(QStringLiteral("readerOutline"));
    const QModelIndex nowhere = tree->model()->index(3, 0);
    QCOMPARE(nowhere.data().toString(), QStringLiteral("Sem destino"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(nowhere).center());
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(pages->currentPage(), 6);
    // The entries with a page still lead there.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(1, 0)).center());
    QCOMPARE(pages->currentPage(), 4);
  }

  // Zoomed out so that two or three pages fit the view: the page named is
  // the one asked for, and every page is reached by the keys and the field.
  void endOfBook_data() {
    QTest::addColumn<qreal>("pagesInView");
    QTest::newRow("two pages") << 2.3;
    QTest::newRow("three pages") << 3.4;
  }

  void endOfBook() {
    QFETCH(qreal, pagesInView);
    const int last = 5;
    ReaderService service;
    service.serve(TestPdf::numbered(last + 1).bytes());
    ReaderWindow shown;
    PdfReaderScreen *screen = shown.open(service.api);
    QVERIFY(ReaderWindow::ready(screen));
    PdfPageView *pages = screen->documentView()->pages();
    const qreal pageHeight = pages->viewport()->height() / pagesInView - PageLayout::spacing;
    pages->setZoom(pageHeight / (792 * 96.0 / 72.0));
    const auto seen = [pages](int page) {
      return pages->viewport()->rect().intersects(pages->pageRectInView(page));
    };
    const auto named = [screen] { return ReaderWindow::pageText(screen); };

    QTest::keyClick(pages, Qt::Key_End);
    QCOMPARE(pages->currentPage(), last);
    for (int page = last - 1; page >= 0; --page) {
      QTest::keyClick(pages, Qt::Key_Left);
      QCOMPARE(pages->currentPage(), page);
      QVERIFY(seen(page));
      QCOMPARE(named(), QStringLiteral("Página %1 de 6").arg(page + 1));
    }
    for (int page = 1; page <= last; ++page) {
      QTest::keyClick(pages, Qt::Key_Right);
      QCOMPARE(pages->currentPage(), page);
      QVERIFY(seen(page));
    }
    auto *field = screen->findChild<QSpinBox *>(QStringLiteral("readerPageField"));
    for (const int page : {4, 3, 6, 5, 1, 2}) {
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, QString::number(page));
      QTest::keyClick(field, Qt::Key_Return);
      QCOMPARE(pages->currentPage(), page - 1);
      QVERIFY(seen(page - 1));
      QCOMPARE(named(), QStringLiteral("Página %1 de 6").arg(page));
    }
  }

  // A long book searched from its middle: the count is partial, then
  // final; Enter goes to the next hit after the page being read, even
  // before the search has reached it; the window answers all along.
  void searchLongBook() {
    TestPdf book = TestPdf::numbered(1000);
    for (const int page : {99, 519, 899}) {
      book.pages[page].append(QStringLiteral("Uma agulha no palheiro."));
    }
    ReaderService service;
    service.serve(book.bytes());
    ReaderWindow shown;
    PdfReaderScreen *screen = shown.open(service.api);
    QVERIFY(ReaderWindow::ready(screen));
    PdfPageView *pages = screen->documentView()->pages();
    BookSearch *search = screen->documentView()->search();
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
    auto *count = screen->findChild<QLabel *>(QStringLiteral("readerSearchCount"));
    pages->goToPage(499);
    QStringList counts;
    // Goes before `counts` does: the reader still reports changes as it closes.
    QObject listening;
    connect(search, &BookSearch::changed, &listening, [&] { counts.append(count->text()); });

    QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("agulha"));
    QTest::keyClick(field, Qt::Key_Return);
    // The window answers while the book is read.
    int answered = 0;
    while (!search->isComplete()) {
      const int before = pages->verticalScrollBar()->value();
      QTest::keyClick(pages, Qt::Key_Down);
      answered += pages->verticalScrollBar()->value() != before ? 1 : 0;
      QTest::keyClick(pages, Qt::Key_Up);
      QCoreApplication::processEvents();
    }
    QVERIFY(answered > 0);
    counts.removeAll(QString());
    QVERIFY(counts.first().startsWith(QStringLiteral("Buscando… página ")));
    QVERIFY(std::any_of(counts.cbegin(), counts.cend(),
                        [](const QString &text) { return text.contains(QStringLiteral("+ • Buscando… página ")); }));
    QCOMPARE(count->text(), QStringLiteral("2 de 3"));
    QCOMPARE(pages->currentPage(), 519);

    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int page;
      QString count;
    } steps[] = {
        {Qt::Key_Return, Qt::ShiftModifier, 99, QStringLiteral("1 de 3")},
        {Qt::Key_F3, Qt::NoModifier, 519, QStringLiteral("2 de 3")},
        {Qt::Key_Return, Qt::NoModifier, 899, QStringLiteral("3 de 3")},
        {Qt::Key_Return, Qt::NoModifier, 99, QStringLiteral("Fim do livro: de volta ao início • 1 de 3")},
        {Qt::Key_F3, Qt::ShiftModifier, 899, QStringLiteral("Início do livro: de volta ao fim • 3 de 3")},
    };
    for (const auto &step : steps) {
      QTest::keyClick(field, step.key, step.modifiers);
      QCOMPARE(pages->currentPage(), step.page);
      QCOMPARE(count->text(), step.count);
      const PageMark &hit = search->hits().at(search->current());
      QVERIFY(pages->viewport()->rect().contains(pages->markRectInView(hit)));
    }
    // From a page read by hand, the next hit after it.
    pages->goToPage(600);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(pages->currentPage(), 899);

    QCOMPARE(pages->marks(MarkLayer::Search).size(), 3);
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->isVisible());
    QVERIFY(pages->marks(MarkLayer::Search).isEmpty());
  }
};

QTEST_MAIN(TestReaderView)
#include "test_reader_view.moc"
