// How late the user-interface thread runs while 200 distinct covers load
// through the picture loader from the local stand-in: a 1 ms timer notes
// the worst gap beyond its interval, once with no loading (the baseline,
// same run, same machine) and once while the covers load. Prints figures;
// asserts nothing.
#include "standin_launcher.h"
#include "ui/image_loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velira;

namespace {

constexpr int coverCount = 200;
constexpr int decodeWidth = 540;

// Records the lateness of every tick of a 1 ms timer, in microseconds.
class LatenessProbe : public QObject
{
public:
    LatenessProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            // The first tick has no predecessor and is not recorded. After that a gap of 5.4 ms
            // gives 5400 - 1000 = 4400 microseconds late; a tick that comes early counts as 0.
            if (m_last >= 0)
                m_lateness.push_back(std::max<qint64>(0, (now - m_last) / 1000 - 1000));
            m_last = now;
        });
    }
    void start()
    {
        m_lateness.clear();
        // Forgets the last tick of the previous phase, so the pause between two phases is not
        // taken for a gap.
        m_last = -1;
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double worstMs() const
    {
        return m_lateness.empty() ? 0 : *std::max_element(m_lateness.begin(), m_lateness.end()) / 1000.0;
    }
    double percentileMs(double p) const
    {
        if (m_lateness.empty())
            return 0;
        std::vector<qint64> sorted = m_lateness;
        std::sort(sorted.begin(), sorted.end());
        // With 2000 ticks and p = 0.99 this takes index 1980, the 20th highest; the cap keeps p =
        // 1 inside the vector.
        return sorted[std::min(sorted.size() - 1, size_t(p * sorted.size()))] / 1000.0;
    }
    size_t ticks() const { return m_lateness.size(); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    std::vector<qint64> m_lateness;
};

void waitUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

QStringList drawnCoverIds()
{
    QFile books(QStringLiteral(VELIRA_STANDIN_DATA_DIR "/books.json"));
    books.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(books.readAll());
    QStringList ids;
    // The braces are escaped because the file holds the literal text {site}:
    // "{site}/capas/abc.png" gives "abc".
    const QRegularExpression drawn(QStringLiteral(R"(\{site\}/capas/([A-Za-z0-9_-]+)\.png)"));
    for (auto it = drawn.globalMatch(text); it.hasNext();)
        ids << it.next().captured(1);
    return ids;
}

// Loads `urls` at once; returns how many failed.
int loadAll(ImageLoader &loader, const QList<QUrl> &urls, QObject &requester)
{
    int ended = 0;
    int failed = 0;
    for (const QUrl &url : urls) {
        ImageReply *reply = loader.load(url, decodeWidth, &requester);
        const auto count = [&ended, &failed, reply] {
            ++ended;
            failed += reply->image().isNull();
        };
        // A reply that has already finished will not emit its signal again, so it is counted here;
        // otherwise the wait would run to its limit.
        if (reply->isFinished())
            count();
        else
            QObject::connect(reply, &ImageReply::finished, &requester, count);
    }
    waitUntil([&] { return ended == urls.size(); }, 120000);
    // Covers still loading at the time limit count as failed: of 200 with 195 ended and 2 of those
    // empty, 2 + 200 - 195 = 7.
    return failed + int(urls.size()) - ended;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    StandinLauncher standin;
    if (!standin.start())
        return 1;
    const QString site = standin.site();

    ImageLoaderOptions options;
    options.trustedCertificates = QSslCertificate::fromPath(standin.caCertificatePath());
    ImageLoader loader(options);

    // The stand-in draws each cover once: draw them all before measuring.
    const QStringList ids = drawnCoverIds();
    QList<QUrl> warmUp;
    // The query keeps these addresses apart from those of the rounds, so the pictures loaded here
    // cannot serve them from the loader's memory cache.
    for (const QString &id : ids)
        warmUp << QUrl(site + QStringLiteral("/capas/%1.png?warm").arg(id));
    QObject warmRequester;
    const int warmFailures = loadAll(loader, warmUp, warmRequester);

    std::printf("covers: %d distinct addresses per round (%lld drawn by the stand-in), decoded at %d px\n",
                coverCount, static_cast<long long>(ids.size()), decodeWidth);
    std::printf("warm-up failures: %d\n", warmFailures);
    std::printf("%-34s %12s %10s %8s %10s\n", "UI thread lateness (1 ms timer)", "worst (ms)", "p99 (ms)",
                "ticks", "load (ms)");

    // Rounds alternate, so a busy machine weighs on both sides alike.
    constexpr int rounds = 3;
    LatenessProbe probe;
    for (int round = 0; round < rounds; ++round) {
        probe.start();
        // The condition is never true, so this simply runs the event loop for about two seconds.
        waitUntil([] { return false; }, 2000);
        probe.stop();
        std::printf("%-34s %12.2f %10.2f %8zu %10s\n",
                    qPrintable(QStringLiteral("round %1: baseline, nothing loads").arg(round + 1)),
                    probe.worstMs(), probe.percentileMs(0.99), probe.ticks(), "");

        // Addresses the loader has never seen (its memory cache included).
        QList<QUrl> covers;
        // There may be fewer drawn covers than addresses, so the ids repeat: with 30 of them, i =
        // 30 takes the first again, and n=30 still makes the address new.
        for (int i = 0; i < coverCount; ++i)
            covers << QUrl(
                site
                + QStringLiteral("/capas/%1.png?r=%2&n=%3").arg(ids.at(i % ids.size())).arg(round).arg(i));
        QObject requester;
        QElapsedTimer clock;
        probe.start();
        clock.start();
        const int failures = loadAll(loader, covers, requester);
        const qint64 loadMs = clock.elapsed();
        probe.stop();
        std::printf("%-34s %12.2f %10.2f %8zu %10lld%s\n",
                    qPrintable(QStringLiteral("round %1: 200 covers loading").arg(round + 1)),
                    probe.worstMs(), probe.percentileMs(0.99), probe.ticks(), static_cast<long long>(loadMs),
                    failures ? qPrintable(QStringLiteral("  (%1 failed)").arg(failures)) : "");
        std::fflush(stdout);
    }

    return 0;
}
