/*
 * Brings up a local HTTPS server process and learns its address from what it prints. start() goes
 * step by step: temporary folder, certificate script, server process, then reading its output
 * until the address appears. Each step needs the one before, and the first failure is reported and
 * ends the call. The site is set only when that address was found.
 */
#include "standin_launcher.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <sys/prctl.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

// Asks the process to end and gives it 10 s. Members go in reverse order, so the temporary folder
// is removed after the process object.
StandinLauncher::~StandinLauncher()
{
    if (m_standin.state() != QProcess::NotRunning) {
        m_standin.terminate();
        m_standin.waitForFinished(10000);
    }
}

QString StandinLauncher::caCertificatePath() const
{
    return m_dir.filePath(QStringLiteral("tls/ca.pem"));
}

bool StandinLauncher::start()
{
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "could not make a temporary folder for the stand-in: %s\n",
                     qPrintable(m_dir.errorString()));
        return false;
    }
    const QString tls = m_dir.filePath(QStringLiteral("tls"));
    QProcess script;
    script.start(QStringLiteral(VELIRA_STANDIN_CERT_SCRIPT), { tls });
    // Covers a script that did not start or took over a minute, one that crashed, and one that
    // returned an error code.
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        std::fprintf(stderr, "could not make the stand-in's certificate with %s: %s%s\n", VELIRA_STANDIN_CERT_SCRIPT,
                     qPrintable(script.errorString()), script.readAllStandardError().constData());
        return false;
    }

    // Its own complaints (a taken port, a bad key) reach our stderr.
    m_standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before the program is loaded. Linux ties this signal to the thread that
    // started the child, so that thread must live as long as the server is needed.
    m_standin.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_standin.start(QStringLiteral(VELIRA_STANDIN_BIN),
                    { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert"),
                      tls + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                      tls + QStringLiteral("/server.key"), QStringLiteral("--state"),
                      m_dir.filePath(QStringLiteral("state")) });
    if (!m_standin.waitForStarted(30000)) {
        std::fprintf(stderr, "the stand-in %s did not start: %s\n", VELIRA_STANDIN_BIN,
                     qPrintable(m_standin.errorString()));
        return false;
    }

    // The line break is part of the pattern so that half a port is not taken: with 43127 arriving
    // as 43 and then 127, nothing matches until the line is complete.
    const QRegularExpression listening(QStringLiteral(R"(listening on (https://127\.0\.0\.1:\d+)\n)"));
    QByteArray output;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        output += m_standin.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_site = match.captured(1);
            return true;
        }
        // Ends the wait early when the process has gone, instead of using up the 30 s.
        if (m_standin.state() == QProcess::NotRunning)
            break;
        m_standin.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    // Picks up what was printed since the last read, so the messages below can show it.
    output += m_standin.readAllStandardOutput();
    if (m_standin.state() == QProcess::NotRunning)
        std::fprintf(stderr, "the stand-in %s stopped before listening (exit code %d)\n", VELIRA_STANDIN_BIN,
                     m_standin.exitCode());
    else
        std::fprintf(stderr, "the stand-in %s did not say where it listens within 30 s\n", VELIRA_STANDIN_BIN);
    if (!output.isEmpty())
        std::fprintf(stderr, "its output:\n%s\n", output.constData());
    return false;
}
