# The Debian package of what `cmake --install` installs:
#   cpack -G DEB      (in the build folder)
# makes quelt-editor_<version>_<arch>.deb, whose dependencies dpkg-shlibdeps
# works out from the binaries.
set(QUELT_PACKAGE_MAINTAINER "Quelt Map Editor maintainers <maintainers@quelt-editor.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(QUELT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quelt-editor)
set(QUELT_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${QUELT_CHANGELOG} @ONLY)
add_custom_command(
  OUTPUT ${QUELT_CHANGELOG}.gz
  COMMAND gzip -9 -n -c ${QUELT_CHANGELOG} > ${QUELT_CHANGELOG}.gz
  DEPENDS ${QUELT_CHANGELOG}
  COMMENT "Compressing the package's changelog")
add_custom_target(package_changelog ALL DEPENDS ${QUELT_CHANGELOG}.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${QUELT_CHANGELOG}.gz DESTINATION ${QUELT_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelt-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUELT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile map editor with a command-line companion")
# Lines of the long description as dpkg shows them, each under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quelt Map Editor paints a fixed 93 x 65 tile map, cell by cell, with the"
  "32 x 32 tiles of a tileset image: a palette, a minimap, zoom, area tools,"
  "stamps and terrain painting whose edges join by themselves. Maps are saved"
  "in the user's own folder."
  "The command-line companion quelt-map checks, renders and converts maps and"
  "trades them with Tiled.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
