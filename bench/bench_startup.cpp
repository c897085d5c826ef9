// Start-up timing: from process start to the first paint of the start-up
// screen, and to the first paint of what follows it, for a visitor with an
// empty store against a local service; beside a minimal Qt Widgets program
// that paints one window. Many runs, medians, printed as ratios. Prints
// figures only.
//
// The store is the real keychain when a D-Bus session is present (run it
// under dbus-run-session with an unlocked gnome-keyring for those figures),
// otherwise an empty in-memory store.
#include "startup_clock.h"

#include "scripted_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <cstdio>

using namespace velira;

namespace {

constexpr int warmUpRuns = 3;
constexpr int measuredRuns = 40;

// One launch; the reported lines, in milliseconds, by label.
QMap<QByteArray, double> launch(const QString &program, QStringList arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    process.setProcessEnvironment(environment);

    arguments.prepend(QString::number(startup::nowNs()));
    process.start(program, arguments);
    QMap<QByteArray, double> figures;
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return figures;
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            figures.insert(parts[0], parts[1].toLongLong() / 1e6);
    }
    return figures;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir here(QCoreApplication::applicationDirPath());
    const QString minimal = here.filePath(QStringLiteral("startup_probe_minimal"));
    const QString application = here.filePath(QStringLiteral("startup_probe_app"));

    ScriptedServer service;
    service.script("/api/premium-mobile.php", ScriptedReply::json(200, "{}"));
    const bool keychain = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    const QStringList appArguments { service.baseUrl().toString(),
                                     keychain ? QStringLiteral("keychain") : QStringLiteral("memory") };

    QList<double> minimalPaint, qapplication, rootBuilt, splashPaint, shellPaint;
    int failures = 0;
    for (int run = 0; run < warmUpRuns + measuredRuns; ++run) {
        const auto base = launch(minimal, {});
        const auto started = launch(application, appArguments);
        if (!base.contains("first-paint") || !started.contains("splash") || !started.contains("shell")) {
            ++failures;
            continue;
        }
        if (run < warmUpRuns)
            continue;
        minimalPaint.append(base.value("first-paint"));
        qapplication.append(started.value("qapplication"));
        rootBuilt.append(started.value("root"));
        splashPaint.append(started.value("splash"));
        shellPaint.append(started.value("shell"));
    }

    const double yardstick = median(minimalPaint);
    std::printf("start-up to first paint, %lld runs each, medians (store: %s, platform: %s)\n",
                static_cast<long long>(minimalPaint.size()), keychain ? "keychain" : "in memory",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM").constData());
    const auto row = [yardstick](const char *what, double ms) {
        std::printf("  %-34s %8.1f ms  %5.2fx minimal\n", what, ms, yardstick > 0 ? ms / yardstick : 0.0);
    };
    row("minimal Qt Widgets window (a label)", yardstick);
    row("  VELIRA: QApplication ready", median(qapplication));
    row("  VELIRA: root window built", median(rootBuilt));
    row("VELIRA start-up screen (Splash)", median(splashPaint));
    row("VELIRA window after the restore", median(shellPaint));
    if (failures)
        std::printf("  (%d launches did not report and were left out)\n", failures);
    std::printf("splash: %.2f x minimal\n", yardstick > 0 ? median(splashPaint) / yardstick : 0.0);
    return 0;
}
