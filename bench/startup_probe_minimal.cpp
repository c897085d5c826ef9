// The yardstick: a minimal Qt Widgets program, one window with a line of
// text (so it pays for fonts like any real window), reporting when its
// first frame, the text drawn, is complete.
#include "startup_frame_clock.h"

#include <QLabel>

int main(int argc, char *argv[])
{
    const qint64 spawnedAt = argc > 1 ? QByteArray(argv[1]).toLongLong() : velira::startup::nowNs();
    int qtArgc = 1;
    velira::startup::FrameClock app(qtArgc, argv, spawnedAt);
    QLabel window(QStringLiteral("Olá, mundo"));
    window.setAlignment(Qt::AlignCenter);
    app.watch(&window, "first-paint", true);
    window.resize(1180, 800);
    window.show();
    return app.exec();
}
