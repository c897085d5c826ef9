#include "test_certificates.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace velira {
namespace {

template<auto Free> struct Deleter
{
    template<typename T> void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using BnPtr = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

// A failure here means the OpenSSL install is broken; no test can run.
void check(bool ok, const char *what)
{
    if (!ok) {
        throw std::runtime_error(std::string("test certificate generation failed: ") + what);
    }
}

// P-256 rather than RSA: generation takes microseconds, and Qt's OpenSSL
// backend accepts ECDSA server certificates like any other.
KeyPtr makeKey()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    return key;
}

void setName(X509_NAME *name, const char *commonName)
{
    check(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char *>("Velira Tests"), -1, -1, 0)
              == 1,
          "organisation");
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0)
              == 1,
          "common name");
}

void addExtension(X509 *cert, X509V3_CTX *ctx, int nid, const char *value)
{
    ExtPtr ext(X509V3_EXT_nconf_nid(nullptr, ctx, nid, value));
    check(ext != nullptr, value);
    check(X509_add_ext(cert, ext.get(), -1) == 1, value);
}

// Clients match an IP address only against an IP entry, never the CN.
constexpr const char *serverNames = "IP:127.0.0.1,DNS:localhost";

// Builds a certificate for `key` named `commonName`, signed by `issuerKey`
// under `issuer` (or by itself when `issuer` is null). A leaf carries
// `alternativeNames` (none when null).
CertPtr makeCertificate(EVP_PKEY *key, const char *commonName, X509 *issuer, EVP_PKEY *issuerKey,
                        bool isAuthority, const char *alternativeNames = serverNames)
{
    CertPtr cert(X509_new());
    check(cert != nullptr, "certificate");
    check(X509_set_version(cert.get(), X509_VERSION_3) == 1, "version");

    // Random serials: two certificates with the same issuer and serial make
    // some TLS stacks refuse both.
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    serial[0] &= 0x7f; // keep the integer positive
    BnPtr serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
    check(BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(cert.get())) != nullptr, "serial");

    // Back-dated an hour so a skewed clock between two checks cannot matter.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60 * 60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 60 * 60);

    check(X509_set_pubkey(cert.get(), key) == 1, "public key");
    setName(X509_get_subject_name(cert.get()), commonName);
    X509 *signer = issuer ? issuer : cert.get();
    check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1, "issuer");

    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, signer, cert.get(), nullptr, nullptr, 0);
    addExtension(cert.get(), &ctx, NID_subject_key_identifier, "hash");
    if (isAuthority) {
        addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), &ctx, NID_authority_key_identifier, "keyid:always");
        addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), &ctx, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), &ctx, NID_ext_key_usage, "serverAuth");
        if (alternativeNames) {
            addExtension(cert.get(), &ctx, NID_subject_alt_name, alternativeNames);
        }
    }

    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return cert;
}

QByteArray bioContents(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

TlsIdentity toPem(X509 *cert, EVP_PKEY *key)
{
    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    check(certBio && keyBio, "memory");
    check(PEM_write_bio_X509(certBio.get(), cert) == 1, "certificate PEM");
    check(PEM_write_bio_PrivateKey(keyBio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
    return { bioContents(certBio.get()), bioContents(keyBio.get()) };
}

TestCertificates generate()
{
    const KeyPtr caKey = makeKey();
    const CertPtr ca = makeCertificate(caKey.get(), "Velira Test CA", nullptr, nullptr, true);

    const KeyPtr serverKey = makeKey();
    const CertPtr server = makeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false);

    // Self-signed leaf: same names as the trusted one, so a test that fails
    // with it fails on trust alone, not on a host name mismatch.
    const KeyPtr untrustedKey = makeKey();
    const CertPtr untrusted = makeCertificate(untrustedKey.get(), "127.0.0.1", nullptr, nullptr, false);

    // Trusted, with the server's address as common name, but made out to
    // another host by its alternative names; and one with no alternative
    // names at all.
    const KeyPtr foreignKey = makeKey();
    const CertPtr foreign
        = makeCertificate(foreignKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, "DNS:elsewhere.example");
    const KeyPtr commonNameKey = makeKey();
    const CertPtr commonName = makeCertificate(commonNameKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, nullptr);

    return { toPem(ca.get(), caKey.get()), toPem(server.get(), serverKey.get()),
             toPem(untrusted.get(), untrustedKey.get()), toPem(foreign.get(), foreignKey.get()),
             toPem(commonName.get(), commonNameKey.get()) };
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

} // namespace

QSslCertificate TlsIdentity::certificate() const
{
    return QSslCertificate(certificatePem, QSsl::Pem);
}

QSslKey TlsIdentity::privateKey() const
{
    // Keys made here are EC; an identity built elsewhere may hold RSA.
    const QSslKey ec(privateKeyPem, QSsl::Ec, QSsl::Pem);
    return ec.isNull() ? QSslKey(privateKeyPem, QSsl::Rsa, QSsl::Pem) : ec;
}

QList<QSslCertificate> TestCertificates::caCertificates() const
{
    return { authority.certificate() };
}

bool TestCertificates::writePemFiles(const QString &directory) const
{
    const QDir dir(directory);
    return writeFile(dir.filePath(QStringLiteral("ca.pem")), authority.certificatePem)
        && writeFile(dir.filePath(QStringLiteral("server.pem")), server.certificatePem)
        && writeFile(dir.filePath(QStringLiteral("server-key.pem")), server.privateKeyPem)
        && writeFile(dir.filePath(QStringLiteral("untrusted.pem")), untrusted.certificatePem)
        && writeFile(dir.filePath(QStringLiteral("untrusted-key.pem")), untrusted.privateKeyPem);
}

QSslCertificate certificateNamed(const char *commonName, const char *alternativeNames)
{
    static const KeyPtr key = makeKey();
    const CertPtr cert = makeCertificate(key.get(), commonName, nullptr, nullptr, false, alternativeNames);
    return toPem(cert.get(), key.get()).certificate();
}

const TestCertificates &testCertificates()
{
    static const TestCertificates certificates = generate();
    return certificates;
}

} // namespace velira
