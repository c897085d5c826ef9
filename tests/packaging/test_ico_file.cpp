// The Windows icon container: what it writes must read back, picture by
// picture, through Qt's own ICO reader.
#include "ico_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

using Sides = QList<int>;

namespace {

// A square picture whose colour tells its size apart from the others.
QImage picture(int side)
{
    // Needs an alpha channel, or the transparent corner set below would be lost.
    QImage image(side, side, QImage::Format_ARGB32);
    // The hue is side * 7 modulo 360: 16 gives 112, 64 gives 448 - 360 = 88, and 256 gives 352.
    // The seven sides of the application set all get different hues, so swapped pictures are
    // noticed.
    image.fill(QColor::fromHsv((side * 7) % 360, 200, 220, 255));
    image.setPixelColor(0, 0, Qt::transparent);
    return image;
}

} // namespace

class TestIcoFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsBack_data();
    void readsBack();
    void refuses_data();
    void refuses();
};

void TestIcoFile::readsBack_data()
{
    QTest::addColumn<Sides>("sides");
    QTest::newRow("one small") << Sides { 16 };
    QTest::newRow("application set") << Sides { 16, 24, 32, 48, 64, 128, 256 };
    QTest::newRow("largest only") << Sides { 256 };
}

void TestIcoFile::readsBack()
{
    QFETCH(Sides, sides);
    QList<QImage> pictures;
    for (int side : sides)
        pictures.append(picture(side));

    QByteArray bytes = art::icoFile(pictures);
    QVERIFY(!bytes.isEmpty());
    // The ICO header is three little-endian 16-bit values: zero, type 1 for icons, and the picture
    // count. Seven pictures give 0 0 1 0 7 0. The explicit length 4 keeps the zero bytes, which
    // would otherwise end the literal.
    QCOMPARE(bytes.left(6), QByteArray("\0\0\1\0", 4) + char(sides.size()) + '\0');

    // QBuffer reads bytes in place, so bytes must outlive the reader.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    QCOMPARE(reader.imageCount(), sides.size());
    for (int i = 0; i < sides.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage read = reader.read();
        QCOMPARE(read.size(), QSize(sides[i], sides[i]));
        // The middle is clear of the transparent corner: for side 16 it is pixel (8, 8).
        QCOMPARE(read.pixelColor(sides[i] / 2, sides[i] / 2),
                 pictures[i].pixelColor(sides[i] / 2, sides[i] / 2));
        QCOMPARE(read.pixelColor(0, 0).alpha(), 0);
    }
}

void TestIcoFile::refuses_data()
{
    QTest::addColumn<QList<QImage>>("pictures");
    QTest::newRow("nothing") << QList<QImage> {};
    // The first picture is valid, so one bad picture must refuse the whole set.
    QTest::newRow("not square") << QList<QImage> { picture(16), QImage(32, 16, QImage::Format_ARGB32) };
    QTest::newRow("too large") << QList<QImage> { picture(512) };
    QTest::newRow("null picture") << QList<QImage> { QImage() };
}

void TestIcoFile::refuses()
{
    QFETCH(QList<QImage>, pictures);
    // An empty array is the sign of refusal, which is why readsBack() checks for it first.
    QVERIFY(art::icoFile(pictures).isEmpty());
}

QTEST_GUILESS_MAIN(TestIcoFile)
#include "test_ico_file.moc"
