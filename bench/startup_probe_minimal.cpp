// The yardstick: a minimal Qt Widgets program, one window with a line of
// text (so it pays for fonts like any real window), reporting when its
// first paint began.
#include "startup_clock.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class Window final : public QLabel
{
public:
    explicit Window(qint64 spawnedAt)
        : QLabel(QStringLiteral("Olá, mundo"))
        , m_spawnedAt(spawnedAt)
    {
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_painted) {
            m_painted = true;
            velira::startup::report("first-paint", m_spawnedAt);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        QLabel::paintEvent(event);
    }

private:
    qint64 m_spawnedAt;
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const qint64 spawnedAt = argc > 1 ? QByteArray(argv[1]).toLongLong() : velira::startup::nowNs();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Window window(spawnedAt);
    window.resize(1180, 800);
    window.show();
    return app.exec();
}
