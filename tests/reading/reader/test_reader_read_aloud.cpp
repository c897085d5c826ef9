// Reading aloud in the real reader: the book comes from the scripted server,
// the buttons are clicked, the speaker only writes down what it is asked.
#include "reader_window.h"
#include "recording_speaker.h"
#include "screens/reading/aloud/read_aloud.h"
#include "spoken_book.h"

#include <QScrollBar>
#include <QToolButton>

using namespace velira;

namespace {

// Four pages; a sentence runs from the first onto the second; the third is blank.
const QList<QStringList> bookPages {
    { u"O Sr. Almeida abriu a porta. A sala"_qs, u"estava escura. — Quem está aí? —"_qs,
      u"perguntou ele. Ninguém respondeu. O"_qs },
    { u"vento soprava forte. A Dra. Lúcia"_qs, u"chegou às 3,5 horas. Fim."_qs },
    {},
    { u"Outro capítulo começa aqui."_qs }
};

// The book above in the reader, its speaker told whether the platform has a
// speech engine before the reader asks.
struct ListeningReader : ServedReader
{
    RecordingSpeaker *speaker = shown.speaker;

    // The order matters: the book is served before open() because opening asks for it, and the
    // engine flag is set before open() because the reader's control depends on it. ready() then
    // waits for the book, so a test begins with a reader it can use.
    explicit ListeningReader(QSize size = { 1280, 800 }, bool engine = true,
                             const QList<QStringList> &pages = bookPages)
        : ServedReader(size)
    {
        SpokenBook book;
        book.pages = pages;
        service.serve(book.bytes());
        speaker->engine = engine;
        open();
        QVERIFY(ready());
    }

    QToolButton *play() const { return screen->findChild<QToolButton *>(u"readAloudPlay"_qs); }
    QToolButton *stop() const { return screen->findChild<QToolButton *>(u"readAloudStop"_qs); }
    ReadAloud *reading() const { return screen->findChild<ReadAloud *>(); }
    // Pages are counted from 0, one entry per mark, so two marks on one page would list that page
    // twice. The list is sorted so that a test can compare it whatever order the layer keeps.
    QList<int> markedPages() const
    {
        QList<int> pages;
        for (const PageMark &mark : screen->body()->pages()->marks(MarkLayer::ReadAloud)) {
            if (mark.style == MarkStyle::ReadAloud) {
                pages.append(mark.page);
            }
        }
        std::sort(pages.begin(), pages.end());
        return pages;
    }
    // With nothing said yet the index is -1, for which QList::value gives an empty string instead
    // of failing.
    QString lastSaid() const { return speaker->said.value(speaker->said.size() - 1); }
    // Reading aloud found the sentence it looks for (off this thread).
    bool settled() const
    {
        // The wait keeps the event loop turning, so a result from the other thread can arrive; it
        // gives up after 10 seconds. The reader must still be open, as reading() is looked up anew
        // at each try.
        return QTest::qWaitFor([this] { return !reading()->isSeeking(); }, 10000);
    }
};

} // namespace

// The speaker ends no sentence by itself: a test calls finish(), and settled() has to follow
// before the next sentence is compared, since that one is looked for on another thread. Each test
// builds its own ListeningReader, so nothing passes from one to the next.
class TestReaderReadAloud : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acrossPageTurns()
    {
        ListeningReader book;
        QVERIFY(book.play());
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        QCOMPARE(book.lastSaid(), u"O Sr. Almeida abriu a porta."_qs);
        QCOMPARE(book.markedPages(), QList<int> { 0 });
        // Four finishes pass the first sentence and the three after it: "A sala estava escura.",
        // the question together with "perguntou ele.", and "Ninguém respondeu." Were the question
        // mark taken for an end, the count would stop one sentence short of the page turn.
        for (int i = 0; i < 4; ++i) {
            book.speaker->finish();
            QVERIFY(book.settled());
        }
        QCOMPARE(book.lastSaid(), u"O vento soprava forte."_qs);
        // The sentence's first word closes page 0 and the rest opens page 1, so it is marked on
        // both.
        QCOMPARE(book.markedPages(), (QList<int> { 0, 1 }));
        book.speaker->finish();
        QVERIFY(book.settled());
        QCOMPARE(book.lastSaid(), u"A Dra. Lúcia chegou às 3,5 horas."_qs);
        // The view went along to the second page.
        QCOMPARE(book.pages()->currentPage(), 1);
        QCOMPARE(ReaderWindow::pageText(book.screen), u"Página 2 de 4"_qs);
        // The first finish brings "Fim."; the second leads past the blank page at index 2 to the
        // text at index 3.
        book.speaker->finish();
        QVERIFY(book.settled());
        book.speaker->finish();
        QVERIFY(book.settled());
        QCOMPARE(book.lastSaid(), u"Outro capítulo começa aqui."_qs);
        QCOMPARE(book.pages()->currentPage(), 3);
        // No text is left after this one, so the reading must stop by itself and take its marks
        // away.
        book.speaker->finish();
        QVERIFY(book.settled());
        QCOMPARE(book.reading()->state(), ReadAloud::State::Stopped);
        QVERIFY(book.markedPages().isEmpty());
    }

    void startsAtTheFirstSentenceInView_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("first");
        QTest::newRow("first page") << 0 << u"O Sr. Almeida abriu a porta."_qs;
        // Page 1 opens with the tail of a sentence begun on page 0. The tail is passed over, and
        // the first sentence that begins on the page is read.
        QTest::newRow("second page") << 1 << u"A Dra. Lúcia chegou às 3,5 horas."_qs;
        // Page 2 is blank, so the start falls to the next page that has text.
        QTest::newRow("a page without text") << 2 << u"Outro capítulo começa aqui."_qs;
    }

    void startsAtTheFirstSentenceInView()
    {
        QFETCH(int, page);
        QFETCH(QString, first);
        ListeningReader book({ 400, 700 });
        book.pages()->goToPage(page);
        QTest::keyClick(book.pages(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(book.settled());
        QCOMPARE(book.speaker->said, QStringList { first });
    }

    // Laying the pages out again (two pages a row or one, a narrower
    // window, fitting after a zoom) is the view's own move: the reading goes
    // on with the next sentence, wherever the view settles.
    void layoutChangesKeepTheReading_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<qreal>("zoom"); // 0: fitted to the width
        QTest::addColumn<QString>("change");
        QTest::newRow("two pages to one") << true << 0.0 << u"toggle"_qs;
        QTest::newRow("one page to two") << false << 0.0 << u"toggle"_qs;
        QTest::newRow("narrowed to one page") << true << 0.0 << u"narrow"_qs;
        QTest::newRow("fitted after a zoom") << false << 1.5 << u"fit"_qs;
    }

    void layoutChangesKeepTheReading()
    {
        QFETCH(bool, paired);
        QFETCH(qreal, zoom);
        QFETCH(QString, change);
        QList<QStringList> pages;
        // Each line is one sentence that names its own place, such as "Frase 12 da pagina 3.", so
        // the last one said tells exactly how far the reading has come.
        for (int page = 1; page <= 8; ++page) {
            QStringList lines;
            for (int sentence = 1; sentence <= 14; ++sentence)
                lines.append(u"Frase %1 da pagina %2."_qs.arg(sentence).arg(page));
            pages.append(lines);
        }
        ListeningReader book({ 1280, 800 }, true, pages);
        PageView *view = book.pages();
        if (paired)
            QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view->twoPagesShown(), paired);
        if (zoom > 0)
            view->setZoom(zoom);
        view->goToPage(2);
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        // On two pages the pair 2-3 is read from page 2.
        QCOMPARE(book.lastSaid(), paired ? u"Frase 1 da pagina 2."_qs : u"Frase 1 da pagina 3."_qs);
        // Counting starts at 1 because one sentence is already said. Single pages need 11 finishes
        // to go from sentence 1 to 12 of page 3; pairs need 25, as the 14 sentences of page 2 come
        // first.
        for (int said = 1; said < (paired ? 14 : 0) + 12; ++said) {
            book.speaker->finish();
            QVERIFY(book.settled());
        }
        QCOMPARE(book.lastSaid(), u"Frase 12 da pagina 3."_qs);

        if (change == QLatin1String("toggle")) {
            QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(view->twoPagesShown(), !paired);
        } else if (change == QLatin1String("narrow")) {
            book.shown.window.resize(800, 800);
            book.shown.stack->resize(800, 800);
            QTRY_VERIFY(!view->twoPagesShown());
        } else {
            QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
            QCOMPARE(view->zoomMode(), PageView::ZoomMode::FitWidth);
        }
        // Sentence 13 must follow 12. Were the scrolling caused by the new layout taken for the
        // reader's own, the reading would move to whatever came into view.
        book.speaker->finish();
        QVERIFY(book.settled());
        QCOMPARE(book.lastSaid(), u"Frase 13 da pagina 3."_qs);
        // The sentence said is on screen.
        QVERIFY(book.markedPages().contains(2));
        const PageMark said = view->marks(MarkLayer::ReadAloud).constFirst();
        QVERIFY(view->viewport()->rect().intersects(view->markRectInView(said)));
    }

    void handNavigationMovesTheReading()
    {
        ListeningReader book;
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        // A small scroll keeps the sentence on screen: nothing changes.
        book.pages()->verticalScrollBar()->setValue(book.pages()->verticalScrollBar()->value() + 10);
        book.speaker->finish();
        QVERIFY(book.settled());
        QCOMPARE(book.lastSaid(), u"A sala estava escura."_qs);
        QTest::keyClick(book.pages(), Qt::Key_End);
        QVERIFY(book.settled());
        QCOMPARE(book.pages()->currentPage(), 3);
        // The sentence being said is finished first.
        QCOMPARE(book.speaker->said.size(), 2);
        // Only now does the move take effect: the next sentence comes from the page in view, and
        // what was left of the earlier pages is skipped.
        book.speaker->finish();
        QVERIFY(book.settled());
        QCOMPARE(book.lastSaid(), u"Outro capítulo começa aqui."_qs);
    }

    void pauseAndStopFromTheToolbar()
    {
        ListeningReader book;
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        QVERIFY(book.stop()->isVisible());
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        QCOMPARE(book.reading()->state(), ReadAloud::State::Paused);
        QVERIFY(!book.markedPages().isEmpty()); // still shown while paused
        QTest::mouseClick(book.stop(), Qt::LeftButton);
        QCOMPARE(book.reading()->state(), ReadAloud::State::Stopped);
        QVERIFY(book.markedPages().isEmpty());
        // The pattern keeps entries that are exactly "pause" or "stop", so other recorded calls do
        // not matter, but one of each in this order does.
        QCOMPARE(book.speaker->calls.filter(QRegularExpression(u"^(pause|stop)$"_qs)),
                 (QStringList { "pause", "stop" }));
    }

    void closingStopsAtOnce()
    {
        ListeningReader book;
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        book.speaker->calls.clear();
        // Escape never closes the book; Alt+Left with no jump to go back over does.
        QTest::keyClick(book.pages(), Qt::Key_Left, Qt::AltModifier);
        // Before the page is gone, not when its deletion comes round.
        QCOMPARE(book.speaker->calls, QStringList { "stop" });
        QTRY_VERIFY(book.shown.window.findChild<PdfReaderScreen *>() == nullptr);
        // The speaker belongs to the window and outlives the reader. A sentence that ends after
        // the reader is gone must start nothing, and deleting the page must not have asked for a
        // second stop.
        book.speaker->finish();
        QCOMPARE(book.speaker->calls, QStringList { "stop" });
    }

    void noEngineDisablesTheControl()
    {
        ListeningReader book({ 1280, 800 }, false);
        QVERIFY(!book.play()->isEnabled());
        QCOMPARE(
            book.play()->toolTip(),
            u"Leitura em voz alta indisponível: nenhum mecanismo de voz foi encontrado neste computador."_qs);
        // The shortcut has to be as dead as the button.
        QTest::keyClick(book.pages(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(book.settled());
        QVERIFY(book.speaker->said.isEmpty());
    }

    // A book of scanned pages: the control says why it cannot read it.
    void aBookWithoutTextSaysWhy()
    {
        ListeningReader book({ 1280, 800 }, true, QList<QStringList>(3));
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        QVERIFY(!book.play()->isEnabled());
        QCOMPARE(book.play()->toolTip(),
                 u"Leitura em voz alta indisponível: este livro não tem texto para ler, suas páginas são imagens."_qs);
        QVERIFY(book.speaker->said.isEmpty());
    }

    void theMarkIsDrawnOnTheSentence()
    {
        ListeningReader book;
        // A page still waiting for its sharp picture would change pixels too, and the change would
        // be taken for the mark.
        QVERIFY(QTest::qWaitFor([&] { return book.pages()->isSharp(); }));
        const QImage before = book.pages()->viewport()->grab().toImage();
        QTest::mouseClick(book.play(), Qt::LeftButton);
        QVERIFY(book.settled());
        const QImage after = book.pages()->viewport()->grab().toImage();
        QCOMPARE(before.size(), after.size());
        // Grows into the smallest rectangle around the changed pixels. A null QRect united with
        // another gives the other, so the first pixel needs no case of its own.
        QRect changed;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                }
            }
        }
        const ReadAloud::Mark mark = book.reading()->marks().constFirst();
        // The first sentence fits on one line, so its first rectangle is the whole mark. Grabbed
        // pixels are compared with view units here, which agree at a device pixel ratio of 1.
        const QRect line
            = book.pages()->markRectInView({ mark.page, { mark.rects.constFirst() }, MarkStyle::ReadAloud });
        QVERIFY(!changed.isEmpty());
        // Only around the sentence's line, and over most of its width.
        QVERIFY2(line.adjusted(-6, -6, 6, 6).contains(changed),
                 qPrintable(QDebug::toString(changed) + QDebug::toString(line)));
        // A few stray pixels inside the line would pass the check above, so the change must also
        // be as wide as the line.
        QVERIFY(changed.width() >= line.width());
    }
};

QTEST_MAIN(TestReaderReadAloud)
#include "test_reader_read_aloud.moc"
