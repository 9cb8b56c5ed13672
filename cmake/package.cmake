# `cpack -G DEB` in the build directory: bodropolis_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bodropolis)
set(CPACK_PACKAGE_VENDOR "Бодрополис developers")
set(CPACK_PACKAGE_CONTACT "${BODRO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "business tycoon game with coffee vending machines")
set(CPACK_PACKAGE_DESCRIPTION
  "Бодрополис is a single-player business tycoon game in Russian, made for
phones and at home on the desktop. You build a chain of coffee vending
machines in a generated city of 100 points: buy points, keep the machines
stocked, repaired and priced, research a tree of 25 technologies, hire
staff, use the bank and compete with three computer-run chains.

The package also holds bodropolis-sim, a headless simulator of the game
for balancing and long runs.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BODRO_MAINTAINER}")
# The libraries come from dpkg-shlibdeps; the fonts that every text needs (Cyrillic, emoji, the
# full-width signs) and the Wayland platform of Qt are loaded at run time, so no scan finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji, fonts-noto-cjk, qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_games_dir.cmake)
include(CPack)
