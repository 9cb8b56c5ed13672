# Flags every build shares.
add_compile_options(-Wall -Wextra)
# The same arithmetic on every architecture: GCC fuses `a * b + c` into one multiply-add where the
# processor has one (arm64, not amd64), which rounds once instead of twice, so a sale, a random draw
# or a point at a map boundary could differ by a rounding step between a phone and a desktop.
add_compile_options(-ffp-contract=off)

# Debian's hardening flags (stack protector, fortified functions, format checks, read-only
# relocations), as dpkg-buildflags gives a Debian package for the target architecture. The build
# type keeps its own optimisation and debug flags, and the source path stays out of the flags so
# that the compiler cache is shared between checkouts. Left out of sanitizer builds, whose
# interceptors replace the fortified functions.
option(BODRO_DEBIAN_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(BODRO_DEBIAN_HARDENING AND DPKG_BUILDFLAGS AND BODRO_DEB_ARCHITECTURE
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND env DEB_HOST_ARCH=${BODRO_DEB_ARCHITECTURE} ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*)$")
    set(dpkg_${kind} ${flags})
  endforeach()
  add_compile_options(${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS})
  add_link_options(${dpkg_LDFLAGS})
endif()
