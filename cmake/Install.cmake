# What `cmake --install` puts under the prefix (FHS directories from
# GNUInstallDirs), and the Debian package that CPack makes of it:
#   cmake --build --preset normal --target package
# Desktop integration as freedesktop.org systems have it: Linux only.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(pl_id com.example.pictolumina)
set(pl_res ${CMAKE_SOURCE_DIR}/resources)
set(pl_doc ${CMAKE_INSTALL_DATADIR}/doc/pictolumina)

install(TARGETS pictolumina pictolumina-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where AppPaths looks when the help document is not beside the program.
install(FILES ${pl_res}/help/Pictolumina.hlp DESTINATION ${CMAKE_INSTALL_DATADIR}/pictolumina)
install(FILES ${pl_res}/desktop/${pl_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pl_res}/desktop/${pl_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pl_res}/desktop/${pl_id}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${pl_res}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${pl_res}/completion/pictolumina ${pl_res}/completion/pictolumina-pack
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${pl_res}/debian/copyright DESTINATION ${pl_doc})
install(FILES ${pl_res}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME pictolumina)

# Man pages and the changelog go compressed, as Debian has them; -n keeps the
# archives the same from build to build.
find_program(PL_GZIP gzip REQUIRED)
set(pl_compressed)
foreach(source man/pictolumina.1 man/pictolumina-pack.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  set(out ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${PL_GZIP} -n -9 -c ${pl_res}/${source} > ${out}
                     DEPENDS ${pl_res}/${source} VERBATIM)
  list(APPEND pl_compressed ${out})
endforeach()
add_custom_target(pl_compressed_docs ALL DEPENDS ${pl_compressed})
install(FILES ${CMAKE_BINARY_DIR}/compressed/pictolumina.1.gz
              ${CMAKE_BINARY_DIR}/compressed/pictolumina-pack.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz DESTINATION ${pl_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictolumina)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Norwick)
set(CPACK_PACKAGE_CONTACT "Norwick <norwick@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Norwick <norwick@example.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.com/)
# Depends from the shared libraries the binaries link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "browse toolbar button glyphs on real buttons
Pictolumina is a tool for people who design toolbars. It shows the button
glyphs of a folder of BMP glyph strips, or of a glyph pack (.plk), 42 at a
time on real speed buttons: raised or flat, enabled or disabled, pressed.
Glyphs can be copied, saved, collected into a selection or into a new pack.
.
The package also holds pictolumina-pack, which lists, verifies, extracts and
builds packs from the command line.")
include(CPack)
