# `cmake --install build --prefix P`: the game, the simulator, the city picture, the desktop entry,
# the AppStream description, the icons, the man pages and the documents, in the usual places under
# P. The installed game finds its picture at <bin>/../share/bodropolis/assets.
# Two components, one Debian package each: `game`, the programs and what describes them, and `data`,
# the files that are the same on every architecture (the city picture, its levels, the icons).
include(GNUInstallDirs)

foreach(program bodropolis bodropolis-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/city_map.png DESTINATION ${CMAKE_INSTALL_DATADIR}/bodropolis/assets
  COMPONENT data)
if(TARGET city_levels)
  install(FILES ${CMAKE_BINARY_DIR}/generated/assets/city_map.levels
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bodropolis/assets COMPONENT data)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bodropolis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(staged ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/bodropolis.metainfo.xml.in ${staged}/${BODRO_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${staged}/copyright @ONLY)
install(FILES ${staged}/${BODRO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Each package has its own copy of the documents.
set(BODRO_DATA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/bodropolis-data)
install(FILES ${staged}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${staged}/copyright DESTINATION ${BODRO_DATA_DOCDIR} COMPONENT data)

# Man pages and the changelog are installed compressed, as Debian keeps them; -n leaves out the
# name and time, so the same text gives the same bytes.
set(compressed "")
foreach(page bodropolis bodropolis-sim)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.6.in ${staged}/man/${page}.6 @ONLY)
  list(APPEND compressed ${staged}/man/${page}.6)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${staged}/doc/changelog COPYONLY)
list(APPEND compressed ${staged}/doc/changelog)
set(gz_files "")
foreach(file ${compressed})
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
  list(APPEND gz_files ${file}.gz)
endforeach()
add_custom_target(bodro_compressed_docs ALL DEPENDS ${gz_files})
install(FILES ${staged}/man/bodropolis.6.gz ${staged}/man/bodropolis-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${staged}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${staged}/doc/changelog.gz DESTINATION ${BODRO_DATA_DOCDIR} COMPONENT data)

# The icons, drawn by the icon painter at each size a desktop or a phone shell asks for. The
# painter is named as a target, so a cross build runs it through the emulator; it needs no display.
if(TARGET bodropolis-icon)
  set(icon_files "")
  foreach(size 48 64 128 256)
    set(icon ${staged}/icons/${size}x${size}/bodropolis.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}x${size}
      COMMAND bodropolis-icon ${icon} ${size}
      DEPENDS bodropolis-icon VERBATIM)
    list(APPEND icon_files ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT data)
  endforeach()
  add_custom_target(bodro_icons ALL DEPENDS ${icon_files})
endif()

# Installs into a fresh prefix and checks the files; where the screenshot run is built, the installed
# game runs it there and must finish with its pictures and find the city picture (no "not found"
# line on its error output). The installed game looks only under its prefix, so this shows it took
# the installed copy.
if(BUILD_TESTING AND TARGET bodropolis AND TARGET bodropolis-sim)
  add_test(NAME install_to_prefix
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test
      -DRUN_CAPTURE=$<TARGET_EXISTS:bodro_capture> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      -P ${CMAKE_SOURCE_DIR}/cmake/install_check.cmake)
  # The package test installs the same build: one at a time.
  set_tests_properties(install_to_prefix PROPERTIES TIMEOUT 180 RESOURCE_LOCK bodro_install)
endif()
