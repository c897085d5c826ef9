# Settings built into the application. The defaults are the production
# values; nothing at run time can change them.
set(VELIRA_SERVICE_SITE "https://velira.com.br" CACHE STRING
    "Scheme and host of the publisher's service site (HTTPS only)")
set(VELIRA_HOUSE_AUTHOR_NAME "Helena Varela Lima" CACHE STRING
    "Author given to every book whose record names none")
set(VELIRA_VISITOR_EMAIL "visitante@velira.com.br" CACHE STRING
    "Address the assistant receives when nobody is logged in")
set(VELIRA_BUILD_NUMBER "13" CACHE STRING "Build number of this build")
set(VELIRA_TRUSTED_CA_FILE "" CACHE FILEPATH
    "Optional PEM file of extra certificate authorities trusted for the service site")
# The demo program, velira-leitor-demo, is the same program with these two
# settings of its own (the local stand-in and its certificate authority);
# scripts/demo.sh sets them. Left empty, no demo program is made.
set(VELIRA_DEMO_SERVICE_SITE "" CACHE STRING
    "Service site of the demo program (https://host:port); empty: no demo program")
set(VELIRA_DEMO_TRUSTED_CA_FILE "" CACHE FILEPATH
    "PEM file of the certificate authority the demo program trusts")

if(NOT VELIRA_SERVICE_SITE MATCHES "^https://[^/]+$")
  message(FATAL_ERROR "VELIRA_SERVICE_SITE must be https://host[:port] without a path")
endif()

set(VELIRA_TRUSTED_CA_PEM "")
if(VELIRA_TRUSTED_CA_FILE)
  file(READ "${VELIRA_TRUSTED_CA_FILE}" VELIRA_TRUSTED_CA_PEM)
endif()

if(VELIRA_DEMO_SERVICE_SITE AND NOT VELIRA_DEMO_SERVICE_SITE MATCHES "^https://[^/]+$")
  message(FATAL_ERROR "VELIRA_DEMO_SERVICE_SITE must be https://host[:port] without a path")
endif()
set(VELIRA_DEMO_TRUSTED_CA_PEM "")
if(VELIRA_DEMO_TRUSTED_CA_FILE)
  file(READ "${VELIRA_DEMO_TRUSTED_CA_FILE}" VELIRA_DEMO_TRUSTED_CA_PEM)
endif()
