// The reader on a screen scaled as Windows laptops run (150 %, 200 %):
// pages are drawn at the screen's own pixels, not blown up from the window's
// units, and the smallest window keeps every control of the reader whole.
// CTest runs it with QT_SCALE_FACTOR 1.5 and 2.
#include "app/window_placement.h"
#include "reader_window.h"
#include "screens/reading/reader/reader_toolbar.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>


using namespace velira;

namespace {

// How hard the picture's edges are: the mean square of the change from one
// pixel to the next. An edge blown up over two pixels takes two half steps,
// which count half as much as one whole step.
double edgeStrength(const QImage &image, const QRect &area)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    qint64 count = 0;
    for (int y = area.top(); y < area.bottom(); ++y) {
        const uchar *line = grey.constScanLine(y);
        const uchar *below = grey.constScanLine(y + 1);
        for (int x = area.left(); x < area.right(); ++x) {
            const int across = line[x + 1] - line[x];
            const int down = below[x] - line[x];
            sum += across * across + down * down;
            ++count;
        }
    }
    return count ? sum / count : 0;
}

// The engine draws on a transparent ground; the reader on white paper.
QImage onWhite(const QImage &image)
{
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

} // namespace

class TestReaderScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesAtTheScreensPixels()
    {
        ServedReader reader(TestPdf::numbered(3).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        const qreal ratio = pages->devicePixelRatioF();
        if (ratio < 1.25)
            QSKIP("Run with QT_SCALE_FACTOR 1.5 or 2, as CTest does.");
        QTRY_VERIFY(pages->isSharp());
        const QImage shot = pages->viewport()->grab().toImage();
        QCOMPARE(shot.width(), qRound(pages->viewport()->width() * ratio));

        // The top of the first page, where its text begins, in the grab's
        // pixels and in the page's own.
        const QRect page = pages->pageRectInView(0);
        const QRect shown = page.intersected(pages->viewport()->rect()).adjusted(8, 8, -8, -8);
        const QRect inShot(QPoint(qCeil(shown.left() * ratio), qCeil(shown.top() * ratio)),
                           QSize(int(shown.width() * ratio), int(shown.height() * ratio) / 2));
        const QRect onPage = inShot.translated(-qRound(page.left() * ratio), -qRound(page.top() * ratio));

        QByteArray bytes = TestPdf::numbered(3).bytes();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        const QSize devicePage = (QSizeF(page.size()) * ratio).toSize();
        const QImage sharp = onWhite(document.render(0, devicePage));
        const QImage blownUp = onWhite(document.render(0, page.size()))
                                   .scaled(devicePage, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        const double onScreen = edgeStrength(shot, inShot);
        const double engine = edgeStrength(sharp, onPage);
        const double blurred = edgeStrength(blownUp, onPage);
        const QString figures = QStringLiteral("on screen %1, engine at the screen's pixels %2, blown up %3")
                                    .arg(onScreen)
                                    .arg(engine)
                                    .arg(blurred);
        // The measure tells the two apart, and the screen is the sharp one.
        QVERIFY2(blurred < 0.8 * engine, qPrintable(figures));
        QVERIFY2(onScreen > 0.92 * engine && onScreen < 1.08 * engine, qPrintable(figures));
    }

    // The smallest window the application opens is minimumWindowSize: every
    // control the reader's toolbar shows there lies whole inside it, none
    // over another, and the page field shows the whole "3 de 12".
    void smallestWindowKeepsEveryControlWhole()
    {
        ServedReader reader(bookWithOutline().bytes(), readableBook(), minimumWindowSize);
        QVERIFY(reader.ready());
        QTRY_VERIFY(reader.screen->body()->outlineRead()); // its switch among the controls
        ReaderToolbar *toolbar = reader.screen->body()->toolbar();
        QWidget &window = reader.shown.window;
        QList<QRect> taken;
        int shown = 0;
        for (QWidget *control : toolbar->findChildren<QWidget *>()) {
            if (!control->isVisibleTo(&window) || !(qobject_cast<QAbstractButton *>(control)
                                                     || qobject_cast<QAbstractSpinBox *>(control)))
                continue;
            const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
            const QString name = control->objectName() + QStringLiteral(" at ")
                + QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
            QVERIFY2(window.rect().contains(at), qPrintable(name));
            for (const QRect &other : std::as_const(taken))
                QVERIFY2(!other.intersects(at), qPrintable(name));
            taken.append(at);
            ++shown;
        }
        QVERIFY(shown >= 4);
        auto *field = toolbar->findChild<QSpinBox *>(QStringLiteral("readerPageField"));
        QVERIFY(field->isVisibleTo(&window));
        const int needed = field->fontMetrics().horizontalAdvance(field->text());
        QVERIFY2(field->findChild<QLineEdit *>()->width() >= needed, qPrintable(field->text()));
        // The pages keep room to be read.
        QVERIFY(reader.pages()->viewport()->height() >= minimumWindowSize.height() / 2);
    }
};

QTEST_MAIN(TestReaderScale)
#include "test_reader_scale.moc"
