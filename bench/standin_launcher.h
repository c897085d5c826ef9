// Starts the local stand-in over TLS for a benchmark: a fresh certificate,
// port 0, state in a temporary folder. The stand-in dies with its parent
// and is stopped when the launcher goes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class StandinLauncher
{
public:
    StandinLauncher() = default;
    ~StandinLauncher();
    StandinLauncher(const StandinLauncher &) = delete;
    StandinLauncher &operator=(const StandinLauncher &) = delete;

    // Prints why on stderr and returns false when the stand-in cannot start.
    bool start();

    QString site() const { return m_site; }
    QString caCertificatePath() const;

private:
    QTemporaryDir m_dir;
    QProcess m_standin;
    QString m_site;
};
