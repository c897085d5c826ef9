/*
 * Tests the network cover image against a local scripted HTTPS server, from the request to the
 * pixel on screen. A Scene joins server, loader and window; a test scripts replies first, then
 * adds images and watches their state, their spinner, the requests received and the loads still
 * active. Together the tests fix when the fallback address is tried, how equal addresses share one
 * download, when loading starts, and what happens when an image changes address or is destroyed
 * midway.
 */
#include "screens/catalog/network_book_image.h"
#include "scripted_server.h"
#include "test_pictures.h"
#include "ui/image_loader.h"
#include "ui/image_loader_lookup.h"

#include <QTest>

#include <memory>

using namespace velira;
using State = NetworkBookImage::State;

namespace {

// Two plain colours, so that one pixel tells which address the shown picture came from.
const QByteArray red = solidPng({ 120, 180 }, Qt::red);
const QByteArray blue = solidPng({ 120, 180 }, Qt::blue);

// The server's certificate comes from the test's own authority, so the loader must be told to
// accept that authority or the HTTPS loads would fail.
ImageLoaderOptions testOptions()
{
    ImageLoaderOptions options;
    options.trustedCertificates = testCertificates().caCertificates();
    return options;
}

// A window with its own loader, served by a scripted HTTPS server.
struct Scene
{
    // The order of the members matters. They are destroyed in reverse: first the window with its
    // images, then the loader, then the server, so no image outlives the loader it uses.
    ScriptedServer server { testCertificates().server };
    ImageLoader loader { testOptions() };
    QWidget window;

    Scene()
    {
        // Has to come before the first add(), because images find their loader through the window.
        // An image in a window without one ends up Broken.
        attachImageLoader(&window, &loader);
        window.resize(400, 300);
        window.show();
    }

    QString address(const char *path) const { return server.url(path).toString(); }

    // The window owns the image, though a test may delete it earlier. The explicit show() is
    // needed because a child added to a window already visible stays hidden.
    NetworkBookImage *add(const QString &url, const QString &fallback, int decodeWidth = 540)
    {
        auto *image = new NetworkBookImage(url, fallback, decodeWidth, &window);
        image->setGeometry(0, 0, 120, 180);
        image->show();
        return image;
    }

    // Paths in the order received, so a comparison checks the number of requests and their
    // sequence at once.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> out;
        for (const ReceivedRequest &request : server.received())
            out << request.path;
        return out;
    }
};

// Reads the centre pixel. Without a picture it returns an invalid QColor, which is what the rows
// for broken images expect.
QColor shownColour(const NetworkBookImage *image)
{
    const QImage picture = image->image();
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace

class TestNetworkBookImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fallsBackOnce_data();
    void fallsBackOnce();
    void spinsOnlyForTheFirstAddress_data();
    void spinsOnlyForTheFirstAddress();
    void newAddressKeepsThePictureShown();
    void sameAddressLoadsOnce();
    void loadsWhenFirstShown();
    void withoutLoaderShowsBroken();
    void httpAddressGoesOverHttps_data();
    void httpAddressGoesOverHttps();
    void destroyedWhileLoading();
};

void TestNetworkBookImage::fallsBackOnce_data()
{
    QTest::addColumn<ScriptedReply>("display");
    QTest::addColumn<QString>("fallback"); // "other", "same" or "empty"
    QTest::addColumn<ScriptedReply>("full");
    QTest::addColumn<State>("state");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QList<QByteArray>>("paths");

    const ScriptedReply redPicture { 200, {}, red };
    const ScriptedReply bluePicture { 200, {}, blue };
    const ScriptedReply missing = ScriptedReply::text(404, "no");
    const QList<QByteArray> displayOnly { "/thumb.png" };
    const QList<QByteArray> both { "/thumb.png", "/full.png" };

    QTest::newRow("display loads") << redPicture << "other" << bluePicture << State::Shown << QColor(Qt::red)
                                   << displayOnly;
    // A failed display address leads to a second request, for the full size.
    QTest::newRow("display fails, full size shown")
        << missing << "other" << bluePicture << State::Shown << QColor(Qt::blue) << both;
    // The status is 200 but the body is no image, so the fallback must depend on decoding and not
    // only on the status.
    QTest::newRow("display is no picture, full size shown")
        << ScriptedReply::text(200, "<html></html>") << "other" << bluePicture << State::Shown
        << QColor(Qt::blue) << both;
    QTest::newRow("both fail") << missing << "other" << missing << State::Broken << QColor() << both;
    // The same address would only fail again, so it is not requested twice, even though a good
    // picture is scripted for the other path.
    QTest::newRow("fallback equal: one request")
        << missing << "same" << bluePicture << State::Broken << QColor() << displayOnly;
    // The header announces 100000 x 100000 pixels. The image must end up Broken instead of trying
    // to hold such a picture.
    QTest::newRow("absurd dimensions: broken")
        << ScriptedReply { 200, {}, pngHeaderOnly({ 100000, 100000 }) } << "empty" << bluePicture
        << State::Broken << QColor() << displayOnly;
    QTest::newRow("fallback empty: one request")
        << missing << "empty" << bluePicture << State::Broken << QColor() << displayOnly;
}

void TestNetworkBookImage::fallsBackOnce()
{
    QFETCH(ScriptedReply, display);
    QFETCH(QString, fallback);
    QFETCH(ScriptedReply, full);
    QFETCH(State, state);
    QFETCH(QColor, colour);
    QFETCH(QList<QByteArray>, paths);

    Scene scene;
    scene.server.script("GET", "/thumb.png", display);
    scene.server.script("GET", "/full.png", full);
    const QString url = scene.address("/thumb.png");
    // Turns the row's word into an address: "other" is the full size, "same" repeats the display
    // address and anything else gives an empty one.
    const QString fallbackUrl = fallback == u"other" ? scene.address("/full.png")
        : fallback == u"same"                        ? url
                                                     : QString();
    NetworkBookImage *image = scene.add(url, fallbackUrl);
    QTRY_VERIFY(image->state() != State::Loading);
    QCOMPARE(image->state(), state);
    QCOMPARE(shownColour(image), colour);
    QVERIFY(!image->isSpinnerShown());
    // Waits until no load is active, so that the list of paths compared next is complete.
    QTRY_COMPARE(scene.loader.activeCount(), 0);
    QCOMPARE(scene.paths(), paths);
    if (state == State::Shown)
        QCOMPARE(image->image().width(), 120); // narrower than 540: not enlarged
}

void TestNetworkBookImage::spinsOnlyForTheFirstAddress_data()
{
    QTest::addColumn<bool>("displayFails");
    QTest::addColumn<bool>("spinner");

    QTest::newRow("display arriving: spinner") << false << true;
    QTest::newRow("full size arriving: no spinner") << true << false;
}

void TestNetworkBookImage::spinsOnlyForTheFirstAddress()
{
    QFETCH(bool, displayFails);
    QFETCH(bool, spinner);

    Scene scene;
    // A reply that never comes freezes the load, so the spinner can be checked without racing the
    // download. In the failing row the 404 moves the freeze on to the full size address.
    scene.server.script("GET", "/thumb.png",
                        displayFails ? ScriptedReply::text(404, "no") : ScriptedReply::neverAnswer());
    scene.server.script("GET", "/full.png", ScriptedReply::neverAnswer());
    NetworkBookImage *image = scene.add(scene.address("/thumb.png"), scene.address("/full.png"));
    // The second request proves that the fallback has begun; before it, the image might still be
    // on its first address.
    QVERIFY(scene.server.waitForRequests(displayFails ? 2 : 1));
    QTRY_COMPARE(scene.loader.activeCount(), 1);
    QCOMPARE(image->state(), State::Loading);
    // The state is Loading in both rows; only the spinner differs.
    QCOMPARE(image->isSpinnerShown(), spinner);
}

void TestNetworkBookImage::newAddressKeepsThePictureShown()
{
    Scene scene;
    scene.server.script("GET", "/red.png", ScriptedReply { 200, {}, red });
    scene.server.script("GET", "/slow.png", ScriptedReply::neverAnswer());
    scene.server.script("GET", "/blue.png", ScriptedReply { 200, {}, blue });
    NetworkBookImage *image = scene.add(scene.address("/red.png"), {});
    QTRY_COMPARE(image->state(), State::Shown);

    // The state goes back to Loading, but the red picture stays under the spinner until a new one
    // arrives, so the cover does not go blank.
    image->setUrl(scene.address("/slow.png"), {});
    QVERIFY(scene.server.waitForRequests(2));
    QCOMPARE(image->state(), State::Loading);
    QCOMPARE(shownColour(image), QColor(Qt::red));
    QVERIFY(image->isSpinnerShown());

    // A newer address wins over the one still on its way.
    image->setUrl(scene.address("/blue.png"), {});
    QTRY_COMPARE(image->state(), State::Shown);
    QCOMPARE(shownColour(image), QColor(Qt::blue));
    QVERIFY(!image->isSpinnerShown());
    // The slow address never answers, so the count can reach 0 only if its load was dropped when
    // the address changed.
    QTRY_COMPARE(scene.loader.activeCount(), 0);
}

void TestNetworkBookImage::sameAddressLoadsOnce()
{
    Scene scene;
    // The delay keeps the first download under way while the second image asks for the same
    // address, so the two have to share it.
    scene.server.script("GET", "/thumb.png", ScriptedReply { 200, {}, red }.withDelay(100));
    NetworkBookImage *first = scene.add(scene.address("/thumb.png"), {});
    NetworkBookImage *second = scene.add(scene.address("/thumb.png"), {});
    QTRY_COMPARE(first->state(), State::Shown);
    QTRY_COMPARE(second->state(), State::Shown);
    QCOMPARE(scene.server.receivedCount(), 1);

    // Built again later: shown at once from memory.
    NetworkBookImage *third = scene.add(scene.address("/thumb.png"), {});
    // A plain compare, without waiting: the picture must be there as soon as add() returns.
    QCOMPARE(third->state(), State::Shown);
    QCOMPARE(scene.server.receivedCount(), 1);
}

void TestNetworkBookImage::loadsWhenFirstShown()
{
    Scene scene;
    scene.server.script("GET", "/thumb.png", ScriptedReply { 200, {}, red });
    // Built by hand because add() would show it at once.
    auto *image = new NetworkBookImage(scene.address("/thumb.png"), {}, 540, &scene.window);
    image->hide();
    QCoreApplication::processEvents();
    QCOMPARE(scene.loader.activeCount(), 0);
    // Loading is also the state before any request, so the active count above is what proves that
    // nothing has started.
    QCOMPARE(image->state(), State::Loading);

    image->show();
    QTRY_COMPARE(image->state(), State::Shown);
    QCOMPARE(scene.server.receivedCount(), 1);
}

void TestNetworkBookImage::withoutLoaderShowsBroken()
{
    QWidget window;
    auto *image = new NetworkBookImage(QStringLiteral("https://127.0.0.1:9/x.png"), {}, 540, &window);
    window.show();
    // No reply is awaited: without a loader the image must be Broken as soon as the window is
    // shown.
    QCOMPARE(image->state(), State::Broken);
}

void TestNetworkBookImage::httpAddressGoesOverHttps_data()
{
    QTest::addColumn<bool>("hostHasHttps");
    QTest::addColumn<State>("state");

    QTest::newRow("the host answers over https: shown") << true << State::Shown;
    QTest::newRow("only in clear: placeholder, nothing sent") << false << State::Broken;
}

void TestNetworkBookImage::httpAddressGoesOverHttps()
{
    QFETCH(bool, hostHasHttps);
    QFETCH(State, state);

    Scene scene;
    // Built without a certificate, this server speaks only plain HTTP.
    ScriptedServer plain;
    ScriptedServer &host = hostHasHttps ? scene.server : plain;
    host.script("GET", "/cover.png", ScriptedReply { 200, {}, red });
    QUrl address = host.url("/cover.png");
    // Changes the scheme alone. The port stays, so the HTTPS attempt reaches the very server the
    // row has chosen.
    address.setScheme(QStringLiteral("http"));
    NetworkBookImage *image = scene.add(address.toString(), {});
    QTRY_VERIFY(image->state() != State::Loading);
    QCOMPARE(image->state(), state);
    QCOMPARE(shownColour(image), hostHasHttps ? QColor(Qt::red) : QColor());
    QCOMPARE(scene.server.receivedCount(), hostHasHttps ? 1 : 0);
    // Holds in both rows: the plain server must never see a request, even when it is the only one
    // that has the picture.
    QCOMPARE(plain.receivedCount(), 0);
}

void TestNetworkBookImage::destroyedWhileLoading()
{
    Scene scene;
    scene.server.script("GET", "/thumb.png", ScriptedReply { 200, {}, red }.withDelay(200));
    auto *leaving = scene.add(scene.address("/thumb.png"), {});
    auto *staying = scene.add(scene.address("/thumb.png"), {});
    QVERIFY(scene.server.waitForRequests(1));
    // Both images wait for one download, so losing one of them must not cancel it for the other.
    delete leaving;
    QTRY_COMPARE(staying->state(), State::Shown);
    QTRY_COMPARE(scene.loader.activeCount(), 0);

    // Alone, mid-download: the loader lets go of it.
    scene.server.script("GET", "/other.png", ScriptedReply { 200, {}, blue }.withDelay(200));
    auto *alone = scene.add(scene.address("/other.png"), {});
    // Two in total: one shared request for the first address and one for this.
    QVERIFY(scene.server.waitForRequests(2));
    QCOMPARE(scene.loader.activeCount(), 1);
    delete alone;
    // Checked without waiting, so the load has to be released during the delete itself and not
    // when the delayed reply arrives.
    QCOMPARE(scene.loader.activeCount(), 0);
}

QTEST_MAIN(TestNetworkBookImage)
#include "test_network_book_image.moc"
