// Fetching the book: the service's path, its limits and its failures.
#include "reader_fixture.h"
#include "screens/reading/book/book_download.h"
#include "service/byte_wipe.h"
#include "service/pdf_fetch.h"

#include <QPdfDocument>
#include <QSignalSpy>
#include <QTest>

using namespace velira;
using namespace std::chrono_literals;

namespace {

// Leaves out the headers Qt's network code adds itself and keeps the rest in the order and
// spelling received, so a comparison with a list checks both.
QList<QByteArray> ownHeaders(const ReceivedRequest &request)
{
    // Written in lower case because each received name is lowered before the lookup.
    static const QList<QByteArray> qtOwn
        = { "host", "connection", "accept-encoding", "accept-language", "user-agent" };
    QList<QByteArray> names;
    for (const QByteArray &name : request.headerNames()) {
        if (!qtOwn.contains(name.toLower())) {
            names.append(name);
        }
    }
    return names;
}

// Runs the event loop until the download ends either way, and gives false on timeout; callers then
// check which end it was. A download already at an end returns at once, so a second load has to
// have left Failed before this is called.
bool settles(const BookDownload &document)
{
    return QTest::qWaitFor([&] {
        return document.state() == BookDownload::State::Ready
            || document.state() == BookDownload::State::Failed;
    });
}

// A book of about 1.4 MB that does not compress, so it arrives in many
// pieces.
ScriptedReply heavyBook()
{
    // The size matters to the rows below: the whole is over their 512 KiB limit, and half of it is
    // far above the 64 KiB they look for.
    TestPdf book = TestPdf::numbered(3);
    book.pictureSide = 400;
    return ReaderService::pdfReply(book.bytes());
}

// Opens and Fails are states the download reaches by itself. Closed means the test destroys it
// mid-transfer, which leaves no state to compare.
enum class Ending { Opens, Fails, Closed };

} // namespace

// Lets Ending travel through a test data column; it must stand at global scope and before the
// class that uses it.
Q_DECLARE_METATYPE(Ending)

class TestBookDownload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productionLimits()
    {
        // Default limits, as a caller gets who passes none: 30 seconds and 536,870,912 bytes.
        // partialBuffersWiped changes its own copy, so the defaults are pinned here.
        const PdfFetchLimits limits;
        QCOMPARE(limits.silence, 30000ms);
        QCOMPARE(limits.size, qint64(512) * 1024 * 1024);
    }

    void headersOnTheWire_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QList<QByteArray>>("expected");
        // A visitor must send no Authorization header at all; an empty one would add a fifth
        // name... to the list and fail.
        QTest::newRow("visitor") << QString()
                                 << QList<QByteArray> { "X-VELIRA-App-Version", "X-VELIRA-Platform",
                                                        "X-VELIRA-Device-Name" };
        QTest::newRow("session") << QStringLiteral("tok-9")
                                 << QList<QByteArray> { "X-VELIRA-App-Version", "X-VELIRA-Platform",
                                                        "X-VELIRA-Device-Name", "Authorization" };
    }

    void headersOnTheWire()
    {
        QFETCH(QString, token);
        QFETCH(QList<QByteArray>, expected);
        ReaderService service;
        service.serve(TestPdf::numbered(2).bytes());
        // The token has to be set before authHeaders() is called, as the headers are handed over
        // when the download is built.
        if (!token.isEmpty()) {
            service.api.setToken(token);
        }
        BookDownload document(service.api, service.api.readerUri(QStringLiteral("42")),
                                service.api.authHeaders());
        document.load();
        QVERIFY(settles(document));
        QCOMPARE(document.state(), BookDownload::State::Ready);
        QCOMPARE(document.document()->pageCount(), 2);

        // One load makes one request, with nothing asked beforehand.
        QCOMPARE(service.server.receivedCount(), 1);
        const ReceivedRequest request = service.server.received().constFirst();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, QByteArray("/api/premium-mobile.php?action=read&book=42&format=pdf"));
        QCOMPARE(ownHeaders(request), expected);
        QCOMPARE(request.header("X-VELIRA-App-Version"), QByteArray("0.7.1+13"));
        QCOMPARE(request.header("Authorization"),
                 token.isEmpty() ? QByteArray() : QByteArray("Bearer ") + token.toUtf8());
    }

    void redirects_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin is followed") << true;
        QTest::newRow("another origin is not") << false;
    }

    void redirects()
    {
        QFETCH(bool, sameOrigin);
        ReaderService service;
        ScriptedServer elsewhere(testCertificates().server);
        const QByteArray pdf = TestPdf::numbered(1).bytes();
        // Both servers hold the same valid book, so a redirect wrongly followed would end in
        // Ready. The Failed expected for the other origin can't come from a missing file.
        elsewhere.script("/book.pdf", ReaderService::pdfReply(pdf));
        service.server.script("/book.pdf", ReaderService::pdfReply(pdf));
        const ScriptedServer &target = sameOrigin ? service.server : elsewhere;
        service.server.script("GET", readerPath, ScriptedReply::redirect(302, target.url("/book.pdf")));
        service.api.setToken(QStringLiteral("secret"));

        BookDownload document(service.api, service.api.readerUri(QStringLiteral("1")),
                                service.api.authHeaders());
        document.load();
        QVERIFY(settles(document));
        QCOMPARE(document.state(), sameOrigin ? BookDownload::State::Ready : BookDownload::State::Failed);
        // The other server must not be contacted in either row, which also means the token never
        // reaches it.
        QCOMPARE(elsewhere.receivedCount(), 0);
        // Two requests are the redirect and the book it leads to; one is the redirect alone.
        QCOMPARE(service.server.receivedCount(), sameOrigin ? 2 : 1);
        if (sameOrigin) {
            // The request after the redirect, at index 1, must carry the token again.
            QCOMPARE(service.server.received().at(1).header("Authorization"), QByteArray("Bearer secret"));
        }
    }

    void progressWhileBytesArrive()
    {
        ReaderService service;
        const QByteArray pdf = TestPdf::numbered(40).bytes();
        // Stopping at half the body holds the transfer at a known point, so exact byte counts can
        // be compared.
        service.server.script("GET", readerPath, ReaderService::pdfReply(pdf).stalledAfter(pdf.size() / 2));
        // On the heap so that the test can destroy it while bytes are still due.
        auto document = std::make_unique<BookDownload>(
            service.api, service.api.readerUri(QStringLiteral("7")), service.api.authHeaders());
        QSignalSpy progress(document.get(), &BookDownload::progressChanged);
        document->load();
        // load() changes the state before it returns, with no turn of the event loop in between.
        QCOMPARE(document->state(), BookDownload::State::Downloading);
        QTRY_VERIFY(!progress.isEmpty() && progress.constLast().at(0).toLongLong() == pdf.size() / 2);
        // The total is the full size although only half has arrived.
        QCOMPARE(progress.constLast().at(1).toLongLong(), pdf.size());
        QCOMPARE(document->received(), pdf.size() / 2);
        QCOMPARE(BookDownload::amountText(document->received(), document->total()).endsWith(u" MB"), true);

        // Going away mid-transfer hangs up on the service.
        document.reset();
        QVERIFY(service.server.waitForHangUps(1));
    }

    void failures_data() { failureRows(); }

    void failures()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        ReaderService service;
        const QByteArray good = TestPdf::numbered(3).bytes();
        // The first request gets the failing reply and the second a good book, so one download
        // object goes through both.
        service.server.scriptSequence("GET", readerPath, { reply, ReaderService::pdfReply(good) });
        BookDownload document(service.api, service.api.readerUri(QStringLiteral("3")),
                                service.api.authHeaders(), failureLimits());
        QSignalSpy states(&document, &BookDownload::stateChanged);
        document.load();
        QVERIFY(settles(document));
        QCOMPARE(document.state(), BookDownload::State::Failed);
        QCOMPARE(document.failureText(), message);
        // A failed load must leave no pages behind.
        QCOMPARE(document.document()->pageCount(), 0);

        // Trying again fetches again, and this time the book opens.
        document.load();
        // Checked before waiting: if the state were still Failed, settles would return at once and
        // the retry would not be tested.
        QCOMPARE(document.state(), BookDownload::State::Downloading);
        QVERIFY(settles(document));
        QCOMPARE(document.state(), BookDownload::State::Ready);
        QCOMPARE(document.document()->pageCount(), 3);
        // One request for each load, so a failure is not retried without being asked.
        QCOMPARE(service.server.receivedCount(), 2);
    }

    void amounts_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // A MB is 1,048,576 bytes here, shown with one decimal and a comma. 2516582 is just under
        // 2.4 of them and 10590617 just under 10.1, so cutting off instead of rounding would show
        // 2,3 and 10,0.
        QTest::newRow("known") << qint64(2516582) << qint64(10590617) << QStringLiteral("2,4 MB de 10,1 MB");
        // A total of -1 means the length is unknown, and the "de" part is left out.
        QTest::newRow("unknown") << qint64(1048576) << qint64(-1) << QStringLiteral("1,0 MB");
        QTest::newRow("start") << qint64(0) << qint64(524288) << QStringLiteral("0,0 MB de 0,5 MB");
    }

    void amounts()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(BookDownload::amountText(received, total), text);
    }

    void signature_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << QByteArray("%PDF-1.7\n...") << true;
        // The marker needn't be the first thing: 100 bytes before it are accepted and 2000 are
        // not. These rows don't fix where between the two the limit lies.
        QTest::newRow("after a preamble") << QByteArray(100, ' ') + "%PDF-1.4" << true;
        QTest::newRow("too far in") << QByteArray(2000, ' ') + "%PDF-1.4" << false;
        // Ends in "%PD", so a partial marker must not count as a match.
        QTest::newRow("html") << QByteArray("<html>%PD") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void signature()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, pdf);
        QCOMPARE(looksLikePdf(bytes), pdf);
    }

    // Every buffer the download lets go of is overwritten first: those it
    // outgrew and those it held when it was cut short, ran over its size,
    // fell silent or was closed.
    void partialBuffersWiped_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("leastReleases");
        const ScriptedReply plain = heavyBook();
        const qint64 whole = plain.body.size();
        // Sent in pieces without a length: the buffer grows as they come.
        QTest::newRow("grown, then opened") << plain.inPieces(8, 20) << Ending::Opens << 2;
        QTest::newRow("cut short") << ReaderService::pdfReply(plain.body.left(whole / 2)).cutShortAt(whole)
                                   << Ending::Fails << 1;
        // Same reply as the first row; only the size limit differs, and the test sets it by
        // looking for this row's name. Rename both together.
        QTest::newRow("over the size while growing") << plain.inPieces(8, 20) << Ending::Fails << 1;
        QTest::newRow("fell silent") << plain.stalledAfter(whole / 2) << Ending::Fails << 1;
        QTest::newRow("closed") << plain.stalledAfter(whole / 2) << Ending::Closed << 1;
    }

    void partialBuffersWiped()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(Ending, ending);
        QFETCH(int, leastReleases);
        ReaderService service;
        service.server.script("GET", readerPath, reply);
        // Shared and captured by value, so the callback keeps what it writes to alive wherever the
        // limits are copied.
        auto released = std::make_shared<QList<qsizetype>>();
        auto dirty = std::make_shared<int>(0);
        PdfFetchLimits limits;
        // Short enough for the silent row to fail well within the time settles waits; the default
        // of 30 seconds would not be.
        limits.silence = 300ms;
        if (QByteArrayView(QTest::currentDataTag()) == "over the size while growing") {
            // 524,288 bytes, under half of the book, so the limit is passed while pieces are still
            // coming.
            limits.size = 512 * 1024;
        }
        // Called with each buffer as it is let go. A buffer counts as dirty if even one byte isn't
        // zero: five bytes with four zeros add 1, five zeros add nothing.
        limits.releasing = [released, dirty](QByteArrayView bytes) {
            released->append(bytes.size());
            *dirty += bytes.count('\0') != bytes.size() ? 1 : 0;
        };
        auto document = std::make_unique<BookDownload>(
            service.api, service.api.readerUri(QStringLiteral("3")), service.api.authHeaders(), limits);
        document->load();
        if (ending == Ending::Closed) {
            // Waits for some bytes first, otherwise there might be no buffer to release on
            // closing.
            QTRY_VERIFY(document->received() > 0);
            document.reset();
            QTRY_VERIFY(!released->isEmpty());
        } else {
            QVERIFY(settles(*document));
            QCOMPARE(document->state(),
                     ending == Ending::Opens ? BookDownload::State::Ready : BookDownload::State::Failed);
        }
        // A minimum, since how often the buffer grows depends on how the bytes arrive; the message
        // shows the actual number.
        QVERIFY2(released->size() >= leastReleases, qPrintable(QString::number(released->size())));
        QCOMPARE(*dirty, 0);
        // Without this, releasing some tiny buffer would satisfy the count. The largest one must
        // be at least 65,536 bytes.
        if (ending != Ending::Opens) {
            // The partial body itself was among them.
            QVERIFY(*std::max_element(released->cbegin(), released->cend()) >= 64 * 1024);
        }
    }

    void wipeZeroes()
    {
        QByteArray bytes("%PDF-1.4 secret");
        // constData() doesn't detach, so the address stays comparable after the wipe.
        const char *before = bytes.constData();
        wipe(bytes);
        // The length is kept: 15 characters become 15 zero bytes, not an empty array.
        QCOMPARE(bytes, QByteArray(15, '\0'));
        QCOMPARE(bytes.constData(), before); // in place, not a fresh copy
    }
};

QTEST_MAIN(TestBookDownload)
#include "test_book_download.moc"
