# Debian package of the installed tree: cmake --build build --target package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvanta developers")
set(CPACK_PACKAGE_CONTACT "Korvanta developers <developers@korvanta.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diagram editor for flowcharts, ladder logic and technical drawings")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvanta draws technical diagrams on paper-sized pages: flowcharts,\n ladder-logic contacts and coils, industrial and computing pictograms,\n joined by lines and by arrow and diamond links, snapped to a millimetre\n grid. Each project is one file; pages print and export to PNG, BMP, SVG\n and PDF, also from the command line. The interface speaks 35 languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvanta.org/")
# Library dependencies come from the shared libraries the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial-compatible glyphs for captions and the scripts of all 35 languages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Files a Debian package carries beside the program.
set(korvanta_docdir ${CMAKE_INSTALL_DATADIR}/doc/korvanta)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright DESTINATION ${korvanta_docdir})
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/debian/changelog.Debian > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog.Debian
  VERBATIM)
add_custom_target(korvanta_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${korvanta_docdir})
