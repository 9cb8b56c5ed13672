# `cmake --install build --prefix P`: the game, the simulator, the city picture, the desktop entry
# and the icon, in the usual places under P. The installed game finds its picture at
# <bin>/../share/bodropolis/assets.
include(GNUInstallDirs)

foreach(program bodropolis bodropolis-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/city_map.png DESTINATION ${CMAKE_INSTALL_DATADIR}/bodropolis/assets)
install(FILES ${CMAKE_SOURCE_DIR}/assets/bodropolis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/bodropolis.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# Installs into a fresh prefix and checks the files; where the screenshot run is built, the installed
# game runs it there and must finish with its pictures and find the city picture (no "not found"
# line on its error output). The installed game looks only under its prefix, so this shows it took
# the installed copy.
if(TARGET bodropolis AND TARGET bodropolis-sim)
  add_test(NAME install_to_prefix
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test
      -DRUN_CAPTURE=$<TARGET_EXISTS:bodro_capture> -P ${CMAKE_SOURCE_DIR}/cmake/install_check.cmake)
  set_tests_properties(install_to_prefix PROPERTIES TIMEOUT 180)
endif()
