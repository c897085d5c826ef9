#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace velira {

// A certificate and its private key, both PEM encoded, as a TLS server
// presents them.
struct TlsIdentity
{
    QByteArray certificatePem;
    QByteArray privateKeyPem;

    QSslCertificate certificate() const;
    QSslKey privateKey() const;
};

// Certificates for HTTPS tests, made in memory so no key material lives in
// the repository and nothing expires between runs.
//
// `server` is signed by `authority` and names 127.0.0.1 (IP) and localhost
// (DNS); a client trusts it once `caCertificates()` is added to its
// QSslConfiguration. `untrusted` names the same host but is self-signed and
// chains to nothing, so every client must refuse it. `foreignName` is
// signed by `authority` with the common name 127.0.0.1 but alternative
// names naming only elsewhere.example; `commonNameOnly` is signed by
// `authority`, names 127.0.0.1 as its common name and has no alternative
// names.
struct TestCertificates
{
    TlsIdentity authority;
    TlsIdentity server;
    TlsIdentity untrusted;
    TlsIdentity foreignName;
    TlsIdentity commonNameOnly;

    // The one CA to add to a per-request QSslConfiguration.
    QList<QSslCertificate> caCertificates() const;

    // Writes ca.pem, server.pem, server-key.pem, untrusted.pem and
    // untrusted-key.pem into `directory` (e.g. a QTemporaryDir's path) for
    // tools that only take file names. Returns false if any write failed.
    bool writePemFiles(const QString &directory) const;
};

// A self-signed server certificate with `commonName` and
// `alternativeNames` in OpenSSL's form ("DNS:a.example,IP:10.0.0.1"; none
// when null), for tests of how names are matched.
QSslCertificate certificateNamed(const char *commonName, const char *alternativeNames);

// Generated on first use and reused for the rest of the process, so every
// server in a test binary chains to the one CA its clients were told about.
const TestCertificates &testCertificates();

} // namespace velira
