# Run by CPack between staging and packing: Debian keeps the programs of a game in /usr/games,
# while a plain `cmake --install` keeps them in bin/ where a user's PATH looks. The game finds its
# files through ../share from either. Each package is staged in a folder of its own.
file(GLOB bin_dirs LIST_DIRECTORIES true
  ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin
  ${CPACK_TEMPORARY_DIRECTORY}/*${CPACK_PACKAGING_INSTALL_PREFIX}/bin)
foreach(bin ${bin_dirs})
  get_filename_component(root ${bin} DIRECTORY)
  file(GLOB programs ${bin}/*)
  file(MAKE_DIRECTORY ${root}/games)
  foreach(program ${programs})
    get_filename_component(name ${program} NAME)
    file(RENAME ${program} ${root}/games/${name})
  endforeach()
  file(REMOVE_RECURSE ${bin})
endforeach()
