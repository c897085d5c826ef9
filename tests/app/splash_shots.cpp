// Renders the start-up screen to <dir>/splash-<w>x<h>[-themed].png for a
// visual review: as it is first painted (no style sheet yet) and after the
// application's theme has been applied.
#include "app/splash.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>

using namespace velira;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots"));
    out.mkpath(QStringLiteral("."));
    const bool themedFirst = argc > 2 && qstrcmp(argv[2], "themed") == 0;
    if (themedFirst)
        Theme().apply(app);
    for (const QSize size : { QSize(1280, 800), QSize(400, 700) }) {
        const QString name = QStringLiteral("splash-%1x%2").arg(size.width()).arg(size.height());
        Splash splash;
        splash.resize(size);
        splash.grab().save(
            out.filePath(name + (themedFirst ? QStringLiteral("-themed") : QString()) + ".png"));
    }
    if (!themedFirst) {
        Theme().apply(app);
        for (const QSize size : { QSize(1280, 800), QSize(400, 700) }) {
            Splash splash;
            splash.resize(size);
            splash.grab().save(
                out.filePath(QStringLiteral("splash-%1x%2-themed.png").arg(size.width()).arg(size.height())));
        }
    }
    return 0;
}
