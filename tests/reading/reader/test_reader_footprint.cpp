// Reading a book leaves nothing on disk: HOME, the cache and the temporary
// folders point at fresh empty folders before the application starts, and
// are listed once a book has been read and closed.
#include "reader_window.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cstdlib>

using namespace velira;

namespace {

// Set by main() before the test runs, without a slash at its end, so paths cut by its length begin
// with one.
QString freshRoot;

QStringList filesUnder(const QString &root)
{
    QStringList found;
    // Folders, hidden files and system entries such as sockets count too, so an empty folder left
    // behind is also found.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // "/tmp/velira-footprint-abc123/home" becomes "/home".
        found.append(it.next().mid(root.size()));
    }
    return found;
}

} // namespace

class TestReaderFootprint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingWritten()
    {
        // What the platform made at start-up (the runtime folder) is the baseline.
        QStringList before = filesUnder(freshRoot);
        // The iterator promises no order, so both lists are sorted before they are compared.
        before.sort();
        // Guards against a root that was never set up: two empty lists would compare equal.
        QVERIFY(before.contains(QStringLiteral("/home")));
        {
            // The reader lives in this block so that anything its destruction writes is there to
            // be listed.
            ServedReader reader;
            QCOMPARE(reader.service.http.cache(), nullptr);
            reader.service.api.setToken(QStringLiteral("tok-footprint"));
            reader.service.serve(bookWithOutline().bytes());
            PdfReaderScreen *screen = reader.open();
            QVERIFY(reader.ready());
            PageView *pages = reader.pages();
            QTRY_VERIFY(pages->renderedPages().contains(0));
            QTest::keyClick(pages, Qt::Key_End);
            // Pages count from 0, so 11 is the twelfth and last; both ends of the book have been
            // drawn.
            QTRY_VERIFY(pages->renderedPages().contains(11));
            QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
            QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField")),
                             QStringLiteral("agulha"));
            QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("readerSearchCount"))->text(),
                         QStringLiteral("2 resultados"));
            screen->modeButton()->click();
            screen->titleBar()->backButton()->click();
            QTRY_VERIFY(reader.shown.stack->depth() == 0);
            QCoreApplication::processEvents();
        }
        QStringList left = filesUnder(freshRoot);
        left.sort();
        QCOMPARE(left, before);
    }
};

int main(int argc, char **argv)
{
    // Before anything of Qt looks at the environment.
    char pattern[] = "/tmp/velira-footprint-XXXXXX";
    // mkdtemp() fills in the X's in place and returns the same array, which therefore has to be
    // writable and outlive root.
    const char *root = mkdtemp(pattern);
    if (!root) {
        return 2;
    }
    freshRoot = QString::fromLocal8Bit(root);
    // Where Qt's standard paths and temporary files go on Unix.
    const struct
    {
        const char *variable;
        const char *folder;
    } folders[] = { { "HOME", "/home" },
                    { "XDG_CACHE_HOME", "/cache" },
                    { "XDG_CONFIG_HOME", "/config" },
                    { "XDG_DATA_HOME", "/data" },
                    { "TMPDIR", "/tmp" } };
    for (const auto &folder : folders) {
        const QByteArray path = QByteArray(root) + folder.folder;
        QDir().mkpath(QString::fromLocal8Bit(path));
        qputenv(folder.variable, path);
    }
    QApplication app(argc, argv);
    TestReaderFootprint test;
    // The result is held back so the folders can be removed before returning.
    const int result = QTest::qExec(&test, argc, argv);
    QDir(freshRoot).removeRecursively();
    return result;
}

#include "test_reader_footprint.moc"
