# Precompiled headers: the Qt and standard headers nearly every file of the
# project includes are compiled once per kind of target and reused by every
# target of that kind, instead of once per file.
#
# A precompiled header is reused only by code compiled with the same
# position-independence (-fPIC for libraries, -fPIE for programs) and the
# same macros, so there is one host a kind: the libraries without widgets
# (the service's, the session, the shell's state, the reader's pages and
# book: Qt Core headers only, so their code never sees a widget), the other
# libraries and the programs. A library says it has no widgets with
# velira_without_widgets(), a property of the target, wherever it lives. Every target gets the macros of all of Qt's modules the
# project uses, whichever it links: they say a module is there, and make
# QTEST_MAIN start a QApplication (every test links Qt Widgets). Qt Test's
# macros differ from test to test (its build folder), so Qt Test stays out
# of the precompiled headers. gcc's -Winvalid-pch, which CMake turns on,
# makes a mismatch an error in the warnings-as-errors build.
#
# What a precompiled header includes is seen by every file of its kind:
# `qApp` is a QApplication in every library with widgets and in every
# program, so code that may also run without widgets (a test of pages
# alone) names QCoreApplication::instance() instead.
option(VELIRA_PRECOMPILE_HEADERS "Precompile the headers every file includes" ON)

set(VELIRA_PCH_CORE_HEADERS
  <algorithm> <chrono> <functional> <memory> <optional> <string> <utility> <vector>
  <QByteArray> <QHash> <QList> <QObject> <QPointer> <QString> <QTimer> <QUrl>
  <QCoroTask>)
set(VELIRA_PCH_WIDGET_HEADERS
  ${VELIRA_PCH_CORE_HEADERS}
  <QApplication> <QBoxLayout> <QColor> <QFrame> <QImage> <QLabel> <QLineEdit> <QPainter>
  <QPushButton> <QScrollBar> <QToolButton> <QWidget>)

# Marks `targets` as libraries without widgets: they take the precompiled
# header without Qt Widgets, and linking Qt Widgets is an error.
function(velira_without_widgets)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES VELIRA_WITHOUT_WIDGETS TRUE)
  endforeach()
endfunction()

# Adds the three hosts. Each is compiled from one near-empty file and links
# what its headers need.
function(velira_add_precompiled_hosts)
  if(NOT VELIRA_PRECOMPILE_HEADERS)
    return()
  endif()
  target_compile_definitions(velira_common INTERFACE
    QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB QT_SVG_LIB QT_PDF_LIB QT_PDFWIDGETS_LIB
    QT_TEXTTOSPEECH_LIB)
  set(source ${PROJECT_BINARY_DIR}/velira_pch_host.cpp)
  set(program ${PROJECT_BINARY_DIR}/velira_pch_program.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled headers.\n")
  file(CONFIGURE OUTPUT ${program} CONTENT "// Compiles the precompiled headers.\nint main() { return 0; }\n")
  add_library(velira_pch_core STATIC ${source})
  target_link_libraries(velira_pch_core PRIVATE velira_common Qt6::Core Qt6::Network QCoro6::Core)
  target_precompile_headers(velira_pch_core PRIVATE ${VELIRA_PCH_CORE_HEADERS})
  add_library(velira_pch_widgets STATIC ${source})
  target_link_libraries(velira_pch_widgets PRIVATE velira_common Qt6::Widgets Qt6::Network QCoro6::Core)
  target_precompile_headers(velira_pch_widgets PRIVATE ${VELIRA_PCH_WIDGET_HEADERS})
  add_executable(velira_pch_programs ${program})
  target_link_libraries(velira_pch_programs PRIVATE velira_common Qt6::Widgets Qt6::Network QCoro6::Core)
  target_precompile_headers(velira_pch_programs PRIVATE ${VELIRA_PCH_WIDGET_HEADERS})
endfunction()

# Gives every library and program under `dir` (and its subfolders) the
# precompiled headers of its kind. The stand-in and the asset tool keep
# their own flags and are left out, as are the fuzzers (built by clang).
function(velira_use_precompiled_headers dir)
  if(NOT VELIRA_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    if(target MATCHES "^velira_pch_" OR disabled)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(without_widgets ${target} VELIRA_WITHOUT_WIDGETS)
    if(type STREQUAL "EXECUTABLE")
      set(host velira_pch_programs)
    elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      if(without_widgets)
        get_target_property(links ${target} LINK_LIBRARIES)
        if("Qt6::Widgets" IN_LIST links)
          message(FATAL_ERROR "${target} is marked without widgets but links Qt Widgets")
        endif()
        set(host velira_pch_core)
      else()
        set(host velira_pch_widgets)
      endif()
    else()
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    velira_use_precompiled_headers(${subdir})
  endforeach()
endfunction()
