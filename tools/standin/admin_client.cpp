/*
 * Sends one admin command over HTTPS to a server on this machine and prints the answer. The port,
 * the key and the certificate's path come from admin.json in the state directory, and certificate
 * checking is set up before the key is sent. The exit code is 0 for an accepted command, 1 for a
 * refused one and 2 when there is no usable answer.
 */
#include "admin_client.h"

#include "admin_endpoint.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/x509_vfy.h>

#include <fstream>
#include <iostream>

namespace velira::standin {

using nlohmann::ordered_json;

int runAdminClient(const AdminOptions &options)
{
    const auto file = options.stateDir / "admin.json";
    std::ifstream in(file);
    // Parsing without exceptions gives a discarded value for broken JSON, and a missing file gives
    // null; neither is an object. The type checks that follow are what allow the plain at() and
    // get() calls further down.
    const ordered_json admin = in ? ordered_json::parse(in, nullptr, false) : ordered_json();
    if (!admin.is_object() || !admin.value("port", ordered_json()).is_number_integer()
        || !admin.value("key", ordered_json()).is_string()
        || !admin.value("certificate", ordered_json()).is_string()) {
        std::cerr << "no running stand-in found (" << file.string() << " is missing or unreadable)\n";
        return 2;
    }

    httplib::SSLClient client("127.0.0.1", admin.at("port").get<int>());
    // Trust exactly the certificate this stand-in serves, so the key goes
    // to nobody else listening on that port.
    X509_STORE *store = X509_STORE_new();
    if (!store || X509_STORE_load_file(store, admin.at("certificate").get<std::string>().c_str()) != 1) {
        X509_STORE_free(store);
        std::cerr << "the stand-in's certificate cannot be read\n";
        return 2;
    }
    // Lets the chain end at the loaded certificate even when that is not a self-signed root.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    // The client takes ownership of the store here, so only the failure branch above frees it.
    client.set_ca_cert_store(store);
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);

    const httplib::Headers headers { { kAdminKeyHeader, admin.at("key").get<std::string>() } };
    const ordered_json body { { "command", options.command } };
    const auto result = client.Post(kAdminPath, headers, body.dump(), "application/json");
    if (!result) {
        std::cerr << "the stand-in did not answer: " << httplib::to_string(result.error()) << "\n";
        return 2;
    }
    const ordered_json answer = ordered_json::parse(result->body, nullptr, false);
    if (!answer.is_object()) {
        std::cerr << "unexpected answer (HTTP " << result->status << ")\n";
        return 2;
    }
    // The exit code follows "ok" in the body, not the HTTP status.
    const bool ok = answer.value("ok", false);
    (ok ? std::cout : std::cerr) << answer.value("message", std::string()) << "\n";
    if (ok && answer.contains("config"))
        std::cout << answer.at("config").dump(2) << "\n";
    if (ok && answer.contains("flags"))
        std::cout << "flags: " << answer.at("flags").dump() << "\n";
    return ok ? 0 : 1;
}

} // namespace velira::standin
