// Starts the local stand-in over TLS for a test or a benchmark: a fresh
// certificate made by the repository's script, port 0, state in a temporary
// folder. The stand-in dies with its parent and is stopped when the
// launcher goes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class StandinLauncher
{
public:
    StandinLauncher() = default;
    ~StandinLauncher();
    StandinLauncher(const StandinLauncher &) = delete;
    StandinLauncher &operator=(const StandinLauncher &) = delete;

    // `arguments` are added to the stand-in's own (e.g. "--data", "--assets").
    // Prints why on stderr and returns false when the stand-in cannot start.
    bool start(const QStringList &arguments = {});
    // Stops the stand-in; true when it ended by itself with exit code 0.
    bool stop();

    QString site() const { return m_site; }
    int port() const;
    QString caCertificatePath() const;
    // The temporary folder of this run: the certificates, the state, and
    // whatever the caller puts there before start().
    QString folder() const { return m_dir.path(); }
    QString stateFolder() const;

    // What the stand-in has printed so far, on both channels.
    QByteArray output();

    struct AdminResult
    {
        int exitCode = -1; // -1: the command did not finish
        QString output;    // its standard output and error
    };
    // Runs `velira-standin admin --state <state> <command...>`.
    AdminResult admin(const QStringList &command) const;

private:
    QTemporaryDir m_dir;
    QProcess m_standin;
    QString m_site;
    QByteArray m_output;
};
