# Cross build for arm64 Debian (Linux phones) on an amd64 Debian with the multiarch :arm64
# development packages, crossbuild-essential-arm64 and qemu-user-static (scripts/cross.sh installs
# them). Qt's build tools (moc, rcc) are the host's; the programs the build itself runs, and the
# tests, go through qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The target's loader and libraries are the multiarch ones in /lib and /usr/lib, where qemu finds
# them by itself (its -L prefix would slow every program down a hundredfold).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
set(BODRO_DEB_ARCHITECTURE arm64)

set(QT_HOST_PATH /usr)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
# Headers and libraries from the target's multiarch folders, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
