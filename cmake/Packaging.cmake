# `cpack` makes a Debian package of what `cmake --install` puts in place.
# The shared libraries the programs link are found by dpkg-shlibdeps; what
# Qt loads at run time (the X11 platform plugin, SVG icons, the web
# engine's helper process) is declared by hand.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "lexo-workbench")
set(CPACK_PACKAGE_VENDOR "The Lexo Workbench developers")
set(CPACK_PACKAGE_CONTACT "The Lexo Workbench developers <lexo-workbench@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyword research workbench and its command-line twin")
set(CPACK_PACKAGE_DESCRIPTION
  "Collects, cleans and grows keyword lists, researches keywords on the web and keeps them in keyword databases. The package holds the workbench (lexo-workbench) and the command-line program (lexo).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl and libpq are loaded on use, so dpkg-shlibdeps does not see them.
set(lexo_runtime_depends "ca-certificates, libcurl4, libpq5")
if(LEXO_GUI)
  string(APPEND lexo_runtime_depends
    ", qt6-qpa-plugins, libqt6svg6, qt6-image-formats-plugins, libqt6webenginecore6-bin, fonts-dejavu-core")
  # A CJK font, so trend phrases and keywords in every script show.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "breeze-icon-theme, fonts-noto-cjk, xdg-utils, shared-mime-info, desktop-file-utils, bash-completion")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${lexo_runtime_depends}")
include(CPack)
