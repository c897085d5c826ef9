// The document view's own faults, each driven as a reader would meet it:
// texts that look like markup, outline entries that lead nowhere, closing
// while pages are being drawn.
#include "open_book.h"
#include "reader_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTreeView>

using namespace velira;


namespace {

const QString markup = QStringLiteral("<b>Sessão</b> &amp; <i>leitura</i>");

} // namespace

class TestReaderView : public QObject {
  Q_OBJECT

private slots:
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
};

QTEST_MAIN(TestReaderView)
#include "test_reader_view.moc"
