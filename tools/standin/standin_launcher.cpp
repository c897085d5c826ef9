#include "standin_launcher.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>

#include <sys/prctl.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

StandinLauncher::~StandinLauncher()
{
    // Members are destroyed after this body, so the child is asked to end while its temporary
    // folder still exists.
    stop();
}

bool StandinLauncher::stop()
{
    // Nothing running counts as false, so a second stop() after a successful one returns false.
    if (m_standin.state() == QProcess::NotRunning)
        return false;
    m_standin.terminate();
    if (!m_standin.waitForFinished(30000))
        return false;
    return m_standin.exitStatus() == QProcess::NormalExit && m_standin.exitCode() == 0;
}

QByteArray StandinLauncher::output()
{
    // Reading empties QProcess's buffers, so the text is kept in m_output for later calls. Each
    // call appends standard output before standard error, so the order between the channels is not
    // the order of printing.
    m_output += m_standin.readAllStandardOutput();
    m_output += m_standin.readAllStandardError();
    return m_output;
}

int StandinLauncher::port() const
{
    // QUrl gives -1 when there is no port, which is also the answer while m_site is empty, before
    // start() has succeeded.
    return QUrl(m_site).port();
}

QString StandinLauncher::caCertificatePath() const
{
    return m_dir.filePath(QStringLiteral("tls/ca.pem"));
}

QString StandinLauncher::stateFolder() const
{
    return m_dir.filePath(QStringLiteral("state"));
}

StandinLauncher::AdminResult StandinLauncher::admin(const QStringList &command) const
{
    QProcess process;
    process.start(QStringLiteral(VELIRA_STANDIN_BIN),
                  QStringList{QStringLiteral("admin"), QStringLiteral("--state"), stateFolder()} + command);
    // This is false for a command that could not be started as well as for one that ran out of
    // time; both come back as -1.
    if (!process.waitForFinished(30000))
        return {-1, QStringLiteral("the admin command did not finish")};
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

bool StandinLauncher::start(const QStringList &arguments)
{
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "could not make a temporary folder for the stand-in: %s\n",
                     qPrintable(m_dir.errorString()));
        return false;
    }
    const QString tls = m_dir.filePath(QStringLiteral("tls"));
    QProcess script;
    script.start(QStringLiteral(VELIRA_STANDIN_CERT_SCRIPT), { tls });
    // waitForFinished() is also true for a script that crashed or failed, hence the two further
    // checks.
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        std::fprintf(stderr, "could not make the stand-in's certificate with %s: %s%s\n", VELIRA_STANDIN_CERT_SCRIPT,
                     qPrintable(script.errorString()), script.readAllStandardError().constData());
        return false;
    }

    m_standin.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    const QStringList standard{ QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert"),
                                tls + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                                tls + QStringLiteral("/server.key"), QStringLiteral("--state"), stateFolder() };
    // The caller's arguments come last and the option parser keeps the last value, so they can
    // override the standard ones.
    m_standin.start(QStringLiteral(VELIRA_STANDIN_BIN), standard + arguments);
    if (!m_standin.waitForStarted(30000)) {
        std::fprintf(stderr, "the stand-in %s did not start: %s\n", VELIRA_STANDIN_BIN,
                     qPrintable(m_standin.errorString()));
        return false;
    }

    // The pattern insists on the newline because output arrives in pieces: without it, "...:84"
    // could match before the rest of ":8443" was read.
    const QRegularExpression listening(QStringLiteral(R"(listening on (https://127\.0\.0\.1:\d+)\n)"));
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const auto match = listening.match(QString::fromUtf8(output()));
        if (match.hasMatch()) {
            m_site = match.captured(1);
            return true;
        }
        if (m_standin.state() == QProcess::NotRunning)
            break;
        // At least 1 ms is passed, since the deadline can run out between the loop's check and
        // this call.
        m_standin.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    // Picks up what was printed after the last search, so the report below includes the final
    // words of a child that has just died.
    output();
    if (m_standin.state() == QProcess::NotRunning)
        std::fprintf(stderr, "the stand-in %s stopped before listening (exit code %d)\n", VELIRA_STANDIN_BIN,
                     m_standin.exitCode());
    else
        std::fprintf(stderr, "the stand-in %s did not say where it listens within 30 s\n", VELIRA_STANDIN_BIN);
    // Its own complaints (a taken port, a bad key) are in there.
    if (!m_output.isEmpty())
        std::fprintf(stderr, "its output:\n%s\n", m_output.constData());
    return false;
}
