# `cpack -G DEB` in the build directory: bodropolis_<version>_<arch>.deb, the programs, and
# bodropolis-data_<version>_all.deb, the files that are the same on every architecture, which the
# first depends on. The architecture is the build's target: a cross build packs for the phone.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bodropolis)
set(CPACK_PACKAGE_VENDOR "Бодрополис developers")
set(CPACK_PACKAGE_CONTACT "${BODRO_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(about_game
  "Бодрополис is a single-player business tycoon game in Russian, made for
phones and at home on the desktop. You build a chain of coffee vending
machines in a generated city of 100 points: buy points, keep the machines
stocked, repaired and priced, research a tree of 25 technologies, hire
staff, use the bank and compete with three computer-run chains.")

# Each package's description starts with a summary of its own (CPack would put the project's in front).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BODRO_MAINTAINER}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BODRO_DEB_ARCHITECTURE})

set(CPACK_DEBIAN_GAME_PACKAGE_NAME bodropolis)
set(CPACK_DEBIAN_GAME_DESCRIPTION "business tycoon game with coffee vending machines\n${about_game}

The package also holds bodropolis-sim, a headless simulator of the game
for balancing and long runs.")
# The libraries come from dpkg-shlibdeps; the fonts of the texts (Cyrillic, emoji) and the Wayland
# platform of Qt are loaded at run time, so no scan finds them.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
  "bodropolis-data (= ${PROJECT_VERSION}), fonts-dejavu-core, fonts-noto-color-emoji, qt6-wayland")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME bodropolis-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION "data of the business tycoon game Бодрополис
${about_game}

This package holds the game's city picture and icons, the same on every
architecture.")

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_games_dir.cmake)
include(CPack)
