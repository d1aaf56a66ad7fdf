# The Debian package (scripts/package): cpack -G DEB in a build configured with
# SABLEWIND_PACKAGE=ON. Debian wants the manual pages compressed and a copyright file and a
# change log beside the programs; a plain install keeps the pages as they are.
set(SABLEWIND_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
set(SABLEWIND_PACKAGE_DOCS ${CMAKE_INSTALL_DATADIR}/doc/sablewind)
configure_file(packaging/changelog.in ${SABLEWIND_PACKAGE_FILES}/changelog @ONLY)
set(SABLEWIND_COMPRESSED)
foreach(source ${PROJECT_SOURCE_DIR}/packaging/sablewind.6
               ${PROJECT_SOURCE_DIR}/packaging/sablewind-tool.6 ${SABLEWIND_PACKAGE_FILES}/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${SABLEWIND_PACKAGE_FILES}/${name}.gz)
  # -n leaves out the name and time, so that the same page always packs to the same bytes.
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source})
  list(APPEND SABLEWIND_COMPRESSED ${compressed})
endforeach()
add_custom_target(package-files ALL DEPENDS ${SABLEWIND_COMPRESSED})
list(POP_BACK SABLEWIND_COMPRESSED changelog)
install(FILES ${SABLEWIND_COMPRESSED} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${changelog} packaging/copyright DESTINATION ${SABLEWIND_PACKAGE_DOCS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sablewind)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Sablewind developers <sablewind@lists.sablewind.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows a 16-bit-era action game from its own data files")
# The summary is the synopsis line; this the paragraph below it, in lines of at most 80.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Sablewind reads the game image and the data files of a copy of the game that
you own and shows them in a window: two logo sequences, then one level with its
title picture, its status panel and its rooms, every picture magnified with
Scale2x. It ships no game content; without game data of your own it shows a
small demo data set of the project's own. sablewind-tool exports the pictures
and text pages for editing and imports the edits as a mod folder.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, with the versions their symbols need, as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
