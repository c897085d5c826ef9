# One interface target carries the language level, the warnings and the
# Qt defines every target of the project shares.
add_library(velira_common INTERFACE)
target_compile_features(velira_common INTERFACE cxx_std_20)
# Includes name the folder under src/ they reach into ("ui/theme.h",
# "service/premium_api.h"); only headers of the same folder are included
# bare. Generated headers mirror it under the build's src/.
target_include_directories(velira_common INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
target_compile_definitions(velira_common INTERFACE
    QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    # One spelling of Qt's keywords: Q_SIGNALS, Q_SLOTS, Q_EMIT.
    QT_NO_KEYWORDS)

option(VELIRA_WERROR "Treat warnings as errors" OFF)
if(MSVC)
  # Sources are UTF-8 (the texts are Portuguese); /Zc:__cplusplus lets Qt
  # see C++20.
  target_compile_options(velira_common INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
  if(VELIRA_WERROR)
    target_compile_options(velira_common INTERFACE /WX)
  endif()
else()
  target_compile_options(velira_common INTERFACE -Wall -Wextra -Wpedantic)
  if(VELIRA_WERROR)
    target_compile_options(velira_common INTERFACE -Werror)
  endif()
endif()
# mold when it is there (scripts/setup.sh installs it): a build links about
# a hundred programs, and ld spends seconds on each.
if(NOT MSVC)
  find_program(VELIRA_MOLD mold)
  if(VELIRA_MOLD)
    target_link_options(velira_common INTERFACE -fuse-ld=mold)
  endif()
endif()
if(VELIRA_SANITIZE AND MSVC)
  message(FATAL_ERROR "VELIRA_SANITIZE is for gcc and clang builds")
endif()
if(VELIRA_SANITIZE)
  target_compile_options(velira_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(velira_common INTERFACE -fsanitize=address,undefined)
endif()
