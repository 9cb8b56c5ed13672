# Run by the install_to_prefix test: cmake -DBUILD_DIR=... -DWORK_DIR=... [-DEMULATOR=...] -P install_check.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

foreach(f bin/bodropolis bin/bodropolis-sim share/bodropolis/assets/city_map.png
          share/applications/bodropolis.desktop share/icons/hicolor/256x256/apps/bodropolis.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

if(NOT RUN_CAPTURE)
  message(STATUS "installed files present")
  return()
endif()

# The installed game, on a data directory of its own, without a display.
set(ENV{XDG_DATA_HOME} ${WORK_DIR}/data)
set(ENV{QT_QPA_PLATFORM} offscreen)
# A cross build's game runs under its emulator.
execute_process(COMMAND ${EMULATOR} ${prefix}/bin/bodropolis --capture
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\\[SHOT\\] ALL DONE")
  message(FATAL_ERROR "installed bodropolis --capture failed (${rc}):\n${out}\n${err}")
endif()
if(err MATCHES "city_map.png not found")
  message(FATAL_ERROR "the installed game did not find its city picture:\n${err}")
endif()
if(NOT EXISTS ${WORK_DIR}/data/bodropolis/shots/09_settings.png)
  message(FATAL_ERROR "no pictures in ${WORK_DIR}/data/bodropolis/shots:\n${out}")
endif()
message(STATUS "installed files present; the installed game ran its capture")
