/*
 * Checks how a raw cover reference turns into the path, the full-size address and the address
 * shown on screen. The address rows all go through coverAddresses with one fixed site and its www
 * form, so their expectations don't depend on a configured site. The last test calls
 * coverThumbnail directly and looks for the pictures it names in the source tree. The tests only
 * compare strings and look for files, so a main without a GUI is enough.
 */
#include "screens/catalog/cover_addresses.h"
#include "service/settings.h"

#include <QFile>
#include <QTest>

using namespace velira;

namespace {
// This pair goes to coverAddresses together. The "host" row ties the two, since
// wwwServiceSite(site) has to give exactly wwwSite.
const QString site = QStringLiteral("https://velira.example");
const QString wwwSite = QStringLiteral("https://www.velira.example");
} // namespace

class TestCoverAddresses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wwwForm_data();
    void wwwForm();
    void addresses_data();
    void addresses();
    void thumbnailsShip();
};

void TestCoverAddresses::wwwForm_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("expected");

    QTest::newRow("host") << site << wwwSite;
    // The www prefix goes in front of the host even when that is a number, and the port stays
    // behind it.
    QTest::newRow("host and port") << QStringLiteral("https://127.0.0.1:8443")
                                   << QStringLiteral("https://www.127.0.0.1:8443");
}

void TestCoverAddresses::wwwForm()
{
    QFETCH(QString, site);
    QFETCH(QString, expected);
    QCOMPARE(wwwServiceSite(site), expected);
}

void TestCoverAddresses::addresses_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("display");

    // The path loses its leading slash, and the full address is the site, one slash and that path.
    // The display address differs only by the thumbs folder before the file name.
    QTest::newRow("own title: thumbnail shown, full size behind")
        << "/assets/covers/mar-de-cartas.jpg"
        << "assets/covers/mar-de-cartas.jpg" << site + "/assets/covers/mar-de-cartas.jpg"
        << site + "/assets/covers/thumbs/mar-de-cartas.jpg";
    QTest::newRow("own title without a slash")
        << "assets/covers/cidade-sob-a-chuva.jpg"
        << "assets/covers/cidade-sob-a-chuva.jpg" << site + "/assets/covers/cidade-sob-a-chuva.jpg"
        << site + "/assets/covers/thumbs/cidade-sob-a-chuva.jpg";
    // The whole run of slashes has to go: the joined address must have one slash after the host,
    // and coverThumbnail matches nothing that starts with a slash.
    QTest::newRow("several leading slashes")
        << "///assets/covers/jardim-das-horas-lentas.jpg"
        << "assets/covers/jardim-das-horas-lentas.jpg" << site + "/assets/covers/jardim-das-horas-lentas.jpg"
        << site + "/assets/covers/thumbs/jardim-das-horas-lentas.jpg";
    // With no thumbnail to show, the display address falls back to the full one.
    QTest::newRow("path without a thumbnail")
        << "/capas/42.png"
        << "capas/42.png" << site + "/capas/42.png" << site + "/capas/42.png";
    // For an absolute address the path keeps the raw text, and only the two loaded addresses
    // change host. No thumbnail is used here, though the relative form of this picture has one.
    QTest::newRow("the site's www form goes to the site")
        << wwwSite + "/assets/covers/mar-de-cartas.jpg" << wwwSite + "/assets/covers/mar-de-cartas.jpg"
        << site + "/assets/covers/mar-de-cartas.jpg" << site + "/assets/covers/mar-de-cartas.jpg";
    QTest::newRow("only the first www form is replaced")
        << wwwSite + "/x?next=" + wwwSite + "/y" << wwwSite + "/x?next=" + wwwSite + "/y"
        << site + "/x?next=" + wwwSite + "/y" << site + "/x?next=" + wwwSite + "/y";
    QTest::newRow("another host unchanged") << "https://cdn.example.org/c.jpg"
                                            << "https://cdn.example.org/c.jpg"
                                            << "https://cdn.example.org/c.jpg"
                                            << "https://cdn.example.org/c.jpg";
    // The scheme is part of the match, so an http address on the www host is left as it is.
    QTest::newRow("the http www form unchanged") << "http://www.velira.example/c.jpg"
                                                 << "http://www.velira.example/c.jpg"
                                                 << "http://www.velira.example/c.jpg"
                                                 << "http://www.velira.example/c.jpg";
    QTest::newRow("the site itself unchanged")
        << site + "/capas/7.png" << site + "/capas/7.png" << site + "/capas/7.png" << site + "/capas/7.png";
    // With capitals the text counts as a relative path, so it gets the site and a slash in front.
    QTest::newRow("http compared with its case")
        << "HTTPS://cdn.example.org/c.jpg"
        << "HTTPS://cdn.example.org/c.jpg" << site + "/HTTPS://cdn.example.org/c.jpg"
        << site + "/HTTPS://cdn.example.org/c.jpg";
    // Nothing in gives nothing out, not the bare site, and hasPicture() is false.
    QTest::newRow("empty: no picture") << ""
                                       << ""
                                       << ""
                                       << "";
}

void TestCoverAddresses::addresses()
{
    QFETCH(QString, raw);
    QFETCH(QString, path);
    QFETCH(QString, full);
    QFETCH(QString, display);

    const CoverAddresses addresses = coverAddresses(raw, site, wwwSite);
    QCOMPARE(addresses.path, path);
    QCOMPARE(addresses.full, full);
    QCOMPARE(addresses.display, display);
    QCOMPARE(addresses.hasPicture(), !raw.isEmpty());
}

// VELIRA_SOURCE_DIR has to be a string literal from the build, as it is joined to "/" at compile
// time. A slug listed here needs both its full picture and its thumbnail in the tree.
void TestCoverAddresses::thumbnailsShip()
{
    // Every row names a picture the repository draws, on both sides.
    const QStringList slugs = { "cartografia-do-silencio", "cidade-sob-a-chuva", "financas-da-vida-simples",
                                "jardim-das-horas-lentas", "mar-de-cartas" };
    for (const QString &slug : slugs) {
        const QString full = QStringLiteral("assets/covers/%1.jpg").arg(slug);
        const QString thumbnail = coverThumbnail(full);
        QCOMPARE(thumbnail, QStringLiteral("assets/covers/thumbs/%1.jpg").arg(slug));
        QVERIFY2(QFile::exists(QStringLiteral(VELIRA_SOURCE_DIR "/") + full), qPrintable(full));
        QVERIFY2(QFile::exists(QStringLiteral(VELIRA_SOURCE_DIR "/") + thumbnail), qPrintable(thumbnail));
    }
    // A title outside the thumbnail list gives an empty string, and so does a listed one with its
    // leading slash still on. Callers strip the slash first.
    QCOMPARE(coverThumbnail(QStringLiteral("assets/covers/o-farol-e-a-tempestade.jpg")), QString());
    QCOMPARE(coverThumbnail(QStringLiteral("/assets/covers/mar-de-cartas.jpg")), QString());
}

// The class is declared in this source file, so its moc output has to be included here after it.
QTEST_GUILESS_MAIN(TestCoverAddresses)
#include "test_cover_addresses.moc"
