/*
 * Runs the image loader against local scripted servers and checks what it fetches, refuses, shares
 * and forgets. A typical test scripts an answer, builds a loader that trusts the test authorities,
 * asks for a picture on behalf of a requester object, and runs the event loop until the reply
 * finishes. A refused picture shows as a finished reply with a null image. The server's request
 * count then tells whether anything was sent, sent twice or answered from memory. Two table-driven
 * tests skip the network and call the decoder and the address rewriting directly.
 */
#include "scripted_server.h"
#include "test_pictures.h"
#include "ui/decode_image.h"
#include "ui/image_loader.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velira;
using namespace std::chrono_literals;

namespace {

// Default limits plus the test authorities, without which the https servers of these tests would
// fail certificate checks.
ImageLoaderOptions testOptions()
{
    ImageLoaderOptions options;
    options.trustedCertificates = testCertificates().caCertificates();
    return options;
}

// Waits for `reply` to end; true when it did.
bool ends(ImageReply *reply)
{
    // Network answers arrive through the event loop, so the wait has to run it. After ten seconds
    // it gives up with false, which fails the calling test instead of hanging it.
    return reply->isFinished() || QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
}

// The test pictures have one colour throughout, so one pixel identifies them even after scaling. A
// null image has no such pixel and yields an invalid colour, which equals none of the expected
// ones.
QColor centreColour(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestImageLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productionOptions();
    void decodes_data();
    void decodes();
    void carriesNoSessionHeaders();
    void redirects_data();
    void redirects();
    void secureAddresses_data();
    void secureAddresses();
    void refusesAnotherHostsCertificate();
    void refusesPictures_data();
    void refusesPictures();
    void sharesOneDownload_data();
    void sharesOneDownload();
    void requesterGoneStopsWaiting_data();
    void requesterGoneStopsWaiting();
    void nothingIsKeptForTheNextRun();
};

// Pins the limits used in production, so that changing one has to be done here as well. The byte
// limits come to 8388608 for one download and 100663296 for the memory cache.
void TestImageLoader::productionOptions()
{
    const QList<QSslCertificate> authorities = testCertificates().caCertificates();
    const ImageLoaderOptions options = ImageLoaderOptions::standard(authorities);
    QCOMPARE(options.trustedCertificates, authorities);
    QCOMPARE(options.timeLimit, 15000ms);
    QCOMPARE(options.maximumBytes, 8 * 1024 * 1024);
    QCOMPARE(options.maximumSide, 12000);
    QCOMPARE(options.memoryCacheBytes, 96 * 1024 * 1024);
}

void TestImageLoader::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("decodeWidth");
    QTest::addColumn<QSize>("expected"); // invalid: refused

    const QByteArray cover = solidPng({ 600, 900 }, Qt::red);
    // The height follows the width in proportion: 900 × 540 / 600 = 810.
    QTest::newRow("narrowed to the width") << cover << 540 << QSize(540, 810);
    QTest::newRow("enlarged? no") << solidPng({ 240, 360 }, Qt::red) << 540 << QSize(240, 360);
    QTest::newRow("width 0 keeps the size") << cover << 0 << QSize(600, 900);
    // 10 × 1100 / 3000 is about 3.67, rounded to 4: a very flat picture must keep some height.
    QTest::newRow("very wide") << solidPng({ 3000, 10 }, Qt::red) << 1100 << QSize(1100, 4);
    QTest::newRow("absurd dimensions") << pngHeaderOnly({ 100000, 100000 }) << 540 << QSize();
    // Each side is below the 12000 that productionOptions() expects, but together they make 121
    // million pixels, so this row is about the area and not the side.
    QTest::newRow("too many pixels") << pngHeaderOnly({ 11000, 11000 }) << 540 << QSize();
    QTest::newRow("not a picture") << QByteArray("<html>nope</html>") << 540 << QSize();
    QTest::newRow("truncated") << cover.left(cover.size() / 2) << 540 << QSize();
    QTest::newRow("empty") << QByteArray() << 540 << QSize();
}

void TestImageLoader::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, decodeWidth);
    QFETCH(QSize, expected);

    const QImage image = decodeImage(bytes, decodeWidth, ImageLoaderOptions());
    // QSize() is invalid, so those rows demand a null image; the size is compared just for rows
    // that expect a picture.
    QCOMPARE(image.isNull(), !expected.isValid());
    if (expected.isValid())
        QCOMPARE(image.size(), expected);
}

void TestImageLoader::carriesNoSessionHeaders()
{
    ScriptedServer server(testCertificates().server);
    server.script("GET", "/capas/1.png",
                  ScriptedReply { 200, { { "Content-Type", "image/png" } }, solidPng({ 60, 90 }, Qt::red) });
    ImageLoader loader(testOptions());
    QObject requester;
    ImageReply *reply = loader.load(server.url("/capas/1.png"), 540, &requester);
    // Connected after load() but before the event loop runs again, which is early enough to hear
    // of the arriving bytes.
    QSignalSpy progress(reply, &ImageReply::progress);
    QVERIFY(ends(reply));
    QCOMPARE(reply->image().size(), QSize(60, 90));
    // Bytes arriving are told as they come, the last notice with all of them.
    QVERIFY(!progress.isEmpty());
    // The encoded length, not the size in pixels: progress counts bytes on the wire, received
    // first and total second.
    const qint64 size = solidPng({ 60, 90 }, Qt::red).size();
    QCOMPARE(progress.last().at(0).toLongLong(), size);
    QCOMPARE(progress.last().at(1).toLongLong(), size);

    QCOMPARE(server.receivedCount(), 1);
    const ReceivedRequest request = server.received().first();
    // Goes through every header name received, ignoring case as HTTP does, so a differently
    // capitalised name cannot slip past the check.
    for (const QByteArray &name : request.headerNames()) {
        QVERIFY2(!name.toLower().startsWith("x-velira"), name.constData());
        QVERIFY2(name.compare("Authorization", Qt::CaseInsensitive) != 0, name.constData());
        QVERIFY2(name.compare("Cookie", Qt::CaseInsensitive) != 0, name.constData());
    }
    QVERIFY(request.header("Accept").startsWith("image/"));
}

void TestImageLoader::redirects_data()
{
    QTest::addColumn<bool>("fromHttps");
    QTest::addColumn<bool>("toHttps");
    QTest::addColumn<bool>("followed");

    // An http address is asked for over https on its own host, where the
    // plain server cannot answer: nothing ever travels in clear.
    QTest::newRow("https to https") << true << true << true;
    // The first server answers with a redirect to an http address. That is turned into https on
    // the plain server's port, where no TLS handshake can succeed, so the reply ends without a
    // picture.
    QTest::newRow("https to http") << true << false << false;
    QTest::newRow("http to https") << false << true << false;
    QTest::newRow("http to http") << false << false << false;
}

// Follows one redirect between two servers, where origin and target are the same one when both
// ends use the same scheme.
void TestImageLoader::redirects()
{
    QFETCH(bool, fromHttps);
    QFETCH(bool, toHttps);
    QFETCH(bool, followed);

    ScriptedServer secure(testCertificates().server);
    ScriptedServer plain;
    ScriptedServer &origin = fromHttps ? secure : plain;
    ScriptedServer &target = toHttps ? secure : plain;
    target.script("GET", "/moved.png", ScriptedReply { 200, {}, solidPng({ 40, 60 }, Qt::blue) });
    origin.script("GET", "/cover.png", ScriptedReply::redirect(302, target.url("/moved.png")));

    ImageLoader loader(testOptions());
    QObject requester;
    ImageReply *reply = loader.load(origin.url("/cover.png"), 540, &requester);
    QVERIFY(ends(reply));

    // Counts by path because a shared server also receives the request for /cover.png: in the
    // https to https row it sees two requests, and one of them is for the target.
    const auto targetRequests = [&] {
        int count = 0;
        for (const ReceivedRequest &r : target.received())
            count += r.path == "/moved.png";
        return count;
    };
    QCOMPARE(!reply->image().isNull(), followed);
    QCOMPARE(targetRequests(), followed ? 1 : 0);
    // Holds for every row, including those where the plain server is the origin: its http address
    // is asked for over https, so no readable request reaches it.
    QCOMPARE(plain.receivedCount(), 0);
    if (followed)
        QCOMPARE(centreColour(reply->image()), QColor(Qt::blue));
}

void TestImageLoader::secureAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fetched");

    QTest::newRow("http") << "http://cdn.example.org/c.jpg?v=2" << "https://cdn.example.org/c.jpg?v=2";
    // QUrl lowers the scheme when it parses the address, so capitals must not get an address past
    // the rewriting.
    QTest::newRow("http in capitals") << "HTTP://cdn.example.org/c.jpg" << "https://cdn.example.org/c.jpg";
    // Port 80 has to go with the scheme, or https would be spoken to the http port. With it
    // dropped, https uses its own default.
    QTest::newRow("http's own port") << "http://cdn.example.org:80/c.jpg" << "https://cdn.example.org/c.jpg";
    // A port that is not http's default was chosen on purpose and stays; the local test servers
    // are reached this way too.
    QTest::newRow("another port kept") << "http://127.0.0.1:8080/c.jpg" << "https://127.0.0.1:8080/c.jpg";
    QTest::newRow("https unchanged") << "https://cdn.example.org:8443/c.jpg" << "https://cdn.example.org:8443/c.jpg";
    QTest::newRow("ftp unchanged, and never fetched") << "ftp://cdn.example.org/c.jpg" << "ftp://cdn.example.org/c.jpg";
}

void TestImageLoader::secureAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, fetched);
    QCOMPARE(ImageLoader::secureAddress(QUrl(address)).toString(), fetched);
}

void TestImageLoader::refusesAnotherHostsCertificate()
{
    // Trusted, and named 127.0.0.1 in its common name, but made out to
    // another host by its alternative names.
    ScriptedServer server(testCertificates().foreignName);
    server.script("GET", "/cover.png", ScriptedReply { 200, {}, solidPng({ 40, 60 }, Qt::blue) });
    ImageLoader loader(testOptions());
    QObject requester;
    ImageReply *reply = loader.load(server.url("/cover.png"), 540, &requester);
    QVERIFY(ends(reply));
    QVERIFY(reply->image().isNull());
    // Zero requests shows that the refusal came during the handshake, before the path or any
    // header was sent.
    QCOMPARE(server.receivedCount(), 0);
}

void TestImageLoader::refusesPictures_data()
{
    QTest::addColumn<ScriptedReply>("answer");
    QTest::addColumn<qint64>("maximumBytes");

    // Its size lies between the two limits below, so the first two rows send the same body and
    // differ in the limit alone: accepted under 1 MiB, refused under 64 KiB.
    const QByteArray big = noisyPng({ 200, 200 }); // about 120 KB
    QTest::newRow("fits") << ScriptedReply { 200, {}, big } << qint64(1024 * 1024);
    QTest::newRow("body over the limit") << ScriptedReply { 200, {}, big } << qint64(64 * 1024);
    QTest::newRow("absurd dimensions")
        << ScriptedReply { 200, {}, pngHeaderOnly({ 100000, 100000 }) } << qint64(8 * 1024 * 1024);
    QTest::newRow("not a picture") << ScriptedReply::text(200, "<html>site</html>") << qint64(1024 * 1024);
    // The body would decode, so it is the status that must refuse it.
    QTest::newRow("status 404 with a picture")
        << ScriptedReply { 404, {}, solidPng({ 10, 10 }, Qt::red) } << qint64(1024 * 1024);
    QTest::newRow("empty body") << ScriptedReply { 200, {}, {} } << qint64(1024 * 1024);
    QTest::newRow("cut short") << ScriptedReply { 200, {}, big.left(1000) }.cutShortAt(big.size())
                               << qint64(1024 * 1024);
    // The answer is held back for 20 seconds, far beyond the 400 ms this row is allowed.
    QTest::newRow("too slow") << ScriptedReply { 200, {}, big }.withDelay(20000) << qint64(1024 * 1024);
}

void TestImageLoader::refusesPictures()
{
    QFETCH(ScriptedReply, answer);
    QFETCH(qint64, maximumBytes);

    ScriptedServer server(testCertificates().server);
    server.script("GET", "/cover.png", answer);
    ImageLoaderOptions options = testOptions();
    options.maximumBytes = maximumBytes;
    // The short limit is for the slow row alone. The others get ten seconds, so that a busy
    // machine does not turn "fits" into a timeout or let another row pass for the wrong reason.
    options.timeLimit = 400ms;
    if (QByteArray(QTest::currentDataTag()) != "too slow")
        options.timeLimit = 10s;
    ImageLoader loader(options);
    QObject requester;
    ImageReply *reply = loader.load(server.url("/cover.png"), 540, &requester);
    QVERIFY(ends(reply));
    QCOMPARE(reply->image().isNull(), QByteArray(QTest::currentDataTag()) != "fits");
    // Accepted or refused, the download must leave the active count; this may happen a little
    // after the reply has finished, hence the retry.
    QTRY_COMPARE(loader.activeCount(), 0);
}

void TestImageLoader::sharesOneDownload_data()
{
    QTest::addColumn<int>("secondWidth");
    QTest::addColumn<int>("requests");

    // A download is shared by address and width together: 540 twice is one request, 540 and 1100
    // are two.
    QTest::newRow("same address and width") << 540 << 1;
    QTest::newRow("another width") << 1100 << 2;
}

void TestImageLoader::sharesOneDownload()
{
    QFETCH(int, secondWidth);
    QFETCH(int, requests);

    ScriptedServer server(testCertificates().server);
    // The picture is wider than both widths asked for, so each result is narrowed and its width
    // tells which request it answers. The delay keeps the first download under way while the
    // second is asked for.
    server.script("GET", "/cover.png",
                  ScriptedReply { 200, {}, solidPng({ 1200, 1800 }, Qt::red) }.withDelay(150));
    ImageLoader loader(testOptions());
    QObject requester;
    ImageReply *first = loader.load(server.url("/cover.png"), 540, &requester);
    ImageReply *second = loader.load(server.url("/cover.png"), secondWidth, &requester);
    QVERIFY(ends(first));
    QVERIFY(ends(second));
    QCOMPARE(first->image().width(), 540);
    QCOMPARE(second->image().width(), secondWidth);
    QCOMPARE(server.receivedCount(), requests);

    // Asked again later: straight from memory, already finished, no request.
    ImageReply *again = loader.load(server.url("/cover.png"), 540, &requester);
    // Checked before the event loop can run, so load() itself must return a finished reply. In the
    // row with two widths, the 540 picture must still be held beside the 1100 one.
    QVERIFY(again->isFinished());
    QCOMPARE(again->image().width(), 540);
    QCOMPARE(server.receivedCount(), requests);
}

void TestImageLoader::requesterGoneStopsWaiting_data()
{
    QTest::addColumn<bool>("anotherWaits");

    QTest::newRow("alone") << false;
    QTest::newRow("beside another requester") << true;
}

// A reply belongs to its requester and ends with it, but the download behind it goes on for as
// long as somebody else is waiting.
void TestImageLoader::requesterGoneStopsWaiting()
{
    QFETCH(bool, anotherWaits);

    ScriptedServer server(testCertificates().server);
    server.script("GET", "/cover.png",
                  ScriptedReply { 200, {}, solidPng({ 300, 450 }, Qt::red) }.withDelay(300));
    ImageLoader loader(testOptions());
    // Held by pointer so that it can be destroyed at a chosen moment, in the middle of the
    // download.
    auto leaving = std::make_unique<QObject>();
    QObject staying;
    ImageReply *gone = loader.load(server.url("/cover.png"), 540, leaving.get());
    QSignalSpy goneFinished(gone, &ImageReply::finished);
    ImageReply *kept = anotherWaits ? loader.load(server.url("/cover.png"), 540, &staying) : nullptr;
    // Makes sure the request has reached the server; its 300 ms delay then leaves time to drop the
    // requester before the answer.
    QVERIFY(server.waitForRequests(1));

    leaving.reset(); // takes its reply with it, mid-download
    // Compared without a retry: a lone download must be gone as soon as its requester is, while a
    // shared one still counts as 1 until it ends.
    QCOMPARE(loader.activeCount(), anotherWaits ? 1 : 0);
    QTRY_COMPARE(loader.activeCount(), 0);
    if (kept) {
        QVERIFY(ends(kept));
        QCOMPARE(kept->image().size(), QSize(300, 450));
    }
    // One request in both rows: the second requester joined the first download, and losing the
    // first one did not start it again.
    QCOMPARE(server.receivedCount(), 1);
}

void TestImageLoader::nothingIsKeptForTheNextRun()
{
    // The covers of a reader's library never land in the user's folders.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    // Qt takes the cache folder from this variable on Linux, so anything the loader stored there
    // would land in the temporary folder and be found below.
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cacheHome); });

    ScriptedServer server(testCertificates().server);
    server.script(
        "GET", "/cover.png",
        ScriptedReply { 200, { { "Content-Type", "image/png" } }, solidPng({ 60, 90 }, Qt::green) });
    for (int run = 1; run <= 2; ++run) {
        // Uses the production options, since the test is about what a real run leaves behind. The
        // loader is destroyed at the end of each pass and its memory cache with it, so the second
        // pass stands for a new start of the program.
        ImageLoader loader(ImageLoaderOptions::standard(testCertificates().caCertificates()));
        QObject requester;
        ImageReply *reply = loader.load(server.url("/cover.png"), 540, &requester);
        QVERIFY(ends(reply));
        QCOMPARE(centreColour(reply->image()), QColor(Qt::green));
        // Each run asks the site again.
        QCOMPARE(server.receivedCount(), run);
    }
    // Lists hidden entries too, so even an empty cache folder would fail this.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(TestImageLoader)
#include "test_image_loader.moc"
