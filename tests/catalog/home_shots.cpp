// Renders the home page for a visitor and for a reader, wide and narrow,
// to /work/shots/home/*.png for a visual review.
#include "home_fixture.h"
#include "ui/message_bar.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>

using namespace velira;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    const QString folder = QStringLiteral("/work/shots/home");
    QDir().mkpath(folder);
    // One picture setup. An empty email stands for the visitor, and the two counts say how many
    // books each endpoint returns.
    struct Shot
    {
        QString name;
        QString email;
        QSize size;
        int library;
        int catalog;
    };
    const QString reader = QStringLiteral("leitora@velira.test");
    const QList<Shot> shots = {
        { "visitor-wide", {}, { 1280, 800 }, 0, 12 },
        { "visitor-narrow", {}, { 400, 700 }, 0, 12 },
        { "reader-wide", reader, { 1280, 800 }, 12, 20 },
        { "reader-narrow", reader, { 400, 700 }, 12, 20 },
        { "reader-empty-wide", reader, { 1280, 800 }, 0, 0 },
    };
    for (const Shot &shot : shots) {
        // Different prefixes keep the ids apart: showcase books are v1, v2 and so on, library
        // books b1, b2 and so on.
        auto window = homeWindow(shot.email, { .prefix = QStringLiteral("v"), .count = shot.catalog },
                                 { .prefix = QStringLiteral("b"), .count = shot.library }, shot.size);
        settled(window->state());
        // Waiting runs the event loop, which lets pending layout and paint work happen before the
        // grab.
        QTest::qWait(100);
        window->stack.grab().save(folder + QStringLiteral("/%1.png").arg(shot.name));
        HomePage *home = homeOf(*window);
        // The second picture shows the end of the page, which the first cuts off when the content
        // is taller than the window.
        home->verticalScrollBar()->setValue(home->verticalScrollBar()->maximum());
        QTest::qWait(50);
        window->stack.grab().save(folder + QStringLiteral("/%1-bottom.png").arg(shot.name));
    }
    return 0;
}
