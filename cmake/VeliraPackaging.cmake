# Install rules and packages of the application.
#   Debian:  cmake --install <build> / cpack -G DEB       (scripts/package.sh)
#   Windows: cpack -G NSIS, windeployqt brings Qt next to the program
include(GNUInstallDirs)

# Only the program is installed: packaging builds that one target
# (scripts/package.sh) instead of every test and tool first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VELIRA_PACKAGE_NAME "velira-leitor")
set(VELIRA_ICON_PNG ${PROJECT_SOURCE_DIR}/assets/branding/velira-leitor-256.png)
set(VELIRA_ICON_ICO ${PROJECT_SOURCE_DIR}/assets/branding/velira-leitor.ico)

install(TARGETS velira-leitor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Debian's hardening: every symbol bound at start, the tables read-only.
  target_link_options(velira-leitor PRIVATE -Wl,-z,relro,-z,now)
endif()

if(WIN32)
  # Qt's libraries and plugins (platform, styles, image formats, TLS) and the
  # other DLLs go beside the program; windeployqt knows which ones.
  find_program(VELIRA_WINDEPLOYQT windeployqt windeployqt6
               HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${Qt6_DIR}/../../../bin")
  if(NOT VELIRA_WINDEPLOYQT)
    message(FATAL_ERROR "windeployqt not found; it ships with Qt for Windows")
  endif()
  install(CODE "
    execute_process(
      COMMAND \"${VELIRA_WINDEPLOYQT}\" --release --no-translations --no-system-d3d-compiler
              --no-opengl-sw --dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
              \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velira-leitor.exe\"
      RESULT_VARIABLE deployed)
    if(NOT deployed EQUAL 0)
      message(FATAL_ERROR \"windeployqt failed: \${deployed}\")
    endif()")
  # QCoro and QtKeychain are not Qt modules: copy the DLLs the program was
  # linked against from the bin folders of the prefixes it was built with.
  set(velira_dll_dirs "")
  foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND velira_dll_dirs "${prefix}/bin")
  endforeach()
  install(CODE "
    file(GET_RUNTIME_DEPENDENCIES
      EXECUTABLES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velira-leitor.exe\"
      DIRECTORIES ${velira_dll_dirs}
      RESOLVED_DEPENDENCIES_VAR found
      PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\"
      POST_EXCLUDE_REGEXES \".*[/\\\\\\\\][Ss]ystem32[/\\\\\\\\].*\")
    file(INSTALL \${found} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")")
else()
  set(velira_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
  set(velira_packaging ${PROJECT_BINARY_DIR}/packaging)
  install(FILES ${velira_linux}/velira-leitor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VELIRA_ICON_PNG}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME velira-leitor.png)

  # What Debian asks of every package: the copyright (ours and the icons'
  # Apache-2.0), the changelog and a manual page, compressed the way its
  # tools do (gzip -9n: no name or time inside, so builds are reproducible).
  # Made when CMake configures; configure_file makes it run again when a
  # source changes.
  set(VELIRA_PACKAGE_VERSION "${PROJECT_VERSION}-${VELIRA_BUILD_NUMBER}")
  configure_file(${velira_linux}/changelog.in ${velira_packaging}/changelog.Debian @ONLY)
  configure_file(${velira_linux}/velira-leitor.1 ${velira_packaging}/velira-leitor.1 @ONLY)
  configure_file(${velira_linux}/br.com.velira.leitor.metainfo.xml.in
                 ${velira_packaging}/br.com.velira.leitor.metainfo.xml @ONLY)
  foreach(page IN ITEMS changelog.Debian velira-leitor.1)
    execute_process(COMMAND gzip -9nc ${velira_packaging}/${page}
                    OUTPUT_FILE ${velira_packaging}/${page}.gz
                    RESULT_VARIABLE zipped)
    if(NOT zipped EQUAL 0)
      message(FATAL_ERROR "gzip failed on ${page}")
    endif()
  endforeach()
  set(velira_doc ${CMAKE_INSTALL_DATADIR}/doc/${VELIRA_PACKAGE_NAME})
  install(FILES ${velira_linux}/copyright ${velira_packaging}/changelog.Debian.gz
          DESTINATION ${velira_doc})
  install(FILES ${velira_packaging}/velira-leitor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${velira_packaging}/br.com.velira.leitor.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_PACKAGE_NAME ${VELIRA_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "VELIRA")
set(CPACK_PACKAGE_CONTACT "VELIRA <contato@velira.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VELIRA Leitor — o livro na palma da sua mão")
# Debian's lines of a description stop at 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "O aplicativo de leitura da editora VELIRA: vitrine, clube premium e
assistente de leitura e, para quem entra com a sua conta, a biblioteca
pessoal com leitor de PDF protegido e o histórico de pedidos.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VELIRA_SERVICE_SITE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "VELIRA Leitor")
set(CPACK_PACKAGE_EXECUTABLES "velira-leitor" "VELIRA Leitor")
set(CPACK_STRIP_FILES ON)

# Debian 12: the libraries come from the shared-library scan (Qt's own
# packages carry the X11 and TLS plugins); libsecret is loaded by QtKeychain
# at run time, where no scan can see it, and the secret store itself is a
# recommendation (without one the session is simply not kept), as are the
# speech-dispatcher plugin and voices of read-aloud (without them the
# reader shows the control disabled and says why).
set(CPACK_DEBIAN_PACKAGE_RELEASE "${VELIRA_BUILD_NUMBER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "text")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring, fonts-dejavu-core, qt6-speech-speechd-plugin, speech-dispatcher-espeak-ng")

# Windows: an NSIS installer with a Start menu entry and an uninstaller.
set(CPACK_NSIS_DISPLAY_NAME "VELIRA Leitor")
set(CPACK_NSIS_PACKAGE_NAME "VELIRA Leitor ${PROJECT_VERSION}")
set(CPACK_NSIS_PUBLISHER "VELIRA")
set(CPACK_NSIS_URL_INFO_ABOUT "${VELIRA_SERVICE_SITE}")
set(CPACK_NSIS_CONTACT "${CPACK_PACKAGE_CONTACT}")
set(CPACK_NSIS_MUI_ICON "${VELIRA_ICON_ICO}")
set(CPACK_NSIS_MUI_UNIICON "${VELIRA_ICON_ICO}")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\velira-leitor.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$DESKTOP\\\\VELIRA Leitor.lnk' '$INSTDIR\\\\${CMAKE_INSTALL_BINDIR}\\\\velira-leitor.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$DESKTOP\\\\VELIRA Leitor.lnk'")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY "${CMAKE_INSTALL_BINDIR}")
if(WIN32)
  set(CPACK_GENERATOR "NSIS")
else()
  set(CPACK_GENERATOR "DEB")
endif()

include(CPack)
