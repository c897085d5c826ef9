#pragma once

#include <httplib.h>

namespace velira::standin {

class PdfShelf;
class ServiceState;

// "/api/premium-mobile.php": login, logout, profile, catalog, library,
// orders and read, chosen by the "action" query parameter.
void addMainEndpoint(httplib::Server &server, ServiceState &state, PdfShelf &pdfs, int port);

} // namespace velira::standin
